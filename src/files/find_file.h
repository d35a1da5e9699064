#pragma once
// Directory enumeration: a thin layer over the system's search functions.
// The search state lives in the system's search handle alone.
#include <windows.h>

#include <cstddef>

#include "core/result_codes.h"

// The search handle of an open search crosses to Java as this int; 0 is
// never valid. Handles are 32-bit on the platforms this library targets.
typedef int32_t SearchHandle;

ResultCode iNativeFindFirstFile(const char* path, SearchHandle* handle, DWORD* attributes,
                                char* nameBuffer, size_t nameBufferSize);
ResultCode iNativeFindNextFile(SearchHandle handle, DWORD* attributes,
                               char* nameBuffer, size_t nameBufferSize);
ResultCode iNativeFindClose(SearchHandle handle);
