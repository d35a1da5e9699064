// Launching programs: argument checks, the command line the program really
// receives for each template shape, the record of the launch, and that
// refused or failed launches start nothing and leak nothing.
#include <windows.h>

#include <string>
#include <vector>

#include "core/result_codes.h"
#include "support/gui_fixture.h"
#include "support/refusals.h"

using host::Ref;

namespace {

class LaunchTest : public BuildTest {
protected:
    bool untouched(Ref appData)
    {
        for (size_t i = 0; i < 5; ++i)
            if (vm().intAt(appData, i) != host::kUnset) return false;
        return true;
    }
};

TEST_P(LaunchTest, ArgumentChecksRefuseWithNothingWrittenOrStarted)
{
    GuiRecordFile record;
    const std::string tmpl = "\"gui_app.exe\" \"%1\"";
    Ref path = vm().string(guiAppPath()), text = vm().string(tmpl), empty = vm().string("");
    Ref one = vm().stringArray(1);
    vm().setStringAt(one, 0, vm().string("doc"));
    struct Case {
        const char* what;
        Ref appPath, reserved1, reserved2, commandTemplate;
        size_t appDataLength;  // 0: null
        int32_t argCount;
        Ref args;
    };
    const Case cases[] = {
        {"null appPath", host::null, empty, empty, text, 5, 1, one},
        {"null reserved1", path, host::null, empty, text, 5, 1, one},
        {"null reserved2", path, empty, host::null, text, 5, 1, one},
        {"null template", path, empty, empty, host::null, 5, 1, one},
        {"null appData", path, empty, empty, text, 0, 1, one},
        {"appData of 4", path, empty, empty, text, 4, 1, one},
        {"negative argCount", path, empty, empty, text, 5, -1, one},
        {"argCount without args", path, empty, empty, text, 5, 1, host::null},
        {"args shorter than argCount", path, empty, empty, text, 5, 2, one},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref appData = c.appDataLength ? vm().intArray(c.appDataLength) : host::null;
        EXPECT_TRUE(refusesArguments(vm(), [&] {
            return vm().call("nativeLaunchApp", {c.appPath, c.reserved1, c.reserved2, c.commandTemplate, appData,
                                                 c.argCount, c.args});
        }, {Output::ints(appData)}));
    }
    EXPECT_TRUE(childProcesses().empty());

    // A null element among the arguments that are used is refused the same way.
    Ref withNull = vm().stringArray(2);
    vm().setStringAt(withNull, 0, vm().string("doc"));
    Ref appData = vm().intArray(5);
    EXPECT_CODE(errBadArgument, vm().call("nativeLaunchApp", {path, empty, empty, text, appData, 2, withNull}));
    EXPECT_TRUE(untouched(appData));
    EXPECT_TRUE(childProcesses().empty());
}

// Each template shape, launched for real: the command line the fixture got,
// and the words its C runtime split it into.
TEST_P(LaunchTest, PlaceholdersFillTheCommandLineTheProgramReceives)
{
    GuiRecordFile record;
    const std::string head = shortPathOf(guiAppPath());
    ASSERT_FALSE(head.empty());
    const std::string exe = "\"" + guiAppPath() + "\"";
    struct Case {
        std::string commandTemplate;
        std::vector<std::string> args;
        std::string tail;                 // the command line after the head
        std::vector<std::string> words;   // what the program received
    };
    const Case cases[] = {
        // A quoted placeholder keeps an argument with spaces one word.
        {exe + " \"%1\"", {"my doc.txt"}, " \"my doc.txt\"", {"my doc.txt"}},
        // An unquoted one inserts it bare, as before.
        {exe + " %1", {"my doc.txt"}, " my doc.txt", {"my", "doc.txt"}},
        // More placeholders than arguments: the rest are dropped, quotes and all.
        {exe + " \"%1\" \"%2\" /z", {"one"}, " \"one\"  /z", {"one", "/z"}},
        // More arguments than placeholders: only the first is used.
        {exe + " %1", {"a", "b", "c"}, " a", {"a"}},
        // Digits do not matter: the first placeholder takes the first argument.
        {exe + " \"%3\" /x %1", {"first", "second"}, " \"first\" /x second", {"first", "/x", "second"}},
        // ".EXE" works; two closing quotes after the name are both skipped.
        {"C:\\PROGRA~1\\GUI_APP.EXE /s \"%1\"", {"p q"}, " /s \"p q\"", {"/s", "p q"}},
        {exe + "\" \"%1\"", {"a"}, " \"a\"", {"a"}},
        // A lowercase ".exe" anywhere wins over an earlier ".EXE".
        {"C:\\OTHER.EXE /a viewer.exe \"%1\"", {"v"}, " \"v\"", {"v"}},
        // Percent signs that start no placeholder stay.
        {exe + " /t %* %a 100%", {"unused"}, " /t %* %a 100%", {"/t", "%*", "%a", "100%"}},
        // Digits run on and one closing quote goes with them.
        {exe + " -o%12x %2\"", {"v", "w"}, " -ovx w", {"-ovx", "w"}},
        // A quoted argument ending in a backslash keeps it, and the closing quote.
        {exe + " \"%1\" next", {"C:\\my dir\\"}, " \"C:\\my dir\\\\\" next", {"C:\\my dir\\", "next"}},
        {exe + " \"%1\" /e", {""}, " \"\" /e", {"", "/e"}},
        // No arguments at all: every placeholder goes.
        {exe + " \"%1\" /y", {}, "  /y", {"/y"}},
        {exe, {"x"}, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandTemplate);
        record.clear();
        Ref appData = vm().intArray(5);
        ASSERT_CODE(0, launchApp(vm(), guiAppPath(), c.commandTemplate, c.args, appData));
        LaunchedApp app(vm().ints(appData));
        std::optional<GuiRecord> got = record.wait();
        ASSERT_TRUE(got);
        EXPECT_EQ(head + c.tail, got->commandLine);
        EXPECT_EQ(c.words, got->args);
    }
}

TEST_P(LaunchTest, NullArgumentListWithCountZeroIsAccepted)
{
    GuiRecordFile record;
    Ref appData = vm().intArray(5);
    ASSERT_CODE(0, vm().call("nativeLaunchApp", {vm().string(guiAppPath()), vm().string(""), vm().string(""),
                                                 vm().string("\"gui_app.exe\" \"%1\" /only"), appData, 0, host::null}));
    LaunchedApp app(vm().ints(appData));
    std::optional<GuiRecord> got = record.wait();
    ASSERT_TRUE(got);
    EXPECT_EQ(std::vector<std::string>{"/only"}, got->args);
}

// Templates and arguments that cannot make a sound command line are refused
// before anything starts.
TEST_P(LaunchTest, RefusedCommandLinesStartNothing)
{
    GuiRecordFile record;
    const std::string head = shortPathOf(guiAppPath());
    const std::string exe = "\"" + guiAppPath() + "\"";
    // " " and an argument that make the command line exactly 512 characters.
    const std::string over(512 - head.size() - 1, 'w');
    struct Case {
        const char* what;
        std::string appPath, commandTemplate;
        std::vector<std::string> args;
        int32_t code;
    };
    const Case cases[] = {
        {"mixed-case extension only", guiAppPath(), "\"C:\\x\\gui_app.Exe\" \"%1\"", {"a"}, errTemplateNoExe},
        {"no program at all", guiAppPath(), "%1", {"a"}, errTemplateNoExe},
        {"quote in a used argument", guiAppPath(), exe + " \"%1\"", {"a\" /evil \"b"}, errBadArgument},
        {"quote in an unquoted one", guiAppPath(), exe + " %1", {"\"a"}, errBadArgument},
        {"quote in an unused one", guiAppPath(), exe + " %1", {"a", "b\""}, errBadArgument},
        {"512 characters", guiAppPath(), exe + " %1", {over}, errBadArgument},
        {"argument cut to 511, still too long", guiAppPath(), exe + " %1", {std::string(600, 'c')}, errBadArgument},
        {"many short arguments", guiAppPath(), exe + std::string(" %1 %1 %1 %1 %1 %1 %1 %1 %1 %1"),
         std::vector<std::string>(10, std::string(60, 'm')), errBadArgument},
        {"empty program path", "", exe + " %1", {"a"}, errBadArgument},
        {"quote in the program path", "C:\\x.exe\" /evil \"", exe + " %1", {"a"}, errBadArgument},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref appData = vm().intArray(5);
        EXPECT_CODE(c.code, launchApp(vm(), c.appPath, c.commandTemplate, c.args, appData));
        EXPECT_TRUE(untouched(appData));
    }
    EXPECT_TRUE(childProcesses().empty());
    EXPECT_FALSE(record.read());

    // One character less fits, and arrives whole.
    Ref appData = vm().intArray(5);
    const std::string fits = over.substr(1);
    ASSERT_CODE(0, launchApp(vm(), guiAppPath(), exe + " %1", {fits}, appData));
    LaunchedApp app(vm().ints(appData));
    std::optional<GuiRecord> got = record.wait();
    ASSERT_TRUE(got);
    EXPECT_EQ(511u, got->commandLine.size());
    EXPECT_EQ(std::vector<std::string>{fits}, got->args);
}

TEST_P(LaunchTest, RecordIdentifiesTheNewProcessAndItsThread)
{
    GuiRecordFile record;
    Ref appData = vm().intArray(6);
    ASSERT_CODE(0, launchApp(vm(), guiAppPath(), "gui_app.exe", {}, appData));
    LaunchedApp app(vm().ints(appData));
    HANDLE process = app.process();
    HANDLE thread = reinterpret_cast<HANDLE>(static_cast<intptr_t>(vm().intAt(appData, 2)));
    DWORD flags;
    EXPECT_TRUE(GetHandleInformation(process, &flags));
    EXPECT_TRUE(GetHandleInformation(thread, &flags));
    EXPECT_EQ(GetProcessId(process), app.processId());
    EXPECT_EQ(GetThreadId(thread), app.threadId());
    EXPECT_EQ(app.processId(), static_cast<DWORD>(vm().intAt(appData, 3)));
    EXPECT_EQ(std::vector<DWORD>{app.processId()}, childProcesses());
    // Element 0 is the window the launch found: as a rule none yet.
    std::optional<GuiRecord> got = record.wait();
    ASSERT_TRUE(got);
    int32_t found = vm().intAt(appData, 0);
    EXPECT_TRUE(found == 0 || found == static_cast<int32_t>(reinterpret_cast<intptr_t>(got->window)));
    EXPECT_EQ(host::kUnset, vm().intAt(appData, 5));
    EXPECT_EQ(SW_SHOW, got->show);
}

TEST_P(LaunchTest, ProgramPathsWithSpacesAndWithoutShortForm)
{
    ScratchDir dir;
    const std::string folder = dir.file("dir with space");
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    const std::string program = folder + "\\gui app.exe";
    ASSERT_TRUE(CopyFileA(guiAppPath().c_str(), program.c_str(), FALSE));
    GuiRecordFile record;
    const std::string tmpl = "\"" + program + "\" \"%1\"";

    // With a short form, it heads the command line.
    {
        Ref appData = vm().intArray(5);
        ASSERT_CODE(0, launchApp(vm(), program, tmpl, {"a document.txt"}, appData));
        LaunchedApp app(vm().ints(appData));
        std::optional<GuiRecord> got = record.wait();
        ASSERT_TRUE(got);
        EXPECT_EQ(shortPathOf(program) + " \"a document.txt\"", got->commandLine);
        EXPECT_EQ(std::vector<std::string>{"a document.txt"}, got->args);
    }
    // Without one (here: the path lacks its ".exe", which the system adds),
    // the path as given heads it, quoted since it holds spaces.
    {
        record.clear();
        const std::string bare = folder + "\\gui app";
        ASSERT_TRUE(shortPathOf(bare).empty());
        Ref appData = vm().intArray(5);
        ASSERT_CODE(0, launchApp(vm(), bare, tmpl, {"doc"}, appData));
        LaunchedApp app(vm().ints(appData));
        std::optional<GuiRecord> got = record.wait();
        ASSERT_TRUE(got);
        EXPECT_EQ("\"" + bare + "\" \"doc\"", got->commandLine);
        EXPECT_EQ(std::vector<std::string>{"doc"}, got->args);
    }
    // A program that does not exist cannot be started.
    Ref appData = vm().intArray(5);
    EXPECT_CODE(errCreateProcess, launchApp(vm(), folder + "\\missing.exe", tmpl, {"doc"}, appData));
    EXPECT_TRUE(untouched(appData));
    EXPECT_TRUE(childProcesses().empty());
}

TEST_P(LaunchTest, HandleCountsStayStableAcrossCalls)
{
    GuiRecordFile record;
    const std::string tmpl = "\"gui_app.exe\" \"%1\"";
    auto round = [&] {
        Ref appData = vm().intArray(5);
        ASSERT_CODE(0, launchApp(vm(), guiAppPath(), tmpl, {"doc"}, appData));
        {
            LaunchedApp app(vm().ints(appData));
            ASSERT_TRUE(record.wait());
            EXPECT_CODE(0, vm().call("nativeVerifyNativeAppData", {appData}));
            EXPECT_CODE(0, vm().call("nativeMoveApp", {appData, 3, 0}));
            EXPECT_CODE(0, vm().call("nativeQuitApp", {appData, 0}));
            EXPECT_TRUE(app.waitForExit());
        }
        record.clear();
        Ref refused = vm().intArray(5);
        EXPECT_CODE(errTemplateNoExe, launchApp(vm(), guiAppPath(), "gui_app %1", {"doc"}, refused));
        EXPECT_CODE(errBadArgument, launchApp(vm(), guiAppPath(), tmpl, {std::string(511, 'x')}, refused));
        EXPECT_CODE(errCreateProcess, launchApp(vm(), "C:\\no\\such.exe", tmpl, {"doc"}, refused));
    };
    round();  // the first launch sets up what the system keeps for later ones
    size_t before = openHandleCount();
    for (int i = 0; i < 3; ++i) round();
    EXPECT_EQ(before, openHandleCount());
    EXPECT_TRUE(childProcesses().empty());
}

TEST_P(LaunchTest, VmFailuresGiveNoMemoryAndLeaveNoProcess)
{
    TROVASK_JNI_ONLY();
    GuiRecordFile record;
    const std::string tmpl = "\"gui_app.exe\" \"%1\"";
    Ref appData = vm().intArray(5);
    auto launch = [&] { return launchApp(vm(), guiAppPath(), tmpl, {"doc"}, appData); };
    EXPECT_TRUE(answersNoMemory(vm(), VmRequest::StringChars, launch));
    // The record cannot reach Java: the program it started is ended again.
    EXPECT_TRUE(answersNoMemory(vm(), VmRequest::IntElements, launch));
    EXPECT_TRUE(untouched(appData));
    DWORD start = GetTickCount();
    while (!childProcesses().empty() && GetTickCount() - start < 10000) Sleep(10);
    EXPECT_TRUE(childProcesses().empty());
    EXPECT_EQ(0, vm().jvm()->outstandingStringChars);
    EXPECT_EQ(0, vm().jvm()->pinnedArrays());
}

TROVASK_ALL_BUILDS(LaunchTest);

}  // namespace
