#pragma once
// Volume capacity, and the volume date and label, which are not provided.
#include <cstdint>

#include "core/result_codes.h"

// capacityOut[0] = total bytes, capacityOut[1] = free bytes; both 0 when
// GetDiskFreeSpaceA fails. Written in every case.
ResultCode iNativeGetVolumeCapInfo(const char* rootPath, int64_t capacityOut[2]);

// Not provided: both answer errOperationFailed and touch nothing.
ResultCode iNativeGetVolumeDate(int32_t selector, const char* rootPath, int32_t recordOut[6]);
ResultCode iNativeSetVolumeLabel(const char* rootPath, const char* label);
