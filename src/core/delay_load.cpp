#include "delay_load.h"

#include <windows.h>

#include <atomic>

namespace {
// In the order of the DelayedDll bits.
constexpr const wchar_t* kNames[] = {L"shell32.dll", L"ole32.dll",    L"user32.dll",
                                     L"gdi32.dll",   L"comctl32.dll", L"version.dll"};
std::atomic<uint32_t> gLoaded{0};
}

bool delayedDllsLoaded(uint32_t dlls) noexcept
{
    uint32_t missing = dlls & ~gLoaded.load(std::memory_order_acquire);
    for (uint32_t bit = 0; missing; ++bit, missing >>= 1) {
        if (!(missing & 1)) continue;
        // A second load by a racing thread only adds a reference.
        if (!LoadLibraryW(kNames[bit])) return false;
        gLoaded.fetch_or(1u << bit, std::memory_order_acq_rel);
    }
    return true;
}
