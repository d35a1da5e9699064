// What the layer's shell natives cost against the bare Win32 sequence that
// gives the same answer, in the same process: a known folder
// (SHGetKnownFolderPath, its existence, CoTaskMemFree), a type name
// (SHGetFileInfoW with SHGFI_TYPENAME in a COM apartment), a link read and
// a link write (IShellLinkW and IPersistFile in a COM apartment, the read
// with the ID list's exact path). Prints the time per call and each ratio
// to its bare sequence.
//   bench_shell
#include <windows.h>

#include <knownfolders.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "clock.h"
#include "core/unique.h"
#include "natives.h"
#include "vm.h"

namespace {
// Batches of the native and its bare sequence alternate, so that a change
// of the machine's load falls on both alike; each one's time is its best round.
constexpr int kBatch = 20;
constexpr int kBatches = 10;
constexpr int kRounds = 5;

volatile DWORD sink = 0;

double timed(const std::function<void()>& call)
{
    double t = seconds();
    for (int i = 0; i < kBatch; ++i) call();
    return seconds() - t;
}

void row(const char* what, const std::function<void()>& native, const std::function<void()>& bare)
{
    double n = 1e9, b = 1e9;
    for (int r = 0; r < kRounds; ++r) {
        double nr = 0, br = 0;
        for (int i = 0; i < kBatches; ++i) {
            br += timed(bare);
            nr += timed(native);
        }
        n = std::min(n, nr / (kBatch * kBatches));
        b = std::min(b, br / (kBatch * kBatches));
    }
    std::printf("%-14s bare %9.2f us/call  native %9.2f us/call  ratio %.3f\n", what, b * 1e6, n * 1e6, n / b);
}

void bareKnownFolder()
{
    PWSTR path = nullptr;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, KF_FLAG_DONT_VERIFY, nullptr, &path)))
        sink = sink + GetFileAttributesW(path);
    CoTaskMemFree(path);
}

// The bare sequences are written out call by call, as a program without the
// library would write them: they are the floor each native is timed against.
void bareTypeName(const wchar_t* path)
{
    HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    sink = sink + GetFileAttributesW(path);
    SHFILEINFOW info = {};
    sink = sink + static_cast<DWORD>(SHGetFileInfoW(path, 0, &info, sizeof info, SHGFI_TYPENAME));
    if (SUCCEEDED(hr)) CoUninitialize();
}

void bareLink(const wchar_t* linkPath, const wchar_t* target, bool write)
{
    HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IShellLinkW* link = nullptr;
    IPersistFile* file = nullptr;
    CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, reinterpret_cast<void**>(&link));
    link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
    if (write) {
        link->SetPath(target);
        link->SetArguments(L"\"a b.txt\"");
        link->SetWorkingDirectory(L"C:\\");
        link->SetDescription(L"");
        link->SetIconLocation(L"", 0);
        link->SetShowCmd(SW_SHOWNORMAL);
        link->SetHotkey(0);
        file->Save(linkPath, TRUE);
    } else {
        sink = sink + GetFileAttributesW(linkPath);
        file->Load(linkPath, STGM_READ);
        static wchar_t path[MAX_PATH + 1], text[INFOTIPSIZE];
        WIN32_FIND_DATAW data;
        link->GetPath(path, MAX_PATH + 1, &data, 0);
        PIDLIST_ABSOLUTE items = nullptr;
        if (SUCCEEDED(link->GetIDList(&items))) SHGetPathFromIDListW(items, path);
        CoTaskMemFree(items);
        sink = sink + GetFileAttributesW(path);
        int value = 0;
        WORD key = 0;
        link->GetArguments(text, INFOTIPSIZE);
        link->GetWorkingDirectory(path, MAX_PATH);
        link->GetDescription(text, INFOTIPSIZE);
        link->GetIconLocation(path, MAX_PATH, &value);
        link->GetShowCmd(&value);
        link->GetHotkey(&key);
    }
    file->Release();
    link->Release();
    if (SUCCEEDED(hr)) CoUninitialize();
}
}  // namespace

int main()
{
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    const std::wstring target = std::wstring(dir) + L"bench_shell_target.txt";
    const std::wstring linkPath = std::wstring(dir) + L"bench_shell.lnk",
                       bareLinkPath = std::wstring(dir) + L"bench_shell_bare.lnk";
    if (!UniqueHandle(CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr))) return 1;
    const std::string narrowTarget(target.begin(), target.end()), narrowLink(linkPath.begin(), linkPath.end());

    host::Vm vm(host::loadBuild("trovaskSN"));
    vm.jvm()->recordCalls = false;
    host::StringArray one = vm.stringArray(1), texts = vm.stringArray(5);
    host::IntArray result = vm.intArray(1), values = vm.intArray(5), writeValues = vm.intArray(4, 0);
    vm.setIntAt(writeValues, 1, SW_SHOWNORMAL);
    host::StringRef targetString = vm.string(narrowTarget), link = vm.string(narrowLink);
    host::StringRef arguments = vm.string("\"a b.txt\""), work = vm.string("C:\\"), empty = vm.string("");

    row(
        "known folder", [&] { host::natives::nativeGetKnownFolder(vm, 0, 0, one, result); }, bareKnownFolder);
    row(
        "type name", [&] { host::natives::nativeGetTypeName(vm, targetString, 0, one); },
        [&] { bareTypeName(target.c_str()); });
    row(
        "link write",
        [&] {
            host::natives::nativeWriteShellLink(vm, link, targetString, arguments, work, empty, empty, writeValues);
        },
        [&] { bareLink(bareLinkPath.c_str(), target.c_str(), true); });
    row(
        "link read", [&] { host::natives::nativeReadShellLink(vm, link, texts, values); },
        [&] { bareLink(bareLinkPath.c_str(), target.c_str(), false); });
    DeleteFileW(linkPath.c_str());
    DeleteFileW(bareLinkPath.c_str());
    DeleteFileW(target.c_str());
    return 0;
}
