#include "gdi_objects.h"

#include <winternl.h>

DWORD processGdiObjects()
{
    if (DWORD n = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS)) return n;
    // Wine's table: 65536 entries of 24 bytes, each with its object type at
    // offset 14, 0 while the entry is free. The table pointer is at offset
    // 0x94 of the 32-bit PEB.
    const BYTE* peb = reinterpret_cast<const BYTE*>(NtCurrentTeb()->ProcessEnvironmentBlock);
    const BYTE* table = *reinterpret_cast<const BYTE* const*>(peb + 0x94);
    if (!table) return 0;
    DWORD count = 0;
    for (size_t i = 0; i < 0x10000; ++i) count += table[i * 24 + 14] != 0;
    return count;
}
