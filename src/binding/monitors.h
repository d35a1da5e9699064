#pragma once
// The bodies of the monitor natives (worker: display/monitors).
#include "binding/shapes.h"
#include "core/java_int.h"
#include "display/monitors.h"

namespace binding {

template <class Abi>
int32_t nativeGetMainMonitorInfo(Abi& abi, Ints<Abi> monitorInfo)
{
    if (!abi.hasLength(monitorInfo, kMonitorRecordLength)) return errBadArgument;
    auto elements = abi.pin(monitorInfo);
    if (!elements) return errNoMemory;
    return iNativeGetMainMonitorInfo(elements.get());
}

template <class Abi>
int32_t nativeGetAllMonitorInfo(Abi& abi, Ints<Abi> monitorInfo, int32_t maxMonitors, Ints<Abi> monitorCount)
{
    if (!monitorInfo) return errBadArgument;
    if (!abi.hasLength(monitorInfo, javaIntProduct(maxMonitors, kMonitorRecordLength))) return errBadArgument;
    // A record is always written: with maxMonitors of 0 or less (or a product
    // that wrapped) the array must still hold one.
    if (!abi.hasLength(monitorInfo, kMonitorRecordLength)) return errBadArgument;
    if (!monitorCount) return errBadArgument;
    if (!abi.hasLength(monitorCount, 1)) return errBadArgument;

    int32_t count = 0;
    ResultCode rc;
    {
        // Committed before the count goes out.
        auto elements = abi.pin(monitorInfo);
        if (!elements) return errNoMemory;
        rc = iNativeGetAllMonitorInfo(elements.get(), maxMonitors, &count);
    }
    abi.storeInts(monitorCount, 0, 1, &count);
    return rc;
}

}  // namespace binding
