#pragma once
// Shell links, read and written by the shell's link object through COM. Each
// call enters a COM apartment on the calling thread and leaves it again.
#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "core/result_codes.h"

// Writes the link's target in its short (8.3) form into targetBuffer, or ""
// when the link is not resolved or names no file-system object.
ResultCode iNativeResolveLinkFile(const char* linkPath, char* targetBuffer, size_t targetBufferSize);
// Write a new link at linkPath to targetPath; reserved is not read.
ResultCode iNativeCreateFileAlias(const char* targetPath, const char* linkPath, int32_t reserved);
ResultCode iNativeCreateVolumeAlias(const char* targetPath, const char* linkPath, int32_t reserved);

// The COM steps; each returns the HRESULT of the last step that ran.
HRESULT resolveShellLink(HWND window, const char* linkPath, char* targetBuffer, size_t targetBufferSize);
HRESULT createShellLink(const char* targetPath, const char* linkPath, const char* description);
