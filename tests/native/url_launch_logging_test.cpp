// URL launching end to end: real DDE servers playing the two browsers, a URL
// scheme and an ".htm" association of the test's own whose programs record
// how they were started, and the strategy's log lines as a real debug-output
// viewer receives them. No test opens a real browser: ".htm" belongs to the
// test's own class for the whole of each test.
#include <windows.h>

#include <algorithm>
#include <optional>

#include "core/diagnostics.h"
#include "core/result_codes.h"
#include "core/unique.h"
#include "debug_viewer.h"
#include "natives.h"
#include "support/app_fixtures.h"
#include "support/builds.h"
#include "support/gui_fixture.h"
#include "support/process_state.h"
#include "support/std_handles.h"

using host::Ref;

namespace {

// The URI form of an ASCII URL whose only characters a URI may not hold
// raw are spaces, double quotes and backslashes.
std::string encodeAwkward(const std::string& url)
{
    std::string out;
    for (char c : url) out += c == '"' ? "%22" : c == ' ' ? "%20" : c == '\\' ? "%5C" : std::string(1, c);
    return out;
}

// The first `limit` bytes of an encoded ASCII URL, without a split escape.
std::string cutEncoded(const std::string& encoded, size_t limit)
{
    if (encoded.size() <= limit) return encoded;
    size_t n = limit;
    if (encoded[n - 1] == '%')
        n -= 1;
    else if (encoded[n - 2] == '%')
        n -= 2;
    return encoded.substr(0, n);
}

// A URL of `length` characters with spaces and double quotes in it.
std::string awkwardUrl(const std::string& scheme, size_t length)
{
    std::string url = scheme + ":/page with \"quotes\" and spaces?q=";
    while (url.size() < length) url += "ab\"c d";
    return url.substr(0, length);
}

class UrlLaunchLogging : public BuildTest {
protected:
    void SetUp() override
    {
        BuildTest::SetUp();
        record = dir.file("browser-record.txt");
        htmClass = uniqueName("trovask.htm.");
        useHandler(recorderPath(), "\"%1\"");
        htm = std::make_unique<ExtensionClassOverride>(".htm", htmClass);
    }
    void TearDown() override
    {
        htm.reset();
        BuildTest::TearDown();
    }
    // The ".htm" class's open command: `program`, the record file, `tail`.
    void useHandler(const std::string& program, const std::string& tail)
    {
        std::string command = "\"" + program + "\" \"" + record + "\"";
        if (!tail.empty()) command += " " + tail;
        keys.set(htmClass + "\\shell\\open\\command", command);
    }

    int32_t launch(const std::string& url, int32_t showMode = 1)
    {
        return host::natives::nativeLaunchURL(vm(), vm().string(url), vm().string(dir.path() + "\\"), showMode,
                                              vm().intArray(1));
    }
    // The library's own lines (process id 0), once a line of the format
    // `last` has arrived. (The system's own copy of each message, with the
    // real process id, may come first; the wait is for the library's copy.)
    std::vector<std::string> lines(host::DebugViewer& viewer, const char* last)
    {
        const std::string_view prefix = diagnosticPrefix(last);
        for (DWORD start = GetTickCount(); GetTickCount() - start < 5000; Sleep(5)) {
            std::vector<std::string> own = viewer.messagesFrom(0);
            for (const std::string& line : own)
                if (line.rfind(prefix, 0) == 0) return own;
        }
        ADD_FAILURE() << "no line " << prefix;
        return viewer.messagesFrom(0);
    }
    // The first four lines of a launch that the DDE strategy did not take:
    // each browser's refusal (no connection when it is not running, no item
    // when that could not be made), the DDE outcome, and the shell's answer.
    void expectDdeThenShell(const std::vector<std::string>& own, const char* ieRefusal, bool shellOpened)
    {
        ASSERT_GE(own.size(), 4u);
        EXPECT_EQ(formatDiagnostic(ieRefusal, "IEXPLORE"), own[0]);
        EXPECT_EQ(formatDiagnostic(diagDdeConnect, "NETSCAPE"), own[1]);
        EXPECT_EQ(formatDiagnostic(diagUrlDdeResult, static_cast<unsigned long>(errDdeConnect)), own[2]);
        long res = 0;
        ASSERT_EQ(1, sscanf(own[3].c_str(), diagUrlShellResult, &res)) << own[3];
        EXPECT_EQ(shellOpened, res > 32) << own[3];
    }
    bool recorderRan() { return GetFileAttributesA(record.c_str()) != INVALID_FILE_ATTRIBUTES; }

    ScratchDir dir;
    ClassesKeys keys;
    std::string record, htmClass;
    std::unique_ptr<ExtensionClassOverride> htm;
};

TEST_P(UrlLaunchLogging, DdeRequestCarriesTheUrlAsOneQuotedField)
{
    DdeServer ie("IEXPLORE");
    ASSERT_TRUE(ie.running());
    // Schemes nobody handles: a URL the DDE strategy does not take ends with
    // the test's own ".htm" command, never in a browser.
    const std::string scheme = uniqueName("trvknoscheme");
    const std::string url = awkwardUrl(scheme, 140);
    host::DebugViewer viewer;
    EXPECT_CODE(0, launch(url));
    EXPECT_EQ(std::vector<std::string>{formatDiagnostic(diagUrlDdeResult, 0ul)}, lines(viewer, diagUrlDdeResult));
    const std::string item = "\"" + encodeAwkward(url) + "\",,-1,,,,";
    ASSERT_LE(item.size(), 255u);
    EXPECT_EQ(std::vector<std::string>{item}, ie.items());
    EXPECT_FALSE(recorderRan());
}

TEST_P(UrlLaunchLogging, UrlTooLongForADdeItemGoesToTheNextStrategies)
{
    // A DDE string holds at most 255 characters, so the item of a long URL
    // cannot be made for either browser; the URL buffer keeps 2047
    // characters and the registry command takes 511 of them.
    DdeServer ie("IEXPLORE");
    ASSERT_TRUE(ie.running());
    for (size_t length : {600u, 3000u}) {
        const std::string url = awkwardUrl(uniqueName("trvknoscheme"), length);
        host::DebugViewer viewer;
        EXPECT_CODE(0, launch(url)) << length;
        std::optional<RecordedRun> run = awaitRecord(record);
        ASSERT_TRUE(run) << length;
        EXPECT_EQ((std::vector<std::string>{recorderPath(), record, cutEncoded(encodeAwkward(url), 511)}),
                  run->arguments);

        std::vector<std::string> own = lines(viewer, diagUrlCommandResult);
        ASSERT_EQ(5u, own.size()) << length;
        expectDdeThenShell(own, diagDdeItemString, false);
        EXPECT_EQ(formatDiagnostic(diagUrlCommandResult, 1l), own[4]);
        EXPECT_TRUE(ie.items().empty());
    }
}

TEST_P(UrlLaunchLogging, ServiceOrderFollowsTheHtmHandlersPath)
{
    struct Case {
        const char* handlerFolder;  // nullptr: the recorder where it is
        const char* server;  // the only browser running
        const char* refused;  // the service asked first in vain, if any
    };
    const Case cases[] = {
        {nullptr, "IEXPLORE", nullptr},
        {nullptr, "NETSCAPE", "IEXPLORE"},
        {"Netscape Navigator", "NETSCAPE", nullptr},
        {"nEtScApE", "IEXPLORE", "NETSCAPE"},
        {"NETSCAPE", "IEXPLORE", "NETSCAPE"},
    };
    for (const Case& c : cases) {
        std::string handler = recorderPath();
        if (c.handlerFolder) {
            CreateDirectoryA(dir.file(c.handlerFolder).c_str(), nullptr);
            handler = dir.file(std::string(c.handlerFolder) + "\\browser.exe");
            ASSERT_TRUE(copyProgram(recorderPath(), handler));
        }
        useHandler(handler, "\"%1\"");
        DdeServer server(c.server);
        ASSERT_TRUE(server.running());
        const std::string url = uniqueName("trvknoscheme") + "://example.invalid/" + c.server;
        host::DebugViewer viewer;
        EXPECT_CODE(0, launch(url)) << c.server;
        std::vector<std::string> expected;
        if (c.refused) expected.push_back(formatDiagnostic(diagDdeConnect, c.refused));
        expected.push_back(formatDiagnostic(diagUrlDdeResult, 0ul));
        EXPECT_EQ(expected, lines(viewer, diagUrlDdeResult))
            << c.server << " " << (c.handlerFolder ? c.handlerFolder : "");
        EXPECT_EQ(std::vector<std::string>{"\"" + url + "\",,-1,,,,"}, server.items());
        EXPECT_FALSE(recorderRan());
    }
}

TEST_P(UrlLaunchLogging, WithoutBrowserTheShellOpensTheUrlInTheChosenShowMode)
{
    const std::string scheme = uniqueName("trvkscheme");
    keys.urlScheme(scheme, recorderCommand(record, "\"%1\""));
    const std::string url = scheme + ":/the page?x=1";
    const struct {
        int32_t showMode;
        int showCommand;
    } cases[] = {
        {1, SW_SHOWNORMAL},    {2, SW_SHOWNOACTIVATE}, {3, SW_SHOWMINIMIZED},
        {4, SW_SHOWMAXIMIZED}, {0, SW_SHOWNORMAL},     {5, SW_SHOWNORMAL},
    };
    for (const auto& c : cases) {
        host::DebugViewer viewer;
        EXPECT_CODE(0, launch(url, c.showMode)) << c.showMode;
        std::optional<RecordedRun> run = awaitRecord(record);
        ASSERT_TRUE(run) << c.showMode;
        EXPECT_EQ(c.showCommand, run->showCommand) << c.showMode;
        ASSERT_EQ(3u, run->arguments.size()) << run->commandLine;
        EXPECT_EQ(scheme + ":/the%20page?x=1", run->arguments[2]);

        std::vector<std::string> own = lines(viewer, diagUrlShellResult);
        EXPECT_EQ(4u, own.size());
        expectDdeThenShell(own, diagDdeConnect, true);
    }
}

TEST_P(UrlLaunchLogging, RegistryCommandGetsTheUrlAsOneQuotedArgument)
{
    // A scheme nobody handles: the shell refuses it and the ".htm" command runs.
    const std::string url = awkwardUrl(uniqueName("trvknoscheme"), 600);
    const std::string asArgument = cutEncoded(encodeAwkward(url), 511);
    const struct {
        const char* what;
        std::string tail;  // after the record file in the open command
        std::vector<std::string> arguments;
    } cases[] = {
        {"quoted placeholder", "\"%1\"", {recorderPath(), record, asArgument}},
        {"bare placeholder, text after it", "%1 --dropped", {recorderPath(), record, asArgument}},
        {"no placeholder", "--kept", {recorderPath(), record, "--kept", asArgument}},
    };
    for (const auto& c : cases) {
        useHandler(recorderPath(), c.tail);
        host::DebugViewer viewer;
        // The show mode is the shell strategy's alone.
        EXPECT_CODE(0, launch(url, 3)) << c.what;
        std::optional<RecordedRun> run = awaitRecord(record);
        ASSERT_TRUE(run) << c.what;
        EXPECT_EQ(c.arguments, run->arguments) << c.what << ": " << run->commandLine;
        EXPECT_EQ(SW_SHOWNORMAL, run->showCommand) << c.what;

        std::vector<std::string> own = lines(viewer, diagUrlCommandResult);
        ASSERT_EQ(5u, own.size()) << c.what;
        expectDdeThenShell(own, diagDdeConnect, false);
        EXPECT_EQ(formatDiagnostic(diagUrlCommandResult, 1l), own[4]);
    }
}

TEST_P(UrlLaunchLogging, WhenEveryStrategyFailsTheResultIsTheLastOnes)
{
    const std::string url = uniqueName("trvknoscheme") + ":nothing";
    struct Case {
        const char* what;
        std::string command;  // empty: no open command at all
    };
    const Case cases[] = {
        {"no open command", ""},
        {"open command names no program", "\"" + dir.file("gone.exe") + "\" \"%1\""},
    };
    for (const Case& c : cases) {
        RegDeleteTreeA(HKEY_CLASSES_ROOT, (htmClass + "\\shell").c_str());
        if (!c.command.empty()) keys.set(htmClass + "\\shell\\open\\command", c.command);
        host::DebugViewer viewer;
        EXPECT_CODE(errUrlCommand, launch(url)) << c.what;
        std::vector<std::string> own = lines(viewer, diagUrlCommandResult);
        ASSERT_FALSE(own.empty());
        EXPECT_EQ(formatDiagnostic(diagUrlCommandResult, 0l), own.back()) << c.what;
        const std::string ddeFailed = formatDiagnostic(diagUrlDdeResult, static_cast<unsigned long>(errDdeConnect));
        EXPECT_NE(own.end(), std::find(own.begin(), own.end(), ddeFailed)) << c.what;
    }
}

// The shell would run the program that a file: URL names; the DDE browser
// and the ".htm" command (a browser) only show it.
TEST_P(UrlLaunchLogging, FileUrlsGoToTheBrowserNeverToTheShell)
{
    MarkerProgram marker(dir.file("marker.exe"));
    ASSERT_FALSE(marker.path().empty());
    std::string forward = marker.path();
    for (char& c : forward)
        if (c == '\\') c = '/';
    const std::string urls[] = {"file:///" + forward, "FILE:" + marker.path(), "File://localhost/" + forward};
    for (const std::string& url : urls) {
        host::DebugViewer viewer;
        EXPECT_CODE(0, launch(url)) << url;
        std::optional<RecordedRun> run = awaitRecord(record);
        ASSERT_TRUE(run) << url;
        EXPECT_EQ((std::vector<std::string>{recorderPath(), record, encodeAwkward(url)}), run->arguments);
        EXPECT_EQ((std::vector<std::string>{"launchURLDDE, hcon=NULL for IEXPLORE\n",
                                            "launchURLDDE, hcon=NULL for NETSCAPE\n", "iLURL2, theErr=0x2000001e\n",
                                            "iLURL3, b=1\n"}),
                  lines(viewer, "iLURL3"))
            << url;
    }
    DdeServer ie("IEXPLORE");
    ASSERT_TRUE(ie.running());
    EXPECT_CODE(0, launch(urls[0]));
    EXPECT_EQ(std::vector<std::string>{"\"" + urls[0] + "\",,-1,,,,"}, ie.items());
    EXPECT_EQ(std::vector<std::string>{}, marker.runs(1500));
}

// The shell gets the URL with its scheme's class, which opens it with the
// scheme's own command: a program named like the URL in the working
// directory never runs (handed over as a bare name, the URL would run it).
TEST_P(UrlLaunchLogging, AProgramNamedLikeTheUrlNeverRuns)
{
    const std::string scheme = uniqueName("trvkscheme");
    const std::string schemeRecord = dir.file("scheme-record.txt");
    keys.urlScheme(scheme, recorderCommand(schemeRecord, "\"%1\""));
    // "http" as well, whose class is the system's own.
    for (const std::string& s : {scheme, std::string("http")}) {
        MarkerProgram marker(dir.file(s + ":update.exe"));
        ASSERT_FALSE(marker.path().empty()) << s;
        {
            const ScopedCurrentDirectory inside(dir.path());
            ASSERT_TRUE(inside);
            EXPECT_CODE(0, launch(s + ":update")) << s;
        }
        EXPECT_EQ(std::vector<std::string>{}, marker.runs(1500)) << s;
        // The scheme's handler would be given that program's path in place
        // of the URL here (tools/repro/shell_class_url.cpp): the ".htm"
        // command opens the URL instead.
        std::optional<RecordedRun> run = awaitRecord(record);
        ASSERT_TRUE(run) << s;
        EXPECT_EQ((std::vector<std::string>{recorderPath(), record, s + ":update"}), run->arguments);
        DeleteFileA(marker.path().c_str());
    }
    EXPECT_FALSE(awaitRecord(schemeRecord, 500));

    // Without that program, the scheme's handler gets the URL itself.
    const std::string url = scheme + ":update";
    EXPECT_CODE(0, launch(url));
    std::optional<RecordedRun> run = awaitRecord(schemeRecord);
    ASSERT_TRUE(run);
    EXPECT_EQ((std::vector<std::string>{recorderPath(), schemeRecord, url}), run->arguments);
}

// The shell gets only a scheme whose class is a URL protocol: any other
// class of HKEY_CLASSES_ROOT (exefile's command is "%1" %*) would run a
// program named like the URL, one with ".exe" or one named exactly so. The
// ".htm" command, a browser, opens such a URL instead.
TEST_P(UrlLaunchLogging, OnlyAUrlProtocolReachesTheShellAndNoProgramNamedLikeTheUrlRuns)
{
    const std::string plain = uniqueName("trvkplain"), registered = uniqueName("trvkscheme");
    const std::string schemeRecord = dir.file("scheme-record.txt");
    // A class with an open command, but no URL protocol.
    keys.set(plain + "\\shell\\open\\command", recorderCommand(schemeRecord, "\"%1\""));
    keys.urlScheme(registered, recorderCommand(schemeRecord, "\"%1\""));
    struct Case {
        std::string url, program;  // the program in the working directory, named like the URL
    };
    const Case cases[] = {
        {"exefile:evil", "exefile:evil"},
        {"exefile:evil", "exefile:evil.exe"},
        {plain + ":evil", plain + ":evil"},
        {plain + ":page", ""},
        {registered + ":update", registered + ":update"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url + " with " + c.program);
        std::optional<MarkerProgram> marker;
        if (!c.program.empty()) {
            marker.emplace(dir.file(c.program));
            ASSERT_FALSE(marker->path().empty());
        }
        char previous[MAX_PATH];
        ASSERT_NE(0u, GetCurrentDirectoryA(MAX_PATH, previous));
        ASSERT_TRUE(SetCurrentDirectoryA(dir.path().c_str()));
        host::DebugViewer viewer;
        EXPECT_CODE(0, launch(c.url));
        SetCurrentDirectoryA(previous);
        std::optional<RecordedRun> run = awaitRecord(record);
        ASSERT_TRUE(run);
        EXPECT_EQ((std::vector<std::string>{recorderPath(), record, c.url}), run->arguments);
        std::vector<std::string> own = lines(viewer, diagUrlCommandResult);
        expectDdeThenShell(own, diagDdeConnect, false);
        if (marker) {
            EXPECT_EQ(std::vector<std::string>{}, marker->runs(1000));
            DeleteFileA(marker->path().c_str());
        }
    }
    EXPECT_FALSE(awaitRecord(schemeRecord, 500));
}

// The program the ".htm" command starts holds no handle of the host: with
// the standard output closed and its value taken by a new pipe (as after
// System.out.close()), it must not hold that pipe's end.
TEST_P(UrlLaunchLogging, TheRegistryCommandsProgramInheritsNoStandardHandleOfTheHost)
{
    GuiRecordFile gui;
    useHandler(guiAppPath(), "\"%1\"");
    const std::string url = uniqueName("trvknoscheme") + ":page";
    StalePipeOutput pipe;
    ASSERT_TRUE(pipe.ready());
    int32_t code = launch(url);
    pipe.restore();
    ASSERT_CODE(0, code);
    std::optional<GuiRecord> got = gui.wait();
    ASSERT_TRUE(got);
    DWORD processId = 0;
    GetWindowThreadProcessId(got->window, &processId);
    UniqueHandle process(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, processId));
    ASSERT_TRUE(process);
    EXPECT_NE("pipe", got->standardHandles.substr(got->standardHandles.find(',') + 1, 4));
    pipe.closeRead();
    EXPECT_TRUE(pipe.nobodyReads()) << "the program holds the pipe behind the closed standard output";
    EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(process.get(), 0)) << "still running";
    TerminateProcess(process.get(), 1);
    WaitForSingleObject(process.get(), 5000);
}

// The shell route hands the scheme's class over (SEE_MASK_CLASSNAME): its
// own command gets the URL as it is. As a bare name, the shell would expand
// what reads as an environment variable in the encoded URL (%25NAME%25), and
// take a URL whose scheme names a file in the working directory for a path.
TEST_P(UrlLaunchLogging, TheShellRouteOpensTheUrlByItsSchemesClass)
{
    const std::string scheme = uniqueName("trvkscheme");
    const std::string schemeRecord = dir.file("scheme-record.txt");
    keys.urlScheme(scheme, recorderCommand(schemeRecord, "\"%1\""));
    const std::string variable = "25" + uniqueName("TRVKLEAK");
    SetEnvironmentVariableA(variable.c_str(), "leaked");
    // A file named like the scheme in the working directory.
    const std::string named = dir.file(scheme);
    ASSERT_TRUE(UniqueHandle(CreateFileA(named.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr)));
    const std::string value = variable.substr(2);
    const struct {
        std::string url, encoded;
    } cases[] = {
        {scheme + ":/%" + value + "%", scheme + ":/%25" + value + "%25"},
        {scheme + ":page", scheme + ":page"},
    };
    char previous[MAX_PATH];
    ASSERT_NE(0u, GetCurrentDirectoryA(MAX_PATH, previous));
    ASSERT_TRUE(SetCurrentDirectoryA(dir.path().c_str()));
    for (const auto& c : cases) {
        host::DebugViewer viewer;
        EXPECT_CODE(0, launch(c.url)) << c.url;
        std::optional<RecordedRun> run = awaitRecord(schemeRecord);
        ASSERT_TRUE(run) << c.url;
        EXPECT_EQ((std::vector<std::string>{recorderPath(), schemeRecord, c.encoded}), run->arguments)
            << run->commandLine;
        expectDdeThenShell(lines(viewer, diagUrlShellResult), diagDdeConnect, true);
    }
    SetCurrentDirectoryA(previous);
    SetEnvironmentVariableA(variable.c_str(), nullptr);
    EXPECT_FALSE(awaitRecord(record, 500)) << "the .htm command ran";
}

// Every strategy receives the URL in URI form: a quote cannot end its
// argument, a %NAME% is not expanded, a trailing backslash does not escape
// the closing quote; a URL already in that form arrives byte for byte.
TEST_P(UrlLaunchLogging, EveryStrategyGetsTheUrlInUriForm)
{
    const std::string registered = uniqueName("trvkscheme");
    const std::string schemeRecord = dir.file("scheme-record.txt");
    keys.urlScheme(registered, recorderCommand(schemeRecord, "\"%1\""));
    const std::string unregistered = uniqueName("trvknoscheme");
    const ScopedEnvironment secret("TROVASK_URL_SECRET", "leaked");
    const struct {
        std::string path, encoded;
    } cases[] = {
        {"//x/\" --evil \"y", "//x/%22%20--evil%20%22y"},
        {"//x/%TROVASK_URL_SECRET%?u=%USERNAME%", "//x/%25TROVASK_URL_SECRET%25?u=%25USERNAME%25"},
        {"//x/dir\\", "//x/dir%5C"},
        {"//x/<a>^`{b}|c%7", "//x/%3Ca%3E%5E%60%7Bb%7D%7Cc%257"},
        {"//x/a%20b?q=%C3%A9&r=%7B%22#f", "//x/a%20b?q=%C3%A9&r=%7B%22#f"},
        {std::string("//x/\x01\t\x7f"), "//x/%01%09%7F"},
    };
    for (const auto& c : cases) {
        {
            DdeServer ie("IEXPLORE");
            ASSERT_TRUE(ie.running());
            EXPECT_CODE(0, launch(unregistered + ":" + c.path)) << c.path;
            EXPECT_EQ(std::vector<std::string>{"\"" + unregistered + ":" + c.encoded + "\",,-1,,,,"}, ie.items())
                << c.path;
        }
        EXPECT_CODE(0, launch(registered + ":" + c.path)) << c.path;
        std::optional<RecordedRun> run = awaitRecord(schemeRecord);
        ASSERT_TRUE(run) << c.path;
        EXPECT_EQ((std::vector<std::string>{recorderPath(), schemeRecord, registered + ":" + c.encoded}),
                  run->arguments)
            << run->commandLine;

        EXPECT_CODE(0, launch(unregistered + ":" + c.path)) << c.path;
        run = awaitRecord(record);
        ASSERT_TRUE(run) << c.path;
        EXPECT_EQ((std::vector<std::string>{recorderPath(), record, unregistered + ":" + c.encoded}), run->arguments)
            << run->commandLine;
    }
}

TROVASK_ALL_BUILDS(UrlLaunchLogging);

}  // namespace
