// The diagnostic lines of the file information, shell link and version
// natives, read by a real debug-output viewer: each failure that the natives
// log appears once, and nothing else does.
#include <windows.h>

#include <objbase.h>

#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/debug_output.h"
#include "core/diagnostics.h"
#include "core/result_codes.h"
#include "core/unique.h"
#include "debug_viewer.h"
#include "natives.h"
#include "support/builds.h"

using host::Ref;

namespace {

std::string fixture(const char* name) { return host::exeDirectory() + name + ".dll"; }

class FileInfoLogging : public BuildTest {
protected:
    // The library's own messages (process id 0) logged while `calls` ran.
    std::vector<std::string> logged(const std::function<void()>& calls)
    {
        host::DebugViewer viewer;
        calls();
        // The test's own line marks the end: everything before it is in.
        const std::string marker = "--- end of calls ---\n";
        debugPrintf("%s", marker.c_str());
        std::vector<std::string> own;
        for (DWORD start = GetTickCount(); GetTickCount() - start < 5000; Sleep(5)) {
            own = viewer.messagesFrom(0);
            if (!own.empty() && own.back() == marker) break;
        }
        EXPECT_FALSE(own.empty()) << "the viewer never saw the end marker";
        if (!own.empty()) own.pop_back();
        return own;
    }

    template <typename Native>
    int32_t create(const Native& native, const std::string& target, const std::string& link)
    {
        return native(vm(), vm().string(target), vm().string(link), 0);
    }
    int32_t resolve(const std::string& link)
    {
        return host::natives::nativeResolveLinkFile(vm(), vm().string(link), vm().stringArray(1), 0);
    }
    int32_t start(const std::string& path)
    {
        return host::natives::nativeVIPGetFileVersionInfoStart(vm(), vm().string(path));
    }
    int32_t query(int32_t handle, const std::string& name)
    {
        return host::natives::nativeVIPVerQueryValue(vm(), handle, vm().string(name), vm().stringArray(1));
    }
};

// Runs f on a thread of the multithreaded apartment, where CoInitialize
// refuses; returns what it answers there.
HRESULT onMtaThread(const std::function<void()>& f)
{
    HRESULT refusal = S_OK;
    std::thread t([&] {
        ComApartment mta(COINIT_MULTITHREADED);
        refusal = ComApartment().result();
        f();
    });
    t.join();
    return refusal;
}

TEST_P(FileInfoLogging, FileInformationLogsNothing)
{
    ScratchDir dir;
    std::string text = dir.write("plain.txt", "x");
    EXPECT_EQ(std::vector<std::string>(), logged([&] {
                  for (const std::string& path : {text, dir.file("missing"), dir.path()}) {
                      host::natives::nativeGetFileAttributes(vm(), vm().string(path), vm().intArray(1));
                      host::natives::nativeGetFileAttributesMask(vm(), vm().string(path), vm().intArray(1));
                      host::natives::nativeGetExecutableType(vm(), vm().string(path), vm().intArray(1));
                      for (int32_t selector : {0, 1, 2, 3})
                          host::natives::nativeGetFileDate(vm(), selector, vm().string(path), vm().intArray(6));
                  }
              }));
}

TEST_P(FileInfoLogging, ThreadOfTheOtherApartmentModelLinksAndLogsNothing)
{
    ScratchDir dir;
    std::string target = dir.write("t.txt", "x");
    std::string link = dir.file("t.lnk");
    ASSERT_CODE(0, create(host::natives::nativeCreateFileAlias, target, link));
    HRESULT refusal = S_OK;
    std::vector<std::string> lines = logged([&] {
        refusal = onMtaThread([&] {
            EXPECT_CODE(0, resolve(link));
            EXPECT_CODE(0, create(host::natives::nativeCreateFileAlias, target, dir.file("a.lnk")));
            EXPECT_CODE(0, create(host::natives::nativeCreateVolumeAlias, target, dir.file("b.lnk")));
        });
    });
    // CoInitialize refuses there; the links carry on in the thread's apartment.
    EXPECT_EQ(RPC_E_CHANGED_MODE, refusal);
    EXPECT_EQ(std::vector<std::string>(), lines);
}

TEST_P(FileInfoLogging, OverlongLinkPathIsRefusedBeforeCom)
{
    ScratchDir dir;
    std::string target = dir.write("t.txt", "x");
    std::string fits = dir.path() + "\\";
    fits += std::string(MAX_PATH - 1 - fits.size() - 4, 'f') + ".lnk";
    std::string longer = fits.substr(0, fits.size() - 4) + "g.lnk";
    // A path of 260 units never reaches the link object and logs nothing;
    // one of 259 is a link like any other.
    EXPECT_EQ(std::vector<std::string>(), logged([&] {
                  EXPECT_CODE(errOperationFailed, resolve(longer));
                  EXPECT_CODE(errOperationFailed, create(host::natives::nativeCreateFileAlias, target, longer));
                  EXPECT_CODE(errOperationFailed, create(host::natives::nativeCreateVolumeAlias, target, longer));
              }));
    EXPECT_EQ(std::vector<std::string>(), logged([&] {
                  EXPECT_CODE(0, create(host::natives::nativeCreateFileAlias, target, fits));
                  EXPECT_CODE(0, create(host::natives::nativeCreateVolumeAlias, target, fits));
                  EXPECT_CODE(0, resolve(fits));
              }));
}

TEST_P(FileInfoLogging, LinkFailuresOtherThanComStartLogNothing)
{
    ScratchDir dir;
    std::string target = dir.write("t.txt", "x");
    std::string text = dir.write("plain.txt", "not a link");
    EXPECT_EQ(std::vector<std::string>(), logged([&] {
                  EXPECT_CODE(errOperationFailed, resolve(text));
                  EXPECT_CODE(errOperationFailed, resolve(dir.file("missing.lnk")));
                  EXPECT_CODE(errOperationFailed,
                              create(host::natives::nativeCreateFileAlias, target, dir.file("none\\x.lnk")));
                  EXPECT_CODE(errOperationFailed,
                              create(host::natives::nativeCreateVolumeAlias, target, dir.file("none\\x.lnk")));
                  EXPECT_CODE(0, create(host::natives::nativeCreateFileAlias, target, dir.file("ok.lnk")));
                  EXPECT_CODE(0, resolve(dir.file("ok.lnk")));
              }));
}

TEST_P(FileInfoLogging, VersionFailuresNameWhatWasLookedUp)
{
    ScratchDir dir;
    std::string text = dir.write("notes.txt", "no resource");
    std::string missing = dir.file("missing.dll");
    int32_t one = start(fixture("version_one"));
    int32_t two = start(fixture("version_two"));
    int32_t utf8 = start(fixture("version_utf8"));
    int32_t noxlat = start(fixture("version_noxlat"));
    ASSERT_TRUE(one && two && utf8 && noxlat);
    std::vector<std::string> lines = logged([&] {
        EXPECT_EQ(0, start(text));
        EXPECT_EQ(0, start(missing));
        EXPECT_CODE(errVersionValue, query(one, "Missing"));
        EXPECT_CODE(errVersionValue, query(two, "CompanyName"));
        EXPECT_CODE(errVersionValue, query(utf8, "Missing"));
        EXPECT_CODE(errVersionValue, query(noxlat, "CompanyName"));
        // Refused before any look-up: nothing to name.
        EXPECT_CODE(errVersionValue, query(one, std::string(487, 'K')));
        // Successes are silent.
        EXPECT_CODE(0, query(one, "CompanyName"));
        int32_t again = start(fixture("version_one"));
        EXPECT_NE(0, again);
        EXPECT_CODE(0, host::natives::nativeVIPGetFileVersionInfoEnd(vm(), again));
    });
    const std::vector<std::string> expected = {
        formatDiagnostic(diagVersionInfoSize, text.c_str()),
        formatDiagnostic(diagVersionInfoSize, missing.c_str()),
        formatDiagnostic(diagVersionNoValue, "\\StringFileInfo\\040904b0\\Missing"),
        formatDiagnostic(diagVersionNoValue, "\\StringFileInfo\\040904e4\\CompanyName"),
        formatDiagnostic(diagVersionNoValue, "\\StringFileInfo\\0409fde9\\Missing"),
        diagVersionNoTranslation,
    };
    EXPECT_EQ(expected, lines);
    for (int32_t h : {one, two, utf8, noxlat}) EXPECT_CODE(0, host::natives::nativeVIPGetFileVersionInfoEnd(vm(), h));
}

TROVASK_ALL_BUILDS(FileInfoLogging);

}  // namespace
