#include "version_info.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "core/bounded_copy.h"
#include "core/debug_output.h"
#include "core/diagnostics.h"
#include "core/handle_table.h"
#include "core/unique.h"

ResultCode iNativeVIPGetFileVersionInfoStart(const char* path, VersionHandle* handleOut)
{
    *handleOut = 0;
    char buffer[kPathBufferSize];
    boundedCopy(buffer, sizeof buffer, path);

    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeA(buffer, &ignored);
    if (size == 0) {
        debugPrintf(diagVersionInfoSize, buffer);
        return errNoVersionInfo;
    }
    UniqueMalloc<void> block(std::malloc(size));
    if (!block) {
        debugPrintf(diagVersionInfoMalloc, static_cast<long>(size));
        return errNoMemory;
    }
    if (!GetFileVersionInfoA(buffer, 0, size, block.get())) {
        debugPrintf(diagVersionInfoRead, buffer);
        return errVersionInfoRead;
    }
    // From here the block is the caller's, until iNativeVIPGetFileVersionInfoEnd.
    *handleOut = addHandle(libraryHandles(), HandleKind::VersionBlock, block.get(), &unique_detail::freeBlock);
    if (*handleOut == 0) return errNoMemory;
    block.release();
    return errNone;
}

ResultCode iNativeVIPVerQueryValue(VersionHandle handle, const char* valueName, char* valueOut, size_t valueOutSize)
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
        debugPrintf(diagVersionNoTranslation);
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
        debugPrintf(diagVersionNoValue, subBlock);
        return errVersionValue;
    }
    // The value is the `length` bytes the system gives, up to a terminator
    // if one comes first: a crafted resource need not end its text, and
    // what follows it is the next entry. A value longer than the buffer is
    // cut to it.
    boundedCopy(valueOut, valueOutSize, static_cast<const char*>(text), length);
    return errNone;
}

ResultCode iNativeVIPGetFileVersionInfoEnd(VersionHandle handle)
{
    if (handle == 0) return errBadArgument;
    removeHandle(libraryHandles(), HandleKind::VersionBlock, handle);
    return errNone;
}
