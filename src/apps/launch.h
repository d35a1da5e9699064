#pragma once
// Launching a program with documents, and finding the main window of a
// program that was launched.
#include <windows.h>

#include <cstdint>

#include "apps/command_line.h"
#include "core/bounded_copy.h"
#include "core/result_codes.h"
#include "core/string_list.h"
#include "core/unique.h"
#include "process_start.h"

// A launched program as Java keeps it, five ints: the main window as last
// found, then the PROCESS_INFORMATION of the launch. The two handles are
// never closed by the library; they belong to whoever holds the record.
// Window and kernel handles have 32 significant bits in 64-bit Windows too,
// so each field converts to an int on its own (never the struct as a whole:
// it is 32 bytes there).
struct NativeAppData {
    HWND mainWindow;
    PROCESS_INFORMATION process;  // hProcess, hThread, dwProcessId, dwThreadId
};

void appDataFromInts(const int32_t ints[5], NativeAppData* record);
void appDataToInts(const NativeAppData& record, int32_t ints[5]);

// The argument list of a launch: `count` entries of kPathBufferSize units,
// entry i copied out by fetch(i, buffer, units), which returns a result code.
// Stops at the first failure (errNoMemory for an allocation) and leaves
// *list null then.
template <typename Fetch>
ResultCode newArgumentList(uint32_t count, Fetch fetch, WideStringList** list);

// Starts appPath with the command line built from template and args
// (apps/command_line.h, headed by appPath's short path), fills record and
// looks for the main window once (usually not there yet).
// appPath comes bounded to kPathBufferSize units and commandTemplate whole
// within them, as the binding copied them. Text is UTF-16 throughout, and
// the program is started with exactly that command line (CreateProcessW);
// `options` gives the rest of the start (its command line is the one built
// here).
[[nodiscard]] ResultCode iNativeLaunchApp(const wchar_t* appPath, const wchar_t* commandTemplate, NativeAppData* record,
                                          const WideStringList* args, ProcessStart options = {});

// What a launch of appPath with template and args would refuse, without
// starting anything: the code iNativeLaunchApp would give for its command
// line (errNone when it would be built), and for a refusal, in *refusal,
// which rule and what it refused.
[[nodiscard]] ResultCode iNativeExplainLaunch(const wchar_t* appPath, const wchar_t* commandTemplate,
                                              const WideStringList* args, LaunchRefusal* refusal);

// Ends a launched program whose record could not be handed on, and closes
// its handles, so that a failed call leaves no process behind.
void abandonLaunch(NativeAppData* record);

template <typename Fetch>
ResultCode newArgumentList(uint32_t count, Fetch fetch, WideStringList** list)
{
    UniqueWideStringList made(newWideStringList(count));
    if (!made) return errNoMemory;
    for (uint32_t i = 0; i < count; ++i) {
        wchar_t arg[kPathBufferSize];
        if (ResultCode rc = fetch(i, arg, kPathBufferSize)) return rc;
        if (!appendStringListEntry(made.get(), arg, kPathBufferSize)) return errNoMemory;
    }
    *list = made.release();
    return errNone;
}
