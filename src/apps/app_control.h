#pragma once
// Acting on a launched program's main window: each action first looks for
// the window again, since it may have appeared, changed or gone.
#include "apps/launch.h"
#include "core/result_codes.h"

// Window actions of moveApp.
enum AppAction : int32_t {
    kActionToFront = 1,
    kActionToBack = 2,
    kActionMinimize = 3,
    kActionMaximize = 4,
};

ResultCode moveApp(NativeAppData* record, int32_t action);
ResultCode quitApp(NativeAppData* record);
