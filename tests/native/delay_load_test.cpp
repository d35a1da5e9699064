// The shell, COM, user, GDI, common-controls and version DLLs are loaded by
// the first call that needs them: reading a file's attributes loads none of
// them, a file's icon loads what icons need, and with those DLLs unavailable
// (disabled for real, by Wine's DLL overrides of the child process) every
// native that needs one gives a result code and the process lives on.
//
// The calls run in tests/fixtures/delay_probe, a program that imports none
// of those DLLs, so that what it holds is what the build loaded.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "core/result_codes.h"
#include "core/unique.h"
#include "support/app_fixtures.h"
#include "support/builds.h"

namespace {
constexpr const char* kDelayed[] = {"shell32", "ole32", "user32", "gdi32", "comctl32", "version"};

struct Call {
    int32_t code = -1;
    std::string held;  // the delay-loaded DLLs the process held after it
};

// The probe, copied under a name of its own with the build it loads and the
// host's msjava.dll, and that copy's DLL overrides of Wine
// (HKCU\Software\Wine\AppDefaults\<name>\DllOverrides): an empty value
// disables a DLL for that program alone, so that loading it fails for real.
class LonelyProbe {
public:
    LonelyProbe(const ScratchDir& dir, const std::string& build)
        : name_(uniqueName("delay_probe_") + ".exe"),
          path_(dir.file(name_))
    {
        const std::string bin = host::exeDirectory();
        ready_ = copyProgram(bin + "delay_probe.exe", path_) &&
                 copyProgram(bin + build + ".dll", dir.file(build + ".dll")) &&
                 copyProgram(bin + "msjava.dll", dir.file("msjava.dll"));
        HKEY key = nullptr;
        ready_ = ready_ && RegCreateKeyExA(HKEY_CURRENT_USER, (appKey() + "\\DllOverrides").c_str(), 0, nullptr, 0,
                                           KEY_SET_VALUE, nullptr, &key, nullptr) == ERROR_SUCCESS;
        UniqueKey overrides(key);
        for (const char* dll : kDelayed)
            ready_ = ready_ && RegSetValueExA(overrides.get(), dll, 0, REG_SZ, reinterpret_cast<const BYTE*>(""), 1) ==
                                   ERROR_SUCCESS;
    }
    ~LonelyProbe() { RegDeleteTreeA(HKEY_CURRENT_USER, appKey().c_str()); }
    LonelyProbe(const LonelyProbe&) = delete;
    LonelyProbe& operator=(const LonelyProbe&) = delete;
    bool ready() const { return ready_; }
    const std::string& path() const { return path_; }

private:
    std::string appKey() const { return "Software\\Wine\\AppDefaults\\" + name_; }
    std::string name_, path_;
    bool ready_ = false;
};

// Runs a probe on a build; its exit code.
DWORD runProbe(const std::string& program, const std::string& build, const char* mode, const std::string& output)
{
    std::string line = "\"" + program + "\" " + build + " " + mode + " \"" + output + "\"";
    STARTUPINFOA start = {};
    start.cb = sizeof start;
    PROCESS_INFORMATION started = {};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start, &started))
        return DWORD(-1);
    UniqueHandle process(started.hProcess), thread(started.hThread);
    if (WaitForSingleObject(process.get(), 60000) != WAIT_OBJECT_0) return DWORD(-2);
    DWORD code = DWORD(-3);
    GetExitCodeProcess(process.get(), &code);
    return code;
}

// Its calls by native.
std::map<std::string, Call> readCalls(const std::string& output)
{
    std::map<std::string, Call> calls;
    std::istringstream lines(readFile(output));
    std::string name, code, held;
    while (lines >> name >> code >> held) calls[name] = {static_cast<int32_t>(std::stoul(code, nullptr, 16)), held};
    return calls;
}
}

class DelayLoadTest : public BuildTest {};

TEST_P(DelayLoadTest, AFileCallLoadsNoneOfThemAndAnIconCallWhatIconsNeed)
{
    ScratchDir dir;
    std::string output = dir.file("calls.txt");
    ASSERT_EQ(0u, runProbe(host::exeDirectory() + "delay_probe.exe", GetParam(), "files", output))
        << "the calls that returned:\n"
        << readFile(output);
    auto calls = readCalls(output);
    ASSERT_EQ(2u, calls.size());
    EXPECT_CODE(errNone, calls["nativeGetFileAttributes"].code);
    EXPECT_EQ("-", calls["nativeGetFileAttributes"].held);
    EXPECT_CODE(errNone, calls["nativeGetFileIcon"].code);
    for (const char* dll : {"shell32.dll", "user32.dll", "gdi32.dll", "comctl32.dll"})
        EXPECT_NE(std::string::npos, calls["nativeGetFileIcon"].held.find(dll)) << dll;
}

TEST_P(DelayLoadTest, ADllThatCannotLoadGivesACodeNeverAnException)
{
    ScratchDir dir;
    std::string output = dir.file("calls.txt");
    LonelyProbe probe(dir, GetParam());
    ASSERT_TRUE(probe.ready());
    DWORD exitCode = runProbe(probe.path(), GetParam(), "all", output);
    // An exception out of the delay-load helper would have ended it.
    ASSERT_EQ(0u, exitCode) << "the calls that returned:\n" << readFile(output);
    auto calls = readCalls(output);
    // The layer's icon native is trovaskSN's alone.
    ASSERT_EQ(jni() ? 15u : 14u, calls.size());
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        EXPECT_EQ("-", call.held);
        // A version block's start answers 0, no handle, for every failure.
        if (name == "nativeGetFileAttributes" || name == "nativeVIPGetFileVersionInfoStart")
            EXPECT_CODE(errNone, call.code);
        else
            EXPECT_CODE(errOperationFailed, call.code);
    }
}

TROVASK_ALL_BUILDS(DelayLoadTest);
