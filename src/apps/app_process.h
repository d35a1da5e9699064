#pragma once
// A launched program's process: waiting for its end and its exit code,
// ending it, and closing the handles its record holds. A record of a
// document opened through the shell may have no thread (handle null, id 0):
// the system gave only the process.
#include <cstdint>

#include "apps/launch.h"
#include "core/result_codes.h"

// state[0] 1 when the process ended within timeoutMillis (0: only looks),
// with its exit code in state[1]; 0 and 0 while it runs. errBadArgument for
// a negative timeout or a record that names no open process and thread
// (made up, or closed), errOperationFailed when the wait fails.
[[nodiscard]] ResultCode iNativeWaitForApp(const NativeAppData* record, int32_t timeoutMillis, int32_t state[2]);
// Ends the process. Forcibly: TerminateProcess, exit code 1 (as the JDK's
// destroy on Windows). Otherwise as a user would: each visible top-level
// window of the process that no other window owns is asked to close
// (WM_CLOSE), and *asked says how many were; the program decides whether it
// ends. A process that has already ended is left as it is (*asked 0).
// errBadArgument as above, errOperationFailed when the system refuses to end
// a running process.
[[nodiscard]] ResultCode iNativeDestroyApp(const NativeAppData* record, bool forcibly, int32_t* asked);
// Closes the record's process and thread handles and clears them from it;
// the program goes on running. errBadArgument as above.
[[nodiscard]] ResultCode iNativeCloseApp(NativeAppData* record);
