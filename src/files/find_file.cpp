#include "find_file.h"

#include <cstring>

#include "core/bounded_copy.h"
#include "core/codepage.h"
#include "core/handle_table.h"
#include "core/unique.h"

namespace {
void closeSearch(void* search) { FindClose(search); }

// The name Java receives must open the entry it stands for. A long name that
// the code page cannot carry would come out of the A functions with '?' (a
// wildcard) or a best-fit look-alike ('/' for U+2215, 'A' for U+0100) in a
// character's place, naming nothing or another file: such an entry, and one
// whose long name does not fit the buffer whole, goes out by its short name,
// which opens the same entry. With no short name it goes out as the system
// gives it, the code page's default character in each such place. The walk
// therefore asks for the UTF-16 names and converts them here.
void storeName(const WIN32_FIND_DATAW& data, char* nameBuffer, size_t nameBufferSize)
{
    bool exact = wideToAnsi(data.cFileName, nameBuffer, nameBufferSize) == errNone &&
                 std::strlen(nameBuffer) + 1 < nameBufferSize;
    if (exact || data.cAlternateFileName[0] == L'\0') return;
    char shortName[sizeof data.cAlternateFileName];
    if (wideToAnsi(data.cAlternateFileName, shortName, sizeof shortName) == errNone)
        boundedCopy(nameBuffer, nameBufferSize, shortName);
}
}

ResultCode iNativeFindFirstFile(const char* path, SearchHandle* handle, DWORD* attributes,
                                char* nameBuffer, size_t nameBufferSize)
{
    // The path is the code page's text, read as FindFirstFileA reads it.
    WCHAR widePath[kPathBufferSize];
    ansiToWide(path, widePath, kPathBufferSize);
    WIN32_FIND_DATAW data;
    UniqueFind search(FindFirstFileW(widePath, &data));
    // No match, no such directory and every other failure look alike to Java.
    if (!search) return errNoMatch;
    *handle = addHandle(libraryHandles(), HandleKind::Search, search.get(), &closeSearch);
    if (*handle == 0) return errNoMemory;
    search.release();
    *attributes = data.dwFileAttributes;
    storeName(data, nameBuffer, nameBufferSize);
    return errNone;
}

ResultCode iNativeFindNextFile(SearchHandle handle, DWORD* attributes,
                               char* nameBuffer, size_t nameBufferSize)
{
    if (handle == 0) return errBadArgument;
    HandleUse search = useHandle(libraryHandles(), HandleKind::Search, handle);
    if (!search) return errFindNext;
    WIN32_FIND_DATAW data;
    if (!FindNextFileW(search.object(), &data))
        return GetLastError() == ERROR_NO_MORE_FILES ? errNoMoreFiles : errFindNext;
    *attributes = data.dwFileAttributes;
    storeName(data, nameBuffer, nameBufferSize);
    return errNone;
}

ResultCode iNativeFindClose(SearchHandle handle)
{
    if (handle == 0) return errBadArgument;
    // Java is told 0 whether or not the handle was an open search.
    removeHandle(libraryHandles(), HandleKind::Search, handle);
    return errNone;
}
