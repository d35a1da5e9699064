#pragma once
// Transfers between the JNI VM and the workers' plain values. A VM that
// cannot supply a string's bytes or an array's elements, or make a string,
// gives errNoMemory: the VM reports exactly that condition with a null.
#include <jni.h>

#include <cstddef>

#include "core/bounded_copy.h"
#include "core/result_codes.h"

struct StringList;

// True when array is not null and has at least minLength elements (signed).
bool hasLength(JNIEnv* env, jarray array, jint minLength);

// GetStringUTFChars, the text in the system's code page into buffer (at most
// size - 1 bytes, whole characters), ReleaseStringUTFChars. errBadArgument
// for a character the code page cannot carry (see core/codepage.h).
ResultCode javaStringToBuffer(JNIEnv* env, jstring string, char* buffer, size_t size);

// The same, as UTF-16 of at most units - 1 units, for text that reaches the
// system in no code page (link file paths, URLs).
ResultCode javaStringToBuffer(JNIEnv* env, jstring string, wchar_t* buffer, size_t units);

// A new string made from text in the system's code page; null when the VM
// cannot make it. Text longer than a path buffer is cut there.
jstring newJavaString(JNIEnv* env, const char* text);

// Element `index` of a String[] into buffer, as javaStringToBuffer does.
ResultCode javaStringElementToBuffer(JNIEnv* env, jobjectArray array, jsize index, char* buffer, size_t size);

// array[index] = newJavaString(text).
ResultCode setStringElement(JNIEnv* env, jobjectArray array, jsize index, const char* text);

// array[i] = entry i, for each entry of the list.
ResultCode stringListToArray(JNIEnv* env, const StringList* list, jobjectArray array);

// The shape of the natives that take one path and give one int (file
// attributes, mask, executable type, volume flags): the worker's int goes to
// element 0 whatever the worker returned.
typedef ResultCode (*OneIntWorker)(const char* path, int32_t* out);
jint pathToOneInt(JNIEnv* env, jstring path, jintArray out, OneIntWorker worker);

// The shape of the natives that take one path and give one string (link
// target, drive display name): the worker's text, "" after a failure, goes
// to element 0 whatever the worker returned.
// The path comes as the worker takes it: code-page text or UTF-16.
template <typename Char>
jint pathToOneString(JNIEnv* env, jstring path, jobjectArray out,
                     ResultCode (*worker)(const Char* path, char* text, size_t textSize))
{
    if (!path) return errBadArgument;
    if (!hasLength(env, out, 1)) return errBadArgument;

    Char buffer[kPathBufferSize];
    if (ResultCode rc = javaStringToBuffer(env, path, buffer, kPathBufferSize)) return rc;

    char text[kPathBufferSize];
    ResultCode rc = worker(buffer, text, sizeof text);
    if (ResultCode stored = setStringElement(env, out, 0, text)) return stored;
    return rc;
}

// Elements 0..4 of appData in and out.
ResultCode getNativeAppData(JNIEnv* env, int32_t record[5], jintArray array);
ResultCode setNativeAppData(JNIEnv* env, const int32_t record[5], jintArray array);

// Pins an int[]'s elements for one call and commits them (mode 0) on every
// path:  PinnedInts px(env, pixels);  if (!px) return errNoMemory;
struct PinnedInts {
    PinnedInts(JNIEnv* env, jintArray array)
        : env_(env), array_(array), elements_(env->GetIntArrayElements(array, nullptr)) {}
    PinnedInts(const PinnedInts&) = delete;
    PinnedInts& operator=(const PinnedInts&) = delete;
    ~PinnedInts() { if (elements_) env_->ReleaseIntArrayElements(array_, elements_, 0); }
    explicit operator bool() const { return elements_ != nullptr; }
    jint* get() const { return elements_; }
private:
    JNIEnv* env_;
    jintArray array_;
    jint* elements_;
};
