#pragma once
// The shell's name for a file's type ("Text Document"), as the shell gives
// it (SHGetFileInfoW with SHGFI_TYPENAME).
#include <windows.h>

#include <cstddef>

#include "core/result_codes.h"

// A type name holds at most 79 units (SHFILEINFOW's szTypeName).
constexpr size_t kTypeNameUnits = 80;

// By path (byExtension false): the type of that existing file or directory;
// errNoMatch when nothing has that path. By extension (byExtension true):
// the type of any file with that extension (".txt"; "" for a name without
// one), whether or not one exists; an extension holding a path separator
// or wildcard gives errBadArgument. A path longer than the shell reads
// (259 units) gives errBadArgument: it would answer for another path.
// errOperationFailed when the shell gives no name.
[[nodiscard]] ResultCode iNativeGetTypeName(const wchar_t* pathOrExtension, bool byExtension,
                                            wchar_t (&name)[kTypeNameUnits]);
