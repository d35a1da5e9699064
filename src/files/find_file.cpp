#include "find_file.h"

#include "core/bounded_copy.h"

namespace {
HANDLE toHandle(SearchHandle handle)
{
    return reinterpret_cast<HANDLE>(static_cast<intptr_t>(handle));
}
}

ResultCode iNativeFindFirstFile(const char* path, SearchHandle* handle, DWORD* attributes,
                                char* nameBuffer, size_t nameBufferSize)
{
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA(path, &data);
    // No match, no such directory and every other failure look alike to Java.
    if (search == INVALID_HANDLE_VALUE) return errNoMatch;
    *handle = static_cast<SearchHandle>(reinterpret_cast<intptr_t>(search));
    *attributes = data.dwFileAttributes;
    // cFileName holds at most MAX_PATH bytes, so the 512-byte buffer takes it whole.
    boundedCopy(nameBuffer, nameBufferSize, data.cFileName);
    return errNone;
}

ResultCode iNativeFindNextFile(SearchHandle handle, DWORD* attributes,
                               char* nameBuffer, size_t nameBufferSize)
{
    if (handle == 0) return errBadArgument;
    WIN32_FIND_DATAA data;
    if (!FindNextFileA(toHandle(handle), &data))
        return GetLastError() == ERROR_NO_MORE_FILES ? errNoMoreFiles : errFindNext;
    *attributes = data.dwFileAttributes;
    boundedCopy(nameBuffer, nameBufferSize, data.cFileName);
    return errNone;
}

ResultCode iNativeFindClose(SearchHandle handle)
{
    if (handle == 0) return errBadArgument;
    // Java is told 0 whether or not the handle was an open search.
    FindClose(toHandle(handle));
    return errNone;
}
