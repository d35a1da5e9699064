// Exported for symmetry with the RNI builds; a JNI VM never calls it.
#include <cstdint>

#include "core/debug_output.h"

extern "C" uint32_t __cdecl RNIGetCompatibleVersion()
{
    debugPrintf("RNIGetCompatibleVersion: returning zip\n");
    return 0;
}
