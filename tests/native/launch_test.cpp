// Launching programs: argument checks, the command line the program really
// receives for each template shape, the record of the launch, and that
// refused or failed launches start nothing and leak nothing.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "apps/launch.h"
#include "core/result_codes.h"
#include "core/string_list.h"
#include "core/unique.h"
#include "natives.h"
#include "support/app_fixtures.h"
#include "support/gui_fixture.h"
#include "support/names.h"
#include "support/process_state.h"
#include "support/refusals.h"
#include "support/std_handles.h"
#include "support/text.h"

using host::Ref;

namespace {

// The command line buildCommandLine makes of a template and arguments, or
// the code it refuses them with.
struct Built {
    ResultCode code;
    std::wstring line;
};
Built build(const std::wstring& head, const std::wstring& commandTemplate, const std::vector<std::wstring>& args)
{
    UniqueWideStringList list(newWideStringList(static_cast<uint32_t>(args.size())));
    for (const std::wstring& a : args) appendStringListEntry(list.get(), a.c_str(), kPathBufferSize);
    wchar_t line[kPathBufferSize];
    ResultCode code = buildCommandLine(line, head.c_str(), commandTemplate.c_str(), list.get());
    return {code, code == errNone ? std::wstring(line) : std::wstring()};
}

// Cases of the builder for one head: the line's tail after the head as it
// heads the line (lineHead), or refused with errBadArgument (tail empty).
struct BuilderCase {
    std::wstring commandTemplate;
    std::vector<std::wstring> args;
    std::wstring tail;
};
void expectBuilt(const std::wstring& head, const std::wstring& lineHead, const std::vector<BuilderCase>& cases)
{
    for (const BuilderCase& c : cases) {
        SCOPED_TRACE(utf8Of(c.commandTemplate) + " | " + (c.args.empty() ? "" : utf8Of(c.args.back())));
        Built b = build(head, c.commandTemplate, c.args);
        if (c.tail.empty()) {
            EXPECT_CODE(errBadArgument, b.code);
        } else {
            EXPECT_CODE(errNone, b.code);
            EXPECT_EQ(utf8Of(lineHead + c.tail), utf8Of(b.line));
        }
    }
}

// The builder on its own, for each shape of template: every argument
// arrives whole in the word its placeholder stands in, as the program's C
// runtime reads the line (in both its older and its newer reading of ""
// inside quotes), or the line is refused. The launches below show the same
// on a real program and a real cmd.exe.
TEST(CommandLineBuilder, EachArgumentArrivesWholeInItsWordOrIsRefused)
{
    const std::wstring head = L"C:\\p\\v.exe";
    const std::wstring evil = L"c d --evil";
    expectBuilt(head, head,
                {
                    // A placeholder inside a quoted word is filled inside those quotes.
                    {L"v.exe \"--in=%1\" \"%2\"", {L"x", evil}, L" \"--in=x\" \"c d --evil\""},
                    {L"v.exe \"/file=%1\"", {evil}, L" \"/file=c d --evil\""},
                    // Outside quotes it is quoted where it holds a blank or is empty.
                    {L"v.exe %1", {L"my doc.txt"}, L" \"my doc.txt\""},
                    {L"v.exe --in=%1", {evil}, L" --in=\"c d --evil\""},
                    {L"v.exe %1 /e", {L""}, L" \"\" /e"},
                    {L"v.exe %1%2", {L"a b", L"c"}, L" \"a b\"c"},
                    {L"v.exe \\\"%1", {evil}, L" \\\"\"c d --evil\""},
                    // Where a quote of the template closes just before it, a quote of
                    // the builder's own would read as a quote character ("" within
                    // quotes): no line delivers it.
                    {L"v.exe \"/t \"%1\"", {evil}, L""},
                    {L"v.exe \"/t \"%1\"", {L"x"}, L" \"/t \"x\""},
                    {L"v.exe \"/file=\"%1\"", {evil}, L""},
                    // A quote after a placeholder is the template's, not the placeholder's.
                    {L"v.exe -o%12x %2\"", {L"v", L"w"}, L" -ovx w\""},
                    {L"v.exe %1\"", {evil}, L""},
                    // Backslashes before a quote: an argument's and the template's own
                    // before a placeholder are doubled there, the template's escapes kept.
                    {L"v.exe \"%1\"", {L"C:\\my dir\\"}, L" \"C:\\my dir\\\\\""},
                    {L"v.exe %1", {L"C:\\my dir\\"}, L" \"C:\\my dir\\\\\""},
                    {L"v.exe \"x\\%1\"", {L""}, L" \"x\\\\\""},
                    {L"v.exe \"x\\%1\"", {}, L" \"x\\\\\""},
                    {L"v.exe \"%1\\\\\"", {L"a\\"}, L" \"a\\\\\\\\\""},
                    // "" within quotes: the runtimes differ on whether the quotes go on,
                    // so an argument after it is whole only without blanks.
                    {L"v.exe \"a\"\"%1\"", {evil}, L""},
                    {L"v.exe \"a\"\"%1\"", {L"x"}, L" \"a\"\"x\""},
                    // Characters, never bytes: U+8868 (whose code-page-932 form ends in
                    // the byte of '\\') is no backslash.
                    {L"v.exe \"%1\" \"%2\"", {L"\u4e00\u89a7\u8868", evil}, L" \"\u4e00\u89a7\u8868\" \"c d --evil\""},
                    // A whole quoted placeholder without an argument goes, quotes and all.
                    {L"v.exe \"%1\" \"%2\" /z", {L"one"}, L" \"one\"  /z"},
                });
}

// Where the program's name ends, and which program the line names.
TEST(CommandLineBuilder, TheProgramEndsAtAnExeThatAQuoteABlankOrTheEndFollows)
{
    const std::wstring head = L"C:\\p\\v.exe";
    EXPECT_EQ(utf8Of(head + L" \"x\""),
              utf8Of(build(head, L"\"C:\\tools.executables\\viewer.exe\" \"%1\"", {L"x"}).line));
    EXPECT_EQ(utf8Of(head + L" x"), utf8Of(build(head, L"C:\\a.executable\\V.EXE x", {}).line));
    EXPECT_EQ(utf8Of(head + L"\ty"), utf8Of(build(head, L"viewer.exe\ty", {}).line));
    // ".exe.bat" ends no program; text glued to the name would name
    // another file than the program (here a batch file).
    EXPECT_CODE(errTemplateNoExe, build(head, L"viewer.exe.bat %1", {L"x"}).code);
    EXPECT_CODE(errBadArgument, build(head, L"\"viewer.exe\".bat %1", {L"x"}).code);
    EXPECT_CODE(errBadArgument, build(head, L"viewer.exe\"\"x %1", {L"x"}).code);
}

// A batch program's line is read by cmd.exe: '^' escapes the next
// character outside quotes, a quote too, which then opens no quotes for
// cmd.exe but does for the batch file's parameters; an argument is lenient
// only inside both.
TEST(CommandLineBuilder, ABatchProgramsArgumentsAreCheckedWhereCmdReadsThem)
{
    const std::wstring head = L"C:\\p\\rec.bat";
    const std::wstring run = L"&C:\\m\\marker.exe ";
    expectBuilt(head, L"\"" + head + L"\"",
                {
                    {L"v.exe \"--in=%1\" \"%2\"", {L"x", run}, L" \"--in=x\" \"" + run + L"\""},
                    {L"v.exe \"/t \"%1\"", {run}, L""},
                    {L"v.exe \"/t \"%1\"", {L"x"}, L" \"/t \"x\""},
                    {L"v.exe ^\" %1 \"", {L"a&b"}, L""},
                    {L"v.exe ^\" %1 \"", {L"ab"}, L" ^\" ab \""},
                    {L"v.exe \"^%1\"", {L"a&b"}, L" \"^a&b\""},
                    {L"v.exe \"%1\"", {L"C:\\dir\\"}, L" \"C:\\dir\\\""},
                    {L"v.exe %1", {L"a b"}, L""},
                    {L"v.exe \"%1\" \"%2\"", {L"\u4e00\u89a7\u8868|"}, L" \"\u4e00\u89a7\u8868|\" "},
                });
}

class LaunchTest : public BuildTest {
protected:
    ::testing::AssertionResult untouched(Ref appData)
    {
        for (size_t i = 0; i < 5; ++i)
            if (vm().intAt(appData, i) != host::kUnset)
                return ::testing::AssertionFailure() << "appData " << writtenElement(vm(), appData, i, Output::Ints);
        return ::testing::AssertionSuccess();
    }
};

TEST_P(LaunchTest, ArgumentChecksRefuseWithNothingWrittenOrStarted)
{
    GuiRecordFile record;
    const std::string tmpl = "\"gui_app.exe\" \"%1\"";
    host::StringRef path = vm().string(guiAppPath()), text = vm().string(tmpl), empty = vm().string("");
    host::StringArray one = vm().stringArray(1);
    vm().setStringAt(one, 0, vm().string("doc"));
    struct Case {
        const char* what;
        host::StringRef appPath, reserved1, reserved2, commandTemplate;
        size_t appDataLength;  // 0: null
        int32_t argCount;
        host::StringArray args;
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
        host::IntArray appData = c.appDataLength ? vm().intArray(c.appDataLength) : host::null;
        EXPECT_TRUE(refusesArguments(vm(),
                                     [&] {
                                         return host::natives::nativeLaunchApp(vm(), c.appPath, c.reserved1,
                                                                               c.reserved2, c.commandTemplate, appData,
                                                                               c.argCount, c.args);
                                     },
                                     {Output::ints(appData)}));
    }
    EXPECT_TRUE(childProcesses().empty());

    // A null element among the arguments that are used is refused the same way.
    host::StringArray withNull = vm().stringArray(2);
    vm().setStringAt(withNull, 0, vm().string("doc"));
    host::IntArray appData = vm().intArray(5);
    host::StringRef two = vm().string("\"gui_app.exe\" \"%1\" \"%2\"");
    EXPECT_CODE(errBadArgument, host::natives::nativeLaunchApp(vm(), path, empty, empty, two, appData, 2, withNull));
    EXPECT_TRUE(untouched(appData));
    EXPECT_TRUE(childProcesses().empty());
}

// Each template shape, launched for real: the command line the fixture got,
// and the words its C runtime split it into.
TEST_P(LaunchTest, PlaceholdersFillTheCommandLineTheProgramReceives)
{
    GuiRecordFile record;
    const std::string head = shortPath(guiAppPath());
    ASSERT_FALSE(head.empty());
    const std::string exe = "\"" + guiAppPath() + "\"";
    struct Case {
        std::string commandTemplate;
        std::vector<std::string> args;
        std::string tail;  // the command line after the head
        std::vector<std::string> words;  // what the program received
    };
    const Case cases[] = {
        // A quoted placeholder keeps an argument with spaces one word.
        {exe + " \"%1\"", {"my doc.txt"}, " \"my doc.txt\"", {"my doc.txt"}},
        // An unquoted one is quoted where it holds a blank, so it stays one word.
        {exe + " %1", {"my doc.txt"}, " \"my doc.txt\"", {"my doc.txt"}},
        {exe + " %1", {"plain.txt"}, " plain.txt", {"plain.txt"}},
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
        // Digits run on; a quote after them is the template's own (here it
        // opens quotes that the line's end closes).
        {exe + " -o%12x %2\"", {"v", "w"}, " -ovx w\"", {"-ovx", "w"}},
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
        host::IntArray appData = vm().intArray(5);
        ASSERT_CODE(0, launchApp(vm(), guiAppPath(), c.commandTemplate, c.args, appData));
        LaunchedApp app(vm().ints(appData));
        std::optional<GuiRecord> got = record.wait();
        ASSERT_TRUE(got);
        EXPECT_EQ(head + c.tail, got->commandLine);
        EXPECT_EQ(c.words, got->args);
    }
}

// Each shape a template gives its placeholder, with a document that would
// split into three words and one that ends in a backslash: the program's
// C runtime gets each document whole, in its placeholder's word, or the
// launch is refused and nothing starts.
TEST_P(LaunchTest, EveryShapeOfPlaceholderGivesTheDocumentAsOneWord)
{
    GuiRecordFile record;
    const std::string exe = "\"" + guiAppPath() + "\"";
    const std::string evil = "c d --evil";
    struct Case {
        std::string commandTemplate;
        std::vector<std::string> args;
        std::vector<std::string> words;  // empty: refused
    };
    const Case cases[] = {
        {exe + " \"--in=%1\" \"%2\"", {"x", evil}, {"--in=x", evil}},
        {exe + " \"/file=%1\"", {evil}, {"/file=" + evil}},
        {exe + " --in=%1", {evil}, {"--in=" + evil}},
        {exe + " %1 %2", {evil, "C:\\my dir\\"}, {evil, "C:\\my dir\\"}},
        {exe + " \"%1\" \"%2\"", {"C:\\my dir\\", evil}, {"C:\\my dir\\", evil}},
        // No line gives it as one word here: the template's quote closes
        // just before the placeholder.
        {exe + " \"/t \"%1\"", {evil}, {}},
        {exe + " \"/file=\"%1\"", {evil}, {}},
        {exe + " \"/t \"%1\"", {"x"}, {"/t x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandTemplate);
        record.clear();
        host::IntArray appData = vm().intArray(5);
        int32_t code = launchApp(vm(), guiAppPath(), c.commandTemplate, c.args, appData);
        if (c.words.empty()) {
            EXPECT_CODE(errBadArgument, code);
            EXPECT_TRUE(untouched(appData));
            continue;
        }
        ASSERT_CODE(0, code);
        LaunchedApp app(vm().ints(appData));
        std::optional<GuiRecord> got = record.wait();
        ASSERT_TRUE(got);
        EXPECT_EQ(c.words, got->args) << got->commandLine;
    }
}

// Only the arguments that placeholders use are taken in, so the memory a
// launch takes is bounded by what its command line can hold, whatever
// argCount is: three million elements, all but the used two unread (nulls
// and a double quote among them would be refused if they were read).
TEST_P(LaunchTest, OnlyTheArgumentsThatPlaceholdersUseAreTakenIn)
{
    GuiRecordFile record;
    const int32_t count = 3000000;
    host::StringArray args = vm().stringArray(count);
    vm().setStringAt(args, 0, vm().string("first"));
    vm().setStringAt(args, 1, vm().string("second one"));
    vm().setStringAt(args, 2, vm().string("unused \" quote"));
    host::IntArray appData = vm().intArray(5);
    if (jni()) vm().jvm()->clearCalls();
    ASSERT_CODE(0, host::natives::nativeLaunchApp(vm(), vm().string(guiAppPath()), vm().string(""), vm().string(""),
                                                  vm().string("\"gui_app.exe\" %1 \"%2\" /x"), appData, count, args));
    LaunchedApp app(vm().ints(appData));
    if (jni()) {
        const std::vector<std::string>& calls = vm().jvm()->calls;
        EXPECT_EQ(2, std::count(calls.begin(), calls.end(), std::string("GetObjectArrayElement")));
    }
    std::optional<GuiRecord> got = record.wait();
    ASSERT_TRUE(got);
    EXPECT_EQ((std::vector<std::string>{"first", "second one", "/x"}), got->args);
}

// However long an argument, no more of it is read than the cut keeps: a
// 150,000,000-character document (cut to 511, then too long for the line,
// so refused) does not raise the peak working set by more than a few MB.
TEST_P(LaunchTest, AHugeArgumentCostsNoMoreMemoryThanItsCut)
{
    TROVASK_JNI_ONLY();
    GuiRecordFile record;
    // Made in place: no copy of it raises the peak before the call.
    host::StringRef huge{{reinterpret_cast<uintptr_t>(vm().jvm()->newString(std::string(150000000, 'h')))}};
    host::StringArray args = vm().stringArray(1);
    vm().setStringAt(args, 0, huge);
    host::IntArray appData = vm().intArray(5);
    PROCESS_MEMORY_COUNTERS before = {}, after = {};
    before.cb = after.cb = sizeof before;
    ASSERT_TRUE(GetProcessMemoryInfo(GetCurrentProcess(), &before, sizeof before));
    EXPECT_CODE(errBadArgument,
                host::natives::nativeLaunchApp(vm(), vm().string(guiAppPath()), vm().string(""), vm().string(""),
                                               vm().string("\"gui_app.exe\" %1"), appData, 1, args));
    ASSERT_TRUE(GetProcessMemoryInfo(GetCurrentProcess(), &after, sizeof after));
    EXPECT_LT(after.PeakWorkingSetSize - before.PeakWorkingSetSize, size_t{8} << 20)
        << before.PeakWorkingSetSize << " -> " << after.PeakWorkingSetSize;
    EXPECT_TRUE(untouched(appData));
    EXPECT_TRUE(childProcesses().empty());
}

// Twenty used arguments: twenty elements read in one call, more than the 16
// local references a VM guarantees at once unless each is given back once
// copied (the fake JVM fails the call past them).
TEST_P(LaunchTest, ManyUsedArgumentsHoldOneLocalReferenceAtATime)
{
    GuiRecordFile record;
    std::string commandTemplate = "\"" + guiAppPath() + "\"";
    std::vector<std::string> args;
    for (int i = 0; i < 20; ++i) {
        commandTemplate += " %" + std::to_string(i + 1);
        args.push_back("a" + std::to_string(i));
    }
    host::IntArray appData = vm().intArray(5);
    ASSERT_CODE(0, launchApp(vm(), guiAppPath(), commandTemplate, args, appData));
    if (jni()) EXPECT_GE(1u, vm().jvm()->mostLocals);
    LaunchedApp app(vm().ints(appData));
    std::optional<GuiRecord> got = record.wait();
    ASSERT_TRUE(got);
    EXPECT_EQ(args, got->args);
}

TEST_P(LaunchTest, NullArgumentListWithCountZeroIsAccepted)
{
    GuiRecordFile record;
    host::IntArray appData = vm().intArray(5);
    ASSERT_CODE(0, host::natives::nativeLaunchApp(vm(), vm().string(guiAppPath()), vm().string(""), vm().string(""),
                                                  vm().string("\"gui_app.exe\" \"%1\" /only"), appData, 0, host::null));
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
    const std::string head = shortPath(guiAppPath());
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
        {"512 characters", guiAppPath(), exe + " %1", {over}, errBadArgument},
        {"argument cut to 511, still too long", guiAppPath(), exe + " %1", {std::string(600, 'c')}, errBadArgument},
        {"many short arguments", guiAppPath(), exe + std::string(" %1 %1 %1 %1 %1 %1 %1 %1 %1 %1"),
         std::vector<std::string>(10, std::string(60, 'm')), errBadArgument},
        {"empty program path", "", exe + " %1", {"a"}, errBadArgument},
        {"quote in the program path", "C:\\x.exe\" /evil \"", exe + " %1", {"a"}, errBadArgument},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::IntArray appData = vm().intArray(5);
        EXPECT_CODE(c.code, launchApp(vm(), c.appPath, c.commandTemplate, c.args, appData));
        EXPECT_TRUE(untouched(appData));
    }
    EXPECT_TRUE(childProcesses().empty());
    EXPECT_FALSE(record.read());

    // One character less fits, and arrives whole.
    host::IntArray appData = vm().intArray(5);
    const std::string fits = over.substr(1);
    ASSERT_CODE(0, launchApp(vm(), guiAppPath(), exe + " %1", {fits}, appData));
    LaunchedApp app(vm().ints(appData));
    std::optional<GuiRecord> got = record.wait();
    ASSERT_TRUE(got);
    EXPECT_EQ(511u, got->commandLine.size());
    EXPECT_EQ(std::vector<std::string>{fits}, got->args);
}

// A template is taken whole or refused: cut, its last switch would change
// ("--safe-mode" cut to "--s") and another command would run.
TEST_P(LaunchTest, ATemplateLongerThanTheNativesTakeIsRefusedNotCut)
{
    GuiRecordFile record;
    const std::string exe = "\"" + guiAppPath() + "\"";
    auto templateOf = [&](size_t length) {
        const std::string tail = " --safe-mode";
        return exe + " " + std::string(length - exe.size() - 1 - tail.size(), 'p') + tail;
    };
    for (size_t length : {519u, 512u}) {
        host::IntArray appData = vm().intArray(5);
        ASSERT_EQ(length, templateOf(length).size());
        EXPECT_CODE(errBadArgument, launchApp(vm(), guiAppPath(), templateOf(length), {}, appData)) << length;
        EXPECT_TRUE(untouched(appData)) << length;
    }
    EXPECT_TRUE(childProcesses().empty());
    EXPECT_FALSE(record.read());

    host::IntArray appData = vm().intArray(5);
    const std::string exactly = templateOf(511);
    ASSERT_CODE(0, launchApp(vm(), guiAppPath(), exactly, {}, appData));
    LaunchedApp app(vm().ints(appData));
    std::optional<GuiRecord> got = record.wait();
    ASSERT_TRUE(got);
    ASSERT_EQ(2u, got->args.size());
    EXPECT_EQ("--safe-mode", got->args[1]);
}

// cmd.exe named as the program reads its command line as it reads a batch
// program's: each argument reaches it as given, or nothing starts, whatever
// case or extension names it.
TEST_P(LaunchTest, CmdExeNamedAsTheProgramGetsTheBatchRules)
{
    ScratchDir dir;
    MarkerProgram marker(dir.file("marker.exe"));
    ASSERT_FALSE(marker.path().empty());
    char system[MAX_PATH];
    ASSERT_NE(0u, GetSystemDirectoryA(system, MAX_PATH));
    const std::string folder = system;
    for (const char* name : {"cmd.exe", "CMD.EXE", "Cmd", "cmd.exe.", "cmd.Exe "}) {
        const std::string program = folder + "\\" + name;
        SCOPED_TRACE(program);
        const struct {
            const char* commandTemplate;
            std::string arg;
        } refused[] = {
            {"cmd.exe /c type %1", "x&" + marker.path()},
            {"cmd.exe /c type %1", "x|" + marker.path()},
            {"cmd.exe /c type %1", "x y"},
            {"cmd.exe /c type \"%1\"", "%PATH%&" + marker.path()},
            {"cmd.exe /c type \"%1\"", "x!y"},
        };
        for (const auto& c : refused) {
            host::IntArray appData = vm().intArray(5);
            EXPECT_CODE(errBadArgument, launchApp(vm(), program, c.commandTemplate, {c.arg}, appData))
                << c.commandTemplate << " " << c.arg;
            EXPECT_TRUE(untouched(appData));
        }
        // What cmd.exe takes as given still starts.
        host::IntArray appData = vm().intArray(5);
        ASSERT_CODE(0, launchApp(vm(), program, "cmd.exe /c exit %1", {"7"}, appData));
        LaunchedApp app(vm().ints(appData));
        ASSERT_TRUE(app.waitForExit());
        EXPECT_EQ(7u, app.exitCode());
    }
    EXPECT_EQ(std::vector<std::string>{}, marker.runs(1000));
}

// A batch program runs under cmd.exe, which reads its command line again:
// each argument reaches the batch file as Java gave it (the batch file
// records its first two parameters, %1 and %2, as cmd.exe hands them over),
// or the launch is refused and nothing starts.
TEST_P(LaunchTest, BatchProgramsGetEachArgumentAsGivenOrNothingStarts)
{
    ScratchDir dir;
    const std::string folder = dir.file("batch (old) & new");
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    MarkerProgram marker(dir.file("marker.exe"));
    ASSERT_FALSE(marker.path().empty());
    // Writes "<its path without extension>.txt".
    const std::string recorder = "@echo off\r\n"
                                 "> \"%~dpn0.txt\" echo 1=%1\r\n"
                                 ">> \"%~dpn0.txt\" echo 2=%2\r\n"
                                 ">> \"%~dpn0.txt\" echo end\r\n";
    auto batchFile = [&](const std::string& name) {
        std::string path = folder + "\\" + name;
        UniqueHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        DWORD written = 0;
        WriteFile(file.get(), recorder.data(), static_cast<DWORD>(recorder.size()), &written, nullptr);
        return path;
    };
    const std::string bat = batchFile("record.bat"), cmd = batchFile("RECORD2.CMD"), mixed = batchFile("rec3.Bat");
    const std::string percent = batchFile("100%.bat");
    // An environment variable holding a double quote: expanded inside
    // quotes, it would end them and let the rest run as a command.
    std::optional<ScopedEnvironment> quote(std::in_place, "TROVASK_QUOTE", "\"");
    const std::string quoted = "\"viewer.exe\" \"%1\"", bare = "viewer.exe %1", two = "viewer.exe \"%1\" \"%2\"";
    // The scratch path holds no space: the marker needs no quotes, which
    // every launch refuses in an argument.
    ASSERT_EQ(std::string::npos, marker.path().find(' '));
    const std::string run = "&" + marker.path();
    struct Case {
        std::string program, commandTemplate;
        std::vector<std::string> args;
        std::vector<std::string> recorded;  // empty: refused
    };
    const Case cases[] = {
        // Spaces, parentheses and command characters are carried in quotes.
        {bat, quoted, {"C:\\my docs (old)\\a&b.txt"}, {"1=\"C:\\my docs (old)\\a&b.txt\"", "2="}},
        {bat, two, {"a b", "c,d;e=f^g<h>|i"}, {"1=\"a b\"", "2=\"c,d;e=f^g<h>|i\""}},
        // cmd.exe knows no backslash escapes: a final one is not doubled.
        {bat, quoted, {"C:\\dir\\"}, {"1=\"C:\\dir\\\"", "2="}},
        {bat, quoted, {""}, {"1=\"\"", "2="}},
        {bat, bare, {"plain.txt"}, {"1=plain.txt", "2="}},
        {cmd, quoted, {"x y"}, {"1=\"x y\"", "2="}},
        {mixed, bare, {"C:\\a.txt"}, {"1=C:\\a.txt", "2="}},
        // Outside quotes a command character, a delimiter or nothing at all
        // would not arrive as given.
        {bat, bare, {"C:\\docs\\a.txt" + run}, {}},
        {bat, bare, {"a|" + marker.path()}, {}},
        {bat, bare, {"a b"}, {}},
        {bat, bare, {"a,b"}, {}},
        {bat, bare, {"a;b"}, {}},
        {bat, bare, {"a=b"}, {}},
        {bat, bare, {"a\tb"}, {}},
        {bat, bare, {"(x)"}, {}},
        {bat, bare, {"a^" + run}, {}},
        {bat, bare, {"a<b"}, {}},
        {bat, bare, {""}, {}},
        // '%' and '!' are expanded even inside quotes; a line break ends the command.
        {bat, quoted, {"x%TROVASK_QUOTE%" + run + "&rem "}, {}},
        {bat, quoted, {"100%"}, {}},
        {bat, quoted, {"a!b!"}, {}},
        {bat, quoted, {"a\r\n" + marker.path()}, {}},
        {cmd, two, {"fine", "x%TROVASK_QUOTE%" + run}, {}},
        // The system drops a final dot or space: still a batch file.
        {bat + ".", bare, {"a" + run}, {}},
        {bat + " ", bare, {"a" + run}, {}},
        {percent, quoted, {"doc"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program + " | " + c.commandTemplate + " | " + (c.args.empty() ? "" : c.args.back()));
        host::IntArray appData = vm().intArray(5);
        int32_t code = launchApp(vm(), c.program, c.commandTemplate, c.args, appData);
        if (c.recorded.empty()) {
            EXPECT_CODE(errBadArgument, code);
            EXPECT_TRUE(untouched(appData));
            continue;
        }
        ASSERT_CODE(0, code);
        LaunchedApp app(vm().ints(appData));
        const std::string record = c.program.substr(0, c.program.size() - 4) + ".txt";
        std::vector<std::string> lines;
        for (DWORD start = GetTickCount(); GetTickCount() - start < 10000; Sleep(20)) {
            std::string text = readFile(record);
            if (text.find("end\r\n") == std::string::npos) continue;
            for (size_t at = 0, eol; (eol = text.find("\r\n", at)) != std::string::npos; at = eol + 2)
                lines.push_back(text.substr(at, eol - at));
            break;
        }
        ASSERT_FALSE(lines.empty()) << "no record";
        lines.pop_back();
        EXPECT_EQ(c.recorded, lines);
        EXPECT_TRUE(app.waitForExit());
        DeleteFileA(record.c_str());
    }
    quote.reset();
    EXPECT_EQ(std::vector<std::string>{}, marker.runs(1500));
}

// The template shapes that would let a command through cmd.exe unless the
// builder guards them: the template's own quotes around or before a
// placeholder, a quote escaped with '^', text glued to the program's name
// that makes the line name a batch file. The
// batch file records %*, the whole line as cmd.exe hands it on.
TEST_P(LaunchTest, ATemplatesQuotesNeverLetABatchArgumentRunACommand)
{
    ScratchDir dir;
    MarkerProgram marker(dir.file("marker.exe"));
    ASSERT_FALSE(marker.path().empty());
    ASSERT_EQ(std::string::npos, marker.path().find(' '));
    const std::string script = "@echo off\r\n"
                               "> \"%~dpn0.txt\" echo all=%*\r\n"
                               ">> \"%~dpn0.txt\" echo end\r\n";
    const std::string bat = dir.write("rec.bat", script);
    const std::string program = dir.file("prog.exe");
    ASSERT_TRUE(CopyFileA(guiAppPath().c_str(), program.c_str(), FALSE));
    dir.write("prog.exe.bat", script);
    const std::string run = "&" + marker.path() + " ";
    struct Case {
        std::string program, commandTemplate;
        std::vector<std::string> args;
        int32_t code;
        std::string recorded;  // after "all=", for code 0
    };
    const Case cases[] = {
        // In quotes the '&' is text, and the batch file gets it so.
        {bat, "viewer.exe \"--in=%1\" \"%2\"", {"x", run}, 0, "\"--in=x\" \"" + run + "\""},
        // Outside cmd.exe's quotes: refused.
        {bat, "viewer.exe \"/t \"%1\"", {run}, errBadArgument, ""},
        {bat, "viewer.exe \"/file=\"%1\"", {run}, errBadArgument, ""},
        {bat, "viewer.exe ^\" %1 \"", {"a" + run}, errBadArgument, ""},
        // The line would name prog.exe.bat.
        {program, "\"viewer.exe\".bat %1", {run}, errBadArgument, ""},
        {program, "viewer.exe.bat %1", {run}, errTemplateNoExe, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program + " | " + c.commandTemplate);
        host::IntArray appData = vm().intArray(5);
        int32_t code = launchApp(vm(), c.program, c.commandTemplate, c.args, appData);
        ASSERT_CODE(c.code, code);
        if (code != 0) {
            EXPECT_TRUE(untouched(appData));
            continue;
        }
        LaunchedApp app(vm().ints(appData));
        const std::string record = dir.file("rec.txt");
        std::string text;
        for (DWORD start = GetTickCount(); GetTickCount() - start < 10000; Sleep(20)) {
            text = readFile(record);
            if (text.find("end\r\n") != std::string::npos) break;
        }
        ASSERT_NE(std::string::npos, text.find("end\r\n")) << "no record";
        EXPECT_EQ("all=" + c.recorded, text.substr(0, text.find("\r\n")));
        EXPECT_TRUE(app.waitForExit());
        DeleteFileA(record.c_str());
    }
    EXPECT_EQ(std::vector<std::string>{}, marker.runs(1500));
}

// The launched program holds no handle of the host. The standard handles
// stand for the case that matters: after the VM closed its standard output
// (System.out.close()), GetStdHandle still answers the closed handle's
// value, which a handle made later takes: here the read end of a new
// inheritable pipe, made for something else. Input and error are pipes
// that GetStdHandle answers outright, and one more inheritable pipe stands
// for one made for some other child. Once the host closes its own ends,
// each pipe's other end finds that nobody holds them (a write fails as
// broken, a read sees the end) while the program still runs. With a
// console the program's standard handles are the console's, opened afresh
// and the only handles it inherits; without one it has none.
TEST_P(LaunchTest, TheProgramInheritsNoHandleOfTheHost)
{
    GuiRecordFile record;
    struct Pipe {
        UniqueHandle read, write;
    };
    SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
    auto makePipe = [&] {
        Pipe p;
        EXPECT_TRUE(CreatePipe(p.read.put(), p.write.put(), &inheritable, 0));
        return p;
    };
    auto ended = [](HANDLE readEnd) {
        DWORD available = 0;
        return !PeekNamedPipe(readEnd, nullptr, 0, nullptr, &available, nullptr) && GetLastError() == ERROR_BROKEN_PIPE;
    };
    auto broken = [](HANDLE writeEnd) {
        DWORD written = 0;
        if (WriteFile(writeEnd, "x", 1, &written, nullptr)) return false;
        DWORD error = GetLastError();
        return error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE;
    };
    const ScopedStdHandles saved;
    for (bool console : {false, true}) {
        SCOPED_TRACE(console ? "with a console" : "without a console");
        std::optional<ScopedConsole> own;
        if (console)
            ASSERT_TRUE(own.emplace());
        else
            FreeConsole();

        // The closed standard output, its value taken by a new pipe's read end.
        StalePipeOutput out;
        ASSERT_TRUE(out.ready()) << "the pipe did not take the closed handle's value";
        ASSERT_EQ(out.read, GetStdHandle(STD_OUTPUT_HANDLE));
        Pipe in = makePipe(), err = makePipe(), other = makePipe();
        SetStdHandle(STD_INPUT_HANDLE, in.read.get());
        SetStdHandle(STD_ERROR_HANDLE, err.write.get());

        record.clear();
        host::IntArray appData = vm().intArray(5);
        int32_t code = launchApp(vm(), guiAppPath(), "\"gui_app.exe\"", {}, appData);
        saved.restore();
        ASSERT_CODE(0, code);
        {
            LaunchedApp app(vm().ints(appData));
            std::optional<GuiRecord> got = record.wait();
            ASSERT_TRUE(got);
            EXPECT_EQ(console ? "console,console,console" : "none,none,none", got->standardHandles);
            out.closeRead();
            in.read.reset();
            err.write.reset();
            other.write.reset();
            EXPECT_TRUE(out.nobodyReads()) << "the program holds the pipe behind the closed standard output";
            EXPECT_TRUE(broken(in.write.get()));
            EXPECT_TRUE(ended(err.read.get()));
            EXPECT_TRUE(ended(other.read.get()));
            EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(app.process(), 0)) << "still running";
        }
    }
}

TEST_P(LaunchTest, RecordIdentifiesTheNewProcessAndItsThread)
{
    GuiRecordFile record;
    host::IntArray appData = vm().intArray(6);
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
        host::IntArray appData = vm().intArray(5);
        ASSERT_CODE(0, launchApp(vm(), program, tmpl, {"a document.txt"}, appData));
        LaunchedApp app(vm().ints(appData));
        std::optional<GuiRecord> got = record.wait();
        ASSERT_TRUE(got);
        EXPECT_EQ(shortPath(program) + " \"a document.txt\"", got->commandLine);
        EXPECT_EQ(std::vector<std::string>{"a document.txt"}, got->args);
    }
    // Without one (here: the path lacks its ".exe", which the system adds),
    // the path as given heads it, quoted since it holds spaces.
    {
        record.clear();
        const std::string bare = folder + "\\gui app";
        ASSERT_TRUE(shortPath(bare).empty());
        host::IntArray appData = vm().intArray(5);
        ASSERT_CODE(0, launchApp(vm(), bare, tmpl, {"doc"}, appData));
        LaunchedApp app(vm().ints(appData));
        std::optional<GuiRecord> got = record.wait();
        ASSERT_TRUE(got);
        EXPECT_EQ("\"" + bare + "\" \"doc\"", got->commandLine);
        EXPECT_EQ(std::vector<std::string>{"doc"}, got->args);
    }
    // A program that does not exist cannot be started.
    host::IntArray appData = vm().intArray(5);
    EXPECT_CODE(errCreateProcess, launchApp(vm(), folder + "\\missing.exe", tmpl, {"doc"}, appData));
    EXPECT_TRUE(untouched(appData));
    EXPECT_TRUE(childProcesses().empty());
}

TEST_P(LaunchTest, HandleCountsStayStableAcrossCalls)
{
    GuiRecordFile record;
    const std::string tmpl = "\"gui_app.exe\" \"%1\"";
    auto round = [&] {
        host::IntArray appData = vm().intArray(5);
        ASSERT_CODE(0, launchApp(vm(), guiAppPath(), tmpl, {"doc"}, appData));
        {
            LaunchedApp app(vm().ints(appData));
            ASSERT_TRUE(record.wait());
            EXPECT_CODE(0, host::natives::nativeVerifyNativeAppData(vm(), appData));
            EXPECT_CODE(0, host::natives::nativeMoveApp(vm(), appData, 3, 0));
            EXPECT_CODE(0, host::natives::nativeQuitApp(vm(), appData, 0));
            EXPECT_TRUE(app.waitForExit());
        }
        record.clear();
        host::IntArray refused = vm().intArray(5);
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
    // The strings are read into the call's own buffers (GetStringRegion):
    // a VM short of memory for string chars is never asked.
    {
        host::IntArray launched = vm().intArray(5);
        ASSERT_CODE(0, withoutMemory(vm(), VmRequest::StringChars,
                                     [&] { return launchApp(vm(), guiAppPath(), tmpl, {"doc"}, launched); }));
        LaunchedApp app(vm().ints(launched));
    }
    host::IntArray appData = vm().intArray(5);
    auto launch = [&] { return launchApp(vm(), guiAppPath(), tmpl, {"doc"}, appData); };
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
