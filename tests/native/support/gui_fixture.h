#pragma once
// The GUI fixture program (tests/fixtures/gui_app) as the tests drive it:
// where it is, what it recorded, and an owner for a launched copy.
//
//   GuiRecordFile record(dir);                 // children record into it
//   int32_t rc = launchApp(vm, guiAppPath(), "\"x.exe\" \"%1\"", {"a b"}, appData);
//   LaunchedApp app(vm.ints(appData));         // ends it and closes its handles
//   std::optional<GuiRecord> r = record.wait();
#include <windows.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "builds.h"
#include "core/unique.h"

// Full path of gui_app.exe beside the test executables.
std::string guiAppPath();

// What the fixture received, as it wrote it once its window existed.
struct GuiRecord {
    std::string commandLine;
    std::vector<std::string> args;  // argv[1..] as the C runtime split them
    int show = -1;  // nCmdShow
    HWND window = nullptr;
    HWND ime = nullptr;  // the thread's default IME window
    std::string standardHandles;  // "<in>,<out>,<err>": none, console, pipe, disk, other
    std::string directory;  // its current directory, UTF-8
    std::map<std::string, std::string> environment;  // the variables --env asked for that were set
    std::vector<std::string> unset;  // those that were not
    std::map<std::string, bool> handles;  // "0xHEX" of each --handle: held
    std::string wrote;  // "<out>,<err>" of --write-std: 1 where the write succeeded
    std::string ended;  // "WM_QUIT", "WM_CLOSE", or empty while running
};

// The record the fixture wrote into `path` (its --record=PATH); nullopt
// while there is none. The wait gives it once whole.
std::optional<GuiRecord> readGuiRecord(const std::string& path);
std::optional<GuiRecord> awaitGuiRecord(const std::string& path, DWORD timeoutMillis = 10000);

// Makes every program launched from this process record into a file of its
// own scratch directory (environment variable TROVASK_GUI_RECORD) until the
// object goes.
struct GuiRecordFile {
    GuiRecordFile();
    ~GuiRecordFile();
    GuiRecordFile(const GuiRecordFile&) = delete;
    GuiRecordFile& operator=(const GuiRecordFile&) = delete;
    const std::string& path() const { return path_; }
    // The record once whole; nullopt when none appeared in time.
    std::optional<GuiRecord> wait(DWORD timeoutMillis = 10000) const;
    std::optional<GuiRecord> read() const;
    void clear() const;

private:
    ScratchDir dir_;
    std::string path_;
};

// nativeLaunchApp(appPath, "", "", commandTemplate, appData, args.size(), args).
int32_t launchApp(host::Vm& vm, const std::string& appPath, const std::string& commandTemplate,
                  const std::vector<std::string>& args, host::IntArray appData);

// Owns the handles of one NativeAppData: on destruction a process still
// running is terminated, and both handles are closed (the library never
// closes them).
struct LaunchedApp {
    explicit LaunchedApp(const int32_t* appData);
    ~LaunchedApp();
    LaunchedApp(const LaunchedApp&) = delete;
    LaunchedApp& operator=(const LaunchedApp&) = delete;
    HANDLE process() const { return process_.get(); }
    DWORD processId() const { return processId_; }
    DWORD threadId() const { return threadId_; }
    // True when the process ended within the time.
    bool waitForExit(DWORD timeoutMillis = 10000) const;
    DWORD exitCode() const;
    // Ends the process now (exit code kTerminated) and waits for it.
    void terminate() const;
    static constexpr DWORD kTerminated = 0xDEAD;

private:
    UniqueHandle process_;
    UniqueHandle thread_;
    DWORD processId_;
    DWORD threadId_;
};

// Class name of a window ("" when it has none or is gone).
std::string windowClass(HWND window);

// How many times the fixture's window was activated.
int activations(HWND fixtureWindow);

// True when window a is above window b in the Z order.
bool isAbove(HWND a, HWND b);

// The top-level windows of a thread in the order the system enumerates them.
std::vector<HWND> threadWindows(DWORD threadId);

// Identifiers of the running processes that this process started (the
// system's desktop process aside).
std::vector<DWORD> childProcesses();

// The number of open handles of this process, counted by probing the handle
// table (the system's own count is not kept on every platform).
size_t openHandleCount();
