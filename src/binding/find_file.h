#pragma once
// The bodies of the directory enumeration natives (worker: files/find_file).
#include "binding/shapes.h"
#include "files/find_file.h"

namespace binding {

// The arguments' checks of a search's first entry; its path is copied in
// by the caller (cut at 511 units, or whole for the layer's own native).
template <class Abi>
bool findFirstOutputs(Abi& abi, String<Abi> searchPath, Ints<Abi> handleOut, Ints<Abi> attributesOut,
                      Strings<Abi> nameOut)
{
    return searchPath && abi.hasLength(handleOut, 1) && abi.hasLength(attributesOut, 1) && abi.hasLength(nameOut, 1);
}

// The search's first entry once the path is in: the handle reaches Java
// only with the entry stored.
template <class Abi>
int32_t findFirstOf(Abi& abi, const wchar_t* path, Ints<Abi> handleOut, Ints<Abi> attributesOut, Strings<Abi> nameOut)
{
    SearchHandle handle = 0;
    FoundEntry entry;
    ResultCode rc = iNativeFindFirstFile(path, &handle, &entry);
    if (rc != errNone) return rc;

    if (ResultCode out = abi.storeFileName(nameOut, 0, entry.name, entry.shortName)) {
        // The handle never reached Java, so nobody else could close it.
        (void)iNativeFindClose(handle);
        return out;
    }
    int32_t attributeValue = static_cast<int32_t>(entry.attributes);
    abi.storeInts(handleOut, 0, 1, &handle);
    abi.storeInts(attributesOut, 0, 1, &attributeValue);
    return errNone;
}

template <class Abi>
int32_t nativeFindFirstFile(Abi& abi, String<Abi> searchPath, Ints<Abi> handleOut, Ints<Abi> attributesOut,
                            Strings<Abi> nameOut)
{
    if (!findFirstOutputs(abi, searchPath, handleOut, attributesOut, nameOut)) return errBadArgument;
    wchar_t path[kPathBufferSize];
    if (ResultCode rc = abi.copyIn(searchPath, path, kPathBufferSize)) return rc;
    return findFirstOf(abi, static_cast<const wchar_t*>(path), handleOut, attributesOut, nameOut);
}

template <class Abi>
int32_t nativeFindNextFile(Abi& abi, int32_t findHandle, Ints<Abi> attributesOut, Strings<Abi> nameOut)
{
    if (!abi.hasLength(attributesOut, 1)) return errBadArgument;
    if (!abi.hasLength(nameOut, 1)) return errBadArgument;
    if (findHandle == 0) return errBadArgument;

    FoundEntry entry;
    ResultCode rc = iNativeFindNextFile(findHandle, &entry);
    if (rc != errNone) return rc;

    if (ResultCode out = abi.storeFileName(nameOut, 0, entry.name, entry.shortName)) return out;
    int32_t attributeValue = static_cast<int32_t>(entry.attributes);
    abi.storeInts(attributesOut, 0, 1, &attributeValue);
    return errNone;
}

template <class Abi>
int32_t nativeFindClose(Abi&, int32_t findHandle)
{
    if (findHandle == 0) return errBadArgument;
    return iNativeFindClose(findHandle);
}

}  // namespace binding
