// JNI bindings of the icon natives: one signature and one set of checks.
#include "jni_marshal.h"

#include "COM_vardlow_trovask_AppUtilsMSVM.h"
#include "core/bounded_copy.h"
#include "core/java_int.h"
#include "display/icons.h"

namespace {
typedef ResultCode (*IconWorker)(const char*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t*);

// written: the elements the request would write (0 for an unusable size).
jint getIcon(JNIEnv* env, IconWorker worker, int64_t written, jstring path, jint iconSize, jint width,
             jint height, jint extra1, jint extra2, jintArray pixels)
{
    if (!path || !pixels) return errBadArgument;
    if (!hasLength(env, pixels, javaIntProduct(width, height))) return errBadArgument;
    // The check above is on width x height as Java multiplies; this one keeps
    // every write inside the array, before anything is drawn.
    if (written <= 0 || env->GetArrayLength(pixels) < written) return errBadArgument;

    char buffer[kPathBufferSize];
    if (ResultCode rc = javaStringToBuffer(env, path, buffer, sizeof buffer)) return rc;
    // Committed whatever the worker returns; on failure it wrote nothing.
    PinnedInts elements(env, pixels);
    if (!elements) return errNoMemory;
    return worker(buffer, iconSize, width, height, extra1, extra2, reinterpret_cast<int32_t*>(elements.get()));
}
}

extern "C" {

JNIEXPORT jint JNICALL Java_COM_vardlow_trovask_AppUtilsMSVM_nativeGetVolumeIcon(
    JNIEnv* env, jclass, jstring path, jint iconSize, jint width, jint height, jint extra1, jint extra2,
    jintArray pixels)
{
    return getIcon(env, iNativeGetVolumeIcon, imageListIconPixelCount(width, height), path, iconSize, width,
                   height, extra1, extra2, pixels);
}

JNIEXPORT jint JNICALL Java_COM_vardlow_trovask_AppUtilsMSVM_nativeGetFileIcon(
    JNIEnv* env, jclass, jstring path, jint iconSize, jint width, jint height, jint extra1, jint extra2,
    jintArray pixels)
{
    return getIcon(env, iNativeGetFileIcon, fileIconPixelCount(iconSize), path, iconSize, width, height, extra1,
                   extra2, pixels);
}

JNIEXPORT jint JNICALL Java_COM_vardlow_trovask_AppUtilsMSVM_nativeGetExtIcon(
    JNIEnv* env, jclass, jstring path, jint iconSize, jint width, jint height, jint extra1, jint extra2,
    jintArray pixels)
{
    return getIcon(env, iNativeGetExtIcon, imageListIconPixelCount(width, height), path, iconSize, width,
                   height, extra1, extra2, pixels);
}

}
