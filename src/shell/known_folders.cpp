#include "known_folders.h"

#include <initguid.h>
#include <knownfolders.h>
#include <shlobj.h>

#include "core/delay_load.h"

namespace {
// Index = the Java enum's ordinal.
const KNOWNFOLDERID* const kFolders[kKnownFolderCount] = {
    &FOLDERID_Documents, &FOLDERID_Downloads,      &FOLDERID_Desktop,         &FOLDERID_Pictures,     &FOLDERID_Music,
    &FOLDERID_Videos,    &FOLDERID_RoamingAppData, &FOLDERID_LocalAppData,    &FOLDERID_ProgramFiles, &FOLDERID_Startup,
    &FOLDERID_SendTo,    &FOLDERID_Templates,      &FOLDERID_Fonts,           &FOLDERID_Windows,      &FOLDERID_System,
    &FOLDERID_Public,    &FOLDERID_ProgramData,    &FOLDERID_ProgramFilesX86, &FOLDERID_Programs,
};

bool isDirectory(const wchar_t* path)
{
    DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The answers that mean "no such folder" rather than a failure to ask.
bool isMissing(HRESULT hr)
{
    return hr == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) || hr == HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND) ||
           hr == E_INVALIDARG;
}
}  // namespace

ResultCode iNativeGetKnownFolder(int32_t folder, bool create, UniqueCoTaskString* path, HRESULT* result)
{
    path->reset();
    *result = S_OK;
    if (folder < 0 || folder >= kKnownFolderCount) return errBadArgument;
    if (!delayedDllsLoaded(kShell32 | kOle32)) return errOperationFailed;
    // Without KF_FLAG_CREATE the shell checks that the folder exists, and
    // says nothing of where a missing one would be: asked without that check,
    // the answer names the folder, and its existence is asked here.
    const DWORD flags = create ? KF_FLAG_CREATE : KF_FLAG_DONT_VERIFY;
    *result = SHGetKnownFolderPath(*kFolders[folder], flags, nullptr, path->put());
    if (FAILED(*result)) {
        path->reset();
        return isMissing(*result) ? errNoMatch : errOperationFailed;
    }
    if (!path->get() || path->get()[0] == L'\0') return errNoMatch;
    if (!isDirectory(path->get())) return errNoMatch;
    return errNone;
}
