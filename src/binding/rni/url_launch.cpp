// RNI binding of the URL launch.
#include "rni_marshal.h"

#include "apps/url_launch.h"
#include "core/bounded_copy.h"

RNI_NATIVE(nativeLaunchURL)(void*, RniString* url, RniString* tempDir, int32_t showMode, RniObject* reserved)
{
    // reserved is declared Object in Java: any reference but null will do.
    if (!url) return errBadArgument;
    if (!tempDir) return errBadArgument;
    if (!reserved) return errBadArgument;

    wchar_t urlText[kUrlBufferSize];
    javaStringToBuffer(url, urlText, kUrlBufferSize);
    char dir[kPathBufferSize];
    javaStringToBuffer(tempDir, dir, sizeof dir);
    return innerLaunchURL(urlText, dir, showMode);
}
