#pragma once
// Files and directories into the Recycle Bin, one at a time, never deleted
// for good: an item the bin cannot take stays where it is.
#include <windows.h>

#include <cstdint>

#include "core/result_codes.h"

// Why an item stayed (the worker's *reason when it answers errOperationFailed).
enum RecycleReason : int32_t {
    kRecycleMoved = 0,
    kRecycleInUse = 1,  // open elsewhere without delete sharing
    kRecycleNoBin = 2,  // its volume has no bin the shell can reach
    kRecycleFailed = 3,  // the shell's move failed; the item is still there
};

// Moves the item at path (fully qualified, no wildcards, not a volume's
// root: else errBadArgument) into its volume's bin. errNone: it was moved.
// errNoMatch: nothing has that path. errOperationFailed: it is still where
// it was, *reason says why and *error gives the system's code.
[[nodiscard]] ResultCode iNativeMoveToRecycleBin(const wchar_t* path, int32_t* reason, uint32_t* error);
