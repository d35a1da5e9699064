#pragma once
// Starting a program: the one place the library calls CreateProcessW, so
// that every program it starts gets the same standard handles and inherits
// nothing else of this process.
#include <windows.h>

// What a start needs. The command line is the exact UTF-16 line the program
// reads (CreateProcessW may write into it, hence not const).
struct ProcessStart {
    wchar_t* commandLine = nullptr;
    WORD show = SW_SHOW;
    // The program's working directory, a full path; null: this process's.
    const wchar_t* directory = nullptr;
    // The program's environment, a UTF-16 block ("NAME=value" strings, each
    // terminated, then one more terminator); null: this process's.
    const wchar_t* environment = nullptr;
    // The program's standard output and error, inheritable handles (the
    // same one for both is fine); null: the default below. They are the
    // only handles of the caller besides the console's the child receives.
    HANDLE output = nullptr;
    HANDLE error = nullptr;
};

// Starts the program. The child's standard input, and its output and error
// where the start names none, are the console's, opened afresh, when this
// process has one, else none; never this process's own. On failure returns
// false with GetLastError set (by CreateProcessW, or ERROR_NOT_ENOUGH_MEMORY
// when the handles named cannot be handed on alone), and *started is
// untouched.
[[nodiscard]] bool startProcess(const ProcessStart& start, PROCESS_INFORMATION* started);
