#pragma once
// Launching a program with documents, and finding the main window of a
// program that was launched.
#include <windows.h>

#include <cstdint>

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

// How many placeholders ("%" and digits) the template has after the
// program's name (0 when it names no program): a launch uses that many
// arguments at most.
uint32_t templatePlaceholderCount(const wchar_t* commandTemplate);

// The argument list of a launch: `count` entries of kPathBufferSize units,
// entry i copied out by fetch(i, buffer, units), which returns a result code.
// Stops at the first failure (errNoMemory for an allocation) and leaves
// *list null then.
template <typename Fetch>
ResultCode newArgumentList(uint32_t count, Fetch fetch, WideStringList** list);

// Starts appPath with the command line built from template and args, fills
// record and looks for the main window once (usually not there yet).
// appPath and commandTemplate come bounded to kPathBufferSize units, as the
// binding copied them. Text is UTF-16 throughout, and the program is started with exactly that
// command line (CreateProcessW); `options` gives the rest of the start (its
// command line is the one built here).
[[nodiscard]] ResultCode iNativeLaunchApp(const wchar_t* appPath, const wchar_t* commandTemplate, NativeAppData* record,
                                          const WideStringList* args, ProcessStart options = {});

// Builds "<head><template after the program name, placeholders filled>".
// The program's name ends at the first ".exe" (failing that ".EXE") that a
// quote, a space, a tab or the end follows; errTemplateNoExe when there is
// none. Each argument reaches the program as exactly the text given, within
// the one word its placeholder stands in, as the program's C runtime splits
// the line (backslashes before a quote, "" within quotes) or, for a batch
// program (".bat", ".cmd"), as cmd.exe and the batch file's parameters read
// it ('^' escapes, no backslash escapes, '%' and '!' expanded everywhere).
// The builder quotes an argument where the template leaves it outside quotes
// and it holds a space or is empty; where no quoting delivers it exactly, the
// launch is refused with errBadArgument. Also errBadArgument: a double quote
// in an argument or the head, an empty head, template text glued to the
// program's name (the line would name another file), or a line that does
// not fit the buffer (it is never cut). A placeholder that is a whole quoted
// word ("%1") and has no argument goes with its quotes.
ResultCode buildCommandLine(wchar_t (&commandLine)[kPathBufferSize], const wchar_t* head,
                            const wchar_t* commandTemplate, const WideStringList* args);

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
