#pragma once
// File version information: a file's whole version resource read into a heap
// block that Java holds by a handle until it ends it, and string values
// looked up in that block under its first translation.
#include <cstddef>
#include <cstdint>

#include "core/result_codes.h"

// The block's address as Java holds it; 0 is never a valid handle. Addresses
// are 32-bit on the platforms this library targets.
typedef int32_t VersionHandle;

// Stores the new block's handle through handleOut, or 0 on failure.
ResultCode iNativeVIPGetFileVersionInfoStart(const char* path, VersionHandle* handleOut);
// Copies the value into valueOut (valueOutSize bytes, at least 1).
ResultCode iNativeVIPVerQueryValue(VersionHandle handle, const char* valueName, char* valueOut, size_t valueOutSize);
ResultCode iNativeVIPGetFileVersionInfoEnd(VersionHandle handle);
