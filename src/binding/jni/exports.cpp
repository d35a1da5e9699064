// The exported functions of the JNI build: one shim per line of
// src/natives.inc, handing its arguments with the environment to the
// native's body (src/binding/<capability>.h), through the wall that lets no
// C++ exception out (binding/no_exception.h). The header javac writes
// declares each export, so a signature that drifts from Java's fails here.
#include "COM_vardlow_trovask_AppUtilsMSVM.h"
#include "COM_vardlow_trovask_LayerNatives.h"
#include "binding/jni/jni_abi.h"
#include "binding/layer.h"
#include "binding/natives.h"
#include "binding/no_exception.h"

// natives.inc's parameter types.
using String = jstring;
using Int = jint;
using Ints = jintArray;
using Longs = jlongArray;
using Strings = jobjectArray;
using Object = jobject;

#define TROVASK_JNI_SHIM(cls, name, parameters, arguments)                                                       \
    extern "C" JNIEXPORT jint JNICALL Java_COM_vardlow_trovask_##cls##_##name(JNIEnv* env, jclass,               \
                                                                              TROVASK_UNPARENTHESIZE parameters) \
    {                                                                                                            \
        Jni jni{env};                                                                                            \
        return resultOf([&] { return binding::name(jni, TROVASK_UNPARENTHESIZE arguments); });                   \
    }
#define NATIVE(name, bytes, parameters, arguments) TROVASK_JNI_SHIM(AppUtilsMSVM, name, parameters, arguments)
#include "natives.inc"
#undef NATIVE
// The typed layer's own natives (src/layer_natives.inc), in this build alone.
#define NATIVE(name, bytes, parameters, arguments) TROVASK_JNI_SHIM(LayerNatives, name, parameters, arguments)
#include "layer_natives.inc"
#undef NATIVE
