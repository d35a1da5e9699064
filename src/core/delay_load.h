#pragma once
// The system DLLs the builds import delay-loaded (CMakeLists.txt,
// TROVASK_DELAYED_DLLS): loaded by the first call that needs one, so that a
// program that only reads files never pays for the shell or the display.
// The delay-load helper raises an exception when a DLL cannot load, which
// must never reach the VM: every worker that calls into one loads it here
// first and gives a result code when it cannot.
//
//   if (!delayedDllsLoaded(kShell32 | kUser32)) return errOperationFailed;
#include <cstdint>

enum DelayedDll : uint32_t {
    kShell32 = 1u << 0,
    kOle32 = 1u << 1,
    kUser32 = 1u << 2,
    kGdi32 = 1u << 3,
    kComctl32 = 1u << 4,
    kVersion = 1u << 5,
};

// Whether every DLL of `dlls` is loaded (each loaded once, and kept for the
// life of the process, as the delay-load helper keeps it).
[[nodiscard]] bool delayedDllsLoaded(uint32_t dlls) noexcept;
