// JNI bindings of the volume list and volume information natives.
#include "jni_marshal.h"

#include "COM_vardlow_trovask_AppUtilsMSVM.h"
#include "core/bounded_copy.h"
#include "core/string_list.h"
#include "files/volumes.h"


extern "C" {

// The list is never cut to maxCount. A list with more entries than `roots`
// has elements is refused with errBadArgument after the volumes are listed,
// with nothing written (count[0] included): a shortened list would pass for
// the whole one, and the array is simply too short for the answer.
JNIEXPORT jint JNICALL Java_COM_vardlow_trovask_AppUtilsMSVM_nativeGetVolumes(
    JNIEnv* env, jclass, jint maxCount, jintArray count, jobjectArray roots)
{
    if (!hasLength(env, count, 1)) return errBadArgument;
    if (!hasLength(env, roots, maxCount)) return errBadArgument;

    uint32_t listed = 0;
    StringListGuard list;
    ResultCode rc = iNativeGetVolumes(maxCount, &listed, &list.ptr);
    if (rc == errNone && listed > static_cast<uint32_t>(env->GetArrayLength(roots))) return errBadArgument;
    if (rc == errNone) rc = stringListToArray(env, list.ptr, roots);
    // After any failure Java is told that no volume is listed.
    if (rc != errNone) listed = 0;
    jint countValue = static_cast<jint>(listed);
    env->SetIntArrayRegion(count, 0, 1, &countValue);
    return rc;
}

JNIEXPORT jint JNICALL Java_COM_vardlow_trovask_AppUtilsMSVM_nativeGetVolumeInformation(
    JNIEnv* env, jclass, jstring rootPath, jobjectArray names, jintArray values)
{
    if (!rootPath) return errBadArgument;
    if (!hasLength(env, names, 2)) return errBadArgument;
    if (!hasLength(env, values, 3)) return errBadArgument;

    char root[kPathBufferSize];
    if (ResultCode rc = javaStringToBuffer(env, rootPath, root, sizeof root)) return rc;
    char label[kPathBufferSize], fileSystem[kPathBufferSize];
    VolumeInformation record = {};
    ResultCode rc = iNativeGetVolumeInformation(root, label, fileSystem, kPathBufferSize, &record);
    if (rc != errNone) return rc;

    // Both strings are made before anything is stored, so a VM out of memory
    // leaves every output as it was.
    jstring labelString = newJavaString(env, label);
    if (!labelString) return errNoMemory;
    jstring fileSystemString = newJavaString(env, fileSystem);
    if (!fileSystemString) return errNoMemory;
    env->SetObjectArrayElement(names, 0, labelString);
    env->SetObjectArrayElement(names, 1, fileSystemString);
    jint numbers[3] = {static_cast<jint>(record.serialNumber), static_cast<jint>(record.maximumComponentLength),
                       static_cast<jint>(record.fileSystemFlags)};
    env->SetIntArrayRegion(values, 0, 3, numbers);
    return errNone;
}

JNIEXPORT jint JNICALL Java_COM_vardlow_trovask_AppUtilsMSVM_nativeGetVolumeFlags(
    JNIEnv* env, jclass, jstring rootPath, jintArray flags)
{
    return pathToOneInt(env, rootPath, flags, iNativeGetVolumeFlags);
}

JNIEXPORT jint JNICALL Java_COM_vardlow_trovask_AppUtilsMSVM_nativeGetVolumeReadFlagsMask(
    JNIEnv* env, jclass, jstring rootPath, jintArray flags)
{
    return pathToOneInt(env, rootPath, flags, iNativeGetVolumeFlags);
}

// An empty displayName is refused with errBadArgument before the shell is
// asked: there is no element to receive the name.
JNIEXPORT jint JNICALL Java_COM_vardlow_trovask_AppUtilsMSVM_nativeGetDriveDisplayName(
    JNIEnv* env, jclass, jstring path, jobjectArray displayName)
{
    // The name goes out whatever the shell answered: empty after a failure.
    return pathToOneString(env, path, displayName, iNativeGetDriveDisplayName);
}

}
