// RNI bindings of the volume capacity, date and label natives.
#include "rni_marshal.h"

#include "core/bounded_copy.h"
#include "files/volume_capacity.h"

// As in the JNI build, a `capacity` of fewer than 2 elements is refused with
// errBadArgument before the volume is asked.
RNI_NATIVE(nativeGetVolumeCapInfo)(void*, RniString* rootPath, RniLongArray* capacity)
{
    if (!rootPath) return errBadArgument;
    if (!hasLength(capacity, 2)) return errBadArgument;

    char root[kPathBufferSize];
    javaStringToBuffer(rootPath, root, sizeof root);
    int64_t record[2] = {0, 0};
    ResultCode rc = iNativeGetVolumeCapInfo(root, record);
    storeLongElements(capacity, 0, 2, record);
    return rc;
}

RNI_NATIVE(nativeGetVolumeDate)(void*, int32_t selector, RniString* rootPath, RniIntArray* date)
{
    if (!rootPath) return errBadArgument;
    if (!hasLength(date, 6)) return errBadArgument;
    if (selector < 0 || selector > 2) return errBadArgument;

    char root[kPathBufferSize];
    javaStringToBuffer(rootPath, root, sizeof root);
    int32_t record[6] = {};
    ResultCode rc = iNativeGetVolumeDate(selector, root, record);
    if (rc != errNone) return rc;
    storeIntElements(date, 0, 6, record);
    return errNone;
}

RNI_NATIVE(nativeSetVolumeLabel)(void*, RniString* rootPath, RniString* label)
{
    if (!rootPath) return errBadArgument;
    if (!label) return errBadArgument;

    char root[kPathBufferSize], text[kPathBufferSize];
    javaStringToBuffer(rootPath, root, sizeof root);
    javaStringToBuffer(label, text, sizeof text);
    return iNativeSetVolumeLabel(root, text);
}
