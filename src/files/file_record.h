#pragma once
// A file's facts from one open, in UTF-16: the attributes, the size and the
// three times at full precision, without reading the file; and the way a
// read of the file (the executable type) keeps its last-access time.
#include <windows.h>

#include <cstdint>

#include "core/result_codes.h"
#include "core/unique.h"

struct FileRecord {
    uint32_t attributes = 0;  // FILE_ATTRIBUTE_*
    uint64_t size = 0;
    FILETIME creation = {}, lastAccess = {}, lastWrite = {};
};

// errFileOpen when the file cannot be opened for its attributes, with the
// system's error in *error (0 on success; ERROR_NOT_ENOUGH_MEMORY when the
// path's \\?\ form cannot be made: files/long_path.h).
[[nodiscard]] ResultCode iNativeReadFileInfo(const wchar_t* path, FileRecord* record, uint32_t* error);

// FILETIME ticks (100 ns since 1601, UTC) as Java's long.
inline int64_t fileTimeTicks(const FILETIME& t)
{
    return static_cast<int64_t>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
}

// A handle through which the last-access time is read and set, or none when
// the file may not be written (read-only media, no access). systemPath is
// in the form toSystemPath gives (files/long_path.h).
UniqueHandle openForAccessTime(const wchar_t* systemPath);

// Runs read() (a look at the file through a handle of its own) with the
// file's last-access time kept. The handle's updates are switched off as
// Windows documents (a time of 0xFFFFFFFF/0xFFFFFFFF), which covers reads
// through that handle only; so whenever the time moved all the same (reads
// through other handles, and every read on Wine 8, whose SetFileTime does
// not honour the value: tools/repro/access_time_kept.cpp), the time read
// before is put back. Without a handle the read runs as it is.
template <typename Read>
ResultCode keepingLastAccess(HANDLE file, Read read)
{
    FILETIME before = {};
    const bool known = file && GetFileTime(file, nullptr, &before, nullptr);
    if (known) {
        FILETIME suspend = {0xFFFFFFFF, 0xFFFFFFFF};
        SetFileTime(file, nullptr, &suspend, nullptr);
    }
    ResultCode rc = read();
    FILETIME after = {};
    if (known && (!GetFileTime(file, nullptr, &after, nullptr) || CompareFileTime(&before, &after) != 0))
        SetFileTime(file, nullptr, &before, nullptr);
    return rc;
}
