#pragma once
// The bodies of the natives that act on a launched program (worker:
// apps/app_control).
#include "apps/app_control.h"
#include "binding/shapes.h"

namespace binding {

// The common frame: record in, worker, record back whatever the worker said.
template <class Abi, typename Worker>
int32_t withAppData(Abi& abi, Ints<Abi> appData, Worker worker)
{
    int32_t ints[5];
    if (ResultCode rc = readAppData(abi, appData, ints)) return rc;
    NativeAppData record;
    appDataFromInts(ints, &record);
    ResultCode rc = worker(&record);
    appDataToInts(record, ints);
    if (ResultCode out = writeAppData(abi, appData, ints)) return out;
    return rc;
}

template <class Abi>
int32_t nativeVerifyNativeAppData(Abi& abi, Ints<Abi> appData)
{
    if (!abi.hasLength(appData, 5)) return errBadArgument;
    return withAppData(abi, appData, [](NativeAppData* r) { return iNativeVerifyNativeAppData(r); });
}

template <class Abi>
int32_t nativeMoveApp(Abi& abi, Ints<Abi> appData, int32_t action, int32_t reserved)
{
    if (!abi.hasLength(appData, 5)) return errBadArgument;
    return withAppData(abi, appData, [action](NativeAppData* r) { return iNativeMoveApp(r, action); });
}

template <class Abi>
int32_t nativeQuitApp(Abi& abi, Ints<Abi> appData, int32_t reserved)
{
    if (!abi.hasLength(appData, 5)) return errBadArgument;
    return withAppData(abi, appData, [](NativeAppData* r) { return iNativeQuitApp(r); });
}

}  // namespace binding
