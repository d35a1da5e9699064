// nativeGetVolumes per call through each build against the bare Win32 calls
// it makes (GetLogicalDriveStringsA and one root search per drive) in the
// same process, printed as calls per second and their ratio.
//   bench_volumes [CALLS]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "clock.h"
#include "core/unique.h"
#include "natives.h"
#include "vm.h"

namespace {
constexpr int kRounds = 5;

// Counts the drives whose root search opens; a drive whose search fails, such as one with no
// medium in it, is left out.
int bareVolumes()
{
    char strings[512];
    DWORD n = GetLogicalDriveStringsA(sizeof strings, strings);
    // A result above the buffer size is the size needed, so the buffer then holds no usable list.
    if (n == 0 || n > sizeof strings) return 0;
    int listed = 0;
    // Each root ends in a null and an empty string ends the list: "C:\" advances s by 4 bytes.
    for (const char* s = strings; *s; s += std::strlen(s) + 1) {
        char pattern[16];
        std::snprintf(pattern, sizeof pattern, "%s*.*", s);
        WIN32_FIND_DATAA d;
        if (!UniqueFind(FindFirstFileA(pattern, &d))) continue;
        ++listed;
    }
    return listed;
}

template <typename F>
double bestPerCall(int calls, F f)
{
    double best = 1e9;
    for (int r = 0; r < kRounds; ++r) {
        double t = seconds();
        for (int i = 0; i < calls; ++i) f();
        // The fastest round counts, as the one least disturbed by other work on the machine.
        best = std::min(best, (seconds() - t) / calls);
    }
    return best;
}
}

int main(int argc, char** argv)
{
    // atoi gives 0 for text that is no number; at least one call keeps the division in bestPerCall
    // valid.
    int calls = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    double bare = bestPerCall(calls, bareVolumes);
    std::printf("%-10s %d volumes  %10.0f calls/s\n", "bare", bareVolumes(), 1 / bare);
    for (const std::string& build : host::buildNames()) {
        host::Vm vm(host::loadBuild(build));
        if (vm.jni()) vm.jvm()->recordCalls = false;
        host::IntArray count = vm.intArray(1);
        // One slot for each possible drive letter, A to Z.
        host::StringArray roots = vm.stringArray(26);
        double native = bestPerCall(calls, [&] { host::natives::nativeGetVolumes(vm, 26, count, roots); });
        // The ratio divides seconds per call, so 1.250 means the native takes 25% longer than the
        // bare calls.
        std::printf("%-10s %d volumes  %10.0f calls/s  ratio %.3f\n", build.c_str(), vm.intAt(count, 0), 1 / native,
                    native / bare);
    }
    return 0;
}
