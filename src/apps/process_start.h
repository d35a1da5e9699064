#pragma once
// Starting a program: the one place the library calls CreateProcessW, so
// that every program it starts gets the same standard handles and inherits
// nothing else of this process.
#include <windows.h>

// What a start needs. The command line is the exact UTF-16 line the program
// reads (CreateProcessW may write into it, hence not const).
struct ProcessStart {
    wchar_t* commandLine;
    WORD show = SW_SHOW;
};

// Starts the program. The child's standard handles are the console's,
// opened afresh, when this process has one, else none; never this
// process's own. On failure returns false with GetLastError set by
// CreateProcessW, and *started is untouched.
[[nodiscard]] bool startProcess(const ProcessStart& start, PROCESS_INFORMATION* started);
