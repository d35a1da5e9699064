// RNI bindings of the icon natives: one signature and one set of checks.
#include "rni_marshal.h"

#include "core/bounded_copy.h"
#include "core/java_int.h"
#include "display/icons.h"

namespace {
typedef ResultCode (*IconWorker)(const char*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t*);

// written: the elements the request would write (0 for an unusable size).
int32_t getIcon(IconWorker worker, int64_t written, RniString* path, int32_t iconSize, int32_t width,
                int32_t height, int32_t extra1, int32_t extra2, RniIntArray* pixels)
{
    if (!path || !pixels) return errBadArgument;
    if (!hasLength(pixels, javaIntProduct(width, height))) return errBadArgument;
    // The check above is on width x height as a 32-bit product; this one
    // keeps every write inside the array, before anything is drawn.
    if (written <= 0 || pixels->length < written) return errBadArgument;

    char buffer[kPathBufferSize];
    javaStringToBuffer(path, buffer, sizeof buffer);
    return worker(buffer, iconSize, width, height, extra1, extra2, pixels->elements);
}
}

RNI_NATIVE(nativeGetVolumeIcon)(void*, RniString* path, int32_t iconSize, int32_t width, int32_t height,
                                int32_t extra1, int32_t extra2, RniIntArray* pixels)
{
    return getIcon(iNativeGetVolumeIcon, imageListIconPixelCount(width, height), path, iconSize, width, height,
                   extra1, extra2, pixels);
}

RNI_NATIVE(nativeGetFileIcon)(void*, RniString* path, int32_t iconSize, int32_t width, int32_t height,
                              int32_t extra1, int32_t extra2, RniIntArray* pixels)
{
    return getIcon(iNativeGetFileIcon, fileIconPixelCount(iconSize), path, iconSize, width, height, extra1, extra2,
                   pixels);
}

RNI_NATIVE(nativeGetExtIcon)(void*, RniString* path, int32_t iconSize, int32_t width, int32_t height,
                             int32_t extra1, int32_t extra2, RniIntArray* pixels)
{
    return getIcon(iNativeGetExtIcon, imageListIconPixelCount(width, height), path, iconSize, width, height,
                   extra1, extra2, pixels);
}
