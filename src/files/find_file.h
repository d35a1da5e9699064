#pragma once
// Directory enumeration: a thin layer over the system's search functions.
// The search state lives in the system's search handle alone, which Java
// holds by an id of the library's handle table.
#include <windows.h>

#include <cstddef>

#include "core/result_codes.h"

// An open search as Java holds it: an id of the handle table, never 0. An
// id that names no open search gets errFindNext from the next-file call and
// is ignored by the close.
typedef int32_t SearchHandle;

ResultCode iNativeFindFirstFile(const char* path, SearchHandle* handle, DWORD* attributes,
                                char* nameBuffer, size_t nameBufferSize);
ResultCode iNativeFindNextFile(SearchHandle handle, DWORD* attributes,
                               char* nameBuffer, size_t nameBufferSize);
ResultCode iNativeFindClose(SearchHandle handle);
