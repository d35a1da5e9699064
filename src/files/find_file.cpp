#include "find_file.h"

#include "core/bounded_copy.h"
#include "core/handle_table.h"
#include "core/unique.h"

namespace {
void closeSearch(void* search) { FindClose(search); }
}

ResultCode iNativeFindFirstFile(const char* path, SearchHandle* handle, DWORD* attributes,
                                char* nameBuffer, size_t nameBufferSize)
{
    WIN32_FIND_DATAA data;
    UniqueFind search(FindFirstFileA(path, &data));
    // No match, no such directory and every other failure look alike to Java.
    if (!search) return errNoMatch;
    *handle = addHandle(libraryHandles(), HandleKind::Search, search.get(), &closeSearch);
    if (*handle == 0) return errNoMemory;
    search.release();
    *attributes = data.dwFileAttributes;
    // cFileName holds at most MAX_PATH bytes, so the 512-byte buffer takes it whole.
    boundedCopy(nameBuffer, nameBufferSize, data.cFileName);
    return errNone;
}

ResultCode iNativeFindNextFile(SearchHandle handle, DWORD* attributes,
                               char* nameBuffer, size_t nameBufferSize)
{
    if (handle == 0) return errBadArgument;
    HandleUse search = useHandle(libraryHandles(), HandleKind::Search, handle);
    if (!search) return errFindNext;
    WIN32_FIND_DATAA data;
    if (!FindNextFileA(search.object(), &data))
        return GetLastError() == ERROR_NO_MORE_FILES ? errNoMoreFiles : errFindNext;
    *attributes = data.dwFileAttributes;
    boundedCopy(nameBuffer, nameBufferSize, data.cFileName);
    return errNone;
}

ResultCode iNativeFindClose(SearchHandle handle)
{
    if (handle == 0) return errBadArgument;
    // Java is told 0 whether or not the handle was an open search.
    removeHandle(libraryHandles(), HandleKind::Search, handle);
    return errNone;
}
