#pragma once
// Launching a program with documents, and finding the main window of a
// program that was launched.
#include <windows.h>

#include <cstdint>

#include "core/bounded_copy.h"
#include "core/result_codes.h"

struct StringList;

// A launched program as Java keeps it, five ints: the main window as last
// found, then the PROCESS_INFORMATION of the launch. The two handles are
// never closed by the library; they belong to whoever holds the record.
struct NativeAppData {
    HWND mainWindow;
    PROCESS_INFORMATION process;  // hProcess, hThread, dwProcessId, dwThreadId
};
static_assert(sizeof(NativeAppData) == 5 * sizeof(int32_t), "NativeAppData is five 32-bit ints");

void appDataFromInts(const int32_t ints[5], NativeAppData* record);
void appDataToInts(const NativeAppData& record, int32_t ints[5]);

// Starts appPath with the command line built from template and args, fills
// record and looks for the main window once (usually not there yet).
ResultCode createProcess(const char* appPath, const char* commandTemplate, NativeAppData* record,
                         const StringList* args);

// Builds "<head><template after the program name, placeholders filled>".
// Returns errTemplateNoExe when the template names no ".exe"/".EXE" program,
// errBadArgument when an argument holds a double quote or the command line
// would not fit in the buffer.
ResultCode buildCommandLine(char (&commandLine)[kPathBufferSize], const char* head,
                            const char* commandTemplate, const StringList* args);

// The first top-level window of the record's primary thread that is not one
// of the system's own helper windows (input method, COM apartment), into
// record->mainWindow (0 if none).
ResultCode scanForMainHWND(NativeAppData* record);

// Ends a launched program whose record could not be handed on, and closes
// its handles, so that a failed call leaves no process behind.
void abandonLaunch(NativeAppData* record);
