// Names the system keeps and its normalisation would change: a name ending
// in a dot or a space reaches the file itself in every build (beside a
// decoy named without that end), and the layer's own natives take paths of
// any length the system takes. Fixtures are made through the \\?\ form,
// the only way Windows makes such names.
#include <windows.h>

#include <cstdint>
#include <set>
#include <string>

#include "core/result_codes.h"
#include "core/unique.h"
#include "files/file_info.h"
#include "natives.h"
#include "support/builds.h"
#include "support/text.h"

namespace {

class FileNamesTest : public BuildTest {};

std::wstring prefixed(const std::wstring& path) { return L"\\\\?\\" + path; }

// A file of these bytes last written in `year`, made through the \\?\ form.
void makeFile(const std::wstring& path, const std::string& bytes, WORD year, DWORD attributes = FILE_ATTRIBUTE_NORMAL)
{
    UniqueHandle file(CreateFileW(prefixed(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, attributes, nullptr));
    ASSERT_NE(INVALID_HANDLE_VALUE, file.get()) << GetLastError();
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
    FILETIME time = fileTime(year, 6, 1, 12);
    EXPECT_TRUE(SetFileTime(file.get(), nullptr, nullptr, &time));
}

void makeDirectory(const std::wstring& path) { ASSERT_TRUE(CreateDirectoryW(prefixed(path).c_str(), nullptr)); }

// Removes what the test made below the scratch directory, deepest first,
// through the \\?\ form (ScratchDir's own clean-up cannot name these).
void removeTree(const std::wstring& dir)
{
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW(prefixed(dir + L"\\*").c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        std::wstring name = data.cFileName;
        if (name == L"." || name == L"..") continue;
        std::wstring path = dir + L"\\" + name;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            removeTree(path);
            RemoveDirectoryW(prefixed(path).c_str());
        } else {
            SetFileAttributesW(prefixed(path).c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileW(prefixed(path).c_str());
        }
    } while (FindNextFileW(search, &data));
    FindClose(search);
}

struct Tree {
    ScratchDir scratch;
    std::wstring dir = fromUtf8(scratch.path());
    ~Tree() { removeTree(dir); }
};

// The names of a search, closing it.
std::set<std::wstring> namesOf(host::Vm& vm, int32_t rc, host::IntArray handle, host::StringArray first)
{
    std::set<std::wstring> names;
    if (rc != errNone) return names;
    names.insert(*textAt(vm, first, 0));
    for (;;) {
        host::IntArray attributes = vm.intArray(1);
        host::StringArray name = vm.stringArray(1);
        if (host::natives::nativeFindNextFile(vm, vm.intAt(handle, 0), attributes, name) != errNone) break;
        names.insert(*textAt(vm, name, 0));
    }
    EXPECT_CODE(errNone, host::natives::nativeFindClose(vm, vm.intAt(handle, 0)));
    return names;
}

TEST_P(FileNamesTest, ANameEndingInADotOrASpaceIsTheFileItNames)
{
    Tree tree;
    const std::wstring& dir = tree.dir;
    makeDirectory(dir + L"\\trail");
    makeFile(dir + L"\\trail.", std::string(1, 'b'), 2001);
    makeFile(dir + L"\\trail ", std::string(2, 'b'), 2002, FILE_ATTRIBUTE_HIDDEN);
    makeDirectory(dir + L"\\x. ");
    makeFile(dir + L"\\x. \\y.txt", std::string(3, 'b'), 2003, FILE_ATTRIBUTE_HIDDEN);
    makeDirectory(dir + L"\\x");
    makeFile(dir + L"\\x\\y.txt", std::string(4, 'b'), 2004);

    // The listing gives every name as the system keeps it.
    {
        host::IntArray handle = vm().intArray(1), attributes = vm().intArray(1);
        host::StringArray name = vm().stringArray(1);
        int32_t rc = host::natives::nativeFindFirstFile(vm(), javaText(vm(), dir + L"\\*"), handle, attributes, name);
        EXPECT_EQ((std::set<std::wstring>{L".", L"..", L"trail", L"trail.", L"trail ", L"x. ", L"x"}),
                  namesOf(vm(), rc, handle, name));
    }

    // Each listed name answers for itself: the attribute word (directory,
    // hidden), the last-write year and a search of the path alone.
    const struct {
        std::wstring name;
        int32_t word;
        int year;  // 0: a directory, no date
    } cases[] = {
        {L"trail", kFileDirectory, 0},      {L"trail.", 0, 2001},   {L"trail ", kFileHidden, 2002},
        {L"x. \\y.txt", kFileHidden, 2003}, {L"x\\y.txt", 0, 2004},
    };
    for (const auto& c : cases) {
        const std::wstring path = dir + L"\\" + c.name;
        SCOPED_TRACE(utf8Of(c.name));
        host::IntArray word = vm().intArray(1);
        EXPECT_CODE(errNone, host::natives::nativeGetFileAttributes(vm(), javaText(vm(), path), word));
        EXPECT_EQ(c.word, vm().intAt(word, 0));
        if (c.year != 0) {
            host::IntArray date = vm().intArray(kDateRecordLength);
            EXPECT_CODE(errNone, host::natives::nativeGetFileDate(vm(), kLastWriteTime, javaText(vm(), path), date));
            EXPECT_EQ(c.year, vm().intAt(date, 0));
        }
        host::IntArray handle = vm().intArray(1), attributes = vm().intArray(1);
        host::StringArray name = vm().stringArray(1);
        int32_t rc = host::natives::nativeFindFirstFile(vm(), javaText(vm(), path), handle, attributes, name);
        const std::wstring last = c.name.substr(c.name.find_last_of(L'\\') + 1);
        EXPECT_EQ(std::set<std::wstring>{last}, namesOf(vm(), rc, handle, name));
        if (!jni()) continue;
        // The layer's one-open information: the size tells the files apart.
        host::LongArray info = vm().longArray(5);
        EXPECT_CODE(errNone, host::natives::nativeReadFileInfo(vm(), javaText(vm(), path), info));
        if (c.year != 0) EXPECT_EQ(c.year - 2000, vm().longAt(info, 1));
    }

    // Below a directory named with a trailing dot and space, its own entry.
    host::IntArray handle = vm().intArray(1), attributes = vm().intArray(1);
    host::StringArray name = vm().stringArray(1);
    int32_t rc = host::natives::nativeFindFirstFile(vm(), javaText(vm(), dir + L"\\x. \\*"), handle, attributes, name);
    EXPECT_EQ((std::set<std::wstring>{L".", L"..", L"y.txt"}), namesOf(vm(), rc, handle, name));
}

TROVASK_ALL_BUILDS(FileNamesTest);

class LayerLongPathsTest : public BuildTest {};

// A directory `units` long (about: components of 200) below the scratch
// directory, made through the \\?\ form.
std::wstring deepDirectory(const std::wstring& base, size_t units)
{
    std::wstring dir = base;
    while (dir.size() + 201 <= units) {
        dir += L"\\" + std::wstring(200, L'd');
        CreateDirectoryW(prefixed(dir).c_str(), nullptr);
    }
    dir += L"\\" + std::wstring(units - dir.size() - 1, L'e');
    CreateDirectoryW(prefixed(dir).c_str(), nullptr);
    return dir;
}

TEST_P(LayerLongPathsTest, PathsOfAnyLengthTheSystemTakesReachIt)
{
    if (!jni()) GTEST_SKIP() << "the RNI builds have no layer natives (BindingTest)";
    Tree tree;
    for (size_t units : {size_t{1200}, size_t{3800}}) {
        SCOPED_TRACE(units);
        const std::wstring dir = deepDirectory(tree.dir, units);
        ASSERT_EQ(units, dir.size());
        // A 64-byte MS-DOS header: the smallest file the system calls an executable.
        std::string header(64, '\0');
        header[0] = 'M', header[1] = 'Z';
        makeFile(dir + L"\\f.com", header, 2005);

        // The walk: the directory's entries.
        host::IntArray handle = vm().intArray(1), attributes = vm().intArray(1);
        host::StringArray name = vm().stringArray(1);
        int32_t rc = host::natives::nativeFindFirstWhole(vm(), javaText(vm(), dir + L"\\*"), handle, attributes, name);
        EXPECT_EQ((std::set<std::wstring>{L".", L"..", L"f.com"}), namesOf(vm(), rc, handle, name));

        // Information, attributes and dates from one open; the executable type.
        host::LongArray info = vm().longArray(5);
        ASSERT_CODE(errNone, host::natives::nativeReadFileInfo(vm(), javaText(vm(), dir + L"\\f.com"), info));
        EXPECT_EQ(64, vm().longAt(info, 1));
        EXPECT_EQ(0, vm().longAt(info, 0) & FILE_ATTRIBUTE_DIRECTORY);
        FILETIME written2005 = fileTime(2005, 6, 1, 12);
        EXPECT_EQ(static_cast<int64_t>((uint64_t(written2005.dwHighDateTime) << 32) | written2005.dwLowDateTime),
                  vm().longAt(info, 4));
        ASSERT_CODE(errNone, host::natives::nativeReadFileInfo(vm(), javaText(vm(), dir), info));
        EXPECT_NE(0, vm().longAt(info, 0) & FILE_ATTRIBUTE_DIRECTORY);
        host::IntArray type = vm().intArray(1);
        EXPECT_CODE(errNone, host::natives::nativeGetExecutableTypeWhole(vm(), javaText(vm(), dir + L"\\f.com"), type));
        EXPECT_EQ(int32_t(SCS_DOS_BINARY), vm().intAt(type, 0));

        // The volume's capacity through the directory; no version resource.
        host::LongArray capacity = vm().longArray(2);
        EXPECT_CODE(errNone, host::natives::nativeGetVolumeCapacityWhole(vm(), javaText(vm(), dir + L"\\"), capacity));
        EXPECT_GT(vm().longAt(capacity, 0), 0);
        host::IntArray block = vm().intArray(1);
        EXPECT_CODE(errNoVersionInfo,
                    host::natives::nativeOpenVersionInfoWhole(vm(), javaText(vm(), dir + L"\\f.com"), block));
        EXPECT_EQ(0, vm().intAt(block, 0));
    }
}

TEST_P(LayerLongPathsTest, APathOf32000UnitsIsAnsweredNotRefused)
{
    if (!jni()) GTEST_SKIP() << "the RNI builds have no layer natives (BindingTest)";
    ScratchDir scratch;
    std::wstring path = fromUtf8(scratch.path());
    while (path.size() < 32000) path += L"\\" + std::wstring(199, L'n');
    path.resize(32000);

    host::LongArray info = vm().longArray(5);
    EXPECT_CODE(errFileOpen, host::natives::nativeReadFileInfo(vm(), javaText(vm(), path), info));
    const int64_t error = vm().longAt(info, 0);
    EXPECT_TRUE(error == ERROR_PATH_NOT_FOUND || error == ERROR_FILE_NOT_FOUND) << error;

    host::IntArray handle = vm().intArray(1), attributes = vm().intArray(1);
    host::StringArray name = vm().stringArray(1);
    EXPECT_CODE(errNoMatch,
                host::natives::nativeFindFirstWhole(vm(), javaText(vm(), path + L"\\*"), handle, attributes, name));
    host::IntArray block = vm().intArray(1);
    EXPECT_CODE(errNoVersionInfo, host::natives::nativeOpenVersionInfoWhole(vm(), javaText(vm(), path), block));

    // Past the system's 32,767 units the layer refuses the string itself.
    const std::wstring tooLong = path + std::wstring(768, L'n');
    EXPECT_CODE(errBadArgument, host::natives::nativeReadFileInfo(vm(), javaText(vm(), tooLong), info));
    EXPECT_CODE(errBadArgument,
                host::natives::nativeFindFirstWhole(vm(), javaText(vm(), tooLong), handle, attributes, name));
    EXPECT_EQ(host::kUnset, vm().intAt(handle, 0));
}

TROVASK_ALL_BUILDS(LayerLongPathsTest);

}  // namespace
