#include "version_info.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "core/bounded_copy.h"
#include "core/debug_output.h"
#include "core/handle_table.h"

namespace {
void freeBlock(void* block) { std::free(block); }
}

ResultCode iNativeGetFileVersionInfoStart(const char* path, VersionHandle* handleOut)
{
    *handleOut = 0;
    char buffer[kPathBufferSize];
    boundedCopy(buffer, sizeof buffer, path);

    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeA(buffer, &ignored);
    if (size == 0) {
        debugPrintf("iNativeGetFileVersionInfoStart: GetFileVersionInfoSize returned 0 for %s\n", buffer);
        return errNoVersionInfo;
    }
    void* block = std::malloc(size);
    if (!block) {
        debugPrintf("iNativeGetFileVersionInfoStart: can't malloc dataP %ld\n", static_cast<long>(size));
        return errNoMemory;
    }
    if (!GetFileVersionInfoA(buffer, 0, size, block)) {
        debugPrintf("iNativeGetFileVersionInfoStart: GetFileVersionInfo returned false for %s\n", buffer);
        std::free(block);
        return errVersionInfoRead;
    }
    *handleOut = addHandle(libraryHandles(), HandleKind::VersionBlock, block, &freeBlock);
    if (*handleOut == 0) {
        std::free(block);
        return errNoMemory;
    }
    return errNone;
}

ResultCode iNativeVerQueryValue(VersionHandle handle, const char* valueName, char* valueOut, size_t valueOutSize)
{
    if (handle == 0) return errBadArgument;
    HandleUse use = useHandle(libraryHandles(), HandleKind::VersionBlock, handle);
    if (!use) return errVersionValue;
    void* block = use.object();

    void* entry = nullptr;
    UINT length = 0;
    // A translation list shorter than one language and code page pair has no
    // first pair to read: it counts as no list at all.
    if (!VerQueryValueA(block, "\\VarFileInfo\\Translation", &entry, &length) || length < 4) {
        debugPrintf("iNativeVerQueryValue: VerQueryValue returned false for xlat\n");
        return errVersionValue;
    }
    const WORD* pair = static_cast<const WORD*>(entry);
    unsigned language = pair[0], codePage = pair[1];

    // A name too long for the sub-block path is refused, not cut: a cut name
    // could find another value.
    char subBlock[kPathBufferSize];
    int written = std::snprintf(subBlock, sizeof subBlock, "\\StringFileInfo\\%.4x%.4x\\%s", language, codePage,
                                valueName);
    if (written < 0 || static_cast<size_t>(written) >= sizeof subBlock) return errVersionValue;

    void* text = nullptr;
    if (!VerQueryValueA(block, subBlock, &text, &length)) {
        debugPrintf("iNativeVerQueryValue: VerQueryValue returned false for %s\n", subBlock);
        return errVersionValue;
    }
    // A value without data is the empty string. A value longer than the
    // buffer is cut to it.
    boundedCopy(valueOut, valueOutSize, length == 0 ? "" : static_cast<const char*>(text));
    return errNone;
}

ResultCode iNativeGetFileVersionInfoEnd(VersionHandle handle)
{
    if (handle == 0) return errBadArgument;
    removeHandle(libraryHandles(), HandleKind::VersionBlock, handle);
    return errNone;
}
