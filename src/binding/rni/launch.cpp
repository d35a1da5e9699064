// RNI binding of the application launch.
#include "rni_marshal.h"

#include "apps/launch.h"
#include "core/bounded_copy.h"
#include "core/string_list.h"

RNI_NATIVE(nativeLaunchApp)(void*, RniString* appPath, RniString* reserved1, RniString* reserved2,
                            RniString* commandTemplate, RniIntArray* appData, int32_t argCount,
                            RniStringArray* args)
{
    if (!appPath) return errBadArgument;
    if (!reserved1) return errBadArgument;
    if (!reserved2) return errBadArgument;
    if (!commandTemplate) return errBadArgument;
    if (!hasLength(appData, 5)) return errBadArgument;
    if (argCount < 0) return errBadArgument;
    if (argCount > 0 && !hasLength(args, argCount)) return errBadArgument;

    char path[kPathBufferSize];
    char templateText[kPathBufferSize];
    javaStringToBuffer(appPath, path, sizeof path);
    javaStringToBuffer(commandTemplate, templateText, sizeof templateText);

    StringListGuard list;
    list.ptr = newStringList(static_cast<uint32_t>(argCount));
    if (!list.ptr) return errNoMemory;
    for (int32_t i = 0; i < argCount; ++i) {
        char arg[kPathBufferSize];
        // A null element is refused as an unusable argument.
        if (ResultCode rc = javaStringElementToBuffer(args, static_cast<uint32_t>(i), arg, sizeof arg)) return rc;
        if (!appendStringListEntry(list.ptr, arg, kPathBufferSize)) return errNoMemory;
    }

    NativeAppData record;
    ResultCode rc = createProcess(path, templateText, &record, list.ptr);
    if (rc != errNone) return rc;

    int32_t ints[5];
    appDataToInts(record, ints);
    setNativeAppData(ints, appData);
    return errNone;
}
