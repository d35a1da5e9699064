// The file-icon surfaces when the system has no GDI objects to spare: a
// failed set-up keeps nothing, and the next request makes them afresh. Its
// own executable, so that each build's first file-icon request is made here.
#include <windows.h>

#include <vector>

#include "core/result_codes.h"
#include "core/unique.h"
#include "natives.h"
#include "support/builds.h"
#include "support/gdi_objects.h"

using host::Ref;

namespace {

class IconSurfacesTest : public BuildTest {};

TEST_P(IconSurfacesTest, FailedSetUpKeepsNothingAndIsTriedAgain)
{
    const char* exe = "C:\\windows\\system32\\notepad.exe";
    // The shell's own image lists and this icon's resources, made beforehand.
    host::IntArray warm = vm().intArray(1024);
    ASSERT_CODE(0, host::natives::nativeGetExtIcon(vm(), vm().string(".txt"), 1, 32, 32, 0, 0, warm));
    ASSERT_CODE(0, host::natives::nativeGetExtIcon(vm(), vm().string(exe), 1, 32, 32, 0, 0, warm));

    // Take every GDI object the process may still have.
    std::vector<UniqueBitmap> filler;
    while (filler.size() < 70000) {
        UniqueBitmap b(CreateBitmap(1, 1, 1, 1, nullptr));
        if (!b) break;
        filler.push_back(std::move(b));
    }
    ASSERT_LT(filler.size(), 70000u) << "the system gave out no limit";

    // Hand them back a few at a time: each request fails at some step of the
    // set-up, or succeeds, and a failure leaves the count as it found it.
    bool done = false;
    std::vector<int32_t> codes;
    while (!done && !filler.empty()) {
        filler.pop_back();
        DWORD before = processGdiObjects();
        host::IntArray pixels = vm().intArray(1024);
        int32_t rc = host::natives::nativeGetFileIcon(vm(), vm().string(exe), 1, 32, 32, 0, 0, pixels);
        codes.push_back(rc);
        if (rc == 0) {
            done = true;
            continue;
        }
        EXPECT_EQ(host::kUnset, vm().intAt(pixels, 0)) << codeText(rc);
        if (rc == errDrawIcon)  // the surfaces were made, and are kept
            EXPECT_LE(processGdiObjects(), before + 4);
        else
            EXPECT_EQ(before, processGdiObjects()) << "after " << codeText(rc);
    }
    filler.clear();
    ASSERT_TRUE(done);
    // Some requests met a set-up that failed part-way, and a later one made
    // the surfaces all the same.
    bool setUpFailed = false;
    for (int32_t rc : codes) setUpFailed = setUpFailed || rc == errCreateDC || rc == errCreateBitmap;
    EXPECT_TRUE(setUpFailed);
    // Made once: further requests, large and small, add nothing.
    DWORD made = processGdiObjects();
    for (int size : {1, 2, 1}) {
        host::IntArray pixels = vm().intArray(1024);
        EXPECT_CODE(0, host::natives::nativeGetFileIcon(vm(), vm().string(exe), size, 32, 32, 0, 0, pixels));
    }
    EXPECT_EQ(made, processGdiObjects());
}

TROVASK_ALL_BUILDS(IconSurfacesTest);

}  // namespace
