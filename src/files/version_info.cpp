#include "version_info.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "core/bounded_copy.h"
#include "core/codepage.h"
#include "core/debug_output.h"
#include "core/delay_load.h"
#include "core/diagnostics.h"
#include "core/handle_table.h"
#include "core/unique.h"
#include "files/long_path.h"

namespace {
// Where a value VerQueryValueW pointed at lies in the block, and what it
// is: VerQueryValueW gives a text value's length in units and a binary
// one's in bytes, without saying which. The block is walked as the system
// lays it out (each node: length, value length, type, key, padding to 4,
// value, padding, children), every step within its parent.
struct ValueShape {
    bool text;
    size_t bytes;  // within the node that holds the value
};

size_t alignedOffset(size_t offset) { return (offset + 3) & ~size_t{3}; }

bool findValue(const BYTE* block, size_t at, size_t end, const void* value, ValueShape* shape)
{
    if (end - at < 6) return false;
    WORD header[3];
    std::memcpy(header, block + at, sizeof header);
    size_t nodeEnd = at + header[0];
    if (header[0] < 6 || nodeEnd > end) return false;
    size_t p = at + 6;
    while (p + 2 <= nodeEnd && (block[p] | block[p + 1])) p += 2;
    p = alignedOffset(p + 2);
    bool text = header[2] == 1;
    size_t valueBytes = text ? size_t{header[1]} * 2 : header[1];
    if (p <= nodeEnd && block + p == value) {
        *shape = {text, valueBytes < nodeEnd - p ? valueBytes : nodeEnd - p};
        return true;
    }
    for (p = alignedOffset(p + valueBytes); p + 6 <= nodeEnd;) {
        WORD childLength;
        std::memcpy(&childLength, block + p, sizeof childLength);
        if (findValue(block, p, nodeEnd, value, shape)) return true;
        if (childLength == 0) break;
        p = alignedOffset(p + childLength);
    }
    return false;
}

// The diagnostic channel's texts are narrow (OutputDebugStringA, which every
// viewer reads as the code page's bytes): a path or sub-block goes there in
// the code page, a character it cannot carry as its default character.
struct NarrowText {
    explicit NarrowText(const wchar_t* text) { wideToAnsi(text, bytes, sizeof bytes); }
    char bytes[3 * kPathBufferSize];
};
}

ResultCode iNativeVIPGetFileVersionInfoStart(const wchar_t* path, VersionHandle* handleOut)
{
    *handleOut = 0;
    if (!delayedDllsLoaded(kVersion)) return errOperationFailed;
    SystemPath systemPath;
    if (!toSystemPath(path, systemPath)) return errNoMemory;
    const wchar_t* buffer = systemPath.text;

    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeW(buffer, &ignored);
    if (size == 0) {
        debugPrintf(diagVersionInfoSize, NarrowText(buffer).bytes);
        return errNoVersionInfo;
    }
    UniqueMalloc<void> block(std::malloc(size));
    if (!block) {
        debugPrintf(diagVersionInfoMalloc, static_cast<long>(size));
        return errNoMemory;
    }
    if (!GetFileVersionInfoW(buffer, 0, size, block.get())) {
        debugPrintf(diagVersionInfoRead, NarrowText(buffer).bytes);
        return errVersionInfoRead;
    }
    // From here the block is the caller's, until iNativeVIPGetFileVersionInfoEnd.
    *handleOut = addHandle(libraryHandles(), HandleKind::VersionBlock, block.get(), &unique_detail::freeBlock);
    if (*handleOut == 0) return errNoMemory;
    block.release();
    return errNone;
}

ResultCode iNativeVIPVerQueryValue(VersionHandle handle, const wchar_t* valueName, wchar_t* valueOut,
                                   size_t valueOutUnits)
{
    if (handle == 0) return errBadArgument;
    HandleUse use = useHandle(libraryHandles(), HandleKind::VersionBlock, handle);
    if (!use) return errVersionValue;
    if (!delayedDllsLoaded(kVersion)) return errOperationFailed;
    void* block = use.object();

    void* entry = nullptr;
    UINT length = 0;
    // A translation list shorter than one language and code page pair has no
    // first pair to read: it counts as no list at all.
    if (!VerQueryValueW(block, L"\\VarFileInfo\\Translation", &entry, &length) || length < 4) {
        debugPrintf(diagVersionNoTranslation);
        return errVersionValue;
    }
    const WORD* pair = static_cast<const WORD*>(entry);
    unsigned language = pair[0], codePage = pair[1];

    // A name too long for the sub-block path is refused, not cut: a cut name
    // could find another value.
    wchar_t subBlock[kPathBufferSize];
    char head[32];
    int headLength = std::snprintf(head, sizeof head, "\\StringFileInfo\\%.4x%.4x\\", language, codePage);
    size_t nameLength = std::wcslen(valueName);
    if (headLength < 0 || static_cast<size_t>(headLength) + nameLength >= kPathBufferSize) return errVersionValue;
    for (int i = 0; i < headLength; ++i) subBlock[i] = static_cast<unsigned char>(head[i]);
    std::wmemcpy(subBlock + headLength, valueName, nameLength + 1);

    void* text = nullptr;
    if (!VerQueryValueW(block, subBlock, &text, &length)) {
        debugPrintf(diagVersionNoValue, NarrowText(subBlock).bytes);
        return errVersionValue;
    }
    // The value is the `length` the system gives, up to a terminator if one
    // comes first: a crafted resource need not end its text, and what
    // follows it is the next entry. A binary value is read as its bytes in
    // the code page, as the A functions give it. A value longer than the
    // buffer is cut to it.
    ValueShape shape;
    const BYTE* bytes = static_cast<const BYTE*>(block);
    WORD rootLength;
    std::memcpy(&rootLength, bytes, sizeof rootLength);
    if (!findValue(bytes, 0, rootLength, text, &shape)) return errVersionValue;
    if (shape.text) {
        boundedCopy(valueOut, valueOutUnits, static_cast<const wchar_t*>(text),
                    std::min<size_t>(length, shape.bytes / 2));
    } else {
        char ansi[kPathBufferSize];
        boundedCopy(ansi, sizeof ansi, static_cast<const char*>(text), std::min<size_t>(length, shape.bytes));
        ansiToWide(ansi, valueOut, valueOutUnits);
    }
    return errNone;
}

ResultCode iNativeVIPGetFileVersionInfoEnd(VersionHandle handle)
{
    if (handle == 0) return errBadArgument;
    removeHandle(libraryHandles(), HandleKind::VersionBlock, handle);
    return errNone;
}
