#include "shell_open.h"

#include <shellapi.h>
#include <tlhelp32.h>

#include "app_control.h"
#include "core/codepage.h"
#include "core/debug_output.h"
#include "core/delay_load.h"
#include "core/diagnostics.h"
#include "core/unique.h"
#include "files/long_path.h"

namespace {

bool exists(const wchar_t* path)
{
    SystemPath system;
    return toSystemPath(path, system) && GetFileAttributesW(system.text) != INVALID_FILE_ATTRIBUTES;
}

ULONGLONG creationTime(HANDLE thread)
{
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(thread, &created, &exited, &kernel, &user)) return ~0ULL;
    return (ULONGLONG(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

// The process's first thread (the one the system started it with, whose
// windows are the program's main ones), opened; none when it has no thread
// left.
void findPrimaryThread(PROCESS_INFORMATION* process)
{
    UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    if (!snapshot) return;
    THREADENTRY32 entry = {sizeof entry};
    UniqueHandle first;
    DWORD firstId = 0;
    ULONGLONG firstCreated = ~0ULL;
    for (BOOL more = Thread32First(snapshot.get(), &entry); more; more = Thread32Next(snapshot.get(), &entry)) {
        if (entry.th32OwnerProcessID != process->dwProcessId) continue;
        UniqueHandle thread(OpenThread(THREAD_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, entry.th32ThreadID));
        if (!thread) continue;
        ULONGLONG created = creationTime(thread.get());
        if (first && created >= firstCreated) continue;
        first = std::move(thread);
        firstId = entry.th32ThreadID;
        firstCreated = created;
    }
    process->hThread = first.release();
    process->dwThreadId = process->hThread ? firstId : 0;
}

}  // namespace

ResultCode shellOpenFailure(DWORD error, INT_PTR instApp, bool documentExists)
{
    if (error == ERROR_CANCELLED) return errCancelled;
    // Windows says ERROR_NO_ASSOCIATION; Wine says ERROR_BAD_EXE_FORMAT
    // with hInstApp SE_ERR_NOASSOC.
    if (error == ERROR_NO_ASSOCIATION || instApp == SE_ERR_NOASSOC || instApp == SE_ERR_ASSOCINCOMPLETE)
        return errNoAssociation;
    const bool notFound = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || instApp == SE_ERR_FNF ||
                          instApp == SE_ERR_PNF;
    if (!documentExists) return errFileAttributes;
    return notFound ? errAssociatedAppMissing : errOperationFailed;
}

ResultCode iNativeOpenDocument(const wchar_t* document, const wchar_t* verb, NativeAppData* record, bool* opened)
{
    *record = NativeAppData{};
    *opened = false;
    if (!delayedDllsLoaded(kShell32 | kOle32 | kUser32)) return errOperationFailed;
    // The shell's verbs may be handled by COM objects, which want an
    // apartment without OLE 1 DDE; a thread already in another apartment
    // carries on in it.
    ComApartment apartment(COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof info;
    // NOASYNC: the caller may go on at once, or end, when this returns.
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.lpVerb = *verb ? verb : nullptr;
    info.lpFile = document;
    info.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&info)) {
        const DWORD error = GetLastError();
        const INT_PTR instApp = reinterpret_cast<INT_PTR>(info.hInstApp);
        char path[kPathBufferSize], verbText[kPathBufferSize];
        wideToAnsi(document, path, sizeof path);
        wideToAnsi(verb, verbText, sizeof verbText);
        debugPrintf(diagShellOpenFailed, static_cast<unsigned long>(error), static_cast<long>(instApp), verbText, path);
        return shellOpenFailure(error, instApp, exists(document));
    }
    if (!info.hProcess) return errNone;
    NativeAppData made = {};
    made.process.hProcess = info.hProcess;
    made.process.dwProcessId = GetProcessId(info.hProcess);
    findPrimaryThread(&made.process);
    (void)iNativeVerifyNativeAppData(&made);
    *record = made;
    *opened = true;
    return errNone;
}
