#include "type_names.h"

#include <shellapi.h>

#include <cwchar>
#include <string>
#include <string_view>

#include "core/bounded_copy.h"
#include "core/delay_load.h"
#include "core/unique.h"

ResultCode iNativeGetTypeName(const wchar_t* pathOrExtension, bool byExtension, wchar_t (&name)[kTypeNameUnits])
{
    name[0] = L'\0';
    std::wstring_view given(pathOrExtension);
    // SHGetFileInfoW reads 259 units of a path and acts on what it read.
    if (given.size() >= MAX_PATH - 1) return errBadArgument;
    if (!delayedDllsLoaded(kShell32 | kOle32)) return errOperationFailed;
    std::wstring subject;
    DWORD attributes = 0;
    UINT flags = SHGFI_TYPENAME;
    if (byExtension) {
        if (given.find_first_of(L"\\/:*?\"<>|") != std::wstring_view::npos) return errBadArgument;
        if (!given.empty() && given[0] != L'.') return errBadArgument;
        // A name of that extension: the shell then reads the extension alone.
        subject = L"x";
        subject += given;
        attributes = FILE_ATTRIBUTE_NORMAL;
        flags |= SHGFI_USEFILEATTRIBUTES;
    } else {
        if (given.empty()) return errBadArgument;
        if (GetFileAttributesW(pathOrExtension) == INVALID_FILE_ATTRIBUTES) {
            DWORD error = GetLastError();
            return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME
                       ? errNoMatch
                       : errOperationFailed;
        }
        subject.assign(given);
    }
    // The shell's association look-ups want COM on the thread.
    ComApartment apartment;
    SHFILEINFOW info = {};
    if (!SHGetFileInfoW(subject.c_str(), attributes, &info, sizeof info, flags)) return errOperationFailed;
    info.szTypeName[kTypeNameUnits - 1] = L'\0';
    if (info.szTypeName[0] == L'\0') return errOperationFailed;
    boundedCopy(name, kTypeNameUnits, info.szTypeName);
    return errNone;
}
