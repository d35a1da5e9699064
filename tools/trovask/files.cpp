// Commands over files and volumes.
#include <windows.h>

#include <cstdio>

#include "commands.h"
#include "core/result_codes.h"

namespace {
// The attribute word as the letters a directory listing shows.
std::string decodeAttributes(int32_t a)
{
    struct Bit { DWORD bit; char letter; };
    const Bit bits[] = {
        {FILE_ATTRIBUTE_DIRECTORY, 'd'}, {FILE_ATTRIBUTE_READONLY, 'r'}, {FILE_ATTRIBUTE_HIDDEN, 'h'},
        {FILE_ATTRIBUTE_SYSTEM, 's'},    {FILE_ATTRIBUTE_ARCHIVE, 'a'},  {FILE_ATTRIBUTE_REPARSE_POINT, 'l'},
        {FILE_ATTRIBUTE_COMPRESSED, 'c'},
    };
    std::string s;
    for (const Bit& b : bits) s += (static_cast<DWORD>(a) & b.bit) ? b.letter : '-';
    return s;
}
}

int cmdVersion(host::Vm& vm, const Args& args)
{
    if (!args.empty()) return cmdVersionStrings(vm, args);
    uint32_t v = vm.rniCompatibleVersion();
    std::printf("RNIGetCompatibleVersion: 0x%lx (%lu)\n", static_cast<unsigned long>(v), static_cast<unsigned long>(v));
    return 0;
}

int cmdNatives(host::Vm& vm, const Args&)
{
    for (const std::string& name : host::nativeNames())
        std::printf("  %-36s %s\n", name.c_str(), host::findNative(vm.library(), name.c_str()) ? "exported" : "MISSING");
    return 0;
}

int cmdLs(host::Vm& vm, const Args& args)
{
    if (args.size() != 1) { std::printf("usage: ls PATTERN\n"); return 2; }
    host::Ref handle = vm.intArray(1), attrs = vm.intArray(1), name = vm.stringArray(1);
    int32_t rc = vm.call("nativeFindFirstFile", {vm.string(args[0]), handle, attrs, name});
    if (!report("nativeFindFirstFile", rc)) return 1;
    int32_t search = vm.intAt(handle, 0);
    int entries = 0;
    for (;;) {
        std::printf("  %s 0x%08lx  %s\n", decodeAttributes(vm.intAt(attrs, 0)).c_str(),
                    static_cast<unsigned long>(vm.intAt(attrs, 0)), vm.stringAt(name, 0).value_or("?").c_str());
        ++entries;
        rc = vm.call("nativeFindNextFile", {search, attrs, name});
        if (rc != 0) break;
    }
    std::printf("%d entries; nativeFindNextFile ended with %s\n", entries, codeName(rc).c_str());
    report("nativeFindClose", vm.call("nativeFindClose", {search}));
    return rc == errNoMoreFiles ? 0 : 1;
}
