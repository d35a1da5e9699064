#pragma once
// RNI forms of the transfers between the VM's objects and the workers. The
// VM checks no bounds on these stores, so every store here writes only
// elements below the array's length and reports whether all of them fit.
#include <cstddef>
#include <cstdint>

#include "core/bounded_copy.h"
#include "core/result_codes.h"
#include "rni.h"

struct StringList;

// True when array is not null and its length is at least minLength, compared
// unsigned (a negative minimum fails).
bool hasLength(const void* array, int32_t minLength);

// The string's text into buffer, within size bytes.
void javaStringToBuffer(RniString* string, char* buffer, size_t size);
// The same text as UTF-16, within units units (at most kUrlBufferSize), for
// the workers that take UTF-16.
void javaStringToBuffer(RniString* string, wchar_t* buffer, size_t units);

// Element `index` of a String[] into buffer; a null element is refused.
ResultCode javaStringElementToBuffer(RniStringArray* array, uint32_t index, char* buffer, size_t size);

bool setStringElement(RniStringArray* array, uint32_t index, const char* text);
bool stringListToArray(const StringList* list, RniStringArray* array);

void getNativeAppData(int32_t record[5], const RniIntArray* array);
void setNativeAppData(const int32_t record[5], RniIntArray* array);

// One path in, one int out to element 0 whatever the worker returned.
typedef ResultCode (*OneIntWorker)(const char* path, int32_t* out);
int32_t pathToOneInt(RniString* path, RniIntArray* out, OneIntWorker worker);

// One path in, one string (the worker's text, "" after a failure) out to
// element 0 whatever the worker returned.
// The path comes as the worker takes it: code-page text or UTF-16.
template <typename Char>
int32_t pathToOneString(RniString* path, RniStringArray* out,
                        ResultCode (*worker)(const Char* path, char* text, size_t textSize))
{
    if (!path) return errBadArgument;
    if (!hasLength(out, 1)) return errBadArgument;

    Char buffer[kPathBufferSize];
    javaStringToBuffer(path, buffer, kPathBufferSize);

    char text[kPathBufferSize];
    ResultCode rc = worker(buffer, text, sizeof text);
    setStringElement(out, 0, text);
    return rc;
}

bool storeIntElements(RniIntArray* array, int32_t first, int32_t count, const int32_t* source);
bool storeLongElements(RniLongArray* array, int32_t first, int32_t count, const int64_t* source);
