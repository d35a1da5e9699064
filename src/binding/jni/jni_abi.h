#pragma once
// The JNI side of a native: how the bodies in src/binding/ reach Java's
// objects through a JNIEnv. Its twin is binding/rni/rni_abi.h; every
// difference a Java caller can see between the builds is one of theirs:
//  - lengths are compared as Java's signed ints;
//  - a VM that cannot supply a string's bytes or an array's elements, or
//    make a string, answers null with an OutOfMemoryError pending: the
//    operation gives errNoMemory, and from then on the native makes no JNI
//    call but releases (every later operation gives errNoMemory or does
//    nothing), as JNI requires while an exception is pending;
//  - stores rely on the argument checks for their bounds, as JNI does;
//  - a VM guarantees a native 16 local references at once: each string
//    made is deleted once stored, each element read once copied.
// Every string crosses between Java and C here and nowhere else. The wide
// forms carry Java's text as it is, UTF-16 both ways, the way the JDK itself
// reaches the W functions: GetStringLength and GetStringRegion into the
// caller's buffer, NewString out. Nothing is decoded (modified UTF-8 would
// have to be), the VM allocates nothing and there is nothing to release,
// and no more of a string is read than its cut keeps, however long it is.
#include <windows.h>
#include <jni.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <utility>

#include "core/bounded_copy.h"
#include "core/result_codes.h"
#include "core/unique.h"

struct Jni {
    using String = jstring;
    using Ints = jintArray;
    using Longs = jlongArray;
    using Strings = jobjectArray;
    using Object = jobject;

    JNIEnv* env;
    // Set once the VM has refused an allocation in this call.
    bool exhausted = false;

    // True when array is not null and has at least minLength elements. (The
    // checks come before any allocation; after one failed, nothing is asked.)
    bool hasLength(jarray array, int32_t minLength) const
    {
        return !exhausted && array != nullptr && env->GetArrayLength(array) >= minLength;
    }
    int64_t length(jarray array) const { return exhausted ? 0 : env->GetArrayLength(array); }

    // The string's UTF-16 units into buffer, terminated: at most units - 1
    // of them, a cut never between the halves of a pair. Every unit passes,
    // an unpaired surrogate too (a Windows name can hold one); U+0000 within
    // what is kept gives errBadArgument, with "" in buffer, since it would
    // end the text early.
    ResultCode copyIn(jstring string, wchar_t* buffer, size_t units)
    {
        if (exhausted) return errNoMemory;
        if (units == 0) return errBadArgument;
        size_t length = static_cast<size_t>(env->GetStringLength(string));
        // One unit past the cut, when there is one, tells whether the cut
        // would split a pair.
        size_t read = length < units ? length : units;
        env->GetStringRegion(string, 0, static_cast<jsize>(read), reinterpret_cast<jchar*>(buffer));
        size_t kept = length < units ? length : units - 1;
        if (kept < length && kept > 0 && IS_HIGH_SURROGATE(buffer[kept - 1]) && IS_LOW_SURROGATE(buffer[kept])) --kept;
        buffer[kept] = L'\0';
        for (size_t i = 0; i < kept; ++i) {
            if (buffer[i] == L'\0') return errBadArgument;
        }
        return errNone;
    }
    // As copyIn, for a string that must not be cut: one longer than
    // units - 1 gives errBadArgument, with "" in buffer.
    ResultCode copyInUncut(jstring string, wchar_t* buffer, size_t units)
    {
        if (exhausted) return errNoMemory;
        if (units == 0) return errBadArgument;
        buffer[0] = L'\0';
        if (static_cast<size_t>(env->GetStringLength(string)) >= units) return errBadArgument;
        return copyIn(string, buffer, units);
    }
    // The whole string in a block of its own, terminated: the layer's
    // natives take what the system takes (a path of 32,767 units), not the
    // 511 units AppUtilsMSVM's natives keep. Nothing is cut: a string longer
    // than maxUnits, or one holding U+0000, gives errBadArgument; a block
    // that cannot be had, errNoMemory.
    ResultCode copyInWhole(jstring string, size_t maxUnits, UniqueMalloc<wchar_t>* text)
    {
        text->reset();
        if (exhausted) return errNoMemory;
        size_t length = static_cast<size_t>(env->GetStringLength(string));
        if (length > maxUnits) return errBadArgument;
        UniqueMalloc<wchar_t> block(static_cast<wchar_t*>(std::malloc((length + 1) * sizeof(wchar_t))));
        if (!block) return errNoMemory;
        env->GetStringRegion(string, 0, static_cast<jsize>(length), reinterpret_cast<jchar*>(block.get()));
        block.get()[length] = L'\0';
        if (std::wcslen(block.get()) != length) return errBadArgument;
        *text = std::move(block);
        return errNone;
    }
    // Element `index` (below the array's length) of a String[]; a null
    // element is an unusable argument, not a VM failure.
    template <typename Char>
    ResultCode copyInElement(jobjectArray array, uint32_t index, Char* buffer, size_t size)
    {
        if (exhausted) return errNoMemory;
        jstring element = static_cast<jstring>(env->GetObjectArrayElement(array, static_cast<jsize>(index)));
        if (!element) return errBadArgument;
        ResultCode rc = copyIn(element, buffer, size);
        env->DeleteLocalRef(element);
        return rc;
    }

    // Element `index` (below the array's length) of a String[], whole, as
    // copyInWhole takes a string; a null element is an unusable argument.
    ResultCode copyInElementWhole(jobjectArray array, uint32_t index, size_t maxUnits, UniqueMalloc<wchar_t>* text)
    {
        text->reset();
        if (exhausted) return errNoMemory;
        jstring element = static_cast<jstring>(env->GetObjectArrayElement(array, static_cast<jsize>(index)));
        if (!element) return errBadArgument;
        ResultCode rc = copyInWhole(element, maxUnits, text);
        env->DeleteLocalRef(element);
        return rc;
    }

    // A new Java string of exactly these UTF-16 units, for storing later
    // with storeMadeString.
    ResultCode makeString(const wchar_t* text, jstring* made)
    {
        *made = nullptr;
        if (exhausted) return errNoMemory;
        *made = env->NewString(reinterpret_cast<const jchar*>(text), static_cast<jsize>(std::wcslen(text)));
        return *made ? errNone : refused();
    }
    // Deletes the string's local reference once stored (also when nothing
    // is stored, after the VM refused an allocation), so a native that
    // fills a list holds one at a time.
    void storeMadeString(jobjectArray array, uint32_t index, jstring made) const
    {
        if (!exhausted) env->SetObjectArrayElement(array, static_cast<jsize>(index), made);
        if (made) env->DeleteLocalRef(made);
    }
    // array[index] = a new string made from text.
    template <typename Char>
    ResultCode storeString(jobjectArray array, uint32_t index, const Char* text)
    {
        jstring made;
        if (ResultCode rc = makeString(text, &made)) return rc;
        storeMadeString(array, index, made);
        return errNone;
    }
    // Java's text carries every UTF-16 string.
    static bool carries(const wchar_t*) { return true; }
    // A name the walk found: Java takes every name exactly, so the short
    // name is never needed.
    ResultCode storeFileName(jobjectArray array, uint32_t index, const wchar_t* longName, const wchar_t*)
    {
        return storeString(array, index, longName);
    }

    // One region store each.
    void storeInts(jintArray array, int32_t first, int32_t count, const int32_t* values) const
    {
        static_assert(sizeof(jint) == sizeof(int32_t), "jint is 32 bits");
        if (!exhausted) env->SetIntArrayRegion(array, first, count, reinterpret_cast<const jint*>(values));
    }
    void storeLongs(jlongArray array, int32_t first, int32_t count, const int64_t* values) const
    {
        static_assert(sizeof(jlong) == sizeof(int64_t), "jlong is 64 bits");
        if (!exhausted) env->SetLongArrayRegion(array, first, count, reinterpret_cast<const jlong*>(values));
    }

    // The VM refused an allocation and has an OutOfMemoryError pending.
    ResultCode refused()
    {
        exhausted = true;
        return errNoMemory;
    }

    // An int[]'s elements for one scope, committed (mode 0) on every path:
    //   auto pixels = jni.pin(array);  if (!pixels) return errNoMemory;
    class PinnedInts {
    public:
        PinnedInts(Jni& jni, jintArray array)
            : env_(jni.env),
              array_(array),
              elements_(jni.exhausted ? nullptr : env_->GetIntArrayElements(array, nullptr))
        {
            if (!elements_) jni.exhausted = true;
        }
        PinnedInts(const PinnedInts&) = delete;
        PinnedInts& operator=(const PinnedInts&) = delete;
        ~PinnedInts()
        {
            if (elements_) env_->ReleaseIntArrayElements(array_, elements_, 0);
        }
        explicit operator bool() const { return elements_ != nullptr; }
        int32_t* get() const { return reinterpret_cast<int32_t*>(elements_); }

    private:
        JNIEnv* env_;
        jintArray array_;
        jint* elements_;
    };
    PinnedInts pin(jintArray array) { return PinnedInts(*this, array); }
};
