// JNI bindings of the volume capacity, date and label natives.
#include "jni_marshal.h"

#include "COM_vardlow_trovask_AppUtilsMSVM.h"
#include "core/bounded_copy.h"
#include "files/volume_capacity.h"

extern "C" {

// A `capacity` of fewer than 2 elements is refused with errBadArgument
// before the volume is asked: the record is two numbers, and half of it
// would pass for the whole.
JNIEXPORT jint JNICALL Java_COM_vardlow_trovask_AppUtilsMSVM_nativeGetVolumeCapInfo(
    JNIEnv* env, jclass, jstring rootPath, jlongArray capacity)
{
    if (!rootPath) return errBadArgument;
    if (!hasLength(env, capacity, 2)) return errBadArgument;

    char root[kPathBufferSize];
    if (ResultCode rc = javaStringToBuffer(env, rootPath, root, sizeof root)) return rc;
    int64_t record[2] = {0, 0};
    ResultCode rc = iNativeGetVolumeCapInfo(root, record);
    jlong values[2] = {record[0], record[1]};
    env->SetLongArrayRegion(capacity, 0, 2, values);
    return rc;
}

JNIEXPORT jint JNICALL Java_COM_vardlow_trovask_AppUtilsMSVM_nativeGetVolumeDate(
    JNIEnv* env, jclass, jint selector, jstring rootPath, jintArray date)
{
    if (!rootPath) return errBadArgument;
    if (!hasLength(env, date, 6)) return errBadArgument;
    if (selector < 0 || selector > 2) return errBadArgument;

    char root[kPathBufferSize];
    if (ResultCode rc = javaStringToBuffer(env, rootPath, root, sizeof root)) return rc;
    int32_t record[6] = {};
    ResultCode rc = iNativeGetVolumeDate(selector, root, record);
    if (rc != errNone) return rc;
    env->SetIntArrayRegion(date, 0, 6, reinterpret_cast<const jint*>(record));
    return errNone;
}

JNIEXPORT jint JNICALL Java_COM_vardlow_trovask_AppUtilsMSVM_nativeSetVolumeLabel(
    JNIEnv* env, jclass, jstring rootPath, jstring label)
{
    if (!rootPath) return errBadArgument;
    if (!label) return errBadArgument;

    char root[kPathBufferSize], text[kPathBufferSize];
    if (ResultCode rc = javaStringToBuffer(env, rootPath, root, sizeof root)) return rc;
    if (ResultCode rc = javaStringToBuffer(env, label, text, sizeof text)) return rc;
    return iNativeSetVolumeLabel(root, text);
}

}
