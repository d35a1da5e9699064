// Acting on launched programs: the window search (and that it passes over
// the system's input-method windows), each window action checked against
// the window's real state, quitting, and records whose program has no window
// or has ended.
#include <windows.h>

#include <string>
#include <vector>

#include "core/result_codes.h"
#include "core/unique.h"
#include "natives.h"
#include "support/gui_fixture.h"
#include "support/refusals.h"

using host::Ref;

namespace {

int32_t asInt(HWND window) { return static_cast<int32_t>(reinterpret_cast<intptr_t>(window)); }

// Polls a condition that another process makes true, with a generous bound.
// Meanwhile this thread's own windows answer the messages that the other
// program's activation sends them (it waits for those answers).
template <typename Condition>
bool eventually(Condition condition)
{
    for (DWORD start = GetTickCount(); !condition();) {
        if (GetTickCount() - start > 10000) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
    return true;
}

class AppControlTest : public BuildTest {
protected:
    // Launches the fixture with extra options and waits until its window
    // (if it makes one) exists.
    std::optional<GuiRecord> start(const std::string& options, host::IntArray appData)
    {
        EXPECT_CODE(0, launchApp(vm(), guiAppPath(), "\"gui_app.exe\"" + options, {}, appData));
        return record_.wait();
    }
    int32_t verify(host::IntArray appData) { return host::natives::nativeVerifyNativeAppData(vm(), appData); }
    int32_t move(host::IntArray appData, int32_t action)
    {
        return host::natives::nativeMoveApp(vm(), appData, action, 0);
    }
    int32_t quit(host::IntArray appData) { return host::natives::nativeQuitApp(vm(), appData, 0); }

    GuiRecordFile record_;
};

TEST_P(AppControlTest, ShortOrNullRecordsAreRefusedUntouched)
{
    for (size_t length : {0u, 4u}) {
        SCOPED_TRACE(length);
        host::IntArray appData = length ? vm().intArray(length) : host::null;
        EXPECT_TRUE(refusesArguments(vm(), [&] { return verify(appData); }, {Output::ints(appData)}));
        EXPECT_TRUE(refusesArguments(vm(), [&] { return move(appData, 1); }, {Output::ints(appData)}));
        EXPECT_TRUE(refusesArguments(vm(), [&] { return quit(appData); }, {Output::ints(appData)}));
    }
}

TEST_P(AppControlTest, FindsTheProgramsOwnWindowNotTheSystemsHelperWindows)
{
    // The fixture puts each kind of helper window above its own, so that the
    // system enumerates it first.
    for (const char* option : {" --ime-first", " --com-window-first"}) {
        SCOPED_TRACE(option);
        record_.clear();
        host::IntArray appData = vm().intArray(5);
        std::optional<GuiRecord> got = start(option, appData);
        LaunchedApp app(vm().ints(appData));
        ASSERT_TRUE(got);
        std::vector<HWND> windows = threadWindows(app.threadId());
        ASSERT_LE(2u, windows.size());
        ASSERT_NE(got->window, windows[0]);
        if (option[3] == 'i') ASSERT_EQ(got->ime, windows[0]);

        const int32_t stale = 0x1234;
        vm().setIntAt(appData, 0, stale);
        EXPECT_CODE(0, verify(appData));
        EXPECT_EQ(asInt(got->window), vm().intAt(appData, 0));
        EXPECT_EQ("TrovaskGuiFixture", windowClass(got->window));
    }
}

// Every action's code agrees with what happened to the window; the window
// is searched again before each action.
TEST_P(AppControlTest, WindowActionsMatchTheWindowsRealState)
{
    host::IntArray appData = vm().intArray(5);
    std::optional<GuiRecord> got = start("", appData);
    LaunchedApp app(vm().ints(appData));
    ASSERT_TRUE(got);
    HWND window = got->window;
    // Elements 1 to 3 pass through unread and unchanged.
    const int32_t passThrough[] = {0x11111111, 0x22222222, 0x33333333};
    for (int i = 0; i < 3; ++i) vm().setIntAt(appData, i + 1, passThrough[i]);

    // A window of this process to compare with, put at the bottom. Other
    // programs' windows may come and go meanwhile, so only the order of
    // these two is checked.
    UniqueWindow otherWindow(CreateWindowExA(0, "STATIC", "other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100,
                                             nullptr, nullptr, nullptr, nullptr));
    const HWND other = otherWindow.get();
    ASSERT_TRUE(other);
    SetWindowPos(other, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    ASSERT_TRUE(isAbove(window, other));

    const int activated = activations(window);
    vm().setIntAt(appData, 0, 0);
    EXPECT_CODE(0, move(appData, 1));
    EXPECT_EQ(asInt(window), vm().intAt(appData, 0));
    // Activation reaches another program's thread as a message of its own.
    EXPECT_TRUE(eventually([&] { return activations(window) > activated; }));

    vm().setIntAt(appData, 0, 0);
    EXPECT_CODE(0, move(appData, 2));
    EXPECT_EQ(asInt(window), vm().intAt(appData, 0));
    EXPECT_TRUE(isAbove(other, window));

    EXPECT_CODE(0, move(appData, 3));
    EXPECT_TRUE(IsIconic(window));
    EXPECT_TRUE(IsWindow(window)) << "minimising destroyed the window";

    EXPECT_CODE(0, move(appData, 4));
    EXPECT_TRUE(IsZoomed(window));
    EXPECT_FALSE(IsIconic(window));

    // Actions outside the table: refused, but only after a fresh search.
    for (int32_t action : {0, 5, -1}) {
        vm().setIntAt(appData, 0, 0);
        EXPECT_CODE(errBadArgument, move(appData, action));
        EXPECT_EQ(asInt(window), vm().intAt(appData, 0));
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(passThrough[i], vm().intAt(appData, i + 1));
}

TEST_P(AppControlTest, MaximisingAHiddenWindowShowsItAndReportsTheFailure)
{
    host::IntArray appData = vm().intArray(5);
    std::optional<GuiRecord> got = start(" --hidden", appData);
    LaunchedApp app(vm().ints(appData));
    ASSERT_TRUE(got);
    ASSERT_FALSE(IsWindowVisible(got->window));
    EXPECT_CODE(errMaximizeWindow, move(appData, 4));
    EXPECT_TRUE(IsWindowVisible(got->window));
    EXPECT_TRUE(IsZoomed(got->window));
    // Now visible, the same call succeeds.
    EXPECT_CODE(0, move(appData, 4));
}

TEST_P(AppControlTest, QuitEndsTheProgramThroughItsMessageLoop)
{
    host::IntArray appData = vm().intArray(5);
    std::optional<GuiRecord> got = start("", appData);
    LaunchedApp app(vm().ints(appData));
    ASSERT_TRUE(got);
    EXPECT_CODE(0, quit(appData));
    EXPECT_EQ(asInt(got->window), vm().intAt(appData, 0));
    ASSERT_TRUE(app.waitForExit());
    EXPECT_EQ(0u, app.exitCode());
    EXPECT_EQ("WM_QUIT", record_.read().value_or(GuiRecord{}).ended);

    // The thread has ended: every native says so and clears element 0.
    int32_t before[5];
    for (int i = 0; i < 5; ++i) before[i] = vm().intAt(appData, i);
    for (const char* native : {"verify", "move", "quit"}) {
        SCOPED_TRACE(native);
        vm().setIntAt(appData, 0, asInt(got->window));
        int32_t rc = native[0] == 'v' ? verify(appData) : native[0] == 'm' ? move(appData, 1) : quit(appData);
        EXPECT_CODE(errNoMainWindow, rc);
        EXPECT_EQ(0, vm().intAt(appData, 0));
        for (int i = 1; i < 5; ++i) EXPECT_EQ(before[i], vm().intAt(appData, i));
    }
}

TEST_P(AppControlTest, AProgramWithoutAWindowIsNeitherMovedNorQuit)
{
    host::IntArray appData = vm().intArray(5);
    ASSERT_TRUE(start(" --no-window", appData));
    LaunchedApp app(vm().ints(appData));
    vm().setIntAt(appData, 0, 0x4321);
    EXPECT_CODE(errNoMainWindow, verify(appData));
    EXPECT_EQ(0, vm().intAt(appData, 0));
    EXPECT_CODE(errNoMainWindow, move(appData, 4));
    EXPECT_CODE(errNoMainWindow, quit(appData));
    // Nothing was posted: the program still runs.
    Sleep(100);
    EXPECT_FALSE(app.waitForExit(0));
}

TEST_P(AppControlTest, AWindowThatAppearsLaterIsFoundByTheNextSearch)
{
    host::IntArray appData = vm().intArray(5);
    ASSERT_CODE(0, launchApp(vm(), guiAppPath(), "\"gui_app.exe\" --window-after=1000", {}, appData));
    LaunchedApp app(vm().ints(appData));
    EXPECT_EQ(0, vm().intAt(appData, 0)) << "the window was found before the program made it";
    std::optional<GuiRecord> got = record_.wait();
    ASSERT_TRUE(got);
    EXPECT_CODE(0, verify(appData));
    EXPECT_EQ(asInt(got->window), vm().intAt(appData, 0));
    // Asked to close by the user, the window goes and the next search says so.
    SendMessageA(got->window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(app.waitForExit());
    EXPECT_EQ("WM_CLOSE", record_.read().value_or(GuiRecord{}).ended);
    EXPECT_CODE(errNoMainWindow, verify(appData));
}

TEST_P(AppControlTest, AThreadIdentifierWithoutWindowsFindsNone)
{
    // This test's own thread has no window; 0 names no thread.
    for (DWORD thread : {GetCurrentThreadId(), DWORD{0}}) {
        host::IntArray appData = vm().intArray(5);
        for (int i = 0; i < 4; ++i) vm().setIntAt(appData, i, 7);
        vm().setIntAt(appData, 4, static_cast<int32_t>(thread));
        EXPECT_CODE(errNoMainWindow, verify(appData));
        EXPECT_EQ(0, vm().intAt(appData, 0));
        EXPECT_CODE(errNoMainWindow, quit(appData));
        EXPECT_EQ(7, vm().intAt(appData, 1));
    }
}

TEST_P(AppControlTest, VmFailureLeavesTheRecordAsItWas)
{
    TROVASK_JNI_ONLY();
    host::IntArray appData = vm().intArray(5);
    EXPECT_TRUE(
        answersNoMemory(vm(), VmRequest::IntElements, [&] { return verify(appData); }, {Output::ints(appData)}));
    EXPECT_EQ(0, vm().jvm()->pinnedArrays());
}

TROVASK_ALL_BUILDS(AppControlTest);

}  // namespace
