#pragma once
// The body of the application launch (worker: apps/launch).
#include <algorithm>

#include "apps/launch.h"
#include "binding/shapes.h"
#include "core/unique.h"

namespace binding {

// Writes a launch's record into Java's array; when it cannot, ends the
// program and closes its handles: Java never received them, so nobody could
// ever end it or close them.
template <class Abi>
ResultCode handOverLaunch(Abi& abi, Ints<Abi> appData, NativeAppData* record)
{
    int32_t ints[5];
    appDataToInts(*record, ints);
    if (ResultCode out = writeAppData(abi, appData, ints)) {
        abandonLaunch(record);
        return out;
    }
    return errNone;
}

template <class Abi>
int32_t nativeLaunchApp(Abi& abi, String<Abi> appPath, String<Abi> reserved1, String<Abi> reserved2,
                        String<Abi> commandTemplate, Ints<Abi> appData, int32_t argCount, Strings<Abi> args)
{
    if (!appPath) return errBadArgument;
    if (!reserved1) return errBadArgument;
    if (!reserved2) return errBadArgument;
    if (!commandTemplate) return errBadArgument;
    if (!abi.hasLength(appData, 5)) return errBadArgument;
    if (argCount < 0) return errBadArgument;
    if (argCount > 0 && !abi.hasLength(args, argCount)) return errBadArgument;

    // Every string is taken in, in parameter order, the unused ones too, as
    // UTF-16: the command line reaches the system as it is (CreateProcessW).
    wchar_t path[kPathBufferSize], unused1[kPathBufferSize], unused2[kPathBufferSize];
    wchar_t templateText[kPathBufferSize];
    if (ResultCode rc = abi.copyIn(appPath, path, kPathBufferSize)) return rc;
    if (ResultCode rc = abi.copyIn(reserved1, unused1, kPathBufferSize)) return rc;
    if (ResultCode rc = abi.copyIn(reserved2, unused2, kPathBufferSize)) return rc;
    // A template is never cut: its end may be a switch (--safe-mode cut to
    // --s), and a cut one would run another command.
    if (ResultCode rc = abi.copyInUncut(commandTemplate, templateText, kPathBufferSize)) return rc;

    // Only the arguments that placeholders use are taken in, so what one
    // launch takes is bounded by what its command line can hold, whatever
    // argCount is. A null element among them is refused as unusable.
    uint32_t used = std::min(static_cast<uint32_t>(argCount), templatePlaceholderCount(templateText));
    UniqueWideStringList list;
    auto fetch = [&](uint32_t i, wchar_t* buffer, size_t units) { return abi.copyInElement(args, i, buffer, units); };
    if (ResultCode rc = newArgumentList(used, fetch, list.put())) return rc;

    NativeAppData record;
    if (ResultCode rc = iNativeLaunchApp(path, templateText, &record, list.get())) return rc;
    return handOverLaunch(abi, appData, &record);
}

}  // namespace binding
