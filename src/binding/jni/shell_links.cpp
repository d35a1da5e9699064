// JNI bindings of the shell link natives.
#include "jni_marshal.h"

#include "COM_vardlow_trovask_AppUtilsMSVM.h"
#include "core/bounded_copy.h"
#include "files/shell_links.h"

namespace {
typedef ResultCode (*AliasWorker)(const char* targetPath, const wchar_t* linkPath, int32_t reserved);

jint createAlias(JNIEnv* env, jstring targetPath, jstring linkPath, jint reserved, AliasWorker worker)
{
    if (!targetPath) return errBadArgument;
    if (!linkPath) return errBadArgument;

    // The target goes through the code page; the link's own path does not.
    char target[kPathBufferSize];
    wchar_t link[kPathBufferSize];
    if (ResultCode rc = javaStringToBuffer(env, targetPath, target, sizeof target)) return rc;
    if (ResultCode rc = javaStringToBuffer(env, linkPath, link, kPathBufferSize)) return rc;
    return worker(target, link, reserved);
}
}

extern "C" {

// reserved: one 32-bit slot, never read.
JNIEXPORT jint JNICALL Java_COM_vardlow_trovask_AppUtilsMSVM_nativeResolveLinkFile(
    JNIEnv* env, jclass, jstring linkPath, jobjectArray resolvedPath, jint)
{
    // The target, or "" after a failure, goes out in every case.
    return pathToOneString(env, linkPath, resolvedPath, iNativeResolveLinkFile);
}

JNIEXPORT jint JNICALL Java_COM_vardlow_trovask_AppUtilsMSVM_nativeCreateFileAlias(
    JNIEnv* env, jclass, jstring targetPath, jstring linkPath, jint reserved)
{
    return createAlias(env, targetPath, linkPath, reserved, iNativeCreateFileAlias);
}

JNIEXPORT jint JNICALL Java_COM_vardlow_trovask_AppUtilsMSVM_nativeCreateVolumeAlias(
    JNIEnv* env, jclass, jstring targetPath, jstring linkPath, jint reserved)
{
    return createAlias(env, targetPath, linkPath, reserved, iNativeCreateVolumeAlias);
}

}
