// RNI bindings of the file information natives.
#include "rni_marshal.h"

#include "core/bounded_copy.h"
#include "files/file_info.h"

namespace {
typedef ResultCode (*OneIntWorker)(const char* path, int32_t* out);

// The shape shared by the attribute, mask and executable-type natives: the
// worker's int goes to element 0 whatever the worker returned.
int32_t pathToOneInt(RniString* path, RniIntArray* out, OneIntWorker worker)
{
    if (!path) return errBadArgument;
    if (!hasLength(out, 1)) return errBadArgument;

    char buffer[kPathBufferSize];
    javaStringToBuffer(path, buffer, sizeof buffer);

    int32_t value = 0;
    ResultCode rc = worker(buffer, &value);
    storeIntElements(out, 0, 1, &value);
    return rc;
}
}

RNI_NATIVE(nativeGetFileAttributes)(void*, RniString* path, RniIntArray* attributes)
{
    return pathToOneInt(path, attributes, iNativeGetFileAttributes);
}

RNI_NATIVE(nativeGetFileAttributesMask)(void*, RniString* path, RniIntArray* mask)
{
    return pathToOneInt(path, mask, iNativeGetFileAttributesMask);
}

RNI_NATIVE(nativeGetExecutableType)(void*, RniString* path, RniIntArray* type)
{
    return pathToOneInt(path, type, iNativeGetExecutableType);
}

RNI_NATIVE(nativeGetFileDate)(void*, int32_t selector, RniString* path, RniIntArray* date)
{
    if (!path) return errBadArgument;
    if (!hasLength(date, kDateRecordLength)) return errBadArgument;
    if (!isFileDateSelector(selector)) return errBadArgument;

    char buffer[kPathBufferSize];
    javaStringToBuffer(path, buffer, sizeof buffer);

    int32_t record[kDateRecordLength];
    ResultCode rc = iNativeGetFileDate(selector, buffer, record);
    if (rc != errNone) return rc;
    storeIntElements(date, 0, kDateRecordLength, record);
    return errNone;
}
