#pragma once
// Finding the program that opens a document or a file type: the shell's own
// look-up first, then the type's open command in the registry.
#include <cstdint>

#include "core/result_codes.h"

struct WideStringList;

// Names and paths are UTF-16 throughout, as the W functions take and give
// them, so a program or document outside the code page is found exactly.
// Each hands back a list of 0 or 1 program paths (512-unit entries) through
// `result`, null only when the list itself cannot be allocated. maxApps and
// reserved are handed on from Java and not read. An extension holding '\',
// '/', ':' or a wildcard ('*', '?', '<', '>', '"') is errBadArgument, and no
// file is made.
[[nodiscard]] ResultCode iNativeFindAppsByName(const wchar_t* fileName, int32_t maxApps, int32_t reserved,
                                               WideStringList** result);
[[nodiscard]] ResultCode iNativeFindAppsByExtension(const wchar_t* extension, const wchar_t* directory, int32_t maxApps,
                                                    int32_t reserved, WideStringList** result);

// Creates a new empty file named "<directory>A<7 digits><extension>" and
// writes its name into nameBuffer (512 units). False when none can be made.
bool makeTempFile(const wchar_t* directory, const wchar_t* extension, wchar_t* nameBuffer);
// True when path names an existing file (not a directory).
bool fileExists(const wchar_t* path);
// The program path of the extension's open command into program (512 units).
ResultCode findAppInRegistry(const wchar_t* extension, wchar_t* program);
// The short (8.3) form of a program's path into shortPath (512 units), ""
// when the system gives none: how a code page that cannot carry the long
// path still names the program.
void programShortPath(const wchar_t* program, wchar_t* shortPath);
