#pragma once
// Opening a document with a verb of its own file class, as the shell does
// (ShellExecuteExW), and keeping the process the system made for it.
#include "apps/launch.h"
#include "core/result_codes.h"

// Runs `verb` ("" for the class's default verb; "runas" asks for
// elevation) on the document, shown normally. *opened is true and record
// holds the process (and its primary thread, when it still runs) when the
// system made one; false, with record empty, when it made none (the
// document went to a program already running, or the shell handled it
// itself). The program receives no handle of this process: not passing
// SEE_MASK_NO_CONSOLE gives a console program a console of its own rather
// than this one, and the system hands a program it starts this way neither
// inherited handles nor this process's standard handles
// (tools/repro/shell_execute_std_handles.cpp). errFileAttributes: the
// document does not exist; errNoAssociation: no program for that verb;
// errAssociatedAppMissing: the verb's program does not exist;
// errCancelled: the user declined (the elevation prompt); any other
// failure, errOperationFailed.
[[nodiscard]] ResultCode iNativeOpenDocument(const wchar_t* document, const wchar_t* verb, NativeAppData* record,
                                             bool* opened);

// The result code of a ShellExecuteExW that failed, from its last error and
// its hInstApp; documentExists tells a missing document from a missing
// program.
ResultCode shellOpenFailure(DWORD error, INT_PTR instApp, bool documentExists);
