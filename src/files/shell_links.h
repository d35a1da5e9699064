#pragma once
// Shell links, read and written by the shell's link object through COM. Each
// call enters a COM apartment on the calling thread and leaves it again.
#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "core/result_codes.h"

// The link file's path is UTF-16, as the link object's file interface takes
// it: a link may be named in any characters the file system carries. The
// target is text of the system's code page, as IShellLinkA takes and gives it.

// Writes the link's target in its short (8.3) form into targetBuffer, or ""
// when the link is not resolved or names no file-system object.
ResultCode iNativeResolveLinkFile(const wchar_t* linkPath, char* targetBuffer, size_t targetBufferSize);
// Write a new link at linkPath to targetPath; reserved is not read.
ResultCode iNativeCreateFileAlias(const char* targetPath, const wchar_t* linkPath, int32_t reserved);
ResultCode iNativeCreateVolumeAlias(const char* targetPath, const wchar_t* linkPath, int32_t reserved);

// The COM steps; each returns the HRESULT of the last step that ran.
HRESULT resolveShellLink(HWND window, const wchar_t* linkPath, char* targetBuffer, size_t targetBufferSize);
HRESULT createShellLink(const char* targetPath, const wchar_t* linkPath, const char* description);
