// Shell links: real link files written and read through the shell's link
// object, the short form of resolved targets, COM entered and left per call.
#include <windows.h>

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <functional>
#include <string>
#include <thread>

#include "core/result_codes.h"
#include "core/unique.h"
#include "natives.h"
#include "support/builds.h"
#include "support/gui_fixture.h"
#include "support/names.h"
#include "support/refusals.h"

using host::Ref;

namespace {

bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string contents(const std::string& path)
{
    std::string bytes;
    UniqueHandle h(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!h) return bytes;
    char chunk[4096];
    DWORD n = 0;
    while (ReadFile(h.get(), chunk, sizeof chunk, &n, nullptr) && n > 0) bytes.append(chunk, n);
    return bytes;
}

// Runs f on a new thread that belongs to the multithreaded apartment.
void onMtaThread(const std::function<void()>& f)
{
    std::thread t([&] {
        ComApartment mta(COINIT_MULTITHREADED);
        EXPECT_EQ(S_OK, mta.result());
        f();
    });
    t.join();
}

// A link whose target has no file-system path (the computer's folder of
// drives), written by the shell's own link object.
bool writeLinkWithoutPath(const std::string& linkPath)
{
    // Declared first: the apartment is left after the objects are released.
    ComApartment apartment;
    Unique<LPITEMIDLIST, &CoTaskMemFree> drives;
    ComPtr<IShellLinkA> link;
    ComPtr<IPersistFile> file;
    WCHAR wide[MAX_PATH];
    MultiByteToWideChar(CP_ACP, 0, linkPath.c_str(), -1, wide, MAX_PATH);
    return SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, drives.put())) &&
           SUCCEEDED(
               CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, link.putVoid())) &&
           SUCCEEDED(link->SetIDList(drives.get())) &&
           SUCCEEDED(link->QueryInterface(IID_IPersistFile, file.putVoid())) && SUCCEEDED(file->Save(wide, TRUE));
}

// What the shell's link object reads from a link file (or holds when new,
// for an empty path).
struct LinkSettings {
    bool loaded = false;
    std::string path, description, arguments, workingDirectory, icon;
    int iconIndex = 0, showCommand = 0;
    WORD hotkey = 0;
    bool operator==(const LinkSettings& o) const
    {
        return loaded == o.loaded && path == o.path && description == o.description && arguments == o.arguments &&
               workingDirectory == o.workingDirectory && icon == o.icon && iconIndex == o.iconIndex &&
               showCommand == o.showCommand && hotkey == o.hotkey;
    }
};

void PrintTo(const LinkSettings& s, std::ostream* os)
{
    *os << "{loaded " << s.loaded << ", path '" << s.path << "', description '" << s.description << "', arguments '"
        << s.arguments << "', directory '" << s.workingDirectory << "', icon '" << s.icon << "' " << s.iconIndex
        << ", show " << s.showCommand << ", hotkey " << s.hotkey << "}";
}

LinkSettings linkSettings(const std::string& linkPath)
{
    LinkSettings s;
    ComApartment apartment;
    ComPtr<IShellLinkA> link;
    ComPtr<IPersistFile> file;
    WCHAR wide[MAX_PATH];
    MultiByteToWideChar(CP_ACP, 0, linkPath.c_str(), -1, wide, MAX_PATH);
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, link.putVoid())) &&
        SUCCEEDED(link->QueryInterface(IID_IPersistFile, file.putVoid())) &&
        (linkPath.empty() || SUCCEEDED(file->Load(wide, STGM_READ)))) {
        char text[1024];
        WIN32_FIND_DATAA d;
        s.loaded = !linkPath.empty();
        text[0] = 0;
        link->GetPath(text, MAX_PATH, &d, SLGP_RAWPATH);
        s.path = text;
        text[0] = 0;
        link->GetDescription(text, sizeof text);
        s.description = text;
        text[0] = 0;
        link->GetArguments(text, sizeof text);
        s.arguments = text;
        text[0] = 0;
        link->GetWorkingDirectory(text, sizeof text);
        s.workingDirectory = text;
        text[0] = 0;
        link->GetIconLocation(text, sizeof text, &s.iconIndex);
        s.icon = text;
        link->GetShowCmd(&s.showCommand);
        link->GetHotkey(&s.hotkey);
    }
    return s;
}

class ShellLinksTest : public BuildTest {
protected:
    template <typename Native>
    int32_t create(const Native& native, const std::string& target, const std::string& link, int32_t reserved = 0)
    {
        return native(vm(), vm().string(target), vm().string(link), reserved);
    }
    int32_t resolve(const std::string& link, host::StringArray out, int32_t reserved = 0)
    {
        return host::natives::nativeResolveLinkFile(vm(), vm().string(link), out, reserved);
    }
};

TEST_P(ShellLinksTest, CreatedLinksResolveToTheShortFormOfTheirTargets)
{
    ScratchDir dir;
    std::string longDir = dir.file("a directory with a long name");
    CreateDirectoryA(longDir.c_str(), nullptr);
    std::string file = longDir + "\\target document.txt";
    dir.write("a directory with a long name\\target document.txt", "target");
    struct Case {
        host::natives::CallerOf<host::natives::nativeCreateFileAlias> native;  // or nativeCreateVolumeAlias
        std::string target;
        int32_t reserved;
    };
    const Case cases[] = {
        {host::natives::nativeCreateFileAlias, file, 0},
        {host::natives::nativeCreateFileAlias, longDir, -1},
        {host::natives::nativeCreateVolumeAlias, "C:\\", 0x7fffffff},
        {host::natives::nativeCreateVolumeAlias, file, 12345},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::string link = dir.file("link " + std::to_string(++n) + ".lnk");
        ASSERT_CODE(0, create(c.native, c.target, link, c.reserved)) << c.target;
        ASSERT_TRUE(exists(link)) << c.target;
        host::StringArray out = vm().stringArray(2);
        ASSERT_CODE(0, resolve(link, out, c.reserved)) << c.target;
        std::string expected = shortPath(c.target);
        EXPECT_EQ(expected, vm().stringAt(out, 0)) << c.target;
        EXPECT_FALSE(vm().stringAt(out, 1));
        // The shell gave the object back whole: the link holds no handle.
        EXPECT_TRUE(DeleteFileA(link.c_str())) << c.target;
    }
    // A target below a long-named directory comes back with its short name.
    ASSERT_NE(std::string(), shortPath(file));
    EXPECT_EQ(std::string::npos, shortPath(file).find("a directory with a long name"));
}

TEST_P(ShellLinksTest, FileAndVolumeAliasesWriteTheSameLinkWithDefaultSettings)
{
    ScratchDir dir;
    std::string target = dir.write("same target.txt", "x");
    ASSERT_CODE(0, create(host::natives::nativeCreateFileAlias, target, dir.file("file.lnk")));
    ASSERT_CODE(0, create(host::natives::nativeCreateVolumeAlias, target, dir.file("volume.lnk")));
    // The files embed the times of the directories on the way to the target,
    // so they are compared by what the shell reads from them.
    LinkSettings file = linkSettings(dir.file("file.lnk"));
    ASSERT_TRUE(file.loaded);
    EXPECT_EQ(target, file.path);
    EXPECT_EQ(file, linkSettings(dir.file("volume.lnk")));
    // Only the path is set: everything else is as a new link object has it.
    LinkSettings defaults = linkSettings("");
    defaults.loaded = true;
    defaults.path = target;
    EXPECT_EQ(defaults, file);
    EXPECT_EQ("", file.description);
    // Creating over an existing link replaces it.
    std::string other = dir.write("other target.txt", "y");
    ASSERT_CODE(0, create(host::natives::nativeCreateFileAlias, other, dir.file("file.lnk")));
    host::StringArray out = vm().stringArray(1);
    ASSERT_CODE(0, resolve(dir.file("file.lnk"), out));
    EXPECT_EQ(shortPath(other), vm().stringAt(out, 0));
}

TEST_P(ShellLinksTest, WhatIsNoLinkResolvesToNothing)
{
    ScratchDir dir;
    std::string text = dir.write("plain.txt", "not a link");
    std::string fake = dir.write("fake.lnk", std::string("L\0\0\0garbage", 11));
    for (const std::string& path : {text, fake, dir.file("missing.lnk"), dir.path(), std::string()}) {
        host::StringArray out = vm().stringArray(1);
        EXPECT_CODE(errOperationFailed, resolve(path, out)) << path;
        EXPECT_EQ("", vm().stringAt(out, 0)) << path;
    }
}

// A link that resolves to no file-system path (an object without one, a
// target too long for the path buffer) is not resolved: an empty path is
// no target Java could use.
TEST_P(ShellLinksTest, LinkThatGivesNoPathIsNotResolved)
{
    ScratchDir dir;
    std::string computer = dir.file("computer.lnk");
    ASSERT_TRUE(writeLinkWithoutPath(computer));
    std::string longTarget = dir.path();
    while (longTarget.size() < 300) longTarget += "\\a-directory-name-of-forty-characters-xx";
    longTarget += "\\t.txt";
    std::string longLink = dir.file("long.lnk");
    ASSERT_CODE(0, create(host::natives::nativeCreateFileAlias, longTarget, longLink));
    for (const std::string& link : {computer, longLink}) {
        host::StringArray out = vm().stringArray(1);
        vm().setStringAt(out, 0, vm().string("before"));
        EXPECT_CODE(errOperationFailed, resolve(link, out)) << link;
        EXPECT_EQ("", vm().stringAt(out, 0)) << link;
    }
}

// Read in full (the layer's native), the same link is no failure: it reads
// with an empty target that does not exist, and its other fields as stored.
TEST_P(ShellLinksTest, LinkThatGivesNoPathReadsInFullWithAnEmptyTarget)
{
    TROVASK_LAYER_ONLY();
    ScratchDir dir;
    std::string computer = dir.file("computer.lnk");
    ASSERT_TRUE(writeLinkWithoutPath(computer));
    host::StringArray texts = vm().stringArray(5);
    host::IntArray values = vm().intArray(5);
    ASSERT_CODE(0, host::natives::nativeReadShellLink(vm(), vm().string(computer), texts, values));
    for (int i = 0; i < 5; ++i) EXPECT_EQ("", vm().stringAt(texts, i)) << i;
    EXPECT_EQ(SW_SHOWNORMAL, vm().intAt(values, 1));
    EXPECT_EQ(0, vm().intAt(values, 2));
    EXPECT_EQ(0, vm().intAt(values, 3));
    EXPECT_EQ(0, vm().intAt(values, 4));
}

TEST_P(ShellLinksTest, LinkThatCannotBeSavedIsReportedAndNotWritten)
{
    ScratchDir dir;
    std::string target = dir.write("t.txt", "x");
    for (const auto& native : {host::natives::nativeCreateFileAlias, host::natives::nativeCreateVolumeAlias}) {
        std::string link = dir.file("no such dir\\x.lnk");
        EXPECT_CODE(errOperationFailed, create(native, target, link)) << native;
        EXPECT_FALSE(exists(link));
    }
}

TEST_P(ShellLinksTest, LinkPathsMustFitTheWidePathBuffer)
{
    ScratchDir dir;
    std::string target = dir.write("t.txt", "x");
    // 259 characters and the terminator fill MAX_PATH exactly.
    std::string fits = dir.path() + "\\";
    fits += std::string(MAX_PATH - 1 - fits.size() - 4, 'f') + ".lnk";
    ASSERT_EQ(259u, fits.size());
    ASSERT_CODE(0, create(host::natives::nativeCreateFileAlias, target, fits));
    host::StringArray out = vm().stringArray(1);
    EXPECT_CODE(0, resolve(fits, out));
    EXPECT_EQ(shortPath(target), vm().stringAt(out, 0));

    // One more is refused, whether creating or resolving, and nothing is
    // written under any cut form of the name.
    std::string longer = fits.substr(0, fits.size() - 4) + "g.lnk";
    for (const std::string& link : {longer, longer + std::string(300, 'h')}) {
        for (const auto& native : {host::natives::nativeCreateFileAlias, host::natives::nativeCreateVolumeAlias})
            EXPECT_CODE(errOperationFailed, create(native, target, link)) << native;
        host::StringArray r = vm().stringArray(1);
        EXPECT_CODE(errOperationFailed, resolve(link, r));
        EXPECT_EQ("", vm().stringAt(r, 0));
    }
    WIN32_FIND_DATAA d;
    int links = 0;
    UniqueFind h(FindFirstFileA(dir.file("*.lnk").c_str(), &d));
    if (h) {
        do ++links;
        while (FindNextFileA(h.get(), &d));
    }
    EXPECT_EQ(1, links);
}

TEST_P(ShellLinksTest, EachCallLeavesTheApartmentItEntered)
{
    ScratchDir dir;
    std::string target = dir.write("t.txt", "x");
    std::string link = dir.file("t.lnk");
    auto callAll = [&] {
        EXPECT_CODE(0, create(host::natives::nativeCreateFileAlias, target, link));
        EXPECT_CODE(0, create(host::natives::nativeCreateVolumeAlias, target, link));
        host::StringArray out = vm().stringArray(1);
        EXPECT_CODE(0, resolve(link, out));
        EXPECT_CODE(errOperationFailed, resolve(dir.file("missing.lnk"), out));
    };
    // On a thread without COM, COM is gone again after every call: the thread
    // can still join the multithreaded apartment.
    std::thread bare([&] {
        callAll();
        HRESULT hr = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        EXPECT_EQ(S_OK, hr);
        if (SUCCEEDED(hr)) CoUninitialize();
    });
    bare.join();
    // On a thread that is in a single-threaded apartment already, that
    // apartment survives the calls.
    std::thread sta([&] {
        ASSERT_EQ(S_OK, CoInitialize(nullptr));
        callAll();
        EXPECT_EQ(S_FALSE, CoInitialize(nullptr));
        CoUninitialize();
        CoUninitialize();
        EXPECT_EQ(S_OK, CoInitializeEx(nullptr, COINIT_MULTITHREADED));
        CoUninitialize();
    });
    sta.join();
}

TEST_P(ShellLinksTest, ThreadInTheMultithreadedApartmentCarriesOnInIt)
{
    ScratchDir dir;
    std::string target = dir.write("t.txt", "x");
    std::string link = dir.file("t.lnk");
    ASSERT_CODE(0, create(host::natives::nativeCreateFileAlias, target, link));
    onMtaThread([&] {
        host::StringArray out = vm().stringArray(1);
        EXPECT_CODE(0, resolve(link, out));
        EXPECT_EQ(shortPath(target), vm().stringAt(out, 0));
        EXPECT_CODE(0, create(host::natives::nativeCreateFileAlias, target, dir.file("file.lnk")));
        EXPECT_CODE(0, create(host::natives::nativeCreateVolumeAlias, "C:\\", dir.file("volume.lnk")));
        host::StringArray made = vm().stringArray(1);
        EXPECT_CODE(0, resolve(dir.file("file.lnk"), made));
        EXPECT_EQ(shortPath(target), vm().stringAt(made, 0));
        EXPECT_CODE(0, resolve(dir.file("volume.lnk"), made));
        EXPECT_EQ("C:\\", vm().stringAt(made, 0));
        // Still in the multithreaded apartment, entered once: one more entry
        // is counted (S_FALSE), the apartment model unchanged.
        EXPECT_EQ(S_FALSE, CoInitializeEx(nullptr, COINIT_MULTITHREADED));
        CoUninitialize();
        EXPECT_EQ(RPC_E_CHANGED_MODE, CoInitialize(nullptr));
    });
}

TEST_P(ShellLinksTest, RepeatedCallsLeakNoHandles)
{
    ScratchDir dir;
    std::string target = dir.write("t.txt", "x");
    std::string link = dir.file("t.lnk");
    auto round = [&] {
        create(host::natives::nativeCreateFileAlias, target, link);
        host::StringArray out = vm().stringArray(1);
        resolve(link, out);
        resolve(dir.file("plain.txt"), out);
    };
    dir.write("plain.txt", "x");
    round();
    size_t before = openHandleCount();
    for (int i = 0; i < 20; ++i) round();
    size_t after = openHandleCount();
    EXPECT_LE(after, before + 2);
    // Neither file is held open.
    UniqueHandle exclusive(
        CreateFileA(link.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_NE(INVALID_HANDLE_VALUE, exclusive.get());
}

TEST_P(ShellLinksTest, ArgumentChecksComeFirstAndStartNoCom)
{
    ScratchDir dir;
    std::string target = dir.write("t.txt", "x");
    std::string link = dir.file("t.lnk");
    ASSERT_CODE(0, create(host::natives::nativeCreateFileAlias, target, link));
    // On a thread of the other apartment model too, a failed check answers
    // errBadArgument and makes no link.
    onMtaThread([&] {
        const struct {
            bool nullTarget, nullLink;
        } aliasCases[] = {{true, false}, {false, true}, {true, true}};
        for (const auto& native : {host::natives::nativeCreateFileAlias, host::natives::nativeCreateVolumeAlias})
            for (const auto& c : aliasCases) {
                host::StringRef t = c.nullTarget ? host::null : vm().string(target);
                host::StringRef l = c.nullLink ? host::null : vm().string(dir.file("n.lnk"));
                EXPECT_TRUE(refusesArguments(vm(), [&] { return native(vm(), t, l, 0); }))
                    << native << " " << c.nullTarget << " " << c.nullLink;
            }
        const struct {
            bool nullLink;
            int length;
        } cases[] = {{true, 1}, {false, -1}, {false, 0}};
        for (const auto& c : cases) {
            host::StringArray out = stringsOrNull(vm(), c.length);
            host::StringRef l = c.nullLink ? host::null : vm().string(link);
            EXPECT_TRUE(refusesArguments(vm(), [&] { return host::natives::nativeResolveLinkFile(vm(), l, out, 0); },
                                         {Output::strings(out)}))
                << c.nullLink << " " << c.length;
        }
    });
    EXPECT_FALSE(exists(dir.file("n.lnk")));
}

TEST_P(ShellLinksTest, VmThatCannotMakeTheTargetStringGetsNoMemory)
{
    TROVASK_JNI_ONLY();
    ScratchDir dir;
    std::string target = dir.write("t.txt", "x");
    std::string link = dir.file("t.lnk");
    // Both paths are read into the native's own buffers: the VM allocates
    // nothing for them, so a VM out of memory does not stop the link.
    ASSERT_CODE(0, withoutMemory(vm(), VmRequest::StringChars,
                                 [&] { return create(host::natives::nativeCreateFileAlias, target, link); }));
    EXPECT_TRUE(exists(link));
    EXPECT_EQ(0, vm().jvm()->outstandingStringChars);
    host::StringArray out = vm().stringArray(1);
    EXPECT_TRUE(
        answersNoMemory(vm(), VmRequest::NewString, [&] { return resolve(link, out); }, {Output::strings(out)}));
}

TROVASK_ALL_BUILDS(ShellLinksTest);

}  // namespace
