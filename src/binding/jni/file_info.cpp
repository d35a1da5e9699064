// JNI bindings of the file information natives.
#include "jni_marshal.h"

#include "COM_vardlow_trovask_AppUtilsMSVM.h"
#include "core/bounded_copy.h"
#include "files/file_info.h"

namespace {
typedef ResultCode (*OneIntWorker)(const char* path, int32_t* out);

// The shape shared by the attribute, mask and executable-type natives: the
// worker's int goes to element 0 whatever the worker returned.
jint pathToOneInt(JNIEnv* env, jstring path, jintArray out, OneIntWorker worker)
{
    if (!path) return errBadArgument;
    if (!hasLength(env, out, 1)) return errBadArgument;

    char buffer[kPathBufferSize];
    if (ResultCode rc = javaStringToBuffer(env, path, buffer, sizeof buffer)) return rc;

    int32_t value = 0;
    ResultCode rc = worker(buffer, &value);
    jint element = value;
    env->SetIntArrayRegion(out, 0, 1, &element);
    return rc;
}
}

extern "C" {

JNIEXPORT jint JNICALL Java_COM_vardlow_trovask_AppUtilsMSVM_nativeGetFileAttributes(
    JNIEnv* env, jclass, jstring path, jintArray attributes)
{
    return pathToOneInt(env, path, attributes, iNativeGetFileAttributes);
}

JNIEXPORT jint JNICALL Java_COM_vardlow_trovask_AppUtilsMSVM_nativeGetFileAttributesMask(
    JNIEnv* env, jclass, jstring path, jintArray mask)
{
    return pathToOneInt(env, path, mask, iNativeGetFileAttributesMask);
}

JNIEXPORT jint JNICALL Java_COM_vardlow_trovask_AppUtilsMSVM_nativeGetExecutableType(
    JNIEnv* env, jclass, jstring path, jintArray type)
{
    return pathToOneInt(env, path, type, iNativeGetExecutableType);
}

JNIEXPORT jint JNICALL Java_COM_vardlow_trovask_AppUtilsMSVM_nativeGetFileDate(
    JNIEnv* env, jclass, jint selector, jstring path, jintArray date)
{
    if (!path) return errBadArgument;
    if (!hasLength(env, date, kDateRecordLength)) return errBadArgument;
    if (!isFileDateSelector(selector)) return errBadArgument;

    char buffer[kPathBufferSize];
    if (ResultCode rc = javaStringToBuffer(env, path, buffer, sizeof buffer)) return rc;

    int32_t record[kDateRecordLength];
    ResultCode rc = iNativeGetFileDate(selector, buffer, record);
    if (rc != errNone) return rc;
    jint elements[kDateRecordLength];
    for (int i = 0; i < kDateRecordLength; ++i) elements[i] = record[i];
    env->SetIntArrayRegion(date, 0, kDateRecordLength, elements);
    return errNone;
}

}
