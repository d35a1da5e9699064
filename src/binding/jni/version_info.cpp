// JNI bindings of the version information natives.
#include "jni_marshal.h"

#include "COM_vardlow_trovask_AppUtilsMSVM.h"
#include "core/bounded_copy.h"
#include "files/version_info.h"

extern "C" {

// Returns the handle, 0 when the file's version resource cannot be read (the
// reason goes to the diagnostic channel), or errBadArgument for a null path.
// A handle is a malloc'd address, so it is never the odd value errBadArgument.
// Java takes every other non-zero answer for a handle, so no other code may
// come back from here.
JNIEXPORT jint JNICALL Java_COM_vardlow_trovask_AppUtilsMSVM_nativeVIPGetFileVersionInfoStart(
    JNIEnv* env, jclass, jstring path)
{
    if (!path) return errBadArgument;
    char buffer[kPathBufferSize];
    if (javaStringToBuffer(env, path, buffer, sizeof buffer) != errNone) return 0;
    VersionHandle handle = 0;
    ResultCode rc = iNativeVIPGetFileVersionInfoStart(buffer, &handle);
    return rc == errNone ? handle : 0;
}

JNIEXPORT jint JNICALL Java_COM_vardlow_trovask_AppUtilsMSVM_nativeVIPVerQueryValue(
    JNIEnv* env, jclass, jint versionHandle, jstring valueName, jobjectArray value)
{
    if (!valueName) return errBadArgument;
    if (!hasLength(env, value, 1)) return errBadArgument;
    if (versionHandle == 0) return errBadArgument;

    char name[kPathBufferSize];
    if (ResultCode rc = javaStringToBuffer(env, valueName, name, sizeof name)) return rc;
    char text[kPathBufferSize] = "";
    ResultCode rc = iNativeVIPVerQueryValue(versionHandle, name, text, sizeof text);
    if (rc != errNone) return rc;
    return setStringElement(env, value, 0, text);
}

JNIEXPORT jint JNICALL Java_COM_vardlow_trovask_AppUtilsMSVM_nativeVIPGetFileVersionInfoEnd(
    JNIEnv*, jclass, jint versionHandle)
{
    if (versionHandle == 0) return errBadArgument;
    return iNativeVIPGetFileVersionInfoEnd(versionHandle);
}

}
