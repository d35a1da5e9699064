// RNI bindings of the natives that act on a launched program.
#include "rni_marshal.h"

#include "apps/app_control.h"
#include "apps/launch.h"

namespace {
// The common frame: record in, worker, record back whatever the worker said.
template <typename Worker>
int32_t withAppData(RniIntArray* appData, Worker worker)
{
    int32_t ints[5];
    getNativeAppData(ints, appData);
    NativeAppData record;
    appDataFromInts(ints, &record);
    ResultCode rc = worker(&record);
    appDataToInts(record, ints);
    setNativeAppData(ints, appData);
    return rc;
}
}

RNI_NATIVE(nativeVerifyNativeAppData)(void*, RniIntArray* appData)
{
    if (!hasLength(appData, 5)) return errBadArgument;
    return withAppData(appData, [](NativeAppData* r) { return iNativeVerifyNativeAppData(r); });
}

RNI_NATIVE(nativeMoveApp)(void*, RniIntArray* appData, int32_t action, int32_t)
{
    if (!hasLength(appData, 5)) return errBadArgument;
    return withAppData(appData, [action](NativeAppData* r) { return iNativeMoveApp(r, action); });
}

RNI_NATIVE(nativeQuitApp)(void*, RniIntArray* appData, int32_t)
{
    if (!hasLength(appData, 5)) return errBadArgument;
    return withAppData(appData, [](NativeAppData* r) { return iNativeQuitApp(r); });
}
