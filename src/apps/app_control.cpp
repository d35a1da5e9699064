#include "app_control.h"

ResultCode moveApp(NativeAppData* record, int32_t action)
{
    // The search runs first even for an unknown action, so Java's copy of
    // the main window is always fresh.
    if (scanForMainHWND(record) != errNone) return errNoMainWindow;
    HWND window = record->mainWindow;
    switch (action) {
    case kActionToFront:
        return SetForegroundWindow(window) ? errNone : errActivateWindow;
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
    default:
        return errBadArgument;
    }
}

ResultCode quitApp(NativeAppData* record)
{
    if (scanForMainHWND(record) != errNone) return errNoMainWindow;
    // To the primary thread's queue, not to the window; the outcome is not
    // examined (the thread may end before it arrives).
    PostThreadMessageA(record->process.dwThreadId, WM_QUIT, 0, 0);
    return errNone;
}
