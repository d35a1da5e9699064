// URLs beyond ASCII, under the code page CTest runs the suite with (1252 and
// 932): every strategy sends each such character as its UTF-8 bytes written
// %XX, so that the DDE server fixture and the registry strategy's program
// receive the same ASCII address whatever the code page. Serial: ".htm"
// belongs to the test's own class while it runs.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "core/result_codes.h"
#include "natives.h"
#include "support/app_fixtures.h"
#include "support/builds.h"
#include "support/names.h"
#include "support/text.h"

using host::Ref;

namespace {

// The address a browser must receive: UTF-8, each byte beyond ASCII as %XX.
std::string percentEncoded(const std::wstring& url)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : utf8Of(url)) {
        if (c < 0x80)
            out += static_cast<char>(c);
        else
            out += {'%', hex[c >> 4], hex[c & 15]};
    }
    return out;
}

std::string quotesEncoded(const std::string& url)
{
    std::string out;
    for (char c : url) out += c == '"' ? std::string("%22") : std::string(1, c);
    return out;
}

class TextUrlTest : public BuildTest {
protected:
    // A URL of a scheme nobody handles with text beyond ASCII in it: what
    // the code page carries (the RNI builds get it through their VM's code
    // page), and for the JNI build characters it cannot carry as well.
    std::wstring url()
    {
        std::wstring url = wide(uniqueName("trvknoscheme")) + L":/p\"q";
        for (const wchar_t* part : {L"/caf\u00e9", L"/\u65e5\u672c\u8a9e", L"/\u00fc\u00df", L"?q=\uff71"})
            if (jni() || ansiOf(part)) url += part;
        if (jni()) url += L"&s=\u2215\U0001F600\u0100";
        return url;
    }

    int32_t launch(host::StringRef url)
    {
        return host::natives::nativeLaunchURL(vm(), url, vm().string(dir.path() + "\\"), 1, vm().intArray(1));
    }

    ScratchDir dir;
    const std::string record = dir.file("browser-record.txt");
    LentHtmClass htm{recorderCommand(record, "\"%1\"")};
};

TEST_P(TextUrlTest, DdeServerReceivesThePercentEncodedAddress)
{
    DdeServer ie("IEXPLORE");
    ASSERT_TRUE(ie.running());
    const std::wstring address = url();
    ASSERT_CODE(0, launch(javaText(vm(), address)));
    EXPECT_EQ(std::vector<std::string>{"\"" + quotesEncoded(percentEncoded(address)) + "\",,-1,,,,"}, ie.items());
    EXPECT_FALSE(awaitRecord(record, 200));
}

TEST_P(TextUrlTest, RegistryCommandReceivesThePercentEncodedAddress)
{
    const std::wstring address = url();
    ASSERT_CODE(0, launch(javaText(vm(), address)));
    std::optional<RecordedRun> run = awaitRecord(record);
    ASSERT_TRUE(run);
    EXPECT_EQ((std::vector<std::string>{recorderPath(), record, quotesEncoded(percentEncoded(address))}),
              run->arguments);
}

TEST_P(TextUrlTest, RegistryCommandCutsTheAddressBetweenCharacters)
{
    // Each "é" is six bytes encoded: 511 bytes hold 85 of them after "x:/",
    // and none of the next in part.
    if (!ansiOf(L"\u00e9") && !jni()) GTEST_SKIP() << "this code page cannot carry the URL";
    const std::wstring scheme = wide(uniqueName("trvknoscheme"));
    const std::wstring address = scheme + L":/" + std::wstring(400, L'\u00e9');
    ASSERT_CODE(0, launch(javaText(vm(), address)));
    std::optional<RecordedRun> run = awaitRecord(record);
    ASSERT_TRUE(run);
    ASSERT_EQ(3u, run->arguments.size());
    const size_t room = (511 - (scheme.size() + 2)) / 6;
    EXPECT_EQ(percentEncoded(address.substr(0, scheme.size() + 2 + room)), run->arguments[2]);
}

TEST_P(TextUrlTest, UrlThatUtf8CannotCarryStartsNothing)
{
    if (!jni()) GTEST_SKIP() << "the Microsoft VM converts its strings itself";
    DdeServer ie("IEXPLORE");
    ASSERT_TRUE(ie.running());
    EXPECT_CODE(errBadArgument, launch(javaText(vm(), url() + L"\xd800")));
    EXPECT_TRUE(ie.items().empty());
    EXPECT_FALSE(awaitRecord(record, 500));
}

TROVASK_ALL_BUILDS(TextUrlTest);

}  // namespace
