// Exported for symmetry with the RNI builds; a JNI VM never calls it.
#include <cstdint>

#include "core/debug_output.h"
#include "core/diagnostics.h"

extern "C" uint32_t __cdecl RNIGetCompatibleVersion()
{
    debugPrintf(diagRniVersionZero);
    return 0;
}
