// JNI binding of the application launch.
#include "jni_marshal.h"

#include "COM_vardlow_trovask_AppUtilsMSVM.h"
#include "apps/launch.h"
#include "core/bounded_copy.h"
#include "core/string_list.h"
#include "core/unique.h"

extern "C" {

JNIEXPORT jint JNICALL Java_COM_vardlow_trovask_AppUtilsMSVM_nativeLaunchApp(
    JNIEnv* env, jclass, jstring appPath, jstring reserved1, jstring reserved2, jstring commandTemplate,
    jintArray appData, jint argCount, jobjectArray args)
{
    if (!appPath) return errBadArgument;
    if (!reserved1) return errBadArgument;
    if (!reserved2) return errBadArgument;
    if (!commandTemplate) return errBadArgument;
    if (!hasLength(env, appData, 5)) return errBadArgument;
    if (argCount < 0) return errBadArgument;
    if (argCount > 0 && !hasLength(env, args, argCount)) return errBadArgument;

    // Every string is taken in, in parameter order, the unused ones too.
    char path[kPathBufferSize], unused1[kPathBufferSize], unused2[kPathBufferSize];
    char templateText[kPathBufferSize];
    if (ResultCode rc = javaStringToBuffer(env, appPath, path, sizeof path)) return rc;
    if (ResultCode rc = javaStringToBuffer(env, reserved1, unused1, sizeof unused1)) return rc;
    if (ResultCode rc = javaStringToBuffer(env, reserved2, unused2, sizeof unused2)) return rc;
    if (ResultCode rc = javaStringToBuffer(env, commandTemplate, templateText, sizeof templateText)) return rc;

    UniqueStringList list;
    // A null element is refused as an unusable argument.
    auto fetch = [&](uint32_t i, char* buffer, size_t size) {
        return javaStringElementToBuffer(env, args, static_cast<jsize>(i), buffer, size);
    };
    if (ResultCode rc = newArgumentList(static_cast<uint32_t>(argCount), fetch, list.put())) return rc;

    NativeAppData record;
    if (ResultCode rc = createProcess(path, templateText, &record, list.get())) return rc;

    int32_t ints[5];
    appDataToInts(record, ints);
    if (ResultCode out = setNativeAppData(env, ints, appData)) {
        // Java never received the handles, so nobody could ever end the
        // program or close them.
        abandonLaunch(&record);
        return out;
    }
    return errNone;
}

}
