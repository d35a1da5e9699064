#pragma once
// Starting a program the way ProcessBuilder does: a launch (apps/launch)
// in a working directory and an environment of the caller's choosing, with
// its standard output and error sent to files.
#include <cstdint>

#include "apps/launch.h"
#include "core/result_codes.h"
#include "core/string_list.h"

// Where one of the program's standard streams goes. The modes word of a
// start holds the output's mode in bits 0-3 and the error's in bits 4-7.
enum RedirectMode : int32_t {
    kRedirectDefault = 0,  // the console, opened afresh, or nothing
    kRedirectWrite = 1,  // the file, written afresh
    kRedirectAppend = 2,  // the file, appended to
    kRedirectToOutput = 3,  // (error only) wherever the output goes
};

struct AppStart {
    const wchar_t* program;  // as the launch takes it
    const wchar_t* commandTemplate;
    const WideStringList* args;
    const wchar_t* directory;  // null: this process's current directory
    const WideStringList* environment;  // "NAME=value" entries; null: this process's environment
    const wchar_t* output;  // the file of a kRedirectWrite or kRedirectAppend output, else unused
    const wchar_t* error;  // the same for the error
    int32_t modes;
};

// Starts the program and fills record, as iNativeLaunchApp does. Before
// anything starts: errNotExecutable for a program path that names a
// directory; errFileAttributes for a working directory that does not exist,
// errBadArgument for one that names a file; errBadArgument for an
// environment entry with no name, with "=" in its name (one leading "=", as
// in "=C:=C:\x", is part of the name), or without "=", for an unknown mode,
// and for a file missing where a mode needs one; errFileOpen when a file of
// a redirection cannot be opened (its error is the last error); then as
// iNativeLaunchApp (errCreateProcess when the system cannot start it).
[[nodiscard]] ResultCode iNativeStartApp(const AppStart& start, NativeAppData* record);

// The environment block of entries: each entry terminated, then one more
// terminator (also for no entries at all). errBadArgument for an entry as
// above, errNoMemory when the block cannot be had.
[[nodiscard]] ResultCode environmentBlock(const WideStringList* entries, UniqueMalloc<wchar_t>* block);
