// Launching with text beyond ASCII, run under code pages 1252 and 932: a
// program under a directory named in Japanese, with Japanese documents,
// arrives exactly (JNI whatever the code page; RNI where the code page
// carries it), and no byte of a double-byte character is ever read as a
// backslash, a quote or a command character of cmd.exe.
#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/result_codes.h"
#include "core/unique.h"
#include "natives.h"
#include "support/app_fixtures.h"
#include "support/gui_fixture.h"
#include "support/text.h"

using host::Ref;

namespace {

class LaunchText : public BuildTest {
protected:
    // nativeLaunchApp with every string in this build's form.
    int32_t launch(const std::wstring& program, const std::wstring& commandTemplate,
                   const std::vector<std::wstring>& args, host::IntArray appData)
    {
        host::StringArray list = vm().stringArray(args.size());
        for (size_t i = 0; i < args.size(); ++i) vm().setStringAt(list, i, javaText(vm(), args[i]));
        return host::natives::nativeLaunchApp(vm(), javaText(vm(), program), vm().string(""), vm().string(""),
                                              javaText(vm(), commandTemplate), appData,
                                              static_cast<int32_t>(args.size()), list);
    }
    // Whether this build can carry the text at all (RNI: the code page's).
    bool carries(const std::wstring& text) { return jni() || ansiOf(text).has_value(); }
};

// 一覧表 ends in the byte 0x5C ('\') under 932, as do ソ and 能: read as bytes,
// it would double before the closing quote and let the next document's
// blanks split it.
const std::wstring kJapaneseDir = L"\u30c4\u30fc\u30eb";  // ツール
const std::wstring kList = L"\u4e00\u89a7\u8868";  // 一覧表
const std::wstring kSoNo = L"\u30bd\u80fd";  // ソ能
const std::wstring kEvil = L"c d --evil";

TEST_P(LaunchText, AProgramAndDocumentsOutsideTheCodePageArriveExactly)
{
    ScratchDir dir;
    const std::wstring folder = fromUtf8(dir.path()) + L"\\" + kJapaneseDir;
    const std::wstring program = folder + L"\\\u30d3\u30e5\u30fc\u30a2.exe";  // ビューア.exe
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    ASSERT_TRUE(CopyFileW(fromUtf8(guiAppPath()).c_str(), program.c_str(), FALSE));
    if (!carries(program)) GTEST_SKIP() << "the code page " << codePageName() << " cannot carry the program's path";
    if (codePageName() == "cp932") {
        // The premise: each of these ends in the byte of '\'.
        for (const std::wstring& text : {kList, kSoNo}) ASSERT_EQ('\\', ansiOf(text)->back());
    }

    GuiRecordFile record;
    struct Case {
        std::wstring commandTemplate;
        std::vector<std::wstring> args;
        std::vector<std::wstring> words;
    };
    const std::wstring exe = L"\"" + program + L"\"";
    const Case cases[] = {
        // The typed layer's default template.
        {exe + L" \"%1\" \"%2\"", {kList, kEvil}, {kList, kEvil}},
        {exe + L" \"%1\" \"%2\"", {kSoNo, kEvil}, {kSoNo, kEvil}},
        {exe + L" \"--in=%1\" \"%2\"", {kList, kEvil}, {L"--in=" + kList, kEvil}},
        {exe + L" %1 %2", {kEvil, kList}, {kEvil, kList}},
        {exe + L" \"%1\"",
         {folder + L"\\" + kList + L" " + kSoNo + L".txt"},
         {folder + L"\\" + kList + L" " + kSoNo + L".txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8Of(c.commandTemplate));
        bool all = true;
        for (const std::wstring& a : c.args) all = all && carries(a);
        if (!all) continue;
        record.clear();
        host::IntArray appData = vm().intArray(5);
        ASSERT_CODE(0, launch(program, c.commandTemplate, c.args, appData));
        LaunchedApp app(vm().ints(appData));
        std::optional<GuiRecord> got = record.wait();
        ASSERT_TRUE(got);
        std::vector<std::wstring> words;
        for (const std::string& w : got->args) words.push_back(fromUtf8(w));
        EXPECT_EQ(c.words.size(), words.size());
        for (size_t i = 0; i < std::min(words.size(), c.words.size()); ++i)
            EXPECT_EQ(utf8Of(c.words[i]), utf8Of(words[i])) << "word " << i;
    }
}

// A batch program: a double-byte character whose second byte is '\' or '|'
// is one character for cmd.exe too. Bare (outside quotes), each passes the
// strict check as the character it is; in quotes the batch file gets it
// exactly.
TEST_P(LaunchText, ABatchProgramGetsDoubleByteCharactersWhole)
{
    ScratchDir dir;
    MarkerProgram marker(dir.file("marker.exe"));
    ASSERT_FALSE(marker.path().empty());
    const std::wstring folder = fromUtf8(dir.path());
    const std::wstring bat = folder + L"\\rec.bat";
    const std::wstring recordPath = folder + L"\\rec.txt";
    // cmd.exe writes the record in the code page.
    const std::string script = "@echo off\r\n"
                               "> \"%~dpn0.txt\" echo all=%*\r\n"
                               ">> \"%~dpn0.txt\" echo end\r\n";
    {
        UniqueHandle file(CreateFileW(bat.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        ASSERT_NE(INVALID_HANDLE_VALUE, file.get());
        DWORD written = 0;
        WriteFile(file.get(), script.data(), static_cast<DWORD>(script.size()), &written, nullptr);
    }
    // ポ is 0x83 0x7C ('|') under 932.
    const std::wstring po = L"\u30dd";
    if (!ansiOf(bat) || !ansiOf(kList) || !ansiOf(po))
        GTEST_SKIP() << "cmd.exe records in the code page " << codePageName() << ", which cannot carry the text";
    if (codePageName() == "cp932") ASSERT_EQ('|', ansiOf(po)->back());
    struct Case {
        std::wstring commandTemplate;
        std::vector<std::wstring> args;
        std::wstring recorded;  // after "all="; empty: refused
    };
    const std::wstring run = L"&" + fromUtf8(marker.path());
    const Case cases[] = {
        {L"viewer.exe %1 %2", {kList, po}, kList + L" " + po},
        {L"viewer.exe \"%1\"", {kList + L" " + kSoNo}, L"\"" + kList + L" " + kSoNo + L"\""},
        {L"viewer.exe %1", {kList + run}, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8Of(c.commandTemplate));
        host::IntArray appData = vm().intArray(5);
        int32_t code = launch(bat, c.commandTemplate, c.args, appData);
        if (c.recorded.empty()) {
            EXPECT_CODE(errBadArgument, code);
            continue;
        }
        ASSERT_CODE(0, code);
        LaunchedApp app(vm().ints(appData));
        std::string text;
        for (DWORD start = GetTickCount(); GetTickCount() - start < 10000; Sleep(20)) {
            text = readFile(utf8Of(recordPath));
            if (text.find("end\r\n") != std::string::npos) break;
        }
        ASSERT_NE(std::string::npos, text.find("end\r\n")) << "no record";
        std::string line = text.substr(0, text.find("\r\n"));
        int n = MultiByteToWideChar(CP_ACP, 0, line.data(), static_cast<int>(line.size()), nullptr, 0);
        std::wstring wide(static_cast<size_t>(n), L'\0');
        MultiByteToWideChar(CP_ACP, 0, line.data(), static_cast<int>(line.size()), &wide[0], n);
        EXPECT_EQ(utf8Of(L"all=" + c.recorded), utf8Of(wide));
        EXPECT_TRUE(app.waitForExit());
        DeleteFileW(recordPath.c_str());
    }
    EXPECT_EQ(std::vector<std::string>{}, marker.runs(1000));
}

TROVASK_ALL_BUILDS(LaunchText);

}  // namespace
