#pragma once
// The RNI side of a native: how the bodies in src/binding/ reach the
// Microsoft VM's objects, which they get as direct pointers. Its twin is
// binding/jni/jni_abi.h; every difference a Java caller can see between the
// builds is one of theirs:
//  - lengths are compared unsigned, so a negative minimum fails;
//  - the VM's string functions cannot report a failure, so no operation
//    here gives errNoMemory;
//  - the VM checks no bounds, so every store writes only the elements below
//    the array's length and skips the rest.
// Every string crosses between Java and C here and nowhere else.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "binding/rni/rni.h"
#include "core/bounded_copy.h"
#include "core/codepage.h"
#include "core/result_codes.h"

struct Rni {
    using String = RniString*;
    using Ints = RniIntArray*;
    using Longs = RniLongArray*;
    using Strings = RniStringArray*;
    using Object = RniObject*;

    bool hasLength(const void* array, int32_t minLength) const
    {
        return array != nullptr && header(array)->length >= static_cast<uint32_t>(minLength);
    }
    int64_t length(const void* array) const { return header(array)->length; }

    ResultCode copyIn(RniString* string, char* buffer, size_t size) const
    {
        javaString2CString(string, buffer, static_cast<int>(size));
        // Whatever the VM left there, the worker gets a terminated string.
        buffer[size - 1] = '\0';
        return errNone;
    }
    // The same text as UTF-16, for the workers that take it: the VM's code
    // page text read as the system reads it.
    ResultCode copyIn(RniString* string, wchar_t* buffer, size_t units) const
    {
        char text[kUrlBufferSize];
        copyIn(string, text, units < sizeof text ? units : sizeof text);
        ansiToWide(text, buffer, units);
        return errNone;
    }
    ResultCode copyInElement(RniStringArray* array, uint32_t index, char* buffer, size_t size) const
    {
        if (index >= array->length || !array->elements[index]) return errBadArgument;
        return copyIn(array->elements[index], buffer, size);
    }

    ResultCode makeString(const char* text, RniString** made) const
    {
        *made = makeJavaString(text, static_cast<int>(std::strlen(text)));
        return errNone;
    }
    void storeMadeString(RniStringArray* array, uint32_t index, RniString* made) const
    {
        if (index < array->length) array->elements[index] = made;
    }
    ResultCode storeString(RniStringArray* array, uint32_t index, const char* text) const
    {
        // Checked before the string is made, so nothing is made for a slot
        // that is not there.
        if (index >= array->length) return errNone;
        array->elements[index] = makeJavaString(text, static_cast<int>(std::strlen(text)));
        return errNone;
    }

    void storeInts(RniIntArray* array, int32_t first, int32_t count, const int32_t* values) const
    {
        for (int32_t i = 0; i < count; ++i) {
            uint32_t index = static_cast<uint32_t>(first) + static_cast<uint32_t>(i);
            if (first >= 0 && index < array->length) array->elements[index] = values[i];
        }
    }
    // 64-bit elements, each as two 32-bit words, low word first.
    void storeLongs(RniLongArray* array, int32_t first, int32_t count, const int64_t* values) const
    {
        // The words run on past the two the structure declares.
        uint32_t* words = reinterpret_cast<uint32_t*>(reinterpret_cast<char*>(array) + offsetof(RniLongArray, words));
        for (int32_t i = 0; i < count; ++i) {
            uint32_t index = static_cast<uint32_t>(first) + static_cast<uint32_t>(i);
            if (first < 0 || index >= array->length) continue;
            uint64_t value = static_cast<uint64_t>(values[i]);
            words[2 * index] = static_cast<uint32_t>(value);
            words[2 * index + 1] = static_cast<uint32_t>(value >> 32);
        }
    }

    // The elements are in place and stay there: nothing to pin or commit.
    class PinnedInts {
    public:
        explicit PinnedInts(RniIntArray* array) : elements_(array->elements) {}
        explicit operator bool() const { return true; }
        int32_t* get() const { return elements_; }

    private:
        int32_t* elements_;
    };
    PinnedInts pin(RniIntArray* array) const { return PinnedInts(array); }

private:
    static const RniArray* header(const void* array) { return static_cast<const RniArray*>(array); }
};
