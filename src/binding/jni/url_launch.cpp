// JNI binding of the URL launch.
#include "jni_marshal.h"

#include "COM_vardlow_trovask_AppUtilsMSVM.h"
#include "apps/url_launch.h"
#include "core/bounded_copy.h"

extern "C" {

JNIEXPORT jint JNICALL Java_COM_vardlow_trovask_AppUtilsMSVM_nativeLaunchURL(
    JNIEnv* env, jclass, jstring url, jstring tempDir, jint showMode, jobject reserved)
{
    // reserved is declared Object in Java: any reference but null will do.
    if (!url) return errBadArgument;
    if (!tempDir) return errBadArgument;
    if (!reserved) return errBadArgument;

    // The URL reaches the worker as UTF-16, in no code page.
    wchar_t urlText[kUrlBufferSize];
    if (ResultCode rc = javaStringToBuffer(env, url, urlText, kUrlBufferSize)) return rc;
    char dir[kPathBufferSize];
    if (ResultCode rc = javaStringToBuffer(env, tempDir, dir, sizeof dir)) return rc;
    return innerLaunchURL(urlText, dir, showMode);
}

}
