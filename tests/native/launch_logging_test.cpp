// What launching and window searches log, read by a real debug-output viewer.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/diagnostics.h"
#include "core/result_codes.h"
#include "debug_viewer.h"
#include "natives.h"
#include "support/gui_fixture.h"
#include "support/names.h"

using host::Ref;

namespace {

bool isWindowSearchMiss(const std::string& line)
{
    long error = 0;
    unsigned long window = 0;
    // Read back and written again: the line is exactly the format's, for window 0.
    if (std::sscanf(line.c_str(), diagLaunchNoMainWindow, &error, &window) != 2) return false;
    return window == 0 && line == formatDiagnostic(diagLaunchNoMainWindow, error, window);
}

class LaunchLogging : public BuildTest {};

TEST_P(LaunchLogging, ALaunchLogsItsCommandLineAndTheMissingWindow)
{
    GuiRecordFile record;
    const std::string path = guiAppPath();
    const std::string tmpl = "\"" + path + "\" \"%1\" --no-window";
    host::DebugViewer viewer;
    host::IntArray appData = vm().intArray(5);
    ASSERT_CODE(0, launchApp(vm(), path, tmpl, {"a doc"}, appData));
    LaunchedApp app(vm().ints(appData));
    ASSERT_TRUE(viewer.waitFor(std::string(diagnosticPrefix(diagLaunchNoMainWindow)), 1, 5000));
    Sleep(50);

    const std::string head = shortPath(path);
    const std::string commandLine = head + " \"a doc\" --no-window";
    std::vector<std::string> own = viewer.messagesFrom(0);
    ASSERT_EQ(2u, own.size());
    EXPECT_EQ(formatDiagnostic(diagLaunchCommandLine, commandLine.c_str(), path.c_str(), head.c_str(), tmpl.c_str()),
              own[0]);
    // A program without a window: the launch's search finds none.
    EXPECT_TRUE(isWindowSearchMiss(own[1])) << own[1];
    ASSERT_TRUE(record.wait());
    EXPECT_EQ(commandLine, record.read()->commandLine);
}

TEST_P(LaunchLogging, AFailedStartLogsTheSystemsErrorAndTheCommandLine)
{
    ScratchDir dir;
    const std::string missing = dir.file("missing.exe");
    const std::string tmpl = "\"missing.exe\" %1";
    // The error the system gives for this very command line.
    std::string commandLine = missing + " doc";
    std::string writable = commandLine;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info;
    ASSERT_FALSE(CreateProcessA(nullptr, &writable[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info));
    const std::string expected = formatDiagnostic(diagLaunchCreateProcess, GetLastError(), commandLine.c_str());

    host::DebugViewer viewer;
    host::IntArray appData = vm().intArray(5);
    EXPECT_CODE(errCreateProcess, launchApp(vm(), missing, tmpl, {"doc"}, appData));
    ASSERT_TRUE(viewer.waitFor(std::string(diagnosticPrefix(diagLaunchCreateProcess)), 1, 5000));
    Sleep(50);
    std::vector<std::string> own = viewer.messagesFrom(0);
    ASSERT_EQ(2u, own.size());
    // No short form of a missing file: the path as given stands in for it.
    EXPECT_EQ(
        formatDiagnostic(diagLaunchCommandLine, commandLine.c_str(), missing.c_str(), missing.c_str(), tmpl.c_str()),
        own[0]);
    EXPECT_EQ(expected, own[1]);
}

TEST_P(LaunchLogging, RefusedLaunchesAndFoundWindowsLogNothing)
{
    GuiRecordFile record;
    host::IntArray appData = vm().intArray(5);
    ASSERT_CODE(0, launchApp(vm(), guiAppPath(), "\"gui_app.exe\"", {}, appData));
    LaunchedApp app(vm().ints(appData));
    ASSERT_TRUE(record.wait());

    host::DebugViewer viewer;
    host::IntArray refused = vm().intArray(5);
    EXPECT_CODE(errTemplateNoExe, launchApp(vm(), guiAppPath(), "gui_app", {}, refused));
    EXPECT_CODE(errBadArgument, launchApp(vm(), guiAppPath(), "gui_app.exe %1", {"\""}, refused));
    EXPECT_CODE(errBadArgument, launchApp(vm(), guiAppPath(), "gui_app.exe %1", {std::string(511, 'x')}, refused));
    EXPECT_CODE(0, host::natives::nativeVerifyNativeAppData(vm(), appData));
    EXPECT_CODE(0, host::natives::nativeMoveApp(vm(), appData, 3, 0));
    // Then one search that misses, so the viewer has something to wait for.
    EXPECT_CODE(0, host::natives::nativeQuitApp(vm(), appData, 0));
    ASSERT_TRUE(app.waitForExit());
    EXPECT_CODE(errNoMainWindow, host::natives::nativeVerifyNativeAppData(vm(), appData));
    ASSERT_TRUE(viewer.waitFor(std::string(diagnosticPrefix(diagLaunchNoMainWindow)), 1, 5000));
    Sleep(50);
    std::vector<std::string> own = viewer.messagesFrom(0);
    ASSERT_EQ(1u, own.size());
    EXPECT_TRUE(isWindowSearchMiss(own[0])) << own[0];
}

TROVASK_ALL_BUILDS(LaunchLogging);

}  // namespace
