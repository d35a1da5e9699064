// RNI bindings of the shell link natives.
#include "rni_marshal.h"

#include "core/bounded_copy.h"
#include "files/shell_links.h"

namespace {
typedef ResultCode (*AliasWorker)(const char* targetPath, const wchar_t* linkPath, int32_t reserved);

int32_t createAlias(RniString* targetPath, RniString* linkPath, int32_t reserved, AliasWorker worker)
{
    if (!targetPath) return errBadArgument;
    if (!linkPath) return errBadArgument;

    char target[kPathBufferSize];
    wchar_t link[kPathBufferSize];
    javaStringToBuffer(targetPath, target, sizeof target);
    javaStringToBuffer(linkPath, link, kPathBufferSize);
    return worker(target, link, reserved);
}
}

// reserved: one 32-bit slot, never read.
RNI_NATIVE(nativeResolveLinkFile)(void*, RniString* linkPath, RniStringArray* resolvedPath, int32_t)
{
    // The target, or "" after a failure, goes out in every case.
    return pathToOneString(linkPath, resolvedPath, iNativeResolveLinkFile);
}

RNI_NATIVE(nativeCreateFileAlias)(void*, RniString* targetPath, RniString* linkPath, int32_t reserved)
{
    return createAlias(targetPath, linkPath, reserved, iNativeCreateFileAlias);
}

RNI_NATIVE(nativeCreateVolumeAlias)(void*, RniString* targetPath, RniString* linkPath, int32_t reserved)
{
    return createAlias(targetPath, linkPath, reserved, iNativeCreateVolumeAlias);
}
