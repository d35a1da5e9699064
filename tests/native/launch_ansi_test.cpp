// Launching as a program that reads its command line in the ANSI code page
// sees it (GetCommandLineA, WinMain's lpCmdLine): the system converts the
// UTF-16 line with best fit, where a look-alike becomes a quote, a blank or
// a backslash. Run under code pages 1252 and 932: each argument arrives as
// one word in both readings of the line, or nothing starts.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "core/result_codes.h"
#include "natives.h"
#include "support/app_fixtures.h"
#include "support/builds.h"
#include "support/gui_fixture.h"
#include "support/text.h"

namespace {

const wchar_t kFullwidthQuote = L'\uff02', kIdeographicSpace = L'\u3000', kFullwidthBackslash = L'\uff3c',
              kYen = L'\u00a5';

// The text as the system's best-fit conversion to the ANSI code page gives it.
std::wstring bestFit(const std::wstring& text)
{
    char ansi[2048];
    int n = WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), ansi, sizeof ansi, nullptr,
                                nullptr);
    std::wstring back(static_cast<size_t>(n) + 1, L'\0');
    int m = MultiByteToWideChar(CP_ACP, 0, ansi, n, &back[0], n + 1);
    back.resize(static_cast<size_t>(m));
    return back;
}

struct AnsiRecord {
    std::string line;  // GetCommandLineA, UTF-8
    std::vector<std::string> ansiWords, wideWords;
};

class LaunchAnsi : public BuildTest {
protected:
    void SetUp() override
    {
        BuildTest::SetUp();
        record = dir.file("ansi-record.txt");
        SetEnvironmentVariableA("TROVASK_ANSI_RECORD", record.c_str());
    }
    void TearDown() override
    {
        SetEnvironmentVariableA("TROVASK_ANSI_RECORD", nullptr);
        BuildTest::TearDown();
    }
    int32_t launch(const std::wstring& commandTemplate, const std::vector<std::wstring>& args, host::IntArray appData)
    {
        host::StringArray list = vm().stringArray(args.size());
        for (size_t i = 0; i < args.size(); ++i) vm().setStringAt(list, i, javaText(vm(), args[i]));
        return host::natives::nativeLaunchApp(vm(), vm().string(host::exeDirectory() + "ansi_recorder.exe"),
                                              vm().string(""), vm().string(""), javaText(vm(), commandTemplate),
                                              appData, static_cast<int32_t>(args.size()), list);
    }
    std::optional<AnsiRecord> awaitRecord()
    {
        std::string text;
        for (DWORD start = GetTickCount(); GetTickCount() - start < 10000; Sleep(20)) {
            text = readFile(record);
            if (text.size() >= 4 && text.compare(text.size() - 4, 4, "end\n") == 0) break;
        }
        if (text.empty()) return std::nullopt;
        AnsiRecord r;
        size_t at = 0;
        for (size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
            std::string line = text.substr(at, end - at);
            if (line.rfind("ansi=", 0) == 0) r.line = line.substr(5);
            if (line.rfind("a=", 0) == 0) r.ansiWords.push_back(line.substr(2));
            if (line.rfind("w=", 0) == 0) r.wideWords.push_back(line.substr(2));
        }
        DeleteFileA(record.c_str());
        return r;
    }

    ScratchDir dir;
    std::string record;
};

TEST_P(LaunchAnsi, EachArgumentIsOneWordInTheAnsiLineTooOrNothingStarts)
{
    // The premises: what best fit makes of the look-alikes here.
    const bool western = codePageName() == "cp1252", japanese = codePageName() == "cp932";
    if (western) {
        ASSERT_EQ(L"\"", bestFit(std::wstring(1, kFullwidthQuote)));
        ASSERT_EQ(L" ", bestFit(std::wstring(1, kIdeographicSpace)));
        ASSERT_EQ(L"\\", bestFit(std::wstring(1, kFullwidthBackslash)));
    }
    if (japanese) ASSERT_EQ(L"\\", bestFit(std::wstring(1, kYen)));

    const std::wstring quote(1, kFullwidthQuote), space(1, kIdeographicSpace), slash(1, kFullwidthBackslash),
        yen(1, kYen);
    struct Case {
        std::wstring commandTemplate;
        std::vector<std::wstring> args;
        std::vector<std::string> refusedUnder;  // the code pages where the line cannot read the same
    };
    const Case cases[] = {
        // Best fit would end the quotes and let "--evil" through as a word.
        {L"viewer.exe %1", {L"x" + quote + L" --evil " + quote}, {"cp1252"}},
        {L"viewer.exe \"%1\"", {L"x" + quote + L" --evil " + quote}, {"cp1252"}},
        // A blank in the ANSI line alone: quoted, it is one word in both.
        {L"viewer.exe %1", {L"a" + space + L"--evil"}, {}},
        {L"viewer.exe \"%1\" %2", {L"a" + space + L"b", L"c" + space + L"d"}, {}},
        // A backslash in the ANSI line alone, before the template's quote,
        // would escape it and swallow "--safe" into the argument.
        {L"viewer.exe \"%1\" --safe", {L"ab" + slash}, {"cp1252"}},
        {L"viewer.exe \"%1\" --safe", {L"ab" + yen}, {"cp932"}},
        {L"viewer.exe %1 --safe", {L"ab" + slash}, {}},
        {L"viewer.exe \"%1\" --safe", {L"ab" + slash + L"c"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8Of(c.commandTemplate) + " with " + utf8Of(c.args[0]));
        bool carried = true;
        for (const std::wstring& a : c.args) carried = carried && (jni() || ansiOf(a).has_value());
        if (!carried) continue;  // the RNI VM could not hand the text over
        bool refused = false;
        for (const std::string& page : c.refusedUnder) refused = refused || page == codePageName();
        if (!jni()) refused = false;  // the code page's own text reads the same in both
        DeleteFileA(record.c_str());
        host::IntArray appData = vm().intArray(5);
        int32_t code = launch(c.commandTemplate, c.args, appData);
        if (refused) {
            EXPECT_CODE(errBadArgument, code);
            Sleep(500);
            EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(record.c_str())) << "it started";
            continue;
        }
        ASSERT_CODE(0, code);
        LaunchedApp app(vm().ints(appData));
        std::optional<AnsiRecord> got = awaitRecord();
        ASSERT_TRUE(got) << "no record";
        // The words after the template's own: each argument whole, in both readings.
        std::vector<std::string> wantWide, wantAnsi;
        for (const std::wstring& a : c.args) {
            wantWide.push_back(utf8Of(a));
            wantAnsi.push_back(utf8Of(bestFit(a)));
        }
        if (c.commandTemplate.find(L"--safe") != std::wstring::npos) {
            wantWide.push_back("--safe");
            wantAnsi.push_back("--safe");
        }
        EXPECT_EQ(wantAnsi, got->ansiWords) << got->line;
        EXPECT_EQ(wantWide, got->wideWords) << got->line;
        EXPECT_TRUE(app.waitForExit());
    }
}

TROVASK_ALL_BUILDS(LaunchAnsi);

}  // namespace
