// Loading trovaskSN and its first nativeGetFileAttributes against loading a
// DLL that imports only kernel32, advapi32 and the C runtime
// (bench_reference.dll) and its first call; each in a fresh process of its
// own, as a program pays it once, the two back to back in each round. Prints
// the median time of each and the median of the rounds' ratios, which the
// machine's load moves less.
//   bench_load          the comparison
//   bench_load --child trovaskSN|reference
//                       one load and one call; the exit code is the time in
//                       microseconds
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "clock.h"
#include "core/unique.h"
#include "natives.h"
#include "vm.h"

namespace {
constexpr int kRounds = 21;

std::string self()
{
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, sizeof path);
    return path;
}

std::string directoryOf(const std::string& path) { return path.substr(0, path.find_last_of('\\') + 1); }

int child(const char* which)
{
    std::string path = self();
    double t = seconds();
    if (std::strcmp(which, "reference") == 0) {
        HMODULE module = LoadLibraryA((directoryOf(path) + "bench_reference.dll").c_str());
        if (!module) return -1;
        auto call = reinterpret_cast<DWORD (*)(const wchar_t*)>(
            reinterpret_cast<void*>(GetProcAddress(module, "referenceAttributes")));
        wchar_t wide[MAX_PATH];
        GetModuleFileNameW(nullptr, wide, MAX_PATH);
        if (!call || call(wide) == INVALID_FILE_ATTRIBUTES) return -1;
    } else {
        host::Vm vm(host::loadBuild(which));
        host::IntArray word = vm.intArray(1);
        if (host::natives::nativeGetFileAttributes(vm, vm.string(path), word) != 0) return -1;
    }
    return int((seconds() - t) * 1e6);
}

// One child's time in microseconds; -1 when it failed.
double timeChild(const char* which)
{
    std::string line = "\"" + self() + "\" --child " + which;
    STARTUPINFOA start = {};
    start.cb = sizeof start;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start, &process))
        return -1;
    UniqueHandle child(process.hProcess), thread(process.hThread);
    WaitForSingleObject(child.get(), INFINITE);
    DWORD code = DWORD(-1);
    GetExitCodeProcess(child.get(), &code);
    return int(code);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
}

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0) return child(argv[2]);
    std::vector<double> reference, build, ratios;
    // Side by side, round by round, so that both see the same machine.
    for (int r = 0; r < kRounds; ++r) {
        double a = timeChild("reference"), b = timeChild("trovaskSN");
        if (a < 0 || b < 0) {
            std::printf("a load failed\n");
            return 1;
        }
        reference.push_back(a);
        build.push_back(b);
        ratios.push_back(b / a);
    }
    double a = median(reference), b = median(build);
    std::printf("%-10s %9.2f ms to load and call once\n", "reference", a / 1e3);
    std::printf("%-10s %9.2f ms to load and call once  ratio %.3f (median of rounds)\n", "trovaskSN", b / 1e3,
                median(ratios));
    return 0;
}
