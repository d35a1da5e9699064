#pragma once
// The benchmarks' clock: seconds from the performance counter.
#include <windows.h>

inline double seconds()
{
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return double(c.QuadPart) / double(f.QuadPart);
}
