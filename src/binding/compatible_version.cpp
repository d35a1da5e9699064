// The RNI version a build answers: 0 for trovaskMS, 0x20000 for trovaskM2.
// The JNI build exports it too (answering 0), so every build has the same
// entry points besides its natives; a JNI VM never calls it.
#include <cstdint>

#include "core/debug_output.h"
#include "core/diagnostics.h"

#ifndef TROVASK_RNI_VERSION
#error "TROVASK_RNI_VERSION must be defined by the build"
#endif

extern "C" uint32_t __cdecl RNIGetCompatibleVersion()
{
    const uint32_t version = TROVASK_RNI_VERSION;
    if (version == 0)
        debugPrintf(diagRniVersionZero);
    else
        debugPrintf(diagRniVersion, static_cast<unsigned long>(version));
    return version;
}
