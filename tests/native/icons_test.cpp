// Icon rendering against the shell's real image lists: sizes written, the
// colours and transparency of the pixels, cut-off and padding, failures,
// argument checks, the shared file-icon surfaces and their serialisation.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <set>
#include <thread>
#include <vector>

#include "core/result_codes.h"
#include "core/unique.h"
#include "display/colour_table.h"
#include "natives.h"
#include "support/builds.h"
#include "support/gdi_objects.h"
#include "support/refusals.h"

using host::Ref;

namespace {

constexpr int32_t kLarge = 1;
constexpr int32_t kSmall = 2;
constexpr uint32_t kWhite = 0xFFFFFFFF;
// The three icon natives take the same parameters.
using IconNative = host::natives::CallerOf<host::natives::nativeGetFileIcon>;
constexpr IconNative kVolume = host::natives::nativeGetVolumeIcon;
constexpr IconNative kFile = host::natives::nativeGetFileIcon;
constexpr IconNative kExt = host::natives::nativeGetExtIcon;
const char* const kSystemExe = "C:\\windows\\system32\\notepad.exe";
const char* const kFolder = "C:\\windows";

// The look-up each native makes, for reading the icon's own mask here.
UINT lookupFlags(IconNative native, int32_t iconSize)
{
    UINT flags = native == kExt ? SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES : SHGFI_SYSICONINDEX;
    return iconSize == kSmall ? flags | SHGFI_SMALLICON : flags;
}

// Which pixels of an icon are wholly transparent: mask bit set over an image
// pixel that is zero, alpha included (a shadow of low alpha is not), read from the icon the shell's image list gives
// for the same look-up.
std::vector<bool> transparentPixels(IconNative native, const std::string& path, int32_t iconSize, int side)
{
    SHFILEINFOA info = {};
    HIMAGELIST list = reinterpret_cast<HIMAGELIST>(SHGetFileInfoA(
        path.c_str(), native == kExt ? FILE_ATTRIBUTE_NORMAL : 0, &info, sizeof info, lookupFlags(native, iconSize)));
    std::vector<bool> transparent(side * side, false);
    if (!list) return transparent;
    UniqueIcon icon(ImageList_GetIcon(list, info.iIcon, ILD_NORMAL));
    ICONINFO ii = {};
    GetIconInfo(icon.get(), &ii);
    const UniqueBitmap maskBits(ii.hbmMask), colourBits(ii.hbmColor);
    BITMAPINFO bi = {};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), side, -side, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<uint32_t> mask(side * side), colour(side * side);
    {
        UniqueWindowDC screen(GetDC(nullptr));
        GetDIBits(screen.get(), ii.hbmMask, 0, side, mask.data(), &bi, DIB_RGB_COLORS);
        GetDIBits(screen.get(), ii.hbmColor, 0, side, colour.data(), &bi, DIB_RGB_COLORS);
    }
    for (int i = 0; i < side * side; ++i) transparent[i] = (mask[i] & 0xFFFFFF) && colour[i] == 0;
    return transparent;
}

class IconsTest : public BuildTest {
protected:
    int32_t icon(IconNative native, const std::string& path, int32_t iconSize, int32_t width, int32_t height,
                 host::IntArray pixels)
    {
        return native(vm(), vm().string(path), iconSize, width, height, 0, 0, pixels);
    }

    // The pixels of a successful request of width x height.
    std::vector<uint32_t> pixelsOf(IconNative native, const std::string& path, int32_t iconSize, int32_t width,
                                   int32_t height)
    {
        host::IntArray pixels = vm().intArray(static_cast<size_t>(width) * height);
        EXPECT_CODE(0, icon(native, path, iconSize, width, height, pixels)) << native << " " << path;
        const uint32_t* p = reinterpret_cast<const uint32_t*>(vm().ints(pixels));
        return std::vector<uint32_t>(p, p + static_cast<size_t>(width) * height);
    }

    ::testing::AssertionResult untouched(Ref pixels)
    {
        for (size_t i = 0; i < vm().length(pixels); ++i)
            if (vm().intAt(pixels, i) != host::kUnset)
                return ::testing::AssertionFailure() << "pixels " << writtenElement(vm(), pixels, i, Output::Ints);
        if (!vm().guardsIntact(pixels)) return ::testing::AssertionFailure() << "pixels written past their ends";
        return ::testing::AssertionSuccess();
    }
};

TEST_P(IconsTest, WritesExactlyTheIconsSizeAndNothingBeyond)
{
    struct Case {
        IconNative native;
        const char* path;
        int32_t iconSize, width, height;
        size_t written;
    };
    const Case cases[] = {
        // A file icon is 32 x 32, or 16 x 16 small, whatever width and height say.
        {kFile, kSystemExe, 0, 5, 5, 1024},
        {kFile, kSystemExe, 1, 40, 40, 1024},
        {kFile, kSystemExe, 32, 1, 1, 1024},
        {kFile, kFolder, kSmall, 40, 40, 256},
        {kFile, kFolder, kSmall, 3, 7, 256},
        // The others write width x height.
        {kVolume, "C:\\", kLarge, 32, 32, 1024},
        {kVolume, "C:\\", kLarge, 18, 18, 324},
        {kVolume, "C:\\", kSmall, 7, 3, 21},
        {kExt, ".txt", kLarge, 48, 48, 2304},
        {kExt, ".txt", kSmall, 1, 1, 1},
        {kExt, "readme.txt", kLarge, 33, 17, 561},
    };
    for (const Case& c : cases) {
        size_t length = std::max<size_t>(c.written, size_t(c.width) * c.height) + 9;
        host::IntArray pixels = vm().intArray(length);
        ASSERT_CODE(0, icon(c.native, c.path, c.iconSize, c.width, c.height, pixels)) << c.native << " " << c.path;
        for (size_t i = 0; i < c.written; ++i)
            ASSERT_EQ(0xFFu, static_cast<uint32_t>(vm().intAt(pixels, i)) >> 24) << c.native << " element " << i;
        for (size_t i = c.written; i < length; ++i)
            ASSERT_EQ(host::kUnset, vm().intAt(pixels, i)) << c.native << " tail element " << i;
        EXPECT_TRUE(vm().guardsIntact(pixels)) << c.native;
    }
}

TEST_P(IconsTest, OpaqueColoursOfTheTableAndWhiteWhereTheIconIsTransparent)
{
    // This display has no 256-colour palette, so the default table is in use.
    ASSERT_NE(256, GetDeviceCaps(UniqueWindowDC(GetDC(nullptr)).get(), SIZEPALETTE));
    std::set<uint32_t> table;
    for (uint32_t c : defaultIconColorTable) table.insert(0xFF000000u | c);

    struct Case {
        IconNative native;
        const char* path;
        int32_t iconSize;
        int side;
    };
    const Case cases[] = {
        {kVolume, "C:\\", kLarge, 32}, {kVolume, "C:\\", kSmall, 16}, {kFile, kSystemExe, kLarge, 32},
        {kFile, kFolder, kLarge, 32},  {kFile, kFolder, kSmall, 16},  {kExt, ".txt", kLarge, 32},
        {kExt, ".txt", kSmall, 16},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> px = pixelsOf(c.native, c.path, c.iconSize, c.side, c.side);
        std::vector<bool> transparent = transparentPixels(c.native, c.path, c.iconSize, c.side);
        size_t nonWhite = 0, transparentCount = 0;
        for (int i = 0; i < c.side * c.side; ++i) {
            ASSERT_TRUE(table.count(px[i])) << c.native << " " << c.path << " pixel " << i << std::hex << " " << px[i];
            if (transparent[i]) {
                ++transparentCount;
                ASSERT_EQ(kWhite, px[i]) << c.native << " " << c.path << " transparent pixel " << i;
            }
            nonWhite += px[i] != kWhite;
        }
        EXPECT_GT(transparentCount, 0u) << c.native << " " << c.path;
        // A real picture, not a blank surface.
        EXPECT_GT(nonWhite, size_t(c.side * c.side / 8)) << c.native << " " << c.path;
    }
}

TEST_P(IconsTest, OddWidthsAreNotShearedAndLargerSurfacesStayWhite)
{
    for (IconNative native : {kVolume, kExt}) {
        const char* path = native == kVolume ? "C:\\" : ".txt";
        std::vector<uint32_t> full = pixelsOf(native, path, kLarge, 32, 32);
        // 18 x 18 and 16 x 16: the top-left corner of the 32 x 32 picture, row by row.
        for (int side : {18, 16, 5}) {
            std::vector<uint32_t> part = pixelsOf(native, path, kLarge, side, side);
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x)
                    ASSERT_EQ(full[y * 32 + x], part[y * side + x]) << native << " " << side << " at " << x << "," << y;
        }
        // 48 x 48: the same icon in the corner, white everywhere else.
        std::vector<uint32_t> big = pixelsOf(native, path, kLarge, 48, 48);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x)
                ASSERT_EQ(x < 32 && y < 32 ? full[y * 32 + x] : kWhite, big[y * 48 + x])
                    << native << " at " << x << "," << y;
        // A wide, flat strip: rows of 37 from scan lines padded to 40.
        std::vector<uint32_t> strip = pixelsOf(native, path, kLarge, 37, 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 37; ++x)
                ASSERT_EQ(x < 32 ? full[y * 32 + x] : kWhite, strip[y * 37 + x]) << native << " at " << x << "," << y;
    }
}

TEST_P(IconsTest, FileIconsMatchTheirSizesAndKinds)
{
    std::vector<uint32_t> exeLarge = pixelsOf(kFile, kSystemExe, kLarge, 32, 32);
    std::vector<uint32_t> folderLarge = pixelsOf(kFile, kFolder, kLarge, 32, 32);
    EXPECT_NE(exeLarge, folderLarge);
    // Repeatable, and the size selector is iconSize alone.
    EXPECT_EQ(exeLarge, pixelsOf(kFile, kSystemExe, 0, 32, 32));
    std::vector<uint32_t> small = pixelsOf(kFile, kFolder, kSmall, 16, 16);
    host::IntArray pixels = vm().intArray(1024);
    ASSERT_CODE(0, icon(kFile, kFolder, kSmall, 32, 32, pixels));
    for (int i = 0; i < 256; ++i) ASSERT_EQ(small[i], static_cast<uint32_t>(vm().intAt(pixels, i)));
    // A file and its extension look alike; the extension needs no file.
    ScratchDir dir;
    std::string text = dir.write("notes.txt", "x");
    std::vector<uint32_t> byName = pixelsOf(kExt, "no-such-file.txt", kLarge, 32, 32);
    EXPECT_EQ(byName, pixelsOf(kExt, text, kLarge, 32, 32));
    EXPECT_EQ(byName, pixelsOf(kExt, ".txt", kLarge, 32, 32));
    // A bare, unregistered extension still gets the shell's icon for it.
    pixelsOf(kExt, ".zq9unregistered", kLarge, 32, 32);
}

TEST_P(IconsTest, MissingPathGivesNoIconAndLeavesPixels)
{
    ScratchDir dir;
    const std::string missing = dir.file("missing.txt");
    // Cut at 511 bytes, the rest of the name never reaches the look-up.
    const std::string longPath = dir.path() + "\\" + std::string(600, 'q');
    struct Case {
        IconNative native;
        std::string path;
        int32_t iconSize;
    };
    const Case cases[] = {
        {kVolume, missing, kLarge}, {kVolume, dir.file("nodir\\"), kSmall},
        {kFile, missing, kLarge},   {kFile, missing, kSmall},
        {kFile, longPath, kLarge},  {kVolume, longPath, kLarge},
    };
    for (const Case& c : cases) {
        host::IntArray pixels = vm().intArray(1024);
        EXPECT_CODE(errNoIcon, icon(c.native, c.path, c.iconSize, 32, 32, pixels)) << c.native << " " << c.path;
        EXPECT_TRUE(untouched(pixels)) << c.native << " " << c.path;
    }
}

TEST_P(IconsTest, ArgumentChecksComeFirstAndWriteNothing)
{
    struct Case {
        const char* what;
        IconNative native;
        bool nullPath;
        int32_t iconSize, width, height;
        int length;  // -1: null
    };
    const Case cases[] = {
        {"null path", kVolume, true, kLarge, 32, 32, 1024},
        {"null pixels", kExt, false, kLarge, 32, 32, -1},
        {"one short of width x height", kExt, false, kLarge, 32, 32, 1023},
        {"one short, file icon", kFile, false, kLarge, 32, 32, 1023},
        // Enough for width x height, too few for what a file icon writes.
        {"file icon into 100", kFile, false, kLarge, 10, 10, 100},
        {"small file icon into 255", kFile, false, kSmall, 15, 17, 255},
        {"zero width", kVolume, false, kLarge, 0, 32, 1024},
        {"zero height", kExt, false, kSmall, 16, 0, 1024},
        {"both negative", kVolume, false, kLarge, -4, -4, 1024},
        // 65536 x 65536 wraps to 0 in 32 bits: passes the product check of
        // both bindings, and is still refused.
        {"product wraps to 0", kExt, false, kLarge, 65536, 65536, 4},
        {"product wraps small", kVolume, false, kLarge, 65537, 65535, 16},
    };
    for (const Case& c : cases) {
        host::IntArray pixels = intsOrNull(vm(), c.length);
        host::StringRef path = c.nullPath ? host::null : vm().string(c.native == kVolume ? "C:\\" : kSystemExe);
        EXPECT_TRUE(refusesArguments(vm(),
                                     [&] { return c.native(vm(), path, c.iconSize, c.width, c.height, 0, 0, pixels); },
                                     {Output::ints(pixels)}))
            << c.what;
    }
}

TEST_P(IconsTest, NegativeProductPassesOnlyTheSignedCheck)
{
    // -1 x 32: JNI compares signed, so the length check lets it through and the
    // file icon, which ignores width and height, is drawn; RNI compares
    // unsigned and refuses it.
    host::IntArray pixels = vm().intArray(1024);
    auto negativeWidth = [&] { return icon(kFile, kSystemExe, kLarge, -1, 32, pixels); };
    if (jni()) {
        EXPECT_CODE(0, negativeWidth());
        EXPECT_EQ(pixelsOf(kFile, kSystemExe, kLarge, 32, 32),
                  std::vector<uint32_t>(reinterpret_cast<uint32_t*>(vm().ints(pixels)),
                                        reinterpret_cast<uint32_t*>(vm().ints(pixels)) + 1024));
    } else {
        EXPECT_TRUE(refusesArguments(vm(), negativeWidth, {Output::ints(pixels)}));
    }
    // An image-list icon of negative width is refused by both, having no size.
    for (IconNative native : {kVolume, kExt}) {
        host::IntArray p = vm().intArray(1024);
        EXPECT_TRUE(
            refusesArguments(vm(), [&] { return icon(native, native == kVolume ? "C:\\" : ".txt", kLarge, -1, 32, p); },
                             {Output::ints(p)}))
            << native;
    }
}

TEST_P(IconsTest, VmFailuresGiveNoMemoryAndDrawNothing)
{
    TROVASK_JNI_ONLY();
    for (IconNative native : {kVolume, kFile, kExt}) {
        host::IntArray pixels = vm().intArray(1024);
        auto draw = [&] { return icon(native, "C:\\", kLarge, 32, 32, pixels); };
        EXPECT_TRUE(answersNoMemory(vm(), VmRequest::IntElements, draw, {Output::ints(pixels)})) << native;
        // The path is read into the native's own buffer (GetStringRegion):
        // no VM allocation, so a VM out of memory does not stop the draw.
        EXPECT_CODE(0, withoutMemory(vm(), VmRequest::StringChars, draw)) << native;
        EXPECT_EQ(0, vm().jvm()->outstandingStringChars) << native;
    }
    // On success the elements are committed and released exactly once.
    vm().jvm()->clearCalls();
    pixelsOf(kFile, kSystemExe, kLarge, 32, 32);
    EXPECT_EQ(0, vm().jvm()->pinnedArrays());
}

TEST_P(IconsTest, FileIconSurfacesAreMadeOnceAndNothingLeaks)
{
    // The first file-icon request of the process may make the surfaces.
    pixelsOf(kFile, kSystemExe, kLarge, 32, 32);
    DWORD before = processGdiObjects();
    ASSERT_GT(before, 0u) << "no GDI object count";
    // The count sees a device context come and go.
    UniqueDC probe(CreateCompatibleDC(nullptr));
    EXPECT_EQ(before + 1, processGdiObjects());
    probe.reset();
    ASSERT_EQ(before, processGdiObjects());
    for (int i = 0; i < 10; ++i) {
        pixelsOf(kFile, kSystemExe, kLarge, 32, 32);
        pixelsOf(kFile, kFolder, kSmall, 16, 16);
        pixelsOf(kVolume, "C:\\", i % 2 ? kSmall : kLarge, 32, 32);
        pixelsOf(kExt, ".txt", kLarge, 48, 20);
        host::IntArray pixels = vm().intArray(1024);
        icon(kFile, "C:\\no such file", kLarge, 32, 32, pixels);
        icon(kVolume, "C:\\no such dir\\", kLarge, 32, 32, pixels);
    }
    EXPECT_EQ(before, processGdiObjects());
}

TEST_P(IconsTest, FileIconsFromSeveralThreadsDoNotMix)
{
    // Large and small requests share the large surface (the small icon is
    // drawn there first) and the one system image list: unserialised,
    // threads read each other's or damaged pictures.
    const std::vector<uint32_t> exeLarge = pixelsOf(kFile, kSystemExe, kLarge, 32, 32);
    const std::vector<uint32_t> folderSmall = pixelsOf(kFile, kFolder, kSmall, 16, 16);
    const std::vector<uint32_t> folderLarge = pixelsOf(kFile, kFolder, kLarge, 32, 32);
    const host::Library lib = host::loadBuild(GetParam());
    std::vector<int> mismatches(4, 0);
    std::vector<std::set<int32_t>> codes(4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            host::Vm own(lib);
            for (int i = 0; i < 60; ++i) {
                bool small = (i + t) % 2 != 0;
                const char* path = small || t % 2 ? kFolder : kSystemExe;
                const std::vector<uint32_t>& expected = small ? folderSmall : t % 2 ? folderLarge : exeLarge;
                host::IntArray pixels = own.intArray(1024);
                int32_t rc = kFile(own, own.string(path), small ? kSmall : kLarge, 32, 32, 0, 0, pixels);
                const uint32_t* p = reinterpret_cast<const uint32_t*>(own.ints(pixels));
                codes[t].insert(rc);
                if (rc == 0 && !std::equal(expected.begin(), expected.end(), p)) ++mismatches[t];
            }
        });
    }
    for (std::thread& th : threads) th.join();
    EXPECT_EQ(std::vector<int>(4, 0), mismatches);
    EXPECT_EQ(std::vector<std::set<int32_t>>(4, std::set<int32_t>{0}), codes);
}

TEST_P(IconsTest, ImageListIconsFromSeveralThreadsAreWhole)
{
    // Each request draws into a surface of its own, but all of them draw
    // from the one system image list.
    const std::vector<uint32_t> volume = pixelsOf(kVolume, "C:\\", kLarge, 32, 32);
    const std::vector<uint32_t> ext = pixelsOf(kExt, ".txt", kSmall, 32, 32);
    const host::Library lib = host::loadBuild(GetParam());
    std::vector<int> mismatches(4, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            host::Vm own(lib);
            for (int i = 0; i < 60; ++i) {
                bool isVolume = (i + t) % 2 != 0;
                host::IntArray pixels = own.intArray(1024);
                int32_t rc = (isVolume ? kVolume : kExt)(own, own.string(isVolume ? "C:\\" : ".txt"),
                                                         isVolume ? kLarge : kSmall, 32, 32, 0, 0, pixels);
                const std::vector<uint32_t>& expected = isVolume ? volume : ext;
                const uint32_t* p = reinterpret_cast<const uint32_t*>(own.ints(pixels));
                if (rc != 0 || !std::equal(expected.begin(), expected.end(), p)) ++mismatches[t];
            }
        });
    }
    for (std::thread& th : threads) th.join();
    EXPECT_EQ(std::vector<int>(4, 0), mismatches);
}

// While other threads destroy windows (as COM does when a thread leaves its
// apartment, which every link call does), Wine now and then loses the handle
// of an icon being made (ERROR_INVALID_WINDOW_HANDLE): the icon natives try
// such a failure again and answer as always.
TEST_P(IconsTest, IconsAreWholeWhileOtherThreadsDestroyWindows)
{
    const std::vector<uint32_t> file = pixelsOf(kFile, kSystemExe, kLarge, 32, 32);
    const std::vector<uint32_t> ext = pixelsOf(kExt, ".txt", kLarge, 32, 32);
    volatile bool stop = false;
    std::vector<std::thread> windows;
    for (int t = 0; t < 2; ++t)
        windows.emplace_back([&] {
            while (!stop)
                DestroyWindow(CreateWindowExA(0, "STATIC", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr));
        });
    std::set<int32_t> codes;
    int mismatches = 0, calls = 0;
    for (DWORD start = GetTickCount(); GetTickCount() - start < 2500; ++calls) {
        bool isFile = calls % 2 == 0;
        host::IntArray pixels = vm().intArray(1024);
        int32_t rc = icon(isFile ? kFile : kExt, isFile ? kSystemExe : ".txt", kLarge, 32, 32, pixels);
        codes.insert(rc);
        const std::vector<uint32_t>& expected = isFile ? file : ext;
        if (rc == 0 &&
            !std::equal(expected.begin(), expected.end(), reinterpret_cast<const uint32_t*>(vm().ints(pixels))))
            ++mismatches;
    }
    stop = true;
    for (std::thread& th : windows) th.join();
    EXPECT_EQ(std::set<int32_t>{0}, codes) << calls << " calls";
    EXPECT_EQ(0, mismatches);
}

TROVASK_ALL_BUILDS(IconsTest);

}  // namespace
