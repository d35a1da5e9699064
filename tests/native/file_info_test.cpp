// File information: the attribute word, the mask, executable kinds and file
// dates, on real files whose attributes and times are set through Win32.
#include <windows.h>
#include <psapi.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/result_codes.h"
#include "core/unique.h"
#include "natives.h"
#include "support/builds.h"
#include "support/refusals.h"

using host::Ref;

namespace {

// The record the system's own calls make of one of the file's times:
// slot 0 creation, 1 last write, 2 last access (the selector's order).
std::vector<int32_t> systemRecord(const std::string& path, int slot, bool* convertible = nullptr)
{
    FILETIME c = {}, a = {}, w = {};
    GetFileTime(
        UniqueHandle(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr))
            .get(),
        &c, &a, &w);
    const FILETIME* t = slot == 0 ? &c : slot == 1 ? &w : &a;
    WORD d = 0, tm = 0;
    BOOL ok = FileTimeToDosDateTime(t, &d, &tm);
    if (convertible) *convertible = ok != FALSE;
    return {((d >> 9) & 0x7F) + 1980, (d >> 5) & 0xF, d & 0x1F, (tm >> 11) & 0x1F, (tm >> 5) & 0x3F, (tm & 0x1F) * 2};
}

// Bytes of a file; `at` places pieces into a zero-filled image.
struct Image {
    std::string bytes;
    explicit Image(size_t size) : bytes(size, '\0') {}
    Image& at(size_t offset, const void* data, size_t n)
    {
        std::memcpy(&bytes[offset], data, n);
        return *this;
    }
    Image& word(size_t offset, uint16_t v) { return at(offset, &v, 2); }
    Image& dword(size_t offset, uint32_t v) { return at(offset, &v, 4); }
};

// A full 64-byte MS-DOS header; e_lfanew names the new header, if any.
Image dosImage(size_t size, uint32_t newHeader)
{
    Image image(size);
    image.at(0, "MZ", 2).word(2, 0x90).word(4, 1).word(8, 4).word(0x18, 0x40).dword(0x3C, newHeader);
    return image;
}

// A segmented (NE) header after the MS-DOS stub, for the target system type.
Image neImage(uint8_t targetSystem)
{
    Image image = dosImage(1024, 0x80);
    image.at(0x80, "NE", 2).at(0x80 + 0x36, &targetSystem, 1);
    return image;
}

// The headers of a 64-bit (PE32+) program without sections.
Image pe64Image()
{
    Image image = dosImage(1024, 0x80);
    image.at(0x80, "PE\0\0", 4)
        .word(0x84, 0x8664)  // Machine: AMD64
        .word(0x94, 0xF0)  // SizeOfOptionalHeader
        .word(0x96, 0x0022)  // executable, large address aware
        .word(0x98, 0x20B)  // PE32+ magic
        .dword(0x98 + 16, 0x1000)  // AddressOfEntryPoint
        .dword(0x98 + 24, 0)  // ImageBase low
        .dword(0x98 + 28, 0x1)  // ImageBase high
        .dword(0x98 + 32, 0x1000)  // SectionAlignment
        .dword(0x98 + 36, 0x200)  // FileAlignment
        .word(0x98 + 40, 6)  // OS version
        .word(0x98 + 48, 6)  // subsystem version
        .dword(0x98 + 56, 0x2000)  // SizeOfImage
        .dword(0x98 + 60, 0x200)  // SizeOfHeaders
        .word(0x98 + 68, 3)  // console subsystem
        .dword(0x98 + 108, 16);  // NumberOfRvaAndSizes
    return image;
}

std::string selfPath()
{
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, sizeof path);
    return path;
}

class FileInfoTest : public BuildTest {
protected:
    template <typename Native>
    int32_t oneInt(const Native& native, const std::string& path, host::IntArray out)
    {
        return native(vm(), vm().string(path), out);
    }
    int32_t fileDate(int32_t selector, const std::string& path, host::IntArray date)
    {
        return host::natives::nativeGetFileDate(vm(), selector, vm().string(path), date);
    }
    std::vector<int32_t> record(Ref date) { return std::vector<int32_t>(vm().ints(date), vm().ints(date) + 6); }
};

TEST_P(FileInfoTest, AttributeWordFromNameDirectoryAndHiddenBits)
{
    ScratchDir dir;
    struct Case {
        const char* name;
        bool directory;
        DWORD attributes;
        int32_t word;
    };
    const Case cases[] = {
        {"plain.EXE", false, FILE_ATTRIBUTE_NORMAL, 0x1},
        {"hidden.Exe", false, FILE_ATTRIBUTE_HIDDEN, 0x5},
        {"folder.exe", true, 0, 0x2},
        {"hidden folder", true, FILE_ATTRIBUTE_HIDDEN, 0x6},
        {"twice.exe.txt", false, FILE_ATTRIBUTE_NORMAL, 0},
        {"notes.txt", false, FILE_ATTRIBUTE_NORMAL, 0},
        {"hidden.txt", false, FILE_ATTRIBUTE_HIDDEN, 0x4},
        {"exe", false, FILE_ATTRIBUTE_NORMAL, 0},
        {"program.com", false, FILE_ATTRIBUTE_NORMAL, 0},
        // Other attributes never show through.
        {"locked.exe", false, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE, 0x1},
    };
    for (const Case& c : cases) {
        std::string path = dir.file(c.name);
        if (c.directory)
            CreateDirectoryA(path.c_str(), nullptr);
        else
            dir.write(c.name, "MZ not really");
        if (c.attributes) ASSERT_TRUE(SetFileAttributesA(path.c_str(), c.attributes)) << c.name;
        host::IntArray word = vm().intArray(1);
        EXPECT_CODE(0, oneInt(host::natives::nativeGetFileAttributes, path, word)) << c.name;
        EXPECT_EQ(c.word, vm().intAt(word, 0)) << c.name;
    }
    // A directory named with a trailing backslash is still only a directory.
    host::IntArray word = vm().intArray(1);
    EXPECT_CODE(0, oneInt(host::natives::nativeGetFileAttributes, dir.file("folder.exe\\"), word));
    EXPECT_EQ(0x2, vm().intAt(word, 0));
}

TEST_P(FileInfoTest, MissingPathGivesZeroWordWithItsCode)
{
    ScratchDir dir;
    for (const std::string& path :
         {dir.file("missing.exe"), dir.file("no\\such\\dir"), std::string(), std::string(600, 'p') + ".exe"}) {
        host::IntArray word = vm().intArray(2);
        EXPECT_CODE(errFileAttributes, oneInt(host::natives::nativeGetFileAttributes, path, word)) << path;
        EXPECT_EQ(0, vm().intAt(word, 0)) << path;
        EXPECT_EQ(host::kUnset, vm().intAt(word, 1)) << path;
        EXPECT_TRUE(vm().guardsIntact(word));
    }
}

TEST_P(FileInfoTest, MaskIsSevenForAnyPathItNeverReads)
{
    ScratchDir dir;
    for (const std::string& path : {dir.path(), dir.file("missing"), std::string(), std::string(700, 'x')}) {
        host::IntArray mask = vm().intArray(1);
        EXPECT_CODE(0, oneInt(host::natives::nativeGetFileAttributesMask, path, mask));
        EXPECT_EQ(7, vm().intAt(mask, 0));
    }
}

TEST_P(FileInfoTest, ExecutableKindsAsTheSystemClassifiesThem)
{
    ScratchDir dir;
    struct Case {
        const char* name;
        std::string bytes;
        int32_t code;  // when the system's own answer is not what decides
        int32_t type;
    };
    const Case known[] = {
        {"dos.exe", dosImage(64, 0).bytes, 0, 1},
        {"tiny.com", std::string("\xB4\x4C\xCD\x21", 4), 0, 1},
        {"notes.txt", "just text\r\n", errNotExecutable, 0},
        {"fake.exe", "MZ", errNotExecutable, 0},
        {"empty.exe", "", errNotExecutable, 0},
    };
    for (const Case& c : known) {
        host::IntArray type = vm().intArray(1);
        EXPECT_CODE(c.code, oneInt(host::natives::nativeGetExecutableType, dir.write(c.name, c.bytes), type)) << c.name;
        EXPECT_EQ(c.type, vm().intAt(type, 0)) << c.name;
    }
    host::IntArray type = vm().intArray(1);
    EXPECT_CODE(0, oneInt(host::natives::nativeGetExecutableType, selfPath(), type));
    EXPECT_EQ(0, vm().intAt(type, 0));
    EXPECT_CODE(errNotExecutable, oneInt(host::natives::nativeGetExecutableType, dir.file("missing.exe"), type));
    EXPECT_EQ(0, vm().intAt(type, 0));

    // Kinds from the system's classification of real headers: 16-bit Windows
    // and OS/2 programs, a PIF file, a 64-bit program (a kind the library does
    // not know, so 0) and a DLL (no program at all).
    struct Probe {
        const char* name;
        std::string bytes;  // empty: this library's own DLL
        long systemKind;  // what GetBinaryTypeA stores; -1 when it returns FALSE
        int32_t type;
    };
    const Probe probes[] = {
        {"win16.exe", neImage(2).bytes, SCS_WOW_BINARY, 2},
        {"os2.exe", neImage(1).bytes, SCS_OS216_BINARY, 5},
        {"dosapp.pif", std::string(545, '\0'), SCS_PIF_BINARY, 3},
        {"win64.exe", pe64Image().bytes, 6, 0},
        {"module.dll", "", -1, 0},
    };
    std::string dll = host::exeDirectory() + "trovaskSN.dll";
    for (const Probe& p : probes) {
        std::string path = p.bytes.empty() ? dll : dir.write(p.name, p.bytes);
        DWORD kind = 0;
        ASSERT_EQ(p.systemKind, GetBinaryTypeA(path.c_str(), &kind) ? static_cast<long>(kind) : -1L) << p.name;
        host::IntArray out = vm().intArray(1);
        EXPECT_CODE(p.systemKind < 0 ? errNotExecutable : 0, oneInt(host::natives::nativeGetExecutableType, path, out))
            << p.name;
        EXPECT_EQ(p.type, vm().intAt(out, 0)) << p.name;
    }
}

TEST_P(FileInfoTest, EachSelectorReadsItsOwnTimeInUtc)
{
    ScratchDir dir;
    std::string path = dir.write("dated.txt", "x");
    // Creation earliest, last write later, last access latest; the write time
    // has an odd second, which the MS-DOS form rounds down.
    FILETIME creation = fileTime(2001, 2, 3, 4, 5, 6);
    FILETIME write = fileTime(2020, 11, 12, 13, 14, 15);
    FILETIME access = fileTime(2021, 7, 8, 22, 33, 44);
    ASSERT_TRUE(setTimes(path, &creation, &access, &write));

    const std::vector<int32_t> expectedWrite = {2020, 11, 12, 13, 14, 14};
    const std::vector<int32_t> expectedAccess = {2021, 7, 8, 22, 33, 44};
    ASSERT_EQ(expectedWrite, systemRecord(path, 1));
    ASSERT_EQ(expectedAccess, systemRecord(path, 2)) << "the file system keeps no access time";
    // Some file systems keep no creation time and report another in its
    // place; the selector must give what the system reports as creation.
    std::vector<int32_t> expectedCreation = systemRecord(path, 0);
    const std::vector<int32_t>* expected[] = {&expectedCreation, &expectedWrite, &expectedAccess};
    for (int32_t selector = 0; selector < 3; ++selector) {
        host::IntArray date = vm().intArray(7);
        ASSERT_CODE(0, fileDate(selector, path, date)) << selector;
        EXPECT_EQ(*expected[selector], record(date)) << selector;
        EXPECT_EQ(host::kUnset, vm().intAt(date, 6));
        EXPECT_TRUE(vm().guardsIntact(date));
    }
}

TEST_P(FileInfoTest, TimesOutsideTheMsDosRangeAreRefused)
{
    ScratchDir dir;
    std::string path = dir.write("old.txt", "x");
    for (FILETIME t :
         {fileTime(1975, 5, 5, 5, 5, 6), fileTime(1979, 12, 31, 23, 59, 58), fileTime(2150, 1, 1, 0, 0, 0)}) {
        ASSERT_TRUE(setTimes(path, nullptr, nullptr, &t));
        bool convertible = true;
        systemRecord(path, 1, &convertible);
        if (convertible) continue;  // not stored as set here: nothing to refuse
        host::IntArray date = vm().intArray(6);
        EXPECT_CODE(errTimeConversion, fileDate(1, path, date));
        EXPECT_EQ(host::kUnset, vm().intAt(date, 0));
        EXPECT_EQ(host::kUnset, vm().intAt(date, 5));
    }
    // This system's conversion takes a year past 2107 and wraps it round
    // (2110 would read as 1982): the native checks the year itself.
    for (FILETIME t : {fileTime(2108, 1, 1, 0, 0, 0), fileTime(2110, 6, 1, 12, 0, 0)}) {
        ASSERT_TRUE(setTimes(path, nullptr, nullptr, &t));
        host::IntArray date = vm().intArray(6);
        EXPECT_CODE(errTimeConversion, fileDate(1, path, date));
        EXPECT_EQ(host::kUnset, vm().intAt(date, 0));
        EXPECT_EQ(host::kUnset, vm().intAt(date, 5));
    }
    // The edges of the range itself convert.
    FILETIME first = fileTime(1980, 1, 1, 0, 0, 0);
    ASSERT_TRUE(setTimes(path, nullptr, nullptr, &first));
    host::IntArray date = vm().intArray(6);
    ASSERT_CODE(0, fileDate(1, path, date));
    EXPECT_EQ((std::vector<int32_t>{1980, 1, 1, 0, 0, 0}), record(date));
    FILETIME last = fileTime(2107, 12, 31, 23, 59, 58);
    ASSERT_TRUE(setTimes(path, nullptr, nullptr, &last));
    ASSERT_CODE(0, fileDate(1, path, date));
    EXPECT_EQ((std::vector<int32_t>{2107, 12, 31, 23, 59, 58}), record(date));
}

TEST_P(FileInfoTest, UnopenableFilesLeaveTheDateUntouched)
{
    ScratchDir dir;
    std::string held = dir.write("held.txt", "x");
    CreateDirectoryA(dir.file("folder").c_str(), nullptr);
    // Another writer keeps the file: reading its times is refused.
    UniqueHandle writer(CreateFileA(held.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr));
    ASSERT_NE(INVALID_HANDLE_VALUE, writer.get());
    for (const std::string& path : {held, dir.file("folder"), dir.file("missing"), std::string()}) {
        host::IntArray date = vm().intArray(6);
        EXPECT_CODE(errFileOpen, fileDate(1, path, date)) << path;
        for (int i = 0; i < 6; ++i) EXPECT_EQ(host::kUnset, vm().intAt(date, i)) << path;
    }
    writer.reset();
    // A reader that shares reading is no obstacle.
    const UniqueHandle reader(
        CreateFileA(held.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    host::IntArray date = vm().intArray(6);
    EXPECT_CODE(0, fileDate(2, held, date));
}

TEST_P(FileInfoTest, ArgumentChecksComeFirstAndWriteNothing)
{
    ScratchDir dir;
    std::string path = dir.write("present.exe", "x");
    for (const auto& native : {host::natives::nativeGetFileAttributes, host::natives::nativeGetFileAttributesMask,
                               host::natives::nativeGetExecutableType}) {
        const struct {
            bool nullPath;
            int length;  // -1: null array
        } cases[] = {{true, 1}, {false, -1}, {false, 0}};
        for (const auto& c : cases) {
            host::IntArray out = intsOrNull(vm(), c.length);
            host::StringRef p = c.nullPath ? host::null : vm().string(path);
            EXPECT_TRUE(refusesArguments(vm(), [&] { return native(vm(), p, out); }, {Output::ints(out)}))
                << native << " " << c.nullPath << " " << c.length;
        }
    }

    // The date: path, array and its length, then the selector, all before
    // the file is opened (a held file would otherwise answer errFileOpen).
    const UniqueHandle writer(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                          OPEN_EXISTING, 0, nullptr));
    const struct {
        int32_t selector;
        bool nullPath;
        int length;
    } dateCases[] = {{1, true, 6},  {1, false, -1}, {1, false, 5},          {1, false, 0},
                     {3, false, 6}, {-1, false, 6}, {0x7fffffff, false, 6}, {3, true, -1}};
    for (const auto& c : dateCases) {
        host::IntArray date = intsOrNull(vm(), c.length);
        host::StringRef p = c.nullPath ? host::null : vm().string(path);
        EXPECT_TRUE(refusesArguments(vm(), [&] { return host::natives::nativeGetFileDate(vm(), c.selector, p, date); },
                                     {Output::ints(date)}))
            << c.selector;
    }
}

// JNI's path is read into the native's own buffer (GetStringRegion): no VM
// allocation, so a VM out of memory does not stop the call, and nothing is
// held after it.
TEST_P(FileInfoTest, ThePathIsReadWithoutTheVmAllocating)
{
    TROVASK_JNI_ONLY();
    ScratchDir dir;
    std::string path = dir.write("present.exe", "x");
    for (const auto& native : {host::natives::nativeGetFileAttributes, host::natives::nativeGetFileAttributesMask}) {
        host::IntArray out = vm().intArray(1);
        EXPECT_CODE(0,
                    withoutMemory(vm(), VmRequest::StringChars, [&] { return native(vm(), vm().string(path), out); }))
            << native;
    }
    host::IntArray date = vm().intArray(6);
    EXPECT_CODE(0, withoutMemory(vm(), VmRequest::StringChars, [&] { return fileDate(1, path, date); }));
    EXPECT_EQ(0, vm().jvm()->outstandingStringChars);
    EXPECT_TRUE(vm().jvm()->violations.empty());
}

// However long the string, no more of it is read than the cut keeps: a
// 150,000,000-character path does not raise the peak working set by more
// than a few MB (reading it whole takes 150 MB or more).
TEST_P(FileInfoTest, AHugeStringCostsNoMoreMemoryThanItsCut)
{
    TROVASK_JNI_ONLY();
    // Made in place: no copy of it raises the peak before the call.
    host::StringRef huge{{reinterpret_cast<uintptr_t>(vm().jvm()->newString(std::string(150000000, 'h')))}};
    PROCESS_MEMORY_COUNTERS before = {}, after = {};
    before.cb = after.cb = sizeof before;
    ASSERT_TRUE(GetProcessMemoryInfo(GetCurrentProcess(), &before, sizeof before));
    host::IntArray out = vm().intArray(1);
    EXPECT_CODE(errFileAttributes, host::natives::nativeGetFileAttributes(vm(), huge, out));
    ASSERT_TRUE(GetProcessMemoryInfo(GetCurrentProcess(), &after, sizeof after));
    EXPECT_LT(after.PeakWorkingSetSize - before.PeakWorkingSetSize, size_t{8} << 20)
        << before.PeakWorkingSetSize << " -> " << after.PeakWorkingSetSize;
}

TROVASK_ALL_BUILDS(FileInfoTest);

}  // namespace
