// The layer's own natives for processes (trovaskSN alone): a program
// started in a working directory and an environment of the caller's, its
// standard output and error in files; a document opened through the shell
// with a verb of its own class, keeping the process the system made; a
// process ended by closing its windows or at once. Real programs (the
// gui_app fixture), files, registry keys and a DDE server.
#include <windows.h>
#include <shellapi.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "apps/shell_open.h"
#include "core/result_codes.h"
#include "core/unique.h"
#include "natives.h"
#include "support/app_fixtures.h"
#include "support/gui_fixture.h"
#include "support/refusals.h"

namespace {

#define TROVASK_LAYER_ONLY()                                                                    \
    do {                                                                                        \
        if (!this->jni()) GTEST_SKIP() << "the RNI builds have no layer natives (BindingTest)"; \
    } while (false)

constexpr int32_t kWrite = 1, kAppend = 2, kToOutput = 3;
constexpr int32_t modes(int32_t output, int32_t error) { return output | error << 4; }

// What nativeStartApp is given; unset optionals go as null.
struct StartRequest {
    std::string program = guiAppPath();
    std::string commandTemplate = "\"gui_app.exe\"";
    std::vector<std::string> documents;
    std::optional<std::string> directory;
    std::optional<std::vector<std::string>> environment;
    std::optional<std::string> output, error;
    int32_t modes = 0;
};

host::StringArray strings(host::Vm& vm, const std::vector<std::string>& texts)
{
    host::StringArray list = vm.stringArray(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) vm.setStringAt(list, i, vm.string(texts[i]));
    return list;
}

host::StringRef optionalString(host::Vm& vm, const std::optional<std::string>& text)
{
    return text ? vm.string(*text) : host::StringRef{};
}

int32_t startApp(host::Vm& vm, const StartRequest& r, host::IntArray appData)
{
    return host::natives::nativeStartApp(vm, vm.string(r.program), vm.string(r.commandTemplate),
                                         strings(vm, r.documents), optionalString(vm, r.directory),
                                         r.environment ? strings(vm, *r.environment) : host::StringArray{},
                                         optionalString(vm, r.output), optionalString(vm, r.error), r.modes, appData);
}

// The variables of this process, as "NAME=value" entries.
std::vector<std::string> ownEnvironment()
{
    std::vector<std::string> entries;
    LPCH block = GetEnvironmentStringsA();
    for (const char* at = block; *at; at += std::strlen(at) + 1) entries.push_back(at);
    FreeEnvironmentStringsA(block);
    return entries;
}

class AppProcessTest : public BuildTest {
protected:
    // Starts the request and waits for the fixture's record (the template
    // gets --record=<file> first).
    std::optional<GuiRecord> run(StartRequest r, host::IntArray appData, const std::string& options = "")
    {
        record_ = dir_.file("record" + std::to_string(++runs_) + ".txt");
        const std::string& record = record_;
        r.commandTemplate += " --record=" + record + (options.empty() ? "" : " " + options);
        int32_t code = startApp(vm(), r, appData);
        EXPECT_CODE(0, code);
        if (code != 0) return std::nullopt;
        return awaitGuiRecord(record);
    }
    ScratchDir dir_;
    int runs_ = 0;
    std::string record_;  // the file of the last run's record
};

TEST_P(AppProcessTest, TheProgramRunsInTheDirectoryAndEnvironmentGiven)
{
    TROVASK_LAYER_ONLY();
    const std::string work = dir_.file("work dir");
    ASSERT_TRUE(CreateDirectoryA(work.c_str(), nullptr));
    SetEnvironmentVariableA("TROVASK_PROBE_OWN", "the host's");

    // By default: the host's directory and environment.
    {
        host::IntArray appData = vm().intArray(5);
        std::optional<GuiRecord> got = run({}, appData, "--no-window --env=TROVASK_PROBE_OWN");
        LaunchedApp app(vm().ints(appData));
        ASSERT_TRUE(got);
        char own[MAX_PATH];
        GetCurrentDirectoryA(MAX_PATH, own);
        EXPECT_EQ(own, got->directory);
        EXPECT_EQ("the host's", got->environment["TROVASK_PROBE_OWN"]);
    }
    // Given: exactly that directory and those variables, in any order; a
    // variable left out is not there.
    {
        StartRequest r;
        r.directory = work;
        r.environment = std::vector<std::string>{"TROVASK_PROBE=J\xC3\xBCrgen \xE6\x97\xA5\xE6\x9C\xAC = x",
                                                 "SystemRoot=C:\\windows", "TROVASK_EMPTY="};
        host::IntArray appData = vm().intArray(5);
        std::optional<GuiRecord> got =
            run(r, appData, "--no-window --env=TROVASK_PROBE --env=TROVASK_EMPTY --env=TROVASK_PROBE_OWN --env=PATH");
        LaunchedApp app(vm().ints(appData));
        ASSERT_TRUE(got);
        EXPECT_EQ(work, got->directory);
        EXPECT_EQ("J\xC3\xBCrgen \xE6\x97\xA5\xE6\x9C\xAC = x", got->environment["TROVASK_PROBE"]);
        EXPECT_EQ("", got->environment["TROVASK_EMPTY"]);
        EXPECT_EQ((std::vector<std::string>{"TROVASK_PROBE_OWN", "PATH"}), got->unset);
    }
    // A relative directory is the host's directory's, and an empty
    // environment is one.
    {
        char own[MAX_PATH];
        GetCurrentDirectoryA(MAX_PATH, own);
        ASSERT_TRUE(SetCurrentDirectoryA(dir_.path().c_str()));
        StartRequest r;
        r.directory = "work dir";
        r.environment = std::vector<std::string>{};
        host::IntArray appData = vm().intArray(5);
        std::optional<GuiRecord> got = run(r, appData, "--no-window --env=TROVASK_PROBE_OWN");
        SetCurrentDirectoryA(own);
        LaunchedApp app(vm().ints(appData));
        ASSERT_TRUE(got);
        EXPECT_EQ(work, got->directory);
        EXPECT_EQ(std::vector<std::string>{"TROVASK_PROBE_OWN"}, got->unset);
    }
    SetEnvironmentVariableA("TROVASK_PROBE_OWN", nullptr);
}

// A long environment entry is taken whole, not at a string's 511 units.
TEST_P(AppProcessTest, AnEnvironmentEntryIsTakenWhole)
{
    TROVASK_LAYER_ONLY();
    const std::string value(20000, 'v');
    StartRequest r;
    r.environment = ownEnvironment();
    r.environment->push_back("TROVASK_LONG=" + value + "end");
    host::IntArray appData = vm().intArray(5);
    std::optional<GuiRecord> got = run(r, appData, "--no-window --env=TROVASK_LONG");
    LaunchedApp app(vm().ints(appData));
    ASSERT_TRUE(got);
    EXPECT_EQ(value + "end", got->environment["TROVASK_LONG"]);
}

// The standard output and error reach files written afresh or appended to,
// separately or as one; what is not redirected keeps the default (the
// console, opened afresh, or none).
TEST_P(AppProcessTest, StandardOutputAndErrorGoToFiles)
{
    TROVASK_LAYER_ONLY();
    const std::string out = "gui_app output\r\n", err = "gui_app error\r\n";
    struct Case {
        const char* what;
        int32_t modes;
        bool separateError;
        std::string outputBefore, errorBefore;
        std::string outputAfter, errorAfter;
        std::string handles;  // without a console
    };
    const Case cases[] = {
        {"both afresh", modes(kWrite, kWrite), true, "old text, longer than the new", "old", out, err,
         "none,disk,disk"},
        {"both appended", modes(kAppend, kAppend), true, "before\r\n", "", "before\r\n" + out, err, "none,disk,disk"},
        {"error with the output", modes(kWrite, kToOutput), false, "old", "", out + err, "", "none,disk,disk"},
        {"appended, error with it", modes(kAppend, kToOutput), false, "before\r\n", "", "before\r\n" + out + err, "",
         "none,disk,disk"},
        {"output alone", modes(kWrite, 0), false, "", "", out, "", "none,disk,none"},
        {"error alone, appended", modes(0, kAppend), true, "", "x", "", "x" + err, "none,none,disk"},
    };
    FreeConsole();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string outputFile = dir_.write(std::string("out ") + c.what + ".txt", c.outputBefore);
        const std::string errorFile = dir_.write(std::string("err ") + c.what + ".txt", c.errorBefore);
        StartRequest r;
        r.modes = c.modes;
        if (c.modes & 0xF) r.output = outputFile;
        if (c.separateError) r.error = errorFile;
        host::IntArray appData = vm().intArray(5);
        std::optional<GuiRecord> got = run(r, appData, "--no-window --write-std");
        LaunchedApp app(vm().ints(appData));
        ASSERT_TRUE(got);
        EXPECT_EQ(c.handles, got->standardHandles);
        if (c.modes & 0xF) EXPECT_EQ(c.outputAfter, readFile(outputFile));
        if (c.separateError) EXPECT_EQ(c.errorAfter, readFile(errorFile));
    }
}

// Nothing of the host but the files asked for reaches the program: not its
// standard handles (pipes here, as a VM's may be), not another inheritable
// handle. Each pipe's other end sees that nobody else holds it.
TEST_P(AppProcessTest, TheProgramInheritsOnlyItsRedirections)
{
    TROVASK_LAYER_ONLY();
    SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
    UniqueHandle outRead, outWrite, otherRead, otherWrite;
    ASSERT_TRUE(CreatePipe(outRead.put(), outWrite.put(), &inheritable, 0));
    ASSERT_TRUE(CreatePipe(otherRead.put(), otherWrite.put(), &inheritable, 0));
    UniqueHandle event(CreateEventW(&inheritable, TRUE, FALSE, nullptr));
    const HANDLE savedOut = GetStdHandle(STD_OUTPUT_HANDLE), savedErr = GetStdHandle(STD_ERROR_HANDLE);
    SetStdHandle(STD_OUTPUT_HANDLE, outWrite.get());
    SetStdHandle(STD_ERROR_HANDLE, outWrite.get());
    char eventText[32];
    std::snprintf(eventText, sizeof eventText, "0x%lx",
                  static_cast<unsigned long>(reinterpret_cast<uintptr_t>(event.get())));

    StartRequest r;
    r.output = dir_.file("out.txt");
    r.modes = modes(kWrite, kToOutput);
    host::IntArray appData = vm().intArray(5);
    std::optional<GuiRecord> got = run(r, appData, std::string("--no-window --write-std --handle=") + eventText);
    SetStdHandle(STD_OUTPUT_HANDLE, savedOut);
    SetStdHandle(STD_ERROR_HANDLE, savedErr);
    LaunchedApp app(vm().ints(appData));
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->handles[eventText]) << "the program holds an inheritable event of the host";
    EXPECT_EQ("1,1", got->wrote);
    EXPECT_EQ("gui_app output\r\ngui_app error\r\n", readFile(*r.output));
    outWrite.reset();
    otherWrite.reset();
    DWORD available = 0;
    EXPECT_FALSE(PeekNamedPipe(outRead.get(), nullptr, 0, nullptr, &available, nullptr))
        << "it holds the host's output";
    EXPECT_FALSE(PeekNamedPipe(otherRead.get(), nullptr, 0, nullptr, &available, nullptr)) << "it holds another pipe";
    EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(app.process(), 0)) << "still running";
}

// Refused before anything starts: a directory as the program, a working
// directory that is missing or a file, an environment entry the system
// cannot take, a mode it does not know, a redirection without its file or
// with one that cannot be made. The marker program, named by every case,
// never runs, and the record stays as it was.
TEST_P(AppProcessTest, WhatCannotBeStartedIsRefusedBeforeAnythingStarts)
{
    TROVASK_LAYER_ONLY();
    MarkerProgram marker(dir_.file("marker.exe"));
    const std::string plainDir = dir_.file("a directory");
    ASSERT_TRUE(CreateDirectoryA(plainDir.c_str(), nullptr));
    const std::string aFile = dir_.write("a file.txt", "x");
    auto base = [&] {
        StartRequest r;
        r.program = marker.path();
        r.commandTemplate = "\"marker.exe\"";
        return r;
    };
    struct Case {
        const char* what;
        int32_t code;
        StartRequest request;
    };
    std::vector<Case> cases;
    auto add = [&](const char* what, int32_t code, auto change) {
        StartRequest r = base();
        change(r);
        cases.push_back({what, code, r});
    };
    add("a directory as the program", errNotExecutable, [&](StartRequest& r) { r.program = plainDir; });
    add("a directory ending in a backslash", errNotExecutable, [&](StartRequest& r) { r.program = plainDir + "\\"; });
    add("no such working directory", errFileAttributes,
        [&](StartRequest& r) { r.directory = dir_.file("missing dir"); });
    add("a file as the working directory", errBadArgument, [&](StartRequest& r) { r.directory = aFile; });
    add("an entry without =", errBadArgument, [&](StartRequest& r) {
        r.environment = std::vector<std::string>{"A=1", "NOVALUE"};
    });
    add("an entry with no name", errBadArgument,
        [&](StartRequest& r) { r.environment = std::vector<std::string>{"=value"}; });
    add("an empty entry", errBadArgument, [&](StartRequest& r) { r.environment = std::vector<std::string>{""}; });
    add("an unknown output mode", errBadArgument, [&](StartRequest& r) {
        r.output = dir_.file("o.txt");
        r.modes = 4;
    });
    add("an error to the error", errBadArgument, [&](StartRequest& r) {
        r.output = dir_.file("o.txt");
        r.modes = modes(kWrite, 0) | 0x100;
    });
    add("the output to the output", errBadArgument, [&](StartRequest& r) {
        r.output = dir_.file("o.txt");
        r.modes = kToOutput;
    });
    add("a redirection without its file", errBadArgument, [&](StartRequest& r) { r.modes = modes(kWrite, 0); });
    add("a redirection to an empty name", errBadArgument, [&](StartRequest& r) {
        r.output = "";
        r.modes = modes(kWrite, 0);
    });
    add("a file in no directory", errFileOpen, [&](StartRequest& r) {
        r.output = dir_.file("missing dir\\out.txt");
        r.modes = modes(kWrite, 0);
    });
    add("a directory as the file", errFileOpen, [&](StartRequest& r) {
        r.error = plainDir;
        r.modes = modes(0, kAppend);
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::IntArray appData = vm().intArray(5);
        EXPECT_CODE(c.code, startApp(vm(), c.request, appData));
        EXPECT_TRUE(untouched(vm(), Output::ints(appData)));
    }
    EXPECT_EQ(std::vector<std::string>{}, marker.runs(1000));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(dir_.file("o.txt").c_str())) << "a refused start made a file";
}

TEST_P(AppProcessTest, NullAndShortArgumentsAreRefusedUntouched)
{
    TROVASK_LAYER_ONLY();
    MarkerProgram marker(dir_.file("marker.exe"));
    host::StringRef program = vm().string(marker.path()), line = vm().string("\"marker.exe\"");
    host::StringArray none = vm().stringArray(0);
    struct Case {
        const char* what;
        bool program, line, documents;
        int record;
        bool nullEntry;
    };
    for (const Case& c :
         {Case{"null program", false, true, true, 5, false}, Case{"null template", true, false, true, 5, false},
          Case{"null documents", true, true, false, 5, false}, Case{"null record", true, true, true, -1, false},
          Case{"short record", true, true, true, 4, false}}) {
        SCOPED_TRACE(c.what);
        host::IntArray record = intsOrNull(vm(), c.record);
        host::StringArray environment = c.nullEntry ? vm().stringArray(2) : host::StringArray{};
        if (c.nullEntry) vm().setStringAt(environment, 0, vm().string("A=1"));
        EXPECT_TRUE(refusesArguments(vm(),
                                     [&] {
                                         return host::natives::nativeStartApp(
                                             vm(), c.program ? program : host::StringRef{},
                                             c.line ? line : host::StringRef{},
                                             c.documents ? none : host::StringArray{}, host::null, environment,
                                             host::null, host::null, 0, record);
                                     },
                                     {Output::ints(record)}));
    }
    // A null entry is found as the entries are taken in.
    host::IntArray record = vm().intArray(5);
    host::StringArray environment = vm().stringArray(2);
    vm().setStringAt(environment, 0, vm().string("A=1"));
    EXPECT_CODE(errBadArgument, host::natives::nativeStartApp(vm(), program, line, none, host::null, environment,
                                                              host::null, host::null, 0, record));
    EXPECT_TRUE(untouched(vm(), Output::ints(record)));
    EXPECT_EQ(std::vector<std::string>{}, marker.runs(1000));
}

// --- Ending a process -----------------------------------------------------

TEST_P(AppProcessTest, DestroyAsksTheWindowsToCloseAndForciblyEndsAtOnce)
{
    TROVASK_LAYER_ONLY();
    auto destroy = [&](host::IntArray appData, int32_t forcibly, int32_t* asked) {
        host::IntArray out = vm().intArray(1);
        int32_t code = host::natives::nativeDestroyApp(vm(), appData, forcibly, out);
        *asked = vm().intAt(out, 0);
        return code;
    };
    // A program with a window closes it as from its close box and ends by itself.
    {
        host::IntArray appData = vm().intArray(5);
        std::optional<GuiRecord> started = run({}, appData);
        LaunchedApp app(vm().ints(appData));
        ASSERT_TRUE(started);
        const std::string record = record_;
        int32_t asked = -1;
        ASSERT_CODE(0, destroy(appData, 0, &asked));
        EXPECT_EQ(1, asked);
        ASSERT_TRUE(app.waitForExit());
        EXPECT_EQ(0u, app.exitCode());
        EXPECT_EQ("WM_CLOSE", readGuiRecord(record)->ended);
        // Ended: nothing more to do, either way.
        EXPECT_CODE(0, destroy(appData, 0, &asked));
        EXPECT_EQ(0, asked);
        EXPECT_CODE(0, destroy(appData, 1, &asked));
        EXPECT_EQ(0u, app.exitCode());
    }
    // A hidden window, or none, is not one a user could close: the program runs on.
    for (const char* option : {"--hidden", "--no-window"}) {
        SCOPED_TRACE(option);
        host::IntArray appData = vm().intArray(5);
        std::optional<GuiRecord> started = run({}, appData, option);
        LaunchedApp app(vm().ints(appData));
        ASSERT_TRUE(started);
        const std::string record = record_;
        int32_t asked = -1;
        ASSERT_CODE(0, destroy(appData, 0, &asked));
        EXPECT_EQ(0, asked);
        EXPECT_FALSE(app.waitForExit(300));
        // Forcibly: at once, with exit code 1.
        ASSERT_CODE(0, destroy(appData, 1, &asked));
        ASSERT_TRUE(app.waitForExit());
        EXPECT_EQ(1u, app.exitCode());
        EXPECT_EQ("", readGuiRecord(record)->ended);
    }
}

TEST_P(AppProcessTest, DestroyRefusesWhatNamesNoLaunch)
{
    TROVASK_LAYER_ONLY();
    host::IntArray appData = vm().intArray(5);
    std::optional<GuiRecord> started = run({}, appData);
    LaunchedApp app(vm().ints(appData));
    ASSERT_TRUE(started);
    const int32_t* real = vm().ints(appData);
    const int32_t self = static_cast<int32_t>(reinterpret_cast<intptr_t>(GetCurrentProcess()));
    // Records that name no launch are read, and refused.
    struct Record {
        const char* what;
        int32_t ints[5];
    };
    const Record records[] = {
        {"all zero", {0, 0, 0, 0, 0}},
        {"another process id", {real[0], real[1], real[2], real[3] + 4, real[4]}},
        {"another thread id", {real[0], real[1], real[2], real[3], real[4] + 4}},
        {"a thread id without its thread", {real[0], real[1], 0, real[3], real[4]}},
        {"the caller's own process", {0, self, 0, int32_t(GetCurrentProcessId()), 0}},
    };
    for (const Record& c : records) {
        SCOPED_TRACE(c.what);
        host::IntArray made = vm().intArray(5);
        for (int i = 0; i < 5; ++i) vm().setIntAt(made, i, c.ints[i]);
        for (int32_t forcibly : {0, 1}) {
            host::IntArray asked = vm().intArray(1);
            EXPECT_CODE(errBadArgument, host::natives::nativeDestroyApp(vm(), made, forcibly, asked));
            EXPECT_TRUE(untouched(vm(), Output::ints(asked)));
        }
    }
    // Arguments refused before anything is read.
    struct Case {
        const char* what;
        int32_t forcibly;
        int record, asked;
    };
    for (const Case& c : {Case{"forcibly 2", 2, 5, 1}, Case{"forcibly -1", -1, 5, 1}, Case{"null asked", 1, 5, -1},
                          Case{"short asked", 1, 5, 0}, Case{"null record", 1, -1, 1}, Case{"short record", 1, 4, 1}}) {
        SCOPED_TRACE(c.what);
        host::IntArray record = c.record == 5 ? appData : intsOrNull(vm(), c.record);
        host::IntArray asked = intsOrNull(vm(), c.asked);
        EXPECT_TRUE(refusesArguments(vm(),
                                     [&] { return host::natives::nativeDestroyApp(vm(), record, c.forcibly, asked); },
                                     {Output::ints(asked)}));
    }
    EXPECT_FALSE(app.waitForExit(0)) << "a refused call ended the program";
}

// --- Opening a document through the shell ----------------------------------

class ShellOpenTest : public AppProcessTest {
protected:
    // opened[0] and the code; the record in appData.
    int32_t open(const std::string& document, const std::string& verb, host::IntArray appData, int32_t* opened)
    {
        host::IntArray out = vm().intArray(1);
        int32_t code = host::natives::nativeOpenDocument(vm(), vm().string(document), vm().string(verb), appData, out);
        *opened = vm().intAt(out, 0);
        return code;
    }
    // A file type of the test's own: open runs gui_app recording beside the
    // document (<document>.rec), "view" runs it with a window hidden, "gone" names a program
    // that does not exist.
    void registerType()
    {
        ext_ = "." + uniqueName("trvkso");
        const std::string fileClass = "trovask.so" + ext_;
        keys_.association(ext_, fileClass, "\"" + guiAppPath() + "\" \"--record=%1.rec\"");
        keys_.set(fileClass + "\\shell\\view\\command", "\"" + guiAppPath() + "\" --hidden \"--record=%1.rec\"");
        keys_.set(fileClass + "\\shell\\gone\\command", "\"" + dir_.file("no such program.exe") + "\" \"%1\"");
    }
    std::string document(const std::string& name) { return dir_.write(name + ext_, ""); }
    ClassesKeys keys_;
    std::string ext_;
};

TEST_P(ShellOpenTest, TheVerbsOfTheDocumentsClassRunAndTheProcessIsKept)
{
    TROVASK_LAYER_ONLY();
    registerType();
    struct Case {
        const char* verb;
        bool visible;
    };
    for (const Case& c : {Case{"", true}, Case{"open", true}, Case{"VIEW", false}}) {
        SCOPED_TRACE(c.verb);
        const std::string doc = document(std::string("doc ") + c.verb);
        host::IntArray appData = vm().intArray(5);
        int32_t opened = -1;
        ASSERT_CODE(0, open(doc, c.verb, appData, &opened));
        ASSERT_EQ(1, opened);
        LaunchedApp app(vm().ints(appData));
        std::optional<GuiRecord> got = awaitGuiRecord(doc + ".rec");
        ASSERT_TRUE(got);
        std::vector<std::string> args = {"--record=" + doc + ".rec"};
        if (!c.visible) args.insert(args.begin(), "--hidden");
        EXPECT_EQ(args, got->args) << "the verb's command of the document's class";
        // The record names the process and its primary thread, as a launch's does.
        EXPECT_EQ(GetProcessId(app.process()), app.processId());
        EXPECT_EQ(app.threadId(), GetWindowThreadProcessId(got->window, nullptr));
        // The App natives act on it: its windows, its wait, its end.
        host::IntArray asked = vm().intArray(1);
        ASSERT_CODE(0, host::natives::nativeDestroyApp(vm(), appData, 0, asked));
        EXPECT_EQ(c.visible ? 1 : 0, vm().intAt(asked, 0));
        if (!c.visible) ASSERT_CODE(0, host::natives::nativeQuitApp(vm(), appData, 0));
        host::IntArray state = vm().intArray(2);
        ASSERT_CODE(0, host::natives::nativeWaitForApp(vm(), appData, 10000, state));
        EXPECT_EQ(1, vm().intAt(state, 0));
        EXPECT_EQ(0, vm().intAt(state, 1));
        EXPECT_EQ(c.visible ? "WM_CLOSE" : "WM_QUIT", readGuiRecord(doc + ".rec")->ended);
    }
}

// runas: elevation where the system has it (here it simply runs).
TEST_P(ShellOpenTest, RunasRunsAProgramAndGivesItsExitCode)
{
    TROVASK_LAYER_ONLY();
    const std::string batch = dir_.write("seven.cmd", "@exit /b 7\r\n");
    for (const char* verb : {"runas", ""}) {
        SCOPED_TRACE(verb);
        host::IntArray appData = vm().intArray(5);
        int32_t opened = -1;
        ASSERT_CODE(0, open(batch, verb, appData, &opened));
        ASSERT_EQ(1, opened);
        LaunchedApp app(vm().ints(appData));
        host::IntArray state = vm().intArray(2);
        ASSERT_CODE(0, host::natives::nativeWaitForApp(vm(), appData, 20000, state));
        EXPECT_EQ(1, vm().intAt(state, 0));
        EXPECT_EQ(7, vm().intAt(state, 1));
        ASSERT_CODE(0, host::natives::nativeCloseApp(vm(), appData));
    }
}

// The program the shell starts gets none of the host's handles: its
// standard handles are none (a console program gets a console of its own).
TEST_P(ShellOpenTest, TheProgramGetsNoStandardHandleOfTheHost)
{
    TROVASK_LAYER_ONLY();
    registerType();
    SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
    UniqueHandle readEnd, writeEnd;
    ASSERT_TRUE(CreatePipe(readEnd.put(), writeEnd.put(), &inheritable, 0));
    const HANDLE savedOut = GetStdHandle(STD_OUTPUT_HANDLE), savedErr = GetStdHandle(STD_ERROR_HANDLE);
    SetStdHandle(STD_OUTPUT_HANDLE, writeEnd.get());
    SetStdHandle(STD_ERROR_HANDLE, writeEnd.get());
    const std::string doc = document("handles");
    host::IntArray appData = vm().intArray(5);
    int32_t opened = -1;
    int32_t code = open(doc, "", appData, &opened);
    SetStdHandle(STD_OUTPUT_HANDLE, savedOut);
    SetStdHandle(STD_ERROR_HANDLE, savedErr);
    ASSERT_CODE(0, code);
    ASSERT_EQ(1, opened);
    LaunchedApp app(vm().ints(appData));
    std::optional<GuiRecord> got = awaitGuiRecord(doc + ".rec");
    ASSERT_TRUE(got);
    EXPECT_EQ("none,none,none", got->standardHandles);
    writeEnd.reset();
    DWORD available = 0;
    EXPECT_FALSE(PeekNamedPipe(readEnd.get(), nullptr, 0, nullptr, &available, nullptr))
        << "it holds the host's output";
    EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(app.process(), 0)) << "still running";
}

// A verb the shell hands to a program already running (over DDE) makes no
// process: an empty answer, not a failure, and the program got the command.
TEST_P(ShellOpenTest, AVerbHandedToARunningProgramGivesNoProcess)
{
    TROVASK_LAYER_ONLY();
    const std::string service = uniqueName("TrovaskDde");
    DdeServer server(service);
    ASSERT_TRUE(server.running());
    MarkerProgram marker(dir_.file("marker.exe"));
    const std::string ext = "." + uniqueName("trvkdde"), fileClass = "trovask.dde" + ext;
    keys_.association(ext, fileClass, "\"" + marker.path() + "\" \"%1\"");
    keys_.set(fileClass + "\\shell\\open\\ddeexec", "[open(\"%1\")]");
    keys_.set(fileClass + "\\shell\\open\\ddeexec\\application", service);
    keys_.set(fileClass + "\\shell\\open\\ddeexec\\topic", "WWW_OpenURL");
    const std::string doc = dir_.write("handed" + ext, "");
    host::IntArray appData = vm().intArray(5);
    int32_t opened = -1;
    ASSERT_CODE(0, open(doc, "open", appData, &opened));
    EXPECT_EQ(0, opened);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(0, vm().intAt(appData, i)) << i;
    EXPECT_EQ(std::vector<std::string>{"execute [open(\"" + doc + "\")]"}, server.items());
    EXPECT_EQ(std::vector<std::string>{}, marker.runs(500));
}

TEST_P(ShellOpenTest, FailuresAreToldApart)
{
    TROVASK_LAYER_ONLY();
    registerType();
    const std::string doc = document("fails");
    const std::string typeless = dir_.write("plain." + uniqueName("none"), "");
    struct Case {
        const char* what;
        std::string document, verb;
        int32_t code;
    };
    const Case cases[] = {
        {"a verb the class does not have", doc, "edit", errNoAssociation},
        {"a type with no program", typeless, "", errNoAssociation},
        {"a type with no program, named verb", typeless, "open", errNoAssociation},
        {"a verb whose program does not exist", doc, "gone", errAssociatedAppMissing},
        {"no such document", dir_.file("missing" + ext_), "", errFileAttributes},
        {"no such document, named verb", dir_.file("missing" + ext_), "open", errFileAttributes},
        {"an empty document", "", "", errBadArgument},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::IntArray appData = vm().intArray(5);
        host::IntArray opened = vm().intArray(1);
        EXPECT_CODE(c.code, host::natives::nativeOpenDocument(vm(), vm().string(c.document), vm().string(c.verb),
                                                              appData, opened));
        EXPECT_TRUE(untouched(vm(), Output::ints(appData)));
        EXPECT_TRUE(untouched(vm(), Output::ints(opened)));
    }
    for (const auto& [document, verb, record, opened] :
         {std::tuple{true, true, -1, 1}, std::tuple{false, true, 5, 1}, std::tuple{true, false, 5, 1},
          std::tuple{true, true, 4, 1}, std::tuple{true, true, 5, -1}, std::tuple{true, true, 5, 0}}) {
        host::IntArray appData = intsOrNull(vm(), record), out = intsOrNull(vm(), opened);
        EXPECT_TRUE(refusesArguments(vm(),
                                     [&] {
                                         return host::natives::nativeOpenDocument(
                                             vm(), document ? vm().string(doc) : host::StringRef{},
                                             verb ? vm().string("") : host::StringRef{}, appData, out);
                                     },
                                     {Output::ints(appData), Output::ints(out)}));
    }
}

// What the shell answers on failure, as each system says it: a declined
// elevation only a user can give, so its code is read from the table here.
TEST(ShellOpenFailure, EachAnswerHasItsCode)
{
    struct Case {
        DWORD error;
        INT_PTR instApp;
        bool documentExists;
        ResultCode code;
    };
    const Case cases[] = {
        {ERROR_CANCELLED, SE_ERR_ACCESSDENIED, true, errCancelled},
        {ERROR_CANCELLED, 0, true, errCancelled},
        {ERROR_NO_ASSOCIATION, SE_ERR_NOASSOC, true, errNoAssociation},
        {ERROR_BAD_EXE_FORMAT, SE_ERR_NOASSOC, true, errNoAssociation},  // Wine
        {ERROR_NO_ASSOCIATION, 0, true, errNoAssociation},
        {0, SE_ERR_ASSOCINCOMPLETE, true, errNoAssociation},
        {ERROR_FILE_NOT_FOUND, SE_ERR_FNF, true, errAssociatedAppMissing},
        {ERROR_PATH_NOT_FOUND, SE_ERR_PNF, true, errAssociatedAppMissing},
        {ERROR_FILE_NOT_FOUND, SE_ERR_FNF, false, errFileAttributes},
        {ERROR_ACCESS_DENIED, SE_ERR_ACCESSDENIED, true, errOperationFailed},
        {ERROR_DDE_FAIL, SE_ERR_DDEFAIL, true, errOperationFailed},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.code, shellOpenFailure(c.error, c.instApp, c.documentExists)) << c.error << " " << c.instApp;
}

}  // namespace

TROVASK_ALL_BUILDS(AppProcessTest);
TROVASK_ALL_BUILDS(ShellOpenTest);
