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
// Every string crosses between Java and C here and nowhere else: this VM
// speaks the system's ANSI code page, so the wide forms convert between it
// and the workers' UTF-16 here, once, through core/codepage.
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
    // page text, cut where the char form cuts it (at most 511 bytes for a
    // path), read as the system reads it; a lead byte the cut left without
    // its trail byte is dropped, not read as a character.
    ResultCode copyIn(RniString* string, wchar_t* buffer, size_t units) const
    {
        char text[kUrlBufferSize];
        copyIn(string, text, units < sizeof text ? units : sizeof text);
        ansiToWide(text, buffer, units);
        return errNone;
    }
    // As copyIn, for a string that must not be cut: one whose code-page text
    // is longer than units - 1 bytes (units at most kPathBufferSize) gives
    // errBadArgument, with "" in buffer.
    ResultCode copyInUncut(RniString* string, wchar_t* buffer, size_t units) const
    {
        char text[kPathBufferSize + 1];
        buffer[0] = L'\0';
        if (units == 0 || units > kPathBufferSize) return errBadArgument;
        copyIn(string, text, units + 1);
        if (std::strlen(text) >= units) return errBadArgument;
        ansiToWide(text, buffer, units);
        return errNone;
    }
    template <typename Char>
    ResultCode copyInElement(RniStringArray* array, uint32_t index, Char* buffer, size_t size) const
    {
        if (index >= array->length || !array->elements[index]) return errBadArgument;
        return copyIn(array->elements[index], buffer, size);
    }

    ResultCode makeString(const char* text, RniString** made) const
    {
        *made = makeJavaString(text, static_cast<int>(std::strlen(text)));
        return errNone;
    }
    // UTF-16 from a worker into the VM's code page: a character the code
    // page cannot carry becomes its default character ('?'), never a
    // best-fit look-alike (which could be a quote or a slash).
    ResultCode makeString(const wchar_t* text, RniString** made) const
    {
        char ansi[3 * kPathBufferSize];  // up to 3 bytes a unit (code page 65001)
        wideToAnsi(text, ansi, sizeof ansi);
        return makeString(ansi, made);
    }
    // True when the code page carries the text exactly and a path buffer
    // takes it whole.
    static bool carries(const wchar_t* text)
    {
        char ansi[kPathBufferSize];
        return wideToAnsi(text, ansi, sizeof ansi) == errNone && std::strlen(ansi) + 1 < sizeof ansi;
    }
    void storeMadeString(RniStringArray* array, uint32_t index, RniString* made) const
    {
        if (index < array->length) array->elements[index] = made;
    }
    template <typename Char>
    ResultCode storeString(RniStringArray* array, uint32_t index, const Char* text) const
    {
        // Checked before the string is made, so nothing is made for a slot
        // that is not there.
        if (index >= array->length) return errNone;
        return makeString(text, &array->elements[index]);
    }
    // A name the walk found, as this VM's code page can name it: the long
    // name when the code page carries it and a path buffer takes it whole;
    // else the short name, which opens the same entry (the long name would
    // come with '?', a wildcard, or a best-fit look-alike that names another
    // file); with no short name, the long one with the default character in
    // each such place, as the system's A functions give it.
    ResultCode storeFileName(RniStringArray* array, uint32_t index, const wchar_t* longName,
                             const wchar_t* shortName) const
    {
        if (index >= array->length) return errNone;
        char name[kPathBufferSize];
        bool exact = wideToAnsi(longName, name, sizeof name) == errNone && std::strlen(name) + 1 < sizeof name;
        if (!exact && shortName[0] != L'\0') {
            char alternate[kPathBufferSize];
            if (wideToAnsi(shortName, alternate, sizeof alternate) == errNone)
                boundedCopy(name, sizeof name, alternate);
        }
        return makeString(name, &array->elements[index]);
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
