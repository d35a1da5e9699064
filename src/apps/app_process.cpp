#include "app_process.h"

#include <utility>

#include "core/delay_load.h"
#include "core/unique.h"

namespace {

// The record's handles are a process's and a thread's with the ids the
// record gives, and no pseudo-handle of the caller's own: Java hands the
// handles in as ints, and one that names something else (a made-up record,
// or one whose handles were closed and their values given again) must be
// neither waited on nor closed.
bool namesOpenLaunch(const NativeAppData& record)
{
    HANDLE process = record.process.hProcess, thread = record.process.hThread;
    if (!process || process == GetCurrentProcess() || thread == GetCurrentThread()) return false;
    if (record.process.dwProcessId == 0 || GetProcessId(process) != record.process.dwProcessId) return false;
    // No thread at all, or the one the record names.
    if (!thread) return record.process.dwThreadId == 0;
    return record.process.dwThreadId != 0 && GetThreadId(thread) == record.process.dwThreadId;
}

struct CloseRequest {
    DWORD processId;
    int32_t asked;
};

BOOL CALLBACK askToClose(HWND window, LPARAM request)
{
    auto* r = reinterpret_cast<CloseRequest*>(request);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != r->processId || !IsWindowVisible(window) || GetWindow(window, GW_OWNER)) return TRUE;
    if (PostMessageW(window, WM_CLOSE, 0, 0)) ++r->asked;
    return TRUE;
}

}  // namespace

ResultCode iNativeWaitForApp(const NativeAppData* record, int32_t timeoutMillis, int32_t state[2])
{
    state[0] = state[1] = 0;
    if (timeoutMillis < 0 || !namesOpenLaunch(*record)) return errBadArgument;
    switch (WaitForSingleObject(record->process.hProcess, static_cast<DWORD>(timeoutMillis))) {
    case WAIT_TIMEOUT: return errNone;
    case WAIT_OBJECT_0: break;
    default: return errOperationFailed;
    }
    DWORD code = 0;
    if (!GetExitCodeProcess(record->process.hProcess, &code)) return errOperationFailed;
    state[0] = 1;
    state[1] = static_cast<int32_t>(code);
    return errNone;
}

ResultCode iNativeDestroyApp(const NativeAppData* record, bool forcibly, int32_t* asked)
{
    *asked = 0;
    if (!namesOpenLaunch(*record)) return errBadArgument;
    if (WaitForSingleObject(record->process.hProcess, 0) == WAIT_OBJECT_0) return errNone;
    if (forcibly) {
        if (TerminateProcess(record->process.hProcess, 1)) return errNone;
        // It may have ended meanwhile, which is what was asked.
        return WaitForSingleObject(record->process.hProcess, 0) == WAIT_OBJECT_0 ? errNone : errOperationFailed;
    }
    if (!delayedDllsLoaded(kUser32)) return errOperationFailed;
    CloseRequest request = {record->process.dwProcessId, 0};
    EnumWindows(askToClose, reinterpret_cast<LPARAM>(&request));
    *asked = request.asked;
    return errNone;
}

ResultCode iNativeCloseApp(NativeAppData* record)
{
    if (!namesOpenLaunch(*record)) return errBadArgument;
    // The record hands its two handles over, and names them no more.
    UniqueHandle process(std::exchange(record->process.hProcess, nullptr));
    UniqueHandle thread(std::exchange(record->process.hThread, nullptr));  // none for some shell opens
    return errNone;
}
