// Why a launch is refused, as the layer's native tells it: the same rules
// that refuse nativeLaunchApp's command line, with what each refused (the
// program, the template or an argument by index), and nothing started.
#include <windows.h>

#include <string>
#include <vector>

#include "apps/command_line.h"
#include "core/result_codes.h"
#include "natives.h"
#include "support/app_fixtures.h"
#include "support/builds.h"
#include "support/gui_fixture.h"
#include "support/text.h"

namespace {

class LaunchRefusalTest : public BuildTest {
protected:
    struct Told {
        int32_t rc, code, argument, rule;
    };
    Told explain(const std::string& program, const std::string& commandTemplate, const std::vector<std::string>& args)
    {
        host::StringArray list = vm().stringArray(args.size());
        for (size_t i = 0; i < args.size(); ++i)
            vm().setStringAt(list, i, javaText(vm(), std::wstring(args[i].begin(), args[i].end())));
        host::IntArray refusal = vm().intArray(3);
        int32_t rc = host::natives::nativeExplainLaunch(vm(), vm().string(program), vm().string(commandTemplate),
                                                        static_cast<int32_t>(args.size()), list, refusal);
        return {rc, vm().intAt(refusal, 0), vm().intAt(refusal, 1), vm().intAt(refusal, 2)};
    }
};

TEST_P(LaunchRefusalTest, EachRefusalIsLaidAtWhatItRefusedAndByItsRule)
{
    if (!jni()) GTEST_SKIP() << "the RNI builds have no layer natives";
    const std::string gui = guiAppPath(), exe = "\"" + guiAppPath() + "\"";
    char system[MAX_PATH];
    ASSERT_NE(0u, GetSystemDirectoryA(system, MAX_PATH));
    const std::string cmd = std::string(system) + "\\cmd.exe";
    auto rule = [](LaunchRule r) { return static_cast<int32_t>(r); };
    struct Case {
        const char* what;
        std::string program, commandTemplate;
        std::vector<std::string> args;
        int32_t code, argument, rule;
    };
    const Case cases[] = {
        {"accepted", gui, exe + " \"%1\"", {"a b"}, 0, kRefusedTemplate, rule(LaunchRule::none)},
        {"quote", gui, exe + " %1 %2", {"a", "b\"c"}, errBadArgument, 1, rule(LaunchRule::doubleQuote)},
        {"empty program", "", exe + " %1", {"a"}, errBadArgument, kRefusedProgram, rule(LaunchRule::emptyProgram)},
        {"no program", gui, "viewer %1", {"a"}, errTemplateNoExe, kRefusedTemplate, rule(LaunchRule::noProgram)},
        {"glued", gui, exe + ".bat %1", {"a"}, errBadArgument, kRefusedTemplate, rule(LaunchRule::gluedToProgram)},
        {"cmd.exe", cmd, "cmd.exe /c type %1 %2", {"a", "x&y"}, errBadArgument, 1, rule(LaunchRule::readAgainByCmd)},
        {"too long", gui, exe + " %1 %2", {"a", std::string(500, 'b')}, errBadArgument, 1, rule(LaunchRule::tooLong)},
        {"not one word", gui, exe + " \"/t \"%1\"", {"a b"}, errBadArgument, 0, rule(LaunchRule::notOneWord)},
        {"template too long",
         gui,
         exe + " " + std::string(600, 't'),
         {},
         errBadArgument,
         kRefusedTemplate,
         rule(LaunchRule::templateTooLong)},
        {"U+0000",
         gui,
         exe + " %1 %2",
         {"a", std::string("b\0c", 3)},
         errBadArgument,
         1,
         rule(LaunchRule::unusableText)},
    };
    for (const Case& c : cases) {
        Told told = explain(c.program, c.commandTemplate, c.args);
        EXPECT_CODE(0, told.rc) << c.what;
        EXPECT_CODE(c.code, told.code) << c.what;
        EXPECT_EQ(c.argument, told.argument) << c.what;
        EXPECT_EQ(c.rule, told.rule) << c.what;
        // The launch itself gives the same code.
        if (c.code != 0) {
            host::IntArray appData = vm().intArray(5);
            EXPECT_CODE(c.code, launchApp(vm(), c.program, c.commandTemplate, c.args, appData)) << c.what;
        }
    }
    EXPECT_TRUE(childProcesses().empty()) << "the explanation started a program";
}

TROVASK_ALL_BUILDS(LaunchRefusalTest);

}  // namespace
