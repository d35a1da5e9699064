// The exported functions of the RNI builds: one shim per line of
// src/natives.inc, handing its arguments to the native's body
// (src/binding/<capability>.h), through the wall that lets no C++ exception
// out (binding/no_exception.h). The VM passes a first pointer (the class)
// that no native reads.
#include "binding/natives.h"
#include "binding/no_exception.h"
#include "binding/rni/rni_abi.h"

// natives.inc's parameter types.
using String = RniString*;
using Int = int32_t;
using Ints = RniIntArray*;
using Longs = RniLongArray*;
using Strings = RniStringArray*;
using Object = RniObject*;

#define NATIVE(name, bytes, parameters, arguments)                                                               \
    extern "C" int32_t __cdecl COM_vardlow_trovask_AppUtilsMSVM_##name(void*, TROVASK_UNPARENTHESIZE parameters) \
    {                                                                                                            \
        Rni rni;                                                                                                 \
        return resultOf([&] { return binding::name(rni, TROVASK_UNPARENTHESIZE arguments); });                   \
    }
#include "natives.inc"
#undef NATIVE
