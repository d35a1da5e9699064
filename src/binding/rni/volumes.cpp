// RNI bindings of the volume list and volume information natives.
#include "rni_marshal.h"

#include "core/bounded_copy.h"
#include "core/string_list.h"
#include "core/unique.h"
#include "files/volumes.h"


// As in the JNI build, a list longer than `roots` is refused with
// errBadArgument and nothing is written. A negative maxCount fails the
// unsigned length check here.
RNI_NATIVE(nativeGetVolumes)(void*, int32_t maxCount, RniIntArray* count, RniStringArray* roots)
{
    if (!hasLength(count, 1)) return errBadArgument;
    if (!hasLength(roots, maxCount)) return errBadArgument;

    uint32_t listed = 0;
    UniqueStringList list;
    ResultCode rc = iNativeGetVolumes(maxCount, &listed, list.put());
    if (rc == errNone && listed > roots->length) return errBadArgument;
    if (rc == errNone) stringListToArray(list.get(), roots);
    int32_t countValue = static_cast<int32_t>(listed);
    storeIntElements(count, 0, 1, &countValue);
    return rc;
}

RNI_NATIVE(nativeGetVolumeInformation)(void*, RniString* rootPath, RniStringArray* names, RniIntArray* values)
{
    if (!rootPath) return errBadArgument;
    if (!hasLength(names, 2)) return errBadArgument;
    if (!hasLength(values, 3)) return errBadArgument;

    char root[kPathBufferSize];
    javaStringToBuffer(rootPath, root, sizeof root);
    char label[kPathBufferSize], fileSystem[kPathBufferSize];
    VolumeInformation record = {};
    ResultCode rc = iNativeGetVolumeInformation(root, label, fileSystem, kPathBufferSize, &record);
    if (rc != errNone) return rc;

    setStringElement(names, 0, label);
    setStringElement(names, 1, fileSystem);
    int32_t numbers[3] = {static_cast<int32_t>(record.serialNumber), static_cast<int32_t>(record.maximumComponentLength),
                          static_cast<int32_t>(record.fileSystemFlags)};
    storeIntElements(values, 0, 3, numbers);
    return errNone;
}

RNI_NATIVE(nativeGetVolumeFlags)(void*, RniString* rootPath, RniIntArray* flags)
{
    return pathToOneInt(rootPath, flags, iNativeGetVolumeFlags);
}

RNI_NATIVE(nativeGetVolumeReadFlagsMask)(void*, RniString* rootPath, RniIntArray* flags)
{
    return pathToOneInt(rootPath, flags, iNativeGetVolumeFlags);
}

// As in the JNI build, an empty displayName is refused with errBadArgument
// before the shell is asked.
RNI_NATIVE(nativeGetDriveDisplayName)(void*, RniString* path, RniStringArray* displayName)
{
    return pathToOneString(path, displayName, iNativeGetDriveDisplayName);
}
