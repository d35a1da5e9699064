#pragma once
// What the system itself reports about volumes, through direct Win32 calls:
// the expected values of the volume tests.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/result_codes.h"
#include "core/unique.h"

namespace volumes_system {

// The roots GetLogicalDriveStringsA reports whose root directory a search
// can read, in the system's order.
inline std::vector<std::string> searchableRoots()
{
    char strings[512];
    DWORD n = GetLogicalDriveStringsA(sizeof strings, strings);
    std::vector<std::string> roots;
    if (n == 0 || n > sizeof strings) return roots;
    for (const char* s = strings; *s; s += strlen(s) + 1) {
        WIN32_FIND_DATAA data;
        if (!UniqueFind(FindFirstFileA((std::string(s) + "*.*").c_str(), &data))) continue;
        roots.push_back(s);
    }
    return roots;
}

inline std::vector<std::string> reportedRoots()
{
    char strings[512];
    DWORD n = GetLogicalDriveStringsA(sizeof strings, strings);
    std::vector<std::string> roots;
    if (n == 0 || n > sizeof strings) return roots;
    for (const char* s = strings; *s; s += strlen(s) + 1) roots.push_back(s);
    return roots;
}

// A drive letter the system does not report, as "Q:".
inline std::string unusedDrive()
{
    DWORD used = GetLogicalDrives();
    for (char letter = 'Y'; letter >= 'D'; --letter)
        if (!(used & (1u << (letter - 'A')))) return std::string(1, letter) + ":";
    return "";
}

// The flag word as the library defines it, from the system's own answers.
struct FlagAnswer {
    int32_t code;
    int32_t word;
};
inline FlagAnswer systemFlagWord(const std::string& path)
{
    UINT type = GetDriveTypeA(path.c_str());
    if (type == DRIVE_UNKNOWN || type == DRIVE_NO_ROOT_DIR) return {errNoDrive, 0};
    const struct {
        UINT type;
        int32_t bit;
    } types[] = {
        {DRIVE_REMOVABLE, 0x20}, {DRIVE_FIXED, 0x40},    {DRIVE_REMOTE, 0x80},
        {DRIVE_CDROM, 0x100},    {DRIVE_RAMDISK, 0x200},
    };
    int32_t word = 0;
    for (auto& t : types)
        if (t.type == type) word = t.bit;
    DWORD maxLength = 0, flags = 0;
    if (!GetVolumeInformationA(path.c_str(), nullptr, 0, nullptr, &maxLength, &flags, nullptr, 0))
        return {errVolumeInfo, word};
    // The first two rows cross: the system's case-preserved bit is the
    // library's 0x1, its case-sensitive bit the library's 0x2.
    const struct {
        DWORD system;
        int32_t library;
    } bits[] = {
        {0x2, 0x1}, {0x1, 0x2}, {0x4, 0x4}, {0x10, 0x8}, {0x8000, 0x10},
    };
    for (auto& b : bits)
        if (flags & b.system) word |= b.library;
    return {0, word};
}

// Total and free bytes from the system's counts, multiplied in 64 bits.
struct Capacity {
    uint64_t total = 0, free = 0;
    bool operator==(const Capacity& o) const { return total == o.total && free == o.free; }
};
inline Capacity systemCapacity(const std::string& root)
{
    DWORD sectors = 0, bytes = 0, freeClusters = 0, totalClusters = 0;
    if (!GetDiskFreeSpaceA(root.c_str(), &sectors, &bytes, &freeClusters, &totalClusters)) return {};
    uint64_t cluster = uint64_t{sectors} * bytes;
    return {totalClusters * cluster, freeClusters * cluster};
}

}  // namespace volumes_system
