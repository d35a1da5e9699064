#pragma once
// RNI forms of the transfers between the VM's objects and the workers. The
// VM checks no bounds on these stores, so every store here writes only
// elements below the array's length and reports whether all of them fit.
#include <cstddef>
#include <cstdint>

#include "core/result_codes.h"
#include "rni.h"

struct StringList;

// True when array is not null and its length is at least minLength, compared
// unsigned (a negative minimum fails).
bool hasLength(const void* array, int32_t minLength);

// The string's text into buffer, within size bytes.
void javaStringToBuffer(RniString* string, char* buffer, size_t size);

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
typedef ResultCode (*OneStringWorker)(const char* path, char* text, size_t textSize);
int32_t pathToOneString(RniString* path, RniStringArray* out, OneStringWorker worker);

bool storeIntElements(RniIntArray* array, int32_t first, int32_t count, const int32_t* source);
bool storeLongElements(RniLongArray* array, int32_t first, int32_t count, const int64_t* source);
