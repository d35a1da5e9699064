// URL launching: argument checks. The strategies themselves are proven in
// url_launch_logging_test.cpp, which runs alone: a DDE server playing a
// browser would answer every other test's launch too.
#include "core/result_codes.h"
#include "support/builds.h"
#include "support/refusals.h"

using host::Ref;

namespace {

class UrlLaunchTest : public BuildTest {};

TEST_P(UrlLaunchTest, NullUrlDirectoryOrReservedIsRefusedBeforeAnythingRuns)
{
    struct Case {
        const char* what;
        bool nullUrl, nullDir, nullReserved;
    };
    const Case cases[] = {
        {"null url", true, false, false},
        {"null tempDir", false, true, false},
        {"null reserved", false, false, true},
        {"all null", true, true, true},
    };
    for (const Case& c : cases) {
        Ref url = c.nullUrl ? host::null : vm().string("trovask-never-opened:x");
        Ref dir = c.nullDir ? host::null : vm().string("C:\\windows\\temp\\");
        Ref reserved = c.nullReserved ? host::null : vm().intArray(1);
        for (int32_t showMode : {1, 0})
            EXPECT_TRUE(refusesArguments(vm(), [&] { return vm().call("nativeLaunchURL", {url, dir, showMode, reserved}); },
                                         {Output::ints(reserved)}, VmAsked::Nothing))
                << c.what << ", show mode " << showMode;
    }
}

TROVASK_ALL_BUILDS(UrlLaunchTest);

}  // namespace
