// RNI bindings of the version information natives.
#include "rni_marshal.h"

#include "core/bounded_copy.h"
#include "files/version_info.h"

// Returns the handle, 0 when the file's version resource cannot be read (the
// reason goes to the diagnostic channel), or errBadArgument for a null path.
// A handle is a malloc'd address, so it is never the odd value errBadArgument.
// Java takes every other non-zero answer for a handle, so no other code may
// come back from here.
RNI_NATIVE(nativeVIPGetFileVersionInfoStart)(void*, RniString* path)
{
    if (!path) return errBadArgument;
    char buffer[kPathBufferSize];
    javaStringToBuffer(path, buffer, sizeof buffer);
    VersionHandle handle = 0;
    ResultCode rc = iNativeVIPGetFileVersionInfoStart(buffer, &handle);
    return rc == errNone ? handle : 0;
}

RNI_NATIVE(nativeVIPVerQueryValue)(void*, int32_t versionHandle, RniString* valueName, RniStringArray* value)
{
    if (!valueName) return errBadArgument;
    if (!hasLength(value, 1)) return errBadArgument;
    if (versionHandle == 0) return errBadArgument;

    char name[kPathBufferSize];
    javaStringToBuffer(valueName, name, sizeof name);
    char text[kPathBufferSize] = "";
    ResultCode rc = iNativeVIPVerQueryValue(versionHandle, name, text, sizeof text);
    if (rc != errNone) return rc;
    setStringElement(value, 0, text);
    return errNone;
}

RNI_NATIVE(nativeVIPGetFileVersionInfoEnd)(void*, int32_t versionHandle)
{
    if (versionHandle == 0) return errBadArgument;
    return iNativeVIPGetFileVersionInfoEnd(versionHandle);
}
