#pragma once
// File version information: a file's whole version resource read into a heap
// block that Java holds by a handle until it ends it, and string values
// looked up in that block under its first translation.
#include <cstddef>
#include <cstdint>

#include "core/result_codes.h"

// The block as Java holds it: an id of the handle table, never 0 and never a
// result code. An id that names no block gets errVersionValue from a query
// and is ignored by the end.
typedef int32_t VersionHandle;

// Stores the new block's handle through handleOut, or 0 on failure.
ResultCode iNativeVIPGetFileVersionInfoStart(const char* path, VersionHandle* handleOut);
// Copies the value into valueOut (valueOutSize bytes, at least 1).
ResultCode iNativeVIPVerQueryValue(VersionHandle handle, const char* valueName, char* valueOut, size_t valueOutSize);
ResultCode iNativeVIPGetFileVersionInfoEnd(VersionHandle handle);
