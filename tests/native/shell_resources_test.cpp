// What the layer's shell workers hold after 10,000 calls of each: no more
// handles, GDI objects or private memory than after the first 100 (every
// folder answer, link object and shell look-up is given back). The workers
// are called directly, so the test host's VM, which keeps every string it
// made, is not counted; the natives add only the guarded copy of each string.
#include <windows.h>

#include <psapi.h>

#include <functional>
#include <string>

#include "core/bounded_copy.h"
#include "core/result_codes.h"
#include "core/unique.h"
#include "files/shell_links.h"
#include "shell/known_folders.h"
#include "shell/type_names.h"
#include "support/builds.h"
#include "support/gdi_objects.h"
#include "support/gui_fixture.h"
#include "support/names.h"

namespace {

struct Held {
    size_t handles;
    DWORD gdi;
    SIZE_T memory;
};
Held held()
{
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters);
    return {openHandleCount(), processGdiObjects(), counters.PrivateUsage};
}

// Calls `call` 100 times, then 10,000 times more, and compares.
void expectNothingKept(const std::function<void(int)>& call)
{
    for (int i = 0; i < 100; ++i) call(i);
    const Held first = held();
    for (int i = 0; i < 10000; ++i) call(i);
    const Held last = held();
    EXPECT_LE(last.handles, first.handles);
    EXPECT_LE(last.gdi, first.gdi);
    EXPECT_LE(last.memory, first.memory) << (last.memory - first.memory) << " bytes more";
}

class ShellResources : public ::testing::Test {
protected:
    void SetUp() override
    {
        target_ = wide(dir_.path()) + L"\\t \u65e5\u672c.txt";
        linkPath_ = wide(dir_.path()) + L"\\l.lnk";
        ASSERT_TRUE(UniqueHandle(CreateFileW(target_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr)));
        boundedCopy(fields_.target, kLinkPathUnits, target_.c_str());
        boundedCopy(fields_.arguments, kLinkTextUnits, L"\"a b.txt\"");
        fields_.showCommand = SW_SHOWNORMAL;
        HRESULT hr;
        ASSERT_EQ(errNone, iNativeWriteShellLink(linkPath_.c_str(), &fields_, &hr));
    }
    ScratchDir dir_;
    std::wstring target_, linkPath_;
    LinkFields fields_ = {};
};

TEST_F(ShellResources, KnownFolders)
{
    expectNothingKept([](int i) {
        UniqueCoTaskString path;
        HRESULT hr;
        (void)iNativeGetKnownFolder(i % kKnownFolderCount, false, &path, &hr);
    });
}

TEST_F(ShellResources, TypeNames)
{
    expectNothingKept([&](int i) {
        wchar_t name[kTypeNameUnits];
        (void)iNativeGetTypeName(i % 2 ? L".txt" : target_.c_str(), i % 2 == 1, name);
    });
}

TEST_F(ShellResources, LinkReads)
{
    expectNothingKept([&](int) {
        LinkFields read;
        HRESULT hr;
        (void)iNativeReadShellLink(linkPath_.c_str(), &read, &hr);
    });
}

TEST_F(ShellResources, LinkWrites)
{
    expectNothingKept([&](int) {
        HRESULT hr;
        (void)iNativeWriteShellLink(linkPath_.c_str(), &fields_, &hr);
    });
}

}  // namespace
