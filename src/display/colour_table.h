#pragma once
// The 256 colours of an icon surface on a display without a 256-colour
// palette: every icon is reduced to these. Entries are 0xRRGGBB.
#include <cstdint>

extern const uint32_t defaultIconColorTable[256];
