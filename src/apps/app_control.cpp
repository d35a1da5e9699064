#include "app_control.h"

#include "core/debug_output.h"
#include "core/delay_load.h"
#include "core/diagnostics.h"

namespace {

// Hidden top-level windows that the system itself gives a GUI thread, and
// that may be enumerated before the program's own: no action on them reaches
// the user. The default input-method window ("Default IME") has the class
// "IME", text services add "MSCTFIME UI" windows, and a COM apartment of the
// thread (which the input-method support enters by itself) has an
// "OleMainThreadWndClass" window.
bool isSystemHelperWindow(HWND hwnd)
{
    static const wchar_t* const kClasses[] = {L"IME", L"MSCTFIME UI", L"OleMainThreadWndClass"};
    wchar_t className[32];
    if (GetClassNameW(hwnd, className, ARRAYSIZE(className)) <= 0) return false;
    for (const wchar_t* name : kClasses)
        if (lstrcmpiW(className, name) == 0) return true;
    return false;
}

BOOL CALLBACK takeFirstApplicationWindow(HWND hwnd, LPARAM candidate)
{
    if (isSystemHelperWindow(hwnd)) return TRUE;
    *reinterpret_cast<HWND*>(candidate) = hwnd;
    return FALSE;
}

}  // namespace

ResultCode iNativeVerifyNativeAppData(NativeAppData* record)
{
    if (!delayedDllsLoaded(kUser32)) return errOperationFailed;
    HWND candidate = nullptr;
    // Thread 0 names no thread; some systems then enumerate every thread's
    // windows, and an action would reach some other program's window.
    if (record->process.dwThreadId != 0)
        EnumThreadWindows(record->process.dwThreadId, takeFirstApplicationWindow, reinterpret_cast<LPARAM>(&candidate));
    if (!candidate)
        debugPrintf(diagLaunchNoMainWindow, static_cast<long>(GetLastError()),
                    static_cast<unsigned long>(reinterpret_cast<uintptr_t>(candidate)));
    record->mainWindow = candidate;
    return candidate ? errNone : errNoMainWindow;
}

ResultCode iNativeMoveApp(NativeAppData* record, int32_t action)
{
    if (!delayedDllsLoaded(kUser32)) return errOperationFailed;
    // The search runs first even for an unknown action, so Java's copy of
    // the main window is always fresh.
    if (iNativeVerifyNativeAppData(record) != errNone) return errNoMainWindow;
    HWND window = record->mainWindow;
    switch (action) {
    case kActionToFront: return SetForegroundWindow(window) ? errNone : errActivateWindow;
    case kActionToBack:
        // Without SWP_NOACTIVATE the call would also activate the window,
        // which raises it again on some systems: only the Z order changes.
        return SetWindowPos(window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE)
                   ? errNone
                   : errWindowToBack;
    case kActionMinimize:
        // CloseWindow minimises; it does not destroy.
        return CloseWindow(window) ? errNone : errMinimizeWindow;
    case kActionMaximize:
        // ShowWindow answers whether the window was visible before, so a
        // hidden window is shown maximised and still reported as a failure.
        return ShowWindow(window, SW_SHOWMAXIMIZED) ? errNone : errMaximizeWindow;
    default: return errBadArgument;
    }
}

ResultCode iNativeQuitApp(NativeAppData* record)
{
    if (!delayedDllsLoaded(kUser32)) return errOperationFailed;
    if (iNativeVerifyNativeAppData(record) != errNone) return errNoMainWindow;
    // To the primary thread's queue, not to the window; the outcome is not
    // examined (the thread may end before it arrives).
    PostThreadMessageW(record->process.dwThreadId, WM_QUIT, 0, 0);
    return errNone;
}
