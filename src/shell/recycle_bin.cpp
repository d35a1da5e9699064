#include "recycle_bin.h"

#include <shellapi.h>

#include <cwchar>
#include <string>
#include <string_view>

#include "core/delay_load.h"
#include "core/unique.h"

// On this system (Wine 8) the bin is the desktop's trash folder
// ($XDG_DATA_HOME/Trash, else ~/.local/share/Trash), found once per process.
// SHFileOperationW with FOF_ALLOWUNDO moves an item there when the folder
// exists, and deletes the item for good when it does not, answering success
// all the same; IFileOperation, whose progress sink could refuse a deletion
// for good, answers E_NOTIMPL to every step
// (tools/repro/recycle_without_trash.cpp). SHQueryRecycleBinW of the volume
// fails exactly when the trash folder is missing, so the move is made only
// after the volume's bin has answered. On Windows, where a volume's bin may
// refuse an item too large for it, FOF_WANTNUKEWARNING makes the shell ask
// the user before deleting anything for good, instead of doing it silently.

namespace {
bool exists(const wchar_t* path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

// A drive-letter or UNC path naming something below its root.
bool isRecyclablePath(std::wstring_view path)
{
    if (path.find_first_of(L"*?\"<>|") != std::wstring_view::npos) return false;
    if (path.find(L'/') != std::wstring_view::npos) return false;
    const bool drive = path.size() > 3 && path[1] == L':' && path[2] == L'\\' &&
                       ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z'));
    const bool unc = path.size() > 2 && path.substr(0, 2) == L"\\\\" && path.substr(0, 4) != L"\\\\?\\" &&
                     path.substr(0, 4) != L"\\\\.\\";
    if (!drive && !unc) return false;
    return path.find(L':', 2) == std::wstring_view::npos;  // no stream name
}

// Opening for deletion with every sharing mode fails exactly when another
// handle holds the item without FILE_SHARE_DELETE: the move would fail
// there, and on some systems be answered by a deletion.
DWORD openForDeletion(const wchar_t* path)
{
    UniqueHandle item(CreateFileW(path, DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    return item ? ERROR_SUCCESS : GetLastError();
}

// S_OK when the shell reaches a bin for the volume holding path.
HRESULT volumeBin(const wchar_t* path)
{
    wchar_t root[MAX_PATH + 1];
    if (!GetVolumePathNameW(path, root, MAX_PATH + 1)) return HRESULT_FROM_WIN32(GetLastError());
    SHQUERYRBINFO info = {};
    info.cbSize = sizeof info;
    return SHQueryRecycleBinW(root, &info);
}
}  // namespace

ResultCode iNativeMoveToRecycleBin(const wchar_t* path, int32_t* reason, uint32_t* error)
{
    *reason = kRecycleMoved;
    *error = 0;
    std::wstring_view given(path);
    // Past MAX_PATH the shell's operation cannot name the item.
    if (given.size() >= MAX_PATH || !isRecyclablePath(given)) return errBadArgument;
    if (!delayedDllsLoaded(kShell32)) return errOperationFailed;
    if (!exists(path)) return errNoMatch;

    if (DWORD opened = openForDeletion(path)) {
        if (opened == ERROR_FILE_NOT_FOUND || opened == ERROR_PATH_NOT_FOUND) return errNoMatch;
        *reason = opened == ERROR_SHARING_VIOLATION ? kRecycleInUse : kRecycleFailed;
        *error = opened;
        return errOperationFailed;
    }
    if (HRESULT bin = volumeBin(path); FAILED(bin)) {
        *reason = kRecycleNoBin;
        *error = static_cast<uint32_t>(bin);
        return errOperationFailed;
    }

    std::wstring from(given);
    from.push_back(L'\0');  // the list's end: a second terminator
    SHFILEOPSTRUCTW operation = {};
    operation.wFunc = FO_DELETE;
    operation.pFrom = from.c_str();
    operation.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI | FOF_WANTNUKEWARNING;
    const int shell = SHFileOperationW(&operation);
    if (shell == 0 && !operation.fAnyOperationsAborted && !exists(path)) return errNone;
    *reason = kRecycleFailed;
    *error = shell != 0 ? static_cast<uint32_t>(shell) : ERROR_CANCELLED;
    if (shell == 0 && !operation.fAnyOperationsAborted) *error = ERROR_ALREADY_EXISTS;  // answered, but still there
    return errOperationFailed;
}
