// Text beyond ASCII through the natives, under the code page CTest runs the
// suite with (1252 and 932): every name a walk gives opens the entry it
// stands for; text the code page cannot carry is refused with nothing done;
// arguments and link names arrive exact in the program and on disk. The
// RNI builds get the code page's bytes, as their VM converts them.
#include <windows.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/result_codes.h"
#include "core/unique.h"
#include "natives.h"
#include "support/app_fixtures.h"
#include "support/gui_fixture.h"
#include "support/names.h"
#include "support/text.h"

using host::Ref;

namespace {

// Creates an empty file (it must not exist), with all three of its times
// set to `at` when given.
bool createFile(const std::wstring& path, const FILETIME* at = nullptr)
{
    const UniqueHandle h(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
    if (!h) return false;
    if (at) SetFileTime(h.get(), at, at, at);
    return true;
}

// The names of the table, each created as UTF-16; directories end in "\".
const std::vector<std::wstring> kNames = {
    L"R\u00e9sum\u00e9.txt", L"na\u00efve caf\u00e9.txt", L"\u00dcn\u00efc\u00f6d\u00e9 dir\\", L"price \u20ac5.txt",
    L"\u65e5\u672c\u8a9e.txt", L"\u041f\u0440\u0438\u0432\u0435\u0442.txt", L"a\uff02b.txt", L"a\u2215b.txt",
    // Best fit turns the first into the second: the walk must not.
    L"\u0100.txt", L"A.txt", L"\uff71\uff72.txt", L"plain.txt"};

// A character that best fit would turn into a quote, a slash or a letter,
// and that this code page cannot carry.
std::vector<std::wstring> uncarried()
{
    std::vector<std::wstring> out;
    for (const wchar_t* c : {L"\uff02", L"\u2215", L"\u0100", L"\u00a5"})
        if (!ansiOf(c)) out.push_back(c);
    return out;
}

class TextTest : public BuildTest {
protected:
    std::wstring dirW() { return wide(dir.path()); }

    // An empty file whose path is exactly 510 units, under directories of
    // the scratch directory; "" when it cannot be made.
    std::wstring fileOf510Units()
    {
        std::wstring folder = dirW();
        while (folder.size() + 1 + 81 < 509) {
            folder += L"\\" + std::wstring(80, L'f');
            if (!CreateDirectoryW(folder.c_str(), nullptr)) return L"";
        }
        const std::wstring file = folder + L"\\" + std::wstring(510 - folder.size() - 1, L'n');
        return file.size() == 510 && createFile(file) ? file : L"";
    }

    // Files get last-write days 1, 2, 3... in table order, so that a date
    // read by name tells which file the name opened.
    void createTable()
    {
        for (size_t i = 0; i < kNames.size(); ++i) {
            std::wstring name = kNames[i];
            std::wstring path = dirW() + L"\\" + name;
            if (name.back() == L'\\') {
                path.pop_back();
                ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr));
                continue;
            }
            const FILETIME time = fileTime(2001, 1, static_cast<WORD>(i + 1), 12);
            ASSERT_TRUE(createFile(path, &time)) << utf8Of(name);
        }
    }

    // The name a walk must give: under JNI the exact name; under RNI the
    // exact name when the code page carries it, else the short name.
    std::wstring expectedName(std::wstring name)
    {
        if (name.back() == L'\\') name.pop_back();
        if (jni() || ansiOf(name)) return name;
        std::wstring shortName = shortNameOf(dirW() + L"\\" + name);
        EXPECT_FALSE(shortName.empty()) << utf8Of(name) << " has no short name here";
        return shortName;
    }

    // Every name of one walk, as Java receives it.
    std::vector<std::wstring> walk(const std::wstring& pattern)
    {
        std::vector<std::wstring> names;
        host::IntArray handle = vm().intArray(1), attrs = vm().intArray(1);
        host::StringArray name = vm().stringArray(1);
        int32_t rc = host::natives::nativeFindFirstFile(vm(), javaText(vm(), pattern), handle, attrs, name);
        if (rc != errNone) {
            ADD_FAILURE() << codeText(rc);
            return names;
        }
        do {
            std::optional<std::wstring> text = textAt(vm(), name, 0);
            EXPECT_TRUE(text) << "a name Java cannot read";
            if (text) names.push_back(*text);
        } while ((rc = host::natives::nativeFindNextFile(vm(), vm().intAt(handle, 0), attrs, name)) == errNone);
        EXPECT_CODE(errNoMoreFiles, rc);
        host::natives::nativeFindClose(vm(), vm().intAt(handle, 0));
        return names;
    }

    // The launched recorder's arguments after the record file.
    std::optional<std::vector<std::string>> launchRecorder(const std::vector<host::StringRef>& words)
    {
        std::string record = dir.file("record.txt");
        host::StringArray args = vm().stringArray(words.size() + 1);
        vm().setStringAt(args, 0, vm().string(record));
        std::string tmpl = "\"arg_recorder.exe\" \"%1\"";
        for (size_t i = 0; i < words.size(); ++i) {
            vm().setStringAt(args, i + 1, words[i]);
            tmpl += " \"%" + std::to_string(i + 2) + "\"";
        }
        host::IntArray appData = vm().intArray(5);
        int32_t rc =
            host::natives::nativeLaunchApp(vm(), vm().string(recorderPath()), vm().string(""), vm().string(""),
                                           vm().string(tmpl), appData, static_cast<int32_t>(words.size() + 1), args);
        if (rc != errNone) {
            ADD_FAILURE() << codeText(rc);
            return std::nullopt;
        }
        LaunchedApp app(vm().ints(appData));
        std::optional<RecordedRun> run = awaitRecord(record);
        if (!run) return std::nullopt;
        return std::vector<std::string>(run->arguments.begin() + 2, run->arguments.end());
    }

    ScratchDir dir;
};

TEST_P(TextTest, EveryListedNameOpensTheEntryItNames)
{
    createTable();
    std::vector<std::wstring> listed = walk(dirW() + L"\\*");
    std::set<std::wstring> expected = {L".", L".."};
    for (const std::wstring& name : kNames) expected.insert(expectedName(name));
    EXPECT_EQ(expected, std::set<std::wstring>(listed.begin(), listed.end()));
    EXPECT_EQ(expected.size(), listed.size()) << "a name given twice";

    // Each name, as the walk gave it, opens its own entry: the date tells.
    std::map<std::wstring, int> day;
    for (size_t i = 0; i < kNames.size(); ++i) day[expectedName(kNames[i])] = static_cast<int>(i + 1);
    for (const std::wstring& name : listed) {
        if (name == L"." || name == L"..") continue;
        SCOPED_TRACE(utf8Of(name));
        host::StringRef path = javaText(vm(), dirW() + L"\\" + name);
        host::IntArray attributes = vm().intArray(1), date = vm().intArray(6);
        ASSERT_CODE(0, host::natives::nativeGetFileAttributes(vm(), path, attributes));
        bool directory = (vm().intAt(attributes, 0) & 0x2) != 0;  // the library's directory bit
        EXPECT_EQ(day[name] == 3, directory);  // the table's one directory
        if (directory) continue;
        ASSERT_CODE(0, host::natives::nativeGetFileDate(vm(), 1, path, date));
        EXPECT_EQ(2001, vm().intAt(date, 0));
        EXPECT_EQ(day[name], vm().intAt(date, 2));
    }
}

TEST_P(TextTest, PatternsWithTextBeyondAsciiFindTheirEntries)
{
    createTable();
    for (const std::wstring& name : kNames) {
        std::wstring stem = name.substr(0, name.find(L'.'));
        if (!ansiOf(stem) || stem.back() == L'\\') continue;
        SCOPED_TRACE(utf8Of(stem));
        std::vector<std::wstring> found = walk(dirW() + L"\\" + stem + L"*");
        EXPECT_NE(found.end(), std::find(found.begin(), found.end(), expectedName(name)));
    }
}

TEST_P(TextTest, TextTheCodePageCannotCarryReachesTheSystemAsItself)
{
    if (!jni()) GTEST_SKIP() << "the Microsoft VM converts its strings itself";
    createTable();
    std::string record = dir.file("record.txt");
    for (const std::wstring& c : uncarried()) {
        SCOPED_TRACE(utf8Of(c));
        // The file-system natives take JNI's text whole: the name is found
        // exactly, or the system says it is not there.
        const std::wstring fileName = L"a" + c + L"b.txt";
        bool present = std::find(kNames.begin(), kNames.end(), fileName) != kNames.end();
        host::IntArray attributes = vm().intArray(1);
        EXPECT_CODE(
            present ? errNone : errFileAttributes,
            host::natives::nativeGetFileAttributes(vm(), javaText(vm(), dirW() + L"\\" + fileName), attributes));
        EXPECT_EQ(0, vm().intAt(attributes, 0));

        std::vector<std::wstring> holding;
        for (const std::wstring& n : kNames)
            if (n.find(c) != std::wstring::npos) holding.push_back(n);
        host::IntArray handle = vm().intArray(1), attrs = vm().intArray(1);
        host::StringArray name = vm().stringArray(1);
        int32_t rc =
            host::natives::nativeFindFirstFile(vm(), javaText(vm(), dirW() + L"\\*" + c + L"*"), handle, attrs, name);
        EXPECT_CODE(holding.empty() ? errNoMatch : errNone, rc);
        if (rc == errNone) {
            EXPECT_EQ(holding.front(), textAt(vm(), name, 0));
            host::natives::nativeFindClose(vm(), vm().intAt(handle, 0));
        }

        // The link is written with the target as given.
        std::wstring link = dirW() + L"\\made.lnk";
        EXPECT_CODE(errNone, host::natives::nativeCreateFileAlias(vm(), javaText(vm(), dirW() + L"\\x" + c + L"y"),
                                                                  javaText(vm(), link), 0));
        EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(link.c_str()));
        DeleteFileW(link.c_str());

        // The launch carries it in UTF-16, whether the template or an
        // argument holds it: the program gets the text as given. But an
        // argument holding a character that the line's ANSI form (best fit)
        // reads as a double quote would end its quotes for a program that
        // reads that form: it is refused, and nothing starts.
        char fitted[4];
        const bool readsAsQuote =
            WideCharToMultiByte(CP_ACP, 0, c.c_str(), 1, fitted, sizeof fitted, nullptr, nullptr) == 1 &&
            fitted[0] == '"';
        const std::wstring recorderTemplate = L"\"arg_recorder.exe\" \"%1\" \"%2\"";
        for (const auto& [tmpl, word] : {std::pair{recorderTemplate, L"x" + c + L" y"},
                                         std::pair{recorderTemplate + L" " + c, std::wstring(L"w")}}) {
            host::StringArray args = vm().stringArray(2);
            host::IntArray appData = vm().intArray(5);
            vm().setStringAt(args, 0, vm().string(record));
            vm().setStringAt(args, 1, javaText(vm(), word));
            int32_t rc = host::natives::nativeLaunchApp(vm(), vm().string(recorderPath()), vm().string(""),
                                                        vm().string(""), javaText(vm(), tmpl), appData, 2, args);
            if (readsAsQuote && word.find(c) != std::wstring::npos) {
                EXPECT_CODE(errBadArgument, rc);
                continue;
            }
            ASSERT_CODE(errNone, rc);
            LaunchedApp app(vm().ints(appData));
            std::optional<RecordedRun> run = awaitRecord(record);
            ASSERT_TRUE(run);
            ASSERT_LE(3u, run->arguments.size());
            EXPECT_EQ(utf8Of(word), run->arguments[2]);
        }
    }
    // A U+0000 inside would end the path early: refused too.
    host::IntArray attributes = vm().intArray(1);
    EXPECT_CODE(errBadArgument, host::natives::nativeGetFileAttributes(
                                    vm(), javaText(vm(), dirW() + std::wstring(L"\\plain.txt\0.exe", 15)), attributes));
    EXPECT_FALSE(awaitRecord(record, 500)) << "a program ran once more after its record was read";
}

TEST_P(TextTest, ArgumentsArriveExactInTheProgram)
{
    std::vector<std::wstring> words;
    for (const wchar_t* w : {L"R\u00e9sum\u00e9.txt", L"price \u20ac5", L"\u65e5\u672c\u8a9e.txt", L"\uff71\uff72",
                             L"\u00fc\u00df \u00e0 \u00e7", L"a\uff02b"})
        if (ansiOf(w)) words.push_back(w);
    ASSERT_GE(words.size(), 2u);
    std::vector<host::StringRef> refs;
    std::vector<std::string> expected;
    for (const std::wstring& w : words) {
        refs.push_back(javaText(vm(), w));
        expected.push_back(utf8Of(w));
    }
    std::optional<std::vector<std::string>> got = launchRecorder(refs);
    ASSERT_TRUE(got) << "the program wrote no record";
    EXPECT_EQ(expected, *got);
}

TEST_P(TextTest, LongPathsAreCutToWholeCharactersOfTheCodePage)
{
    if (!jni()) GTEST_SKIP() << "the Microsoft VM cuts its strings itself";
    // A pattern of over 600 units whose first 511 UTF-16 units name a file.
    // A cut counted in Java's bytes (two or three a character here) or in
    // the code page's would name none. Folders of 80 characters each: a
    // Linux name holds at most 255 bytes of UTF-8.
    const wchar_t c = ansiOf(L"\u00e9") ? L'\u00e9' : L'\u65e5';
    const size_t width = 1;
    std::wstring folder = dirW();
    while (511 - folder.size() - 1 > 80 * width) {
        folder += L"\\" + std::wstring(80, c);
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    }
    const std::wstring name((511 - folder.size() - 1) / width, c);
    const std::wstring file = folder + L"\\" + name;
    ASSERT_TRUE(createFile(file));
    EXPECT_EQ(std::vector<std::wstring>{name}, walk(file + std::wstring(600, c)));
}

TEST_P(TextTest, LinkNamesArriveExactOnDiskAndResolveToTheirTargets)
{
    createTable();
    // Under JNI every name of the table is a target, the code page's or not.
    std::vector<std::wstring> targetNames;
    for (const std::wstring& name : kNames)
        if (name != L"plain.txt" && name.back() != L'\\' && (jni() || ansiOf(name))) targetNames.push_back(name);
    if (!jni()) targetNames.erase(targetNames.begin(), targetNames.end() - 1);
    ASSERT_FALSE(targetNames.empty());
    for (const std::wstring& targetName : targetNames)
        for (const std::wstring& linkName :
             {L"r\u00e9sum\u00e9.lnk", L"\u65e5\u672c\u8a9e.lnk", L"\u041f.lnk", L"a\uff02b\u2215c.lnk"}) {
            std::wstring target = dirW() + L"\\" + targetName;
            SCOPED_TRACE(utf8Of(targetName));
            // The RNI builds get the link path through their VM's code page.
            if (!jni() && !ansiOf(linkName)) continue;
            SCOPED_TRACE(utf8Of(linkName));
            std::wstring link = dirW() + L"\\" + linkName;
            ASSERT_CODE(0, host::natives::nativeCreateFileAlias(vm(), javaText(vm(), target), javaText(vm(), link), 0));
            EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(link.c_str())) << "not on disk under its name";

            host::StringArray resolved = vm().stringArray(1);
            ASSERT_CODE(0, host::natives::nativeResolveLinkFile(vm(), javaText(vm(), link), resolved, 0));
            std::optional<std::wstring> path = textAt(vm(), resolved, 0);
            ASSERT_TRUE(path);
            wchar_t longPath[MAX_PATH] = L"";
            GetLongPathNameW(path->c_str(), longPath, MAX_PATH);
            wchar_t longTarget[MAX_PATH] = L"";
            GetLongPathNameW(target.c_str(), longTarget, MAX_PATH);
            EXPECT_EQ(0, lstrcmpiW(longTarget, longPath)) << utf8Of(*path);
            DeleteFileW(link.c_str());
        }
}

// Names a best fit or a '?' would turn into a neighbour's, each beside that
// neighbour (told apart by attributes and dates); Greek, CJK, a pair; every
// path native used on each name as the walk gave it.
TEST_P(TextTest, EveryNativeOfAPathReachesTheListedEntryNotItsDecoy)
{
    struct Entry {
        std::wstring name;
        bool hidden, directory;
    };
    const std::vector<Entry> entries = {{L"\u0100.txt", false, false},
                                        {L"A.txt", true, false},
                                        {L"\uff21\uff22\uff23.txt", false, false},
                                        {L"ABC.txt", true, false},
                                        {L"a\u2215b.txt", false, false},
                                        {L"a", true, true},
                                        {L"\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac.txt", false, false},
                                        {L"\u65e5\u672c\u8a9e.exe", false, false},
                                        {L"\U0001F600 smile.txt", false, false}};
    std::map<std::wstring, size_t> index;
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        std::wstring path = dirW() + L"\\" + e.name;
        if (e.directory) {
            ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr));
        } else {
            const FILETIME time = fileTime(2003, 2, static_cast<WORD>(i + 1), 12);
            ASSERT_TRUE(createFile(path, &time)) << utf8Of(e.name);
        }
        if (e.hidden) SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_HIDDEN);
        index[expectedName(e.name)] = i;
    }
    // The decoy directory's own file, which "a/b.txt" would name.
    ASSERT_TRUE(createFile(dirW() + L"\\a\\b.txt"));

    std::vector<std::wstring> listed = walk(dirW() + L"\\*");
    std::set<std::wstring> expected = {L".", L".."};
    for (const auto& [name, i] : index) expected.insert(name);
    EXPECT_EQ(expected, std::set<std::wstring>(listed.begin(), listed.end()));
    for (const std::wstring& name : listed) {
        if (name == L"." || name == L"..") continue;
        SCOPED_TRACE(utf8Of(name));
        const Entry& e = entries[index[name]];
        host::StringRef path = javaText(vm(), dirW() + L"\\" + name);
        host::IntArray attributes = vm().intArray(1), mask = vm().intArray(1), type = vm().intArray(1),
                       date = vm().intArray(6);
        ASSERT_CODE(0, host::natives::nativeGetFileAttributes(vm(), path, attributes));
        int32_t expectedWord =
            (e.hidden ? 0x4 : 0) | (e.directory ? 0x2 : 0) |
            (!e.directory && e.name.size() > 4 && e.name.substr(e.name.size() - 4) == L".exe" ? 1 : 0);
        EXPECT_EQ(expectedWord, vm().intAt(attributes, 0));
        EXPECT_CODE(0, host::natives::nativeGetFileAttributesMask(vm(), path, mask));
        // None is a program: the type is looked for in each, and not found.
        EXPECT_CODE(errNotExecutable, host::natives::nativeGetExecutableType(vm(), path, type));
        if (e.directory) continue;
        for (int32_t selector : {0, 1, 2}) {
            ASSERT_CODE(0, host::natives::nativeGetFileDate(vm(), selector, path, date));
            if (selector == 2) continue;  // the last access may have moved
            EXPECT_EQ(2003, vm().intAt(date, 0));
            EXPECT_EQ(static_cast<int>(index[name] + 1), vm().intAt(date, 2));
        }
    }
}

// Half a pair is no reason to refuse: it reaches the system, which answers.
// Where the system can make such a name (Windows can; this system's file
// names cannot hold one: tools/repro/unpaired_surrogate_name.cpp), the walk
// gives it whole and the natives reach it.
TEST_P(TextTest, AnUnpairedSurrogateCrossesWhole)
{
    if (!jni()) GTEST_SKIP() << "the Microsoft VM's code page has no such character";
    const std::wstring name = std::wstring(L"half ") + L'\xd83d' + L" dir";
    if (!CreateDirectoryW((dirW() + L"\\" + name).c_str(), nullptr)) {
        host::IntArray attributes = vm().intArray(1);
        EXPECT_CODE(errFileAttributes,
                    host::natives::nativeGetFileAttributes(vm(), javaText(vm(), dirW() + L"\\" + name), attributes));
        host::IntArray handle = vm().intArray(1), attrs = vm().intArray(1);
        host::StringArray found = vm().stringArray(1);
        EXPECT_CODE(errNoMatch, host::natives::nativeFindFirstFile(vm(), javaText(vm(), dirW() + L"\\" + name + L"*"),
                                                                   handle, attrs, found));
        return;
    }
    EXPECT_EQ((std::vector<std::wstring>{name}), walk(dirW() + L"\\half*"));
    host::IntArray attributes = vm().intArray(1);
    EXPECT_CODE(0, host::natives::nativeGetFileAttributes(vm(), javaText(vm(), dirW() + L"\\" + name), attributes));
    EXPECT_EQ(0x2, vm().intAt(attributes, 0));
}

// A string of 600 units, and one of exactly 512, whose unit 511 is the
// first half of a pair: the cut takes 510 units, never half a character.
TEST_P(TextTest, ACutNeverFallsWithinAPair)
{
    if (!jni()) GTEST_SKIP() << "the Microsoft VM cuts its strings itself";
    const std::wstring file = fileOf510Units();
    ASSERT_FALSE(file.empty());
    const std::wstring name = file.substr(file.rfind(L'\\') + 1);
    for (size_t length : {600u, 512u}) {
        std::wstring pattern = file;
        while (pattern.size() < length) pattern += L"\U0001F600";
        ASSERT_EQ(length, pattern.size());
        ASSERT_TRUE(IS_HIGH_SURROGATE(pattern[510]));
        EXPECT_EQ(std::vector<std::wstring>{name}, walk(pattern)) << length;
        host::IntArray attributes = vm().intArray(1);
        EXPECT_CODE(0, host::natives::nativeGetFileAttributes(vm(), javaText(vm(), pattern), attributes)) << length;
    }
}

// A U+0000 is looked for in every unit the cut keeps, the last one too: at
// unit 510 it would end the path at an existing file.
TEST_P(TextTest, AU0000AsTheLastKeptUnitIsRefused)
{
    if (!jni()) GTEST_SKIP() << "the Microsoft VM's strings end at their first zero byte";
    const std::wstring file = fileOf510Units();
    ASSERT_FALSE(file.empty());
    host::IntArray attributes = vm().intArray(1);
    ASSERT_CODE(0, host::natives::nativeGetFileAttributes(vm(), javaText(vm(), file), attributes));
    for (const std::wstring& tail : {std::wstring(1, L'\0'), std::wstring(L"\0x", 2), std::wstring(L"\0xyz", 4)}) {
        attributes = vm().intArray(1);
        EXPECT_CODE(errBadArgument,
                    host::natives::nativeGetFileAttributes(vm(), javaText(vm(), file + tail), attributes))
            << tail.size();
        EXPECT_EQ(host::kUnset, vm().intAt(attributes, 0));
    }
}

// A version resource whose strings no single code page holds, read from a
// module named outside the code page, by the name the walk gave: JNI gets
// every string exactly; RNI gets the code page's text, its default
// character where the code page has none (never a best fit).
TEST_P(TextTest, VersionStringsOfAModuleOfAnyNameCrossExactly)
{
    const std::wstring moduleName = L"\u7248\u672c \u0100 \u0395.dll";
    const std::string source = host::exeDirectory() + "version_wide.dll";
    ASSERT_TRUE(
        CopyFileW(std::wstring(source.begin(), source.end()).c_str(), (dirW() + L"\\" + moduleName).c_str(), TRUE));
    std::vector<std::wstring> listed = walk(dirW() + L"\\*.dll");
    ASSERT_EQ(1u, listed.size());
    EXPECT_EQ(expectedName(moduleName), listed[0]);
    int32_t handle = host::natives::nativeVIPGetFileVersionInfoStart(vm(), javaText(vm(), dirW() + L"\\" + listed[0]));
    ASSERT_NE(0, handle);
    auto throughCodePage = [&](const std::wstring& text) {
        if (jni()) return text;
        char ansi[512];
        int n =
            WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.c_str(), -1, ansi, sizeof ansi, nullptr, nullptr);
        wchar_t back[512];
        MultiByteToWideChar(CP_ACP, 0, ansi, n, back, 512);
        return std::wstring(back);
    };
    for (const auto& [name, value] :
         {std::pair{"CompanyName", L"\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac \u65e5\u672c\u8a9e \U0001F600"},
          std::pair{"FileDescription", L"a\uff02b\u2215c \u0100"}, std::pair{"ProductName", L"R\u00e9sum\u00e9"}}) {
        SCOPED_TRACE(name);
        host::StringArray out = vm().stringArray(1);
        ASSERT_CODE(0, host::natives::nativeVIPVerQueryValue(vm(), handle, vm().string(name), out));
        EXPECT_EQ(throughCodePage(value), textAt(vm(), out, 0));
    }
    EXPECT_CODE(0, host::natives::nativeVIPGetFileVersionInfoEnd(vm(), handle));
}

// Past MAX_PATH: every file-system native reaches a file 400 units deep
// (the system gets it in its \\?\ form, tested on its own in
// long_path_test); the shell's display name keeps its own limit.
TEST_P(TextTest, APathOf400UnitsReachesTheFile)
{
    if (!jni()) GTEST_SKIP() << "the Microsoft VM cuts its strings at 511 bytes of the code page";
    std::wstring folder = dirW();
    while (folder.size() + 1 + 80 < 400 - 20) {
        folder += L"\\" + std::wstring(79, L'\u65e5') + L"d";
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    }
    const std::wstring name = std::wstring(400 - folder.size() - 1 - 4, L'\u0395') + L".exe";
    const std::wstring file = folder + L"\\" + name;
    ASSERT_EQ(400u, file.size());
    const FILETIME time = fileTime(2004, 3, 9, 12);
    ASSERT_TRUE(createFile(file, &time));

    EXPECT_EQ(std::vector<std::wstring>{name}, walk(folder + L"\\*.exe"));
    host::StringRef path = javaText(vm(), file);
    host::IntArray attributes = vm().intArray(1), date = vm().intArray(6), type = vm().intArray(1);
    ASSERT_CODE(0, host::natives::nativeGetFileAttributes(vm(), path, attributes));
    EXPECT_EQ(1, vm().intAt(attributes, 0));  // the program bit, by name
    ASSERT_CODE(0, host::natives::nativeGetFileDate(vm(), 1, path, date));
    EXPECT_EQ(2004, vm().intAt(date, 0));
    EXPECT_EQ(9, vm().intAt(date, 2));
    // Empty: no program, but found and read (a missing file answers the same
    // code, so the date above is what shows the file was reached).
    EXPECT_CODE(errNotExecutable, host::natives::nativeGetExecutableType(vm(), path, type));
    host::LongArray capacity = vm().longArray(2);
    ASSERT_CODE(0, host::natives::nativeGetVolumeCapInfo(vm(), javaText(vm(), folder + L"\\"), capacity));
    EXPECT_GT(vm().longAt(capacity, 0), 0);
}

TROVASK_ALL_BUILDS(TextTest);

}  // namespace
