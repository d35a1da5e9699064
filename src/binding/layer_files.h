#pragma once
// The bodies of the typed layer's file-system natives (src/layer_natives.inc;
// workers: files/find_file, files/file_info, files/volume_capacity,
// files/version_info). Each takes its path whole (Jni::copyInWhole, up to
// the system's 32,767 units) where AppUtilsMSVM's natives cut it at 511,
// and the worker gives it to the system in its \\?\ form when it is long or
// holds a name ending in a dot or a space (files/long_path.h).
#include "binding/find_file.h"
#include "binding/shapes.h"
#include "core/unique.h"
#include "files/file_info.h"
#include "files/version_info.h"
#include "files/volume_capacity.h"

namespace binding {

// Runs work(path) on the string taken whole; a string it cannot take gives
// its code (errBadArgument, errNoMemory) and work does not run.
template <class Abi, class Work>
int32_t withWholePath(Abi& abi, String<Abi> path, Work work)
{
    UniqueMalloc<wchar_t> text;
    if (ResultCode rc = abi.copyInWhole(path, kSystemTextUnits, &text)) return rc;
    return work(static_cast<const wchar_t*>(text.get()));
}

// The first entry of a search, its id for nativeFindNextFile and
// nativeFindClose.
template <class Abi>
int32_t nativeFindFirstWhole(Abi& abi, String<Abi> searchPath, Ints<Abi> handleOut, Ints<Abi> attributesOut,
                             Strings<Abi> nameOut)
{
    if (!findFirstOutputs(abi, searchPath, handleOut, attributesOut, nameOut)) return errBadArgument;
    return withWholePath(abi, searchPath, [&](const wchar_t* path) {
        return findFirstOf(abi, path, handleOut, attributesOut, nameOut);
    });
}

template <class Abi>
int32_t nativeGetExecutableTypeWhole(Abi& abi, String<Abi> path, Ints<Abi> type)
{
    if (!path) return errBadArgument;
    if (!abi.hasLength(type, 1)) return errBadArgument;
    return withWholePath(
        abi, path, [&](const wchar_t* text) -> int32_t { return oneIntOf(abi, text, type, iNativeGetExecutableType); });
}

template <class Abi>
int32_t nativeGetVolumeCapacityWhole(Abi& abi, String<Abi> rootPath, Longs<Abi> capacity)
{
    if (!rootPath) return errBadArgument;
    if (!abi.hasLength(capacity, 2)) return errBadArgument;
    return withWholePath(abi, rootPath, [&](const wchar_t* root) -> int32_t {
        int64_t record[2] = {0, 0};
        ResultCode rc = iNativeGetVolumeCapInfo(root, record);
        abi.storeLongs(capacity, 0, 2, record);
        return rc;
    });
}

// The version block's id into handleOut[0] (0 on failure), for
// nativeVIPVerQueryValue and nativeVIPGetFileVersionInfoEnd; unlike
// nativeVIPGetFileVersionInfoStart, the failure's own code.
template <class Abi>
int32_t nativeOpenVersionInfoWhole(Abi& abi, String<Abi> path, Ints<Abi> handleOut)
{
    if (!path) return errBadArgument;
    if (!abi.hasLength(handleOut, 1)) return errBadArgument;
    return withWholePath(abi, path, [&](const wchar_t* text) -> int32_t {
        VersionHandle handle = 0;
        ResultCode rc = iNativeVIPGetFileVersionInfoStart(text, &handle);
        abi.storeInts(handleOut, 0, 1, &handle);
        return rc;
    });
}

}  // namespace binding
