// The typed layer's own natives (trovaskSN alone): a file's information from
// one open that leaves the file as it was, a launched program's wait, exit
// code and close, and the shell's icons with their alpha channel. The
// executable-type native of every build keeps the last-access time too.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/result_codes.h"
#include "core/unique.h"
#include "natives.h"
#include "support/app_fixtures.h"
#include "support/gdi_objects.h"
#include "support/gui_fixture.h"
#include "support/refusals.h"
#include "support/text.h"

using host::Ref;

namespace {

class LayerNativesTest : public BuildTest {};

// A FILETIME of the given year with 100 ns ticks that no 2-second or
// 1-second clock holds.
FILETIME past(WORD year, WORD extraTicks)
{
    SYSTEMTIME t = {year, 3, 0, 14, 15, 9, 27, 0};
    FILETIME f;
    SystemTimeToFileTime(&t, &f);
    ULARGE_INTEGER v = {{f.dwLowDateTime, f.dwHighDateTime}};
    v.QuadPart += 1234567 + extraTicks;
    return {v.LowPart, v.HighPart};
}

int64_t ticks(const FILETIME& f) { return static_cast<int64_t>((uint64_t(f.dwHighDateTime) << 32) | f.dwLowDateTime); }

FILETIME lastAccess(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    EXPECT_TRUE(GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data));
    return data.ftLastAccessTime;
}

TEST_P(LayerNativesTest, FileInfoGivesEverythingAtFullPrecisionAndLeavesTheFileAsItWas)
{
    TROVASK_LAYER_ONLY();
    ScratchDir dir;
    const std::string file = dir.write("data.bin", std::string(70000, 'x'));
    ASSERT_TRUE(SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    const FILETIME access = past(2003, 1), write = past(2002, 3);
    ASSERT_TRUE(setTimes(file, nullptr, &access, &write));
    const std::string sub = dir.path() + "\\sub", dotted = dir.path() + "\\.dotted";
    ASSERT_TRUE(CreateDirectoryA(sub.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(dotted.c_str(), nullptr));

    // The attributes are those of the path's own query (a dot name is hidden
    // on some systems by its name alone).
    struct Case {
        std::string path;
        bool directory;
    };
    for (const Case& c : {Case{file, false}, Case{sub, true}, Case{dotted, true}}) {
        SCOPED_TRACE(c.path);
        host::LongArray info = vm().longArray(5);
        ASSERT_CODE(0, host::natives::nativeReadFileInfo(vm(), vm().string(c.path), info));
        const DWORD attributes = GetFileAttributesA(c.path.c_str());
        EXPECT_EQ(int64_t(attributes), vm().longAt(info, 0));
        EXPECT_EQ(c.directory, (vm().longAt(info, 0) & FILE_ATTRIBUTE_DIRECTORY) != 0);
        WIN32_FILE_ATTRIBUTE_DATA data = {};
        ASSERT_TRUE(GetFileAttributesExA(c.path.c_str(), GetFileExInfoStandard, &data));
        EXPECT_EQ(ticks(data.ftCreationTime), vm().longAt(info, 2));
        EXPECT_EQ(ticks(data.ftLastAccessTime), vm().longAt(info, 3));
        EXPECT_EQ(ticks(data.ftLastWriteTime), vm().longAt(info, 4));
        if (!c.directory) {
            EXPECT_EQ(70000, vm().longAt(info, 1));
            EXPECT_EQ(ticks(access), vm().longAt(info, 3));
            EXPECT_EQ(ticks(write), vm().longAt(info, 4));
        }
    }
    // Read again and again: the past last-access time stays where it was.
    for (int i = 0; i < 3; ++i) host::natives::nativeReadFileInfo(vm(), vm().string(file), vm().longArray(5));
    EXPECT_EQ(ticks(access), ticks(lastAccess(file)));
}

TEST_P(LayerNativesTest, FileInfoOfAMissingPathFailsWithTheSystemsError)
{
    TROVASK_LAYER_ONLY();
    ScratchDir dir;
    struct Case {
        std::string path;
        int64_t error;
    };
    for (const Case& c : {Case{dir.file("absent.txt"), ERROR_FILE_NOT_FOUND},
                          Case{dir.file("absent\\deeper.txt"), ERROR_PATH_NOT_FOUND}}) {
        SCOPED_TRACE(c.path);
        host::LongArray info = vm().longArray(5);
        EXPECT_CODE(errFileOpen, host::natives::nativeReadFileInfo(vm(), vm().string(c.path), info));
        EXPECT_EQ(c.error, vm().longAt(info, 0));
        EXPECT_EQ(host::kUnset, vm().longAt(info, 1));
    }
}

TEST_P(LayerNativesTest, FileInfoRefusesUnusableArguments)
{
    TROVASK_LAYER_ONLY();
    ScratchDir dir;
    const std::string file = dir.write("a.txt", "a");
    struct Case {
        const char* what;
        bool nullPath;
        int length;
    };
    for (const Case& c : {Case{"null path", true, 5}, Case{"null info", false, -1}, Case{"short info", false, 4}}) {
        host::LongArray info = longsOrNull(vm(), c.length);
        host::StringRef path = c.nullPath ? host::null : vm().string(file);
        EXPECT_TRUE(refusesArguments(vm(), [&] { return host::natives::nativeReadFileInfo(vm(), path, info); },
                                     {Output::longs(info)}))
            << c.what;
    }
}

// The path is read into the native's own buffer (GetStringRegion): no VM
// allocation, so a VM out of memory does not stop the call, and nothing is
// held after it.
TEST_P(LayerNativesTest, FileInfoReadsThePathWithoutTheVmAllocating)
{
    TROVASK_LAYER_ONLY();
    ScratchDir dir;
    host::StringRef path = vm().string(dir.write("a.txt", "a"));
    host::LongArray info = vm().longArray(5);
    EXPECT_CODE(0, withoutMemory(vm(), VmRequest::StringChars,
                                 [&] { return host::natives::nativeReadFileInfo(vm(), path, info); }));
    EXPECT_EQ(1, vm().longAt(info, 1));
    EXPECT_EQ(0, vm().jvm()->outstandingStringChars);
    EXPECT_TRUE(vm().jvm()->violations.empty());
}

// A name outside every code page, 400 units deep: the one open reaches the
// file exactly (past MAX_PATH in its \\?\ form), and a name best fit would
// turn into another file's is not read as that file.
TEST_P(LayerNativesTest, FileInfoReachesAnExactNameOfAnyLength)
{
    TROVASK_LAYER_ONLY();
    ScratchDir dir;
    std::wstring folder(dir.path().begin(), dir.path().end());
    while (folder.size() + 1 + 80 < 400 - 20) {
        folder += L"\\" + std::wstring(79, L'\u65e5') + L"d";
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    }
    const std::wstring deep = folder + L"\\" + std::wstring(400 - folder.size() - 1, L'\u0395');
    ASSERT_EQ(400u, deep.size());
    const std::wstring wideDir(dir.path().begin(), dir.path().end());
    const std::wstring exact = wideDir + L"\\\u0100.txt", decoy = wideDir + L"\\A.txt";
    struct Case {
        const std::wstring* path;
        size_t size;
    };
    for (const Case& c : {Case{&deep, 400}, Case{&exact, 3}, Case{&decoy, 11}}) {
        UniqueHandle h(CreateFileW(c.path->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
        ASSERT_NE(INVALID_HANDLE_VALUE, h.get());
        DWORD written = 0;
        WriteFile(h.get(), std::string(c.size, 'x').data(), static_cast<DWORD>(c.size), &written, nullptr);
    }
    for (const Case& c : {Case{&deep, 400}, Case{&exact, 3}, Case{&decoy, 11}}) {
        SCOPED_TRACE(c.size);
        host::LongArray info = vm().longArray(5);
        ASSERT_CODE(0, host::natives::nativeReadFileInfo(vm(), javaText(vm(), *c.path), info));
        EXPECT_EQ(int64_t(c.size), vm().longAt(info, 1));
    }
}

// Every build: reading the type reads the file, and its last-access time
// stays in the past all the same.
TEST_P(LayerNativesTest, ExecutableTypeKeepsTheLastAccessTime)
{
    ScratchDir dir;
    const std::string program = dir.file("copy.exe");
    ASSERT_TRUE(CopyFileA(guiAppPath().c_str(), program.c_str(), FALSE));
    const FILETIME access = past(2004, 7);
    ASSERT_TRUE(setTimes(program, nullptr, &access, nullptr));
    host::IntArray type = vm().intArray(1);
    ASSERT_CODE(0, host::natives::nativeGetExecutableType(vm(), vm().string(program), type));
    EXPECT_EQ(ticks(access), ticks(lastAccess(program)));
}

class LayerAppTest : public LayerNativesTest {
protected:
    host::IntArray start()
    {
        host::IntArray appData = vm().intArray(5);
        EXPECT_CODE(0, launchApp(vm(), guiAppPath(), "\"gui_app.exe\"", {}, appData));
        EXPECT_TRUE(record_.wait().has_value());
        return appData;
    }
    int32_t wait(host::IntArray appData, int32_t timeout, host::IntArray state)
    {
        return host::natives::nativeWaitForApp(vm(), appData, timeout, state);
    }
    GuiRecordFile record_;
};

TEST_P(LayerAppTest, WaitTellsARunningProgramFromOneThatEndedAndGivesItsExitCode)
{
    TROVASK_LAYER_ONLY();
    host::IntArray appData = start();
    LaunchedApp app(vm().ints(appData));
    host::IntArray state = vm().intArray(2);
    ASSERT_CODE(0, wait(appData, 0, state));
    EXPECT_EQ(0, vm().intAt(state, 0));
    ASSERT_CODE(0, wait(appData, 50, state));
    EXPECT_EQ(0, vm().intAt(state, 0));

    app.terminate();
    ASSERT_CODE(0, wait(appData, 10000, state));
    EXPECT_EQ(1, vm().intAt(state, 0));
    EXPECT_EQ(int32_t(LaunchedApp::kTerminated), vm().intAt(state, 1));
}

TEST_P(LayerAppTest, AProgramThatQuitsEndsWithItsOwnCode)
{
    TROVASK_LAYER_ONLY();
    host::IntArray appData = start();
    LaunchedApp app(vm().ints(appData));
    ASSERT_CODE(0, host::natives::nativeQuitApp(vm(), appData, 0));
    host::IntArray state = vm().intArray(2);
    ASSERT_CODE(0, wait(appData, 10000, state));
    EXPECT_EQ(1, vm().intAt(state, 0));
    EXPECT_EQ(0, vm().intAt(state, 1));
}

// A copy of the record with handles of its own, for the native to close.
host::IntArray duplicateRecord(host::Vm& vm, const int32_t* appData)
{
    host::IntArray copy = vm.intArray(5);
    for (int i = 0; i < 5; ++i) vm.setIntAt(copy, i, appData[i]);
    for (int i : {1, 2}) {
        HANDLE h = reinterpret_cast<HANDLE>(static_cast<intptr_t>(appData[i])), dup = nullptr;
        EXPECT_TRUE(
            DuplicateHandle(GetCurrentProcess(), h, GetCurrentProcess(), &dup, 0, FALSE, DUPLICATE_SAME_ACCESS));
        vm.setIntAt(copy, i, static_cast<int32_t>(reinterpret_cast<intptr_t>(dup)));
    }
    return copy;
}

TEST_P(LayerAppTest, CloseClosesBothHandlesOnceAndLeavesTheProgramRunning)
{
    TROVASK_LAYER_ONLY();
    host::IntArray appData = start();
    LaunchedApp app(vm().ints(appData));
    host::IntArray copy = duplicateRecord(vm(), vm().ints(appData));
    const HANDLE process = reinterpret_cast<HANDLE>(static_cast<intptr_t>(vm().intAt(copy, 1)));
    const HANDLE thread = reinterpret_cast<HANDLE>(static_cast<intptr_t>(vm().intAt(copy, 2)));
    ASSERT_CODE(0, host::natives::nativeCloseApp(vm(), copy));
    DWORD flags;
    EXPECT_FALSE(GetHandleInformation(process, &flags));
    EXPECT_FALSE(GetHandleInformation(thread, &flags));
    // The original record's handles of the same process and thread stay open.
    // (The count of the process's handles is no measure: the system adds some
    // of its own while the launched program starts up.)
    EXPECT_TRUE(GetHandleInformation(app.process(), &flags));
    EXPECT_TRUE(GetHandleInformation(reinterpret_cast<HANDLE>(static_cast<intptr_t>(vm().intAt(appData, 2))), &flags));
    EXPECT_EQ(0, vm().intAt(copy, 1));
    EXPECT_EQ(0, vm().intAt(copy, 2));
    EXPECT_EQ(int32_t(app.processId()), vm().intAt(copy, 3));
    EXPECT_FALSE(app.waitForExit(0));

    // The closed record is no longer anyone's: refused, and nothing else closed.
    EXPECT_CODE(errBadArgument, host::natives::nativeCloseApp(vm(), copy));
    EXPECT_CODE(errBadArgument, wait(copy, 0, vm().intArray(2)));
    EXPECT_TRUE(GetHandleInformation(app.process(), &flags));
}

TEST_P(LayerAppTest, RecordsThatNameNoLaunchAreRefusedAndNothingIsClosed)
{
    TROVASK_LAYER_ONLY();
    host::IntArray appData = start();
    LaunchedApp app(vm().ints(appData));
    const int32_t* real = vm().ints(appData);
    // A file handle of this process, which a made-up record could name.
    ScratchDir dir;
    const UniqueHandle held(
        CreateFileA(dir.write("held.txt", "x").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    const HANDLE file = held.get();
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    const int32_t fileInt = static_cast<int32_t>(reinterpret_cast<intptr_t>(file));
    const int32_t self = static_cast<int32_t>(reinterpret_cast<intptr_t>(GetCurrentProcess()));
    const int32_t selfThread = static_cast<int32_t>(reinterpret_cast<intptr_t>(GetCurrentThread()));
    struct Case {
        const char* what;
        int32_t ints[5];
    };
    const Case cases[] = {
        {"all zero", {0, 0, 0, 0, 0}},
        {"another process id", {real[0], real[1], real[2], real[3] + 4, real[4]}},
        {"another thread id", {real[0], real[1], real[2], real[3], real[4] + 4}},
        {"a file handle", {real[0], fileInt, real[2], real[3], real[4]}},
        {"the caller's own pseudo-handles",
         {0, self, selfThread, int32_t(GetCurrentProcessId()), int32_t(GetCurrentThreadId())}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::IntArray record = vm().intArray(5);
        for (int i = 0; i < 5; ++i) vm().setIntAt(record, i, c.ints[i]);
        host::IntArray state = vm().intArray(2);
        EXPECT_CODE(errBadArgument, wait(record, 0, state));
        EXPECT_TRUE(untouched(vm(), Output::ints(state)));
        EXPECT_CODE(errBadArgument, host::natives::nativeCloseApp(vm(), record));
    }
    // Every handle a case named is still open. (The count of the process's
    // handles is no measure here: the system adds some of its own while the
    // launched program starts up.)
    DWORD flags;
    EXPECT_TRUE(GetHandleInformation(file, &flags));
    EXPECT_TRUE(GetHandleInformation(app.process(), &flags));
    EXPECT_TRUE(GetHandleInformation(reinterpret_cast<HANDLE>(static_cast<intptr_t>(real[2])), &flags));
    EXPECT_FALSE(app.waitForExit(0));
}

TEST_P(LayerAppTest, ShortNullOrNegativeArgumentsAreRefusedUntouched)
{
    TROVASK_LAYER_ONLY();
    host::IntArray appData = start();
    LaunchedApp app(vm().ints(appData));
    struct Case {
        const char* what;
        int record;
        int timeout;
        int state;
    };
    for (const Case& c : {Case{"null record", -1, 0, 2}, Case{"short record", 4, 0, 2}, Case{"null state", 5, 0, -1},
                          Case{"short state", 5, 0, 1}, Case{"negative timeout", 5, -1, 2}}) {
        host::IntArray record = c.record == 5 ? appData : intsOrNull(vm(), c.record);
        host::IntArray state = intsOrNull(vm(), c.state);
        EXPECT_TRUE(refusesArguments(vm(), [&] { return wait(record, c.timeout, state); }, {Output::ints(state)}))
            << c.what;
    }
    for (int length : {-1, 4}) {
        host::IntArray record = intsOrNull(vm(), length);
        EXPECT_TRUE(refusesArguments(vm(), [&] { return host::natives::nativeCloseApp(vm(), record); },
                                     {Output::ints(record)}));
    }
    EXPECT_FALSE(app.waitForExit(0));
}

// --- Icons ---------------------------------------------------------------

// An icon file of one 32-bit image per side, each split into a transparent
// top-left quarter, a half-transparent red left half below it, and an
// opaque green right half.
constexpr uint32_t kHalfRed = 0x80FF0000u, kGreen = 0xFF00FF00u;

uint32_t patternPixel(int x, int y, int side)
{
    if (x < side / 2) return y < side / 2 ? 0u : kHalfRed;
    return kGreen;
}

// withAlpha false: every alpha byte 0, as an icon without an alpha channel
// has it, its transparency in the mask alone.
void writeIcon(const std::string& path, bool withAlpha)
{
    const int sides[] = {16, 32, 48, 256};
    std::vector<std::vector<uint8_t>> images;
    for (int side : sides) {
        std::vector<uint8_t> image(sizeof(BITMAPINFOHEADER));
        BITMAPINFOHEADER h = {};
        h.biSize = sizeof h;
        h.biWidth = side;
        h.biHeight = side * 2;  // image and mask
        h.biPlanes = 1;
        h.biBitCount = 32;
        std::memcpy(image.data(), &h, sizeof h);
        for (int y = side - 1; y >= 0; --y)  // bottom-up
            for (int x = 0; x < side; ++x) {
                uint32_t p = patternPixel(x, y, side);
                if (!withAlpha) p &= 0xFFFFFFu;
                const uint8_t bgra[4] = {uint8_t(p), uint8_t(p >> 8), uint8_t(p >> 16), uint8_t(p >> 24)};
                image.insert(image.end(), bgra, bgra + 4);
            }
        const int maskRow = ((side + 31) / 32) * 4;
        for (int y = side - 1; y >= 0; --y)
            for (int b = 0; b < maskRow; ++b) {
                uint8_t bits = 0;
                for (int i = 0; i < 8; ++i) {
                    int x = b * 8 + i;
                    if (x < side && patternPixel(x, y, side) == 0) bits |= uint8_t(0x80 >> i);
                }
                image.push_back(bits);
            }
        images.push_back(image);
    }
    std::ofstream out(path, std::ios::binary);
    const uint16_t header[3] = {0, 1, uint16_t(images.size())};
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    uint32_t offset = 6 + 16 * uint32_t(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        const uint8_t size = sides[i] == 256 ? 0 : uint8_t(sides[i]);
        const uint8_t entry[8] = {size, size, 0, 0, 1, 0, 32, 0};
        out.write(reinterpret_cast<const char*>(entry), sizeof entry);
        const uint32_t bytes = uint32_t(images[i].size());
        out.write(reinterpret_cast<const char*>(&bytes), 4);
        out.write(reinterpret_cast<const char*>(&offset), 4);
        offset += bytes;
    }
    for (const auto& image : images) out.write(reinterpret_cast<const char*>(image.data()), image.size());
}

int32_t iconImage(host::Vm& vm, int32_t kind, const std::string& path, int32_t side, host::IntArray pixels)
{
    return host::natives::nativeGetIconImage(vm, kind, vm.string(path), side, pixels);
}

// A file type whose icon is an icon file of the pattern, for one test.
struct PatternType {
    explicit PatternType(bool withAlpha)
    {
        writeIcon(icon, withAlpha);
        keys.set(ext, fileClass);
        keys.set(fileClass + "\\DefaultIcon", icon + ",0");
    }
    ScratchDir dir;
    std::string icon = dir.file("pattern.ico");
    std::string ext = "." + uniqueName("tvi");
    std::string fileClass = uniqueName("trovask.icon.");
    ClassesKeys keys;
};

TEST_P(LayerNativesTest, IconsKeepTheirAlphaAtEverySize)
{
    TROVASK_LAYER_ONLY();
    PatternType type(true);
    for (int32_t side : {16, 32, 48, 256}) {
        SCOPED_TRACE(side);
        host::IntArray pixels = vm().intArray(size_t(side) * side);
        ASSERT_CODE(0, iconImage(vm(), 2, "x" + type.ext, side, pixels));
        auto at = [&](int x, int y) { return uint32_t(vm().intAt(pixels, size_t(y) * side + x)); };
        // Well inside each region, whatever the list's scaling did at the edges.
        const int q = side / 8;
        EXPECT_EQ(0u, at(q, q) >> 24);
        EXPECT_EQ(kHalfRed >> 24, at(q, side - 1 - q) >> 24);
        EXPECT_EQ(kHalfRed & 0xFFFFFF, at(q, side - 1 - q) & 0xFFFFFF);
        EXPECT_EQ(kGreen, at(side - 1 - q, q));
        EXPECT_EQ(kGreen, at(side - 1 - q, side - 1 - q));
    }
}

TEST_P(LayerNativesTest, AnIconWithoutAlphaIsTransparentWhereItsMaskSays)
{
    TROVASK_LAYER_ONLY();
    PatternType type(false);
    const int32_t side = 32, q = 4;
    host::IntArray pixels = vm().intArray(size_t(side) * side);
    ASSERT_CODE(0, iconImage(vm(), 2, "x" + type.ext, side, pixels));
    auto at = [&](int x, int y) { return uint32_t(vm().intAt(pixels, size_t(y) * side + x)); };
    EXPECT_EQ(0u, at(q, q) >> 24);
    EXPECT_EQ(0xFF000000u | (kHalfRed & 0xFFFFFF), at(q, side - 1 - q));
    EXPECT_EQ(kGreen, at(side - 1 - q, q));
}

TEST_P(LayerNativesTest, AMissingDriveHasNoIcon)
{
    TROVASK_LAYER_ONLY();
    // A letter no drive has.
    DWORD drives = GetLogicalDrives();
    char letter = 'Q';
    while (letter > 'D' && (drives & (1u << (letter - 'A')))) --letter;
    ASSERT_FALSE(drives & (1u << (letter - 'A')));
    host::IntArray pixels = vm().intArray(32 * 32);
    EXPECT_CODE(errNoDrive, iconImage(vm(), 0, std::string(1, letter) + ":\\", 32, pixels));
    EXPECT_TRUE(untouched(vm(), Output::ints(pixels)));
    ASSERT_CODE(0, iconImage(vm(), 0, "C:\\", 32, pixels));
    EXPECT_FALSE(untouched(vm(), Output::ints(pixels)));
}

TEST_P(LayerNativesTest, IconRequestsThatCannotBeServedAreRefusedUntouched)
{
    TROVASK_LAYER_ONLY();
    struct Case {
        const char* what;
        int32_t kind;
        bool nullPath;
        int32_t side;
        int length;
    };
    for (const Case& c :
         {Case{"unknown kind", 3, false, 32, 1024}, Case{"negative kind", -1, false, 32, 1024},
          Case{"null path", 2, true, 32, 1024}, Case{"side 24", 2, false, 24, 1024}, Case{"side 0", 2, false, 0, 1024},
          Case{"null pixels", 2, false, 32, -1}, Case{"short pixels", 2, false, 32, 1023},
          Case{"256 into 48's room", 2, false, 256, 48 * 48}}) {
        host::IntArray pixels = intsOrNull(vm(), c.length);
        host::StringRef path = c.nullPath ? host::null : vm().string(".txt");
        EXPECT_TRUE(refusesArguments(
            vm(), [&] { return host::natives::nativeGetIconImage(vm(), c.kind, path, c.side, pixels); },
            {Output::ints(pixels)}))
            << c.what;
    }
}

// Many reads and icons later, the process holds what it held after the
// first few: every handle, GDI and USER object a call takes is given back.
TEST_P(LayerNativesTest, RepeatedCallsLeaveNoHandleGdiOrUserObjectBehind)
{
    TROVASK_LAYER_ONLY();
    ScratchDir dir;
    const std::string file = dir.write("a.txt", "a");
    host::StringRef path = vm().string(file), absent = vm().string(dir.file("absent"));
    host::LongArray info = vm().longArray(5);
    host::IntArray type = vm().intArray(1), pixels = vm().intArray(256 * 256);
    auto round = [&](int calls) {
        for (int i = 0; i < calls; ++i) {
            host::natives::nativeReadFileInfo(vm(), path, info);
            host::natives::nativeReadFileInfo(vm(), absent, info);
            host::natives::nativeGetExecutableType(vm(), path, type);
            for (int32_t side : {16, 32, 48, 256}) {
                iconImage(vm(), 1, file, side, pixels);
                iconImage(vm(), 2, ".txt", side, pixels);
            }
            iconImage(vm(), 0, "C:\\", 32, pixels);
        }
    };
    auto held = [] {
        return std::to_string(openHandleCount()) + " handles, " + std::to_string(processGdiObjects()) + " GDI, " +
               std::to_string(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS)) + " USER";
    };
    round(10);
    const std::string before = held();
    round(100);
    EXPECT_EQ(before, held());
}

TROVASK_ALL_BUILDS(LayerNativesTest);
TROVASK_ALL_BUILDS(LayerAppTest);

}  // namespace
