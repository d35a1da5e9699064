#pragma once
// The bodies of the typed layer's own natives (src/layer_natives.inc;
// workers: files/file_record, apps/app_process, display/icon_images; the
// shell's in binding/shell.h). Only
// the JNI build instantiates them. Their strings reach the system in UTF-16.
#include "apps/app_process.h"
#include "binding/app_control.h"
#include "binding/shapes.h"
#include "binding/shell.h"
#include "display/icon_images.h"
#include "files/file_record.h"

namespace binding {

constexpr int32_t kFileInfoLength = 5;  // attributes, size, creation, last access, last write

template <class Abi>
int32_t nativeReadFileInfo(Abi& abi, String<Abi> path, Longs<Abi> info)
{
    if (!path) return errBadArgument;
    if (!abi.hasLength(info, kFileInfoLength)) return errBadArgument;

    wchar_t buffer[kPathBufferSize];
    if (ResultCode rc = abi.copyIn(path, buffer, kPathBufferSize)) return rc;

    FileRecord record;
    uint32_t error = 0;
    ResultCode rc = iNativeReadFileInfo(buffer, &record, &error);
    if (rc != errNone) {
        const int64_t failure = error;
        abi.storeLongs(info, 0, 1, &failure);
        return rc;
    }
    const int64_t values[kFileInfoLength] = {record.attributes, static_cast<int64_t>(record.size),
                                             fileTimeTicks(record.creation), fileTimeTicks(record.lastAccess),
                                             fileTimeTicks(record.lastWrite)};
    abi.storeLongs(info, 0, kFileInfoLength, values);
    return errNone;
}

template <class Abi>
int32_t nativeWaitForApp(Abi& abi, Ints<Abi> appData, int32_t timeoutMillis, Ints<Abi> state)
{
    if (!abi.hasLength(appData, 5) || !abi.hasLength(state, 2)) return errBadArgument;
    if (timeoutMillis < 0) return errBadArgument;
    int32_t values[2];
    ResultCode rc =
        withAppData(abi, appData, [&](NativeAppData* r) { return iNativeWaitForApp(r, timeoutMillis, values); });
    if (rc == errNone) abi.storeInts(state, 0, 2, values);
    return rc;
}

template <class Abi>
int32_t nativeCloseApp(Abi& abi, Ints<Abi> appData)
{
    if (!abi.hasLength(appData, 5)) return errBadArgument;
    return withAppData(abi, appData, [](NativeAppData* r) { return iNativeCloseApp(r); });
}

template <class Abi>
int32_t nativeGetIconImage(Abi& abi, int32_t kind, String<Abi> path, int32_t side, Ints<Abi> pixels)
{
    if (!path || !isIconImageSide(side)) return errBadArgument;
    if (kind < kIconOfVolume || kind > kIconOfType) return errBadArgument;
    if (!abi.hasLength(pixels, side * side)) return errBadArgument;

    wchar_t buffer[kPathBufferSize];
    if (ResultCode rc = abi.copyIn(path, buffer, kPathBufferSize)) return rc;
    // Committed whatever the worker returns; on failure it wrote nothing.
    auto elements = abi.pin(pixels);
    if (!elements) return errNoMemory;
    return iNativeGetIconImage(kind, buffer, side, elements.get());
}

}  // namespace binding
