// The typed layer's form of a launch template, as the library writes it:
// each placeholder outside quotes quoted, one inside a quoted word as it is,
// one quoted placeholder more for each document beyond them, found where the
// launch itself finds the program's end and the placeholders.
#include <string>

#include "core/result_codes.h"
#include "natives.h"
#include "support/builds.h"

namespace {

class LayerTemplateTest : public BuildTest {};

TEST_P(LayerTemplateTest, BarePlaceholdersAreQuotedAndExtraDocumentsAdded)
{
    if (!jni()) GTEST_SKIP() << "the RNI builds have no layer natives";
    struct Case {
        std::string commandTemplate;
        int32_t documents;
        std::string shaped;  // empty: refused
    };
    const std::string long500(500, 'p');
    const Case cases[] = {
        {"\"x.exe\" %1", 1, "\"x.exe\" \"%1\""},
        {"\"x.exe\" \"/file=%1\"", 2, "\"x.exe\" \"/file=%1\" \"%2\""},
        {"x.exe --in=%1 %2", 2, "x.exe --in=\"%1\" \"%2\""},
        {"x.exe %1", 0, "x.exe \"%1\""},
        {"\"C:\\tools.executables\\v.exe\" %12", 1, "\"C:\\tools.executables\\v.exe\" \"%12\""},
        {"\"program.exe\"", 3, "\"program.exe\" \"%1\" \"%2\" \"%3\""},
        {"x.exe \"a %1 b\" %2", 2, "x.exe \"a %1 b\" \"%2\""},
        {"C:\\%1\\x.EXE %1", 1, "C:\\%1\\x.EXE \"%1\""},
        // No program: as it is, the launch refuses it.
        {"viewer %1", 3, "viewer %1"},
        {"x.exe " + std::string(505, 'p'), 0, "x.exe " + std::string(505, 'p')},
        {"x.exe " + long500 + " %1 %2", 2, ""},
        {"x.exe", 1000000, ""},
        {"x.exe " + std::string(506, 'p'), 0, ""},
    };
    for (const Case& c : cases) {
        host::StringArray shaped = vm().stringArray(1);
        int32_t rc = host::natives::nativeShapeTemplate(vm(), vm().string(c.commandTemplate), c.documents, shaped);
        if (c.shaped.empty()) {
            EXPECT_CODE(errBadArgument, rc) << c.commandTemplate.substr(0, 40);
            EXPECT_FALSE(vm().stringAt(shaped, 0));
            continue;
        }
        ASSERT_CODE(0, rc) << c.commandTemplate;
        EXPECT_EQ(c.shaped, vm().stringAt(shaped, 0).value_or("(null)")) << c.commandTemplate;
    }
    host::StringArray shaped = vm().stringArray(1);
    EXPECT_CODE(errBadArgument, host::natives::nativeShapeTemplate(vm(), host::null, 1, shaped));
    EXPECT_CODE(errBadArgument, host::natives::nativeShapeTemplate(vm(), vm().string("x.exe"), -1, shaped));
    EXPECT_CODE(errBadArgument, host::natives::nativeShapeTemplate(vm(), vm().string("x.exe"), 1, vm().stringArray(0)));
}

TROVASK_ALL_BUILDS(LayerTemplateTest);

}  // namespace
