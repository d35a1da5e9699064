// above4gb PROGRAM [ARGS...]: runs PROGRAM with every free range of its
// address space below 4 GB reserved before its first instruction, so that
// its heaps, and every pointer it makes, lie above 4 GB as on 64-bit Windows.
// Wine allocates bottom-up: without this, a pointer cut to 32 bits works
// under Wine and crashes on Windows. Exits with the program's exit code.
#include <windows.h>

#include <cstdint>
#include <cstdio>

#include "core/unique.h"

namespace {

constexpr uint64_t k4GB = 0x100000000ull;
constexpr uint64_t kGranularity = 0x10000;

// The command line after our own program name, untouched.
const wchar_t* programCommandLine()
{
    const wchar_t* p = GetCommandLineW();
    if (*p == L'"') {
        for (++p; *p && *p != L'"'; ++p) {}
        if (*p) ++p;
    } else {
        while (*p && *p != L' ' && *p != L'\t') ++p;
    }
    while (*p == L' ' || *p == L'\t') ++p;
    return p;
}

// Reserves every free range below 4 GB. Wine keeps a few ranges for itself
// (free to VirtualQueryEx, refused to VirtualAllocEx, and never used for a
// program's heaps); with `verbose` they are listed on stderr.
void reserveLowRanges(HANDLE process, bool verbose)
{
    uint64_t address = kGranularity;
    while (address < k4GB) {
        MEMORY_BASIC_INFORMATION info;
        if (!VirtualQueryEx(process, reinterpret_cast<void*>(address), &info, sizeof info)) break;
        const uint64_t base = reinterpret_cast<uint64_t>(info.BaseAddress);
        const uint64_t end = base + info.RegionSize;
        if (info.State == MEM_FREE) {
            const uint64_t first = (address + kGranularity - 1) & ~(kGranularity - 1);
            const uint64_t last = (end < k4GB ? end : k4GB) & ~(kGranularity - 1);
            if (last > first &&
                !VirtualAllocEx(process, reinterpret_cast<void*>(first), last - first, MEM_RESERVE, PAGE_NOACCESS) &&
                verbose)
                std::fprintf(stderr, "above4gb: %llx-%llx not reserved (error %lu)\n",
                             static_cast<unsigned long long>(first), static_cast<unsigned long long>(last),
                             GetLastError());
        }
        if (end <= address) break;
        address = end;
    }
}

}  // namespace

int main()
{
    const wchar_t* command = programCommandLine();
    if (!*command) {
        std::fprintf(stderr, "usage: above4gb PROGRAM [ARGS...]\n");
        return 2;
    }
    // CreateProcessW may write into the command line.
    size_t length = wcslen(command);
    wchar_t* writable = static_cast<wchar_t*>(HeapAlloc(GetProcessHeap(), 0, (length + 1) * sizeof(wchar_t)));
    if (!writable) return 2;
    wcscpy(writable, command);

    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process = {};
    // Under load Wine now and then fails a start with ERROR_INTERNAL_ERROR;
    // a second attempt starts the program.
    bool started = false;
    DWORD error = 0;
    for (int attempt = 0; attempt < 3 && !started; ++attempt) {
        if (attempt) Sleep(200);
        started = CreateProcessW(nullptr, writable, nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr, nullptr,
                                 &startup, &process);
        error = started ? 0 : GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) break;
    }
    if (!started) {
        std::fprintf(stderr, "above4gb: cannot start %ls (error %lu)\n", command, error);
        return 2;
    }
    const UniqueHandle child(process.hProcess);
    reserveLowRanges(child.get(), GetEnvironmentVariableA("TROVASK_ABOVE4GB_VERBOSE", nullptr, 0) != 0);
    {
        const UniqueHandle thread(process.hThread);
        ResumeThread(thread.get());
    }
    WaitForSingleObject(child.get(), INFINITE);
    DWORD exitCode = 2;
    GetExitCodeProcess(child.get(), &exitCode);
    return static_cast<int>(exitCode);
}
