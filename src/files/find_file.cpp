#include "find_file.h"

#include "core/bounded_copy.h"
#include "core/handle_table.h"
#include "core/unique.h"
#include "files/long_path.h"

namespace {
void closeSearch(void* search) { FindClose(search); }

void storeEntry(const WIN32_FIND_DATAW& data, FoundEntry* entry)
{
    entry->attributes = data.dwFileAttributes;
    boundedCopy(entry->name, MAX_PATH, data.cFileName);
    boundedCopy(entry->shortName, 14, data.cAlternateFileName);
}
}

ResultCode iNativeFindFirstFile(const wchar_t* path, SearchHandle* handle, FoundEntry* entry)
{
    SystemPath systemPath;
    if (!toSystemPath(path, systemPath)) return errNoMemory;
    WIN32_FIND_DATAW data;
    UniqueFind search(FindFirstFileW(systemPath.text, &data));
    if (!search) {
        DWORD error = GetLastError();
        // Nothing matched, or the directory to search is not there: an
        // empty result. Any other failure (no handles or memory left, access
        // denied) is not one.
        bool nothing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_NO_MORE_FILES;
        return nothing ? errNoMatch : errFindFirst;
    }
    *handle = addHandle(libraryHandles(), HandleKind::Search, search.get(), &closeSearch);
    if (*handle == 0) return errNoMemory;
    search.release();
    storeEntry(data, entry);
    return errNone;
}

ResultCode iNativeFindNextFile(SearchHandle handle, FoundEntry* entry)
{
    if (handle == 0) return errBadArgument;
    HandleUse search = useHandle(libraryHandles(), HandleKind::Search, handle);
    if (!search) return errFindNext;
    WIN32_FIND_DATAW data;
    if (!FindNextFileW(search.object(), &data))
        return GetLastError() == ERROR_NO_MORE_FILES ? errNoMoreFiles : errFindNext;
    storeEntry(data, entry);
    return errNone;
}

ResultCode iNativeFindClose(SearchHandle handle)
{
    if (handle == 0) return errBadArgument;
    // Java is told 0 whether or not the handle was an open search.
    removeHandle(libraryHandles(), HandleKind::Search, handle);
    return errNone;
}
