// RNI bindings of the monitor natives.
#include "rni_marshal.h"

#include "core/java_int.h"
#include "display/monitors.h"

RNI_NATIVE(nativeGetMainMonitorInfo)(void*, RniIntArray* monitorInfo)
{
    if (!hasLength(monitorInfo, kMonitorRecordLength)) return errBadArgument;
    return iNativeGetMainMonitorInfo(monitorInfo->elements);
}

RNI_NATIVE(nativeGetAllMonitorInfo)(void*, RniIntArray* monitorInfo, int32_t maxMonitors, RniIntArray* monitorCount)
{
    if (!monitorInfo) return errBadArgument;
    if (!hasLength(monitorInfo, javaIntProduct(maxMonitors, kMonitorRecordLength))) return errBadArgument;
    // A record is always written: with maxMonitors of 0 (or a product that
    // wrapped) the array must still hold one.
    if (!hasLength(monitorInfo, kMonitorRecordLength)) return errBadArgument;
    if (!monitorCount) return errBadArgument;
    if (!hasLength(monitorCount, 1)) return errBadArgument;

    int32_t count = 0;
    ResultCode rc = iNativeGetAllMonitorInfo(monitorInfo->elements, maxMonitors, &count);
    storeIntElements(monitorCount, 0, 1, &count);
    return rc;
}
