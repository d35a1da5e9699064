#pragma once
// The benchmarks' clock.
#include <windows.h>

// Seconds from an arbitrary origin, at the performance counter's resolution.
inline double seconds()
{
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return double(c.QuadPart) / double(f.QuadPart);
}
