// Finding the program for a document or a file type: the shell's look-up,
// the registry fallback, the temporary file, and the argument checks.
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/result_codes.h"
#include "core/unique.h"
#include "natives.h"
#include "support/app_fixtures.h"
#include "support/builds.h"
#include "support/names.h"
#include "support/refusals.h"

using host::Ref;

namespace {

// The long form of an existing path, in lower case, to compare paths that
// the shell may hand back in another form.
std::string canonical(const std::string& path)
{
    char buffer[1024];
    DWORD n = GetLongPathNameA(path.c_str(), buffer, sizeof buffer);
    return lower(n > 0 && n < sizeof buffer ? std::string(buffer, n) : path);
}

// Names in a directory, "." and ".." left out.
std::vector<std::string> listing(const std::string& dir)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA d;
    UniqueFind h(FindFirstFileA((dir + "\\*").c_str(), &d));
    if (!h) return names;
    do {
        std::string n = d.cFileName;
        if (n != "." && n != "..") names.push_back(n);
    } while (FindNextFileA(h.get(), &d));
    return names;
}

class FindAppsTest : public BuildTest {
protected:
    struct Result {
        int32_t rc;
        host::IntArray count;
        host::StringArray apps;
    };
    Result byExtension(const std::string& ext, const std::string& dir, int32_t maxApps = 1)
    {
        Result r{0, vm().intArray(1), vm().stringArray(static_cast<size_t>(maxApps))};
        r.rc = host::natives::nativeFindAppsByExtension(vm(), vm().string(ext), vm().string(dir), maxApps, 0, r.count,
                                                        r.apps);
        return r;
    }
    Result byName(const std::string& file, int32_t maxApps = 1)
    {
        Result r{0, vm().intArray(1), vm().stringArray(static_cast<size_t>(maxApps))};
        r.rc = host::natives::nativeFindAppsByName(vm(), vm().string(file), maxApps, 0, r.count, r.apps);
        return r;
    }
    ::testing::AssertionResult untouched(const Result& r)
    {
        if (vm().intAt(r.count, 0) != host::kUnset)
            return ::testing::AssertionFailure() << "count " << writtenElement(vm(), r.count, 0, Output::Ints);
        for (size_t i = 0; i < vm().length(r.apps); ++i)
            if (vm().stringAt(r.apps, i))
                return ::testing::AssertionFailure() << "apps " << writtenElement(vm(), r.apps, i, Output::Strings);
        return ::testing::AssertionSuccess();
    }
    // Expects one program found, equal to `program`.
    void expectFound(const Result& r, const std::string& program, const std::string& what)
    {
        ASSERT_CODE(0, r.rc) << what;
        EXPECT_EQ(1, vm().intAt(r.count, 0)) << what;
        ASSERT_TRUE(vm().stringAt(r.apps, 0)) << what;
        EXPECT_EQ(canonical(program), canonical(*vm().stringAt(r.apps, 0))) << what;
    }
};

TEST_P(FindAppsTest, ExtensionLookupFollowsTheShellThenTheRegistryAndLeavesNoTempFile)
{
    ScratchDir programs, temp;
    const std::string tempDir = temp.path() + "\\";
    // Programs the registry names: one at a path with spaces, one far down a
    // tree (a path longer than 128 characters), one that is then removed.
    CreateDirectoryA(programs.file("Program Dir").c_str(), nullptr);
    const std::string spaced = programs.file("Program Dir\\Spaced App.exe");
    ASSERT_TRUE(copyProgram(recorderPath(), spaced));
    std::string deep = programs.path();
    while (deep.size() < 200) {
        deep += "\\deep-directory-level";
        CreateDirectoryA(deep.c_str(), nullptr);
    }
    deep += "\\deep.exe";
    ASSERT_TRUE(copyProgram(recorderPath(), deep));
    const std::string removed = programs.file("removed.exe");
    ASSERT_TRUE(copyProgram(recorderPath(), removed));
    DeleteFileA(removed.c_str());

    struct Case {
        const char* what;
        std::string command;  // empty: the class has no open command
        int32_t rc;
        std::string program;
    };
    const std::string upperSpaced = programs.file("Program Dir\\SPACED APP.EXE");
    const Case cases[] = {
        {"quoted program", "\"" + recorderPath() + "\" \"%1\"", 0, recorderPath()},
        {"program unquoted with spaces", spaced + " %1", 0, spaced},
        {"upper-case .EXE unquoted with spaces", upperSpaced + " /x %1", 0, spaced},
        {"program deep in the tree", "\"" + deep + "\" \"%1\"", 0, deep},
        {"removed program", "\"" + removed + "\" \"%1\"", errAssociatedAppMissing, ""},
        {"program without a drive path", "trovask-no-such-program.exe \"%1\"", errNoAssociation, ""},
        {"network path", "\\\\nohost\\share\\app.exe \"%1\"", errNoAssociation, ""},
        {"extension before the colon", "trovask-none.exe /opt:1 \"%1\"", errNoAssociation, ""},
        {"class without an open command", "", errNoAssociation, ""},
    };
    for (const Case& c : cases) {
        ClassesKeys keys;
        const std::string ext = "." + uniqueName("trvk");
        const std::string fileClass = uniqueName("trovask.test.");
        if (c.command.empty()) {
            keys.set(ext, fileClass);
            keys.set(fileClass + "\\shell\\open", "");
        } else {
            keys.association(ext, fileClass, c.command);
        }
        Result r = byExtension(ext, tempDir);
        if (c.rc == 0) {
            expectFound(r, c.program, c.what);
        } else {
            EXPECT_CODE(c.rc, r.rc) << c.what;
            EXPECT_TRUE(untouched(r)) << c.what;
        }
        EXPECT_TRUE(listing(temp.path()).empty()) << c.what << ": temporary file left behind";
    }

    // An extension nobody registered.
    Result unknown = byExtension("." + uniqueName("trvkunknown"), tempDir);
    EXPECT_CODE(errNoAssociation, unknown.rc);
    EXPECT_TRUE(untouched(unknown));
    EXPECT_TRUE(listing(temp.path()).empty());
}

TEST_P(FindAppsTest, TemporaryFileDirectoryCases)
{
    ClassesKeys keys;
    const std::string ext = "." + uniqueName("trvk");
    keys.association(ext, uniqueName("trovask.test."), "\"" + recorderPath() + "\" \"%1\"");
    ScratchDir temp;

    // Without a trailing separator the file goes beside the directory, into
    // its parent, and is gone afterwards as well.
    CreateDirectoryA(temp.file("sub").c_str(), nullptr);
    expectFound(byExtension(ext, temp.file("sub")), recorderPath(), "no trailing separator");
    EXPECT_EQ(std::vector<std::string>{"sub"}, listing(temp.path()));
    EXPECT_TRUE(listing(temp.file("sub")).empty());

    struct Case {
        const char* what;
        std::string dir;
    };
    const Case cases[] = {
        {"missing directory", temp.file("missing\\")},
        {"a file, not a directory", temp.write("plain") + "\\"},
        // With the extension the name would not fit 511 characters.
        {"name too long for the buffer", temp.path() + "\\" + std::string(500 - temp.path().size(), 'd') + "\\"},
    };
    for (const Case& c : cases) {
        DWORD start = GetTickCount();
        Result r = byExtension(ext, c.dir);
        EXPECT_CODE(errTempFile, r.rc) << c.what;
        EXPECT_TRUE(untouched(r)) << c.what;
        // A failure other than a taken name ends the attempts at once.
        EXPECT_LT(GetTickCount() - start, 5000u) << c.what;
    }
}

TEST_P(FindAppsTest, TakenTemporaryNamesAreSkippedAndLeftIntact)
{
    ClassesKeys keys;
    const std::string ext = "." + uniqueName("trvk");
    keys.association(ext, uniqueName("trovask.test."), "\"" + recorderPath() + "\" \"%1\"");
    ScratchDir temp;
    const std::string dir = temp.path() + "\\";

    // The first name drawn for each seed of a window of ticks is taken
    // already, by a file with content of its own; the call runs inside the
    // window. Preparing the names takes well over half a second on a loaded
    // machine: the window opens 3 s from now.
    const DWORD window = 400, start = GetTickCount() + 3000;
    size_t made = 0;
    for (DWORD tick = start; tick < start + window; ++tick) {
        std::srand(tick);
        int32_t a = std::rand() % 10000000, b = std::rand() % 10000000;
        long number = static_cast<long>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b) & 9999999u);
        char name[32];
        wsprintfA(name, "A%7.7ld%s", number, ext.c_str());
        if (GetFileAttributesA((dir + name).c_str()) == INVALID_FILE_ATTRIBUTES) {
            temp.write(name, "taken");
            ++made;
        }
    }
    ASSERT_LT(GetTickCount(), start) << "machine too slow to prepare the names in time";
    while (GetTickCount() < start + 10) Sleep(1);
    expectFound(byExtension(ext, dir), recorderPath(), "first names taken");
    ASSERT_LT(GetTickCount(), start + window);

    std::vector<std::string> names = listing(temp.path());
    EXPECT_EQ(made, names.size());
    for (const std::string& n : names) EXPECT_EQ("taken", readFile(temp.file(n))) << n;
}

TEST_P(FindAppsTest, NameLookupAndCapacity)
{
    ClassesKeys keys;
    const std::string ext = "." + uniqueName("trvk");
    keys.association(ext, uniqueName("trovask.test."), "\"" + recorderPath() + "\" \"%1\"");
    ScratchDir dir;
    const std::string document = dir.write("my document" + ext, "text");

    // Room for five: one is found, only element 0 is written.
    Result r = byName(document, 5);
    expectFound(r, recorderPath(), "document");
    for (size_t i = 1; i < 5; ++i) EXPECT_FALSE(vm().stringAt(r.apps, i));
    // Room for many: still the one program, and one local reference at most.
    r = byName(document, 64);
    expectFound(r, recorderPath(), "document, room for 64");
    if (jni()) EXPECT_GE(1u, vm().jvm()->mostLocals);

    r = byExtension(ext, dir.path() + "\\", 5);
    expectFound(r, recorderPath(), "extension, room for five");
    for (size_t i = 1; i < 5; ++i) EXPECT_FALSE(vm().stringAt(r.apps, i));

    // Names the system cannot have: longer than a path, longer than the buffer.
    const std::string longName = dir.path() + "\\" + std::string(400, 'n') + ext;
    const std::string tooLong = dir.path() + "\\" + std::string(700, 'n') + ext;
    for (const std::string& missing :
         {dir.file("no such file" + ext), dir.write("unknown.trvknothing" + GetParam()), longName, tooLong}) {
        Result m = byName(missing);
        EXPECT_CODE(errNoApplication, m.rc) << missing.size();
        EXPECT_TRUE(untouched(m)) << missing.size();
    }
}

TEST_P(FindAppsTest, ArgumentChecksComeFirstAndWriteNothing)
{
    ScratchDir dir;
    struct Case {
        const char* what;
        int32_t maxApps;
        bool nullExt, nullDir;
        int countLen, appsLen;  // -1: null
    };
    const Case cases[] = {
        {"maxApps 0", 0, false, false, 1, 1},          {"maxApps -1", -1, false, false, 1, 1},
        {"null extension/name", 1, true, false, 1, 1}, {"null directory", 1, false, true, 1, 1},
        {"null appCount", 1, false, false, -1, 1},     {"empty appCount", 1, false, false, 0, 1},
        {"null apps", 1, false, false, 1, -1},         {"apps shorter than maxApps", 3, false, false, 1, 2},
    };
    for (const Case& c : cases) {
        host::StringRef ext = c.nullExt ? host::null : vm().string(".txt");
        host::StringRef tempDir = c.nullDir ? host::null : vm().string(dir.path() + "\\");
        host::IntArray count = intsOrNull(vm(), c.countLen);
        host::StringArray apps = stringsOrNull(vm(), c.appsLen);
        EXPECT_TRUE(refusesArguments(
            vm(),
            [&] { return host::natives::nativeFindAppsByExtension(vm(), ext, tempDir, c.maxApps, 0, count, apps); },
            {Output::ints(count), Output::strings(apps)}))
            << c.what;
        if (!c.nullDir)
            EXPECT_TRUE(refusesArguments(
                vm(), [&] { return host::natives::nativeFindAppsByName(vm(), ext, c.maxApps, 0, count, apps); },
                {Output::ints(count), Output::strings(apps)}))
                << c.what;
        EXPECT_TRUE(listing(dir.path()).empty()) << c.what;
    }
}

// The extension ends the temporary file's name: one that is a path, a
// stream or a pattern would make, look up and delete a file elsewhere.
TEST_P(FindAppsTest, AnExtensionThatIsAPathIsRefusedAndMakesNothing)
{
    ScratchDir dir;
    const std::string inner = dir.file("a");
    ASSERT_TRUE(CreateDirectoryA(inner.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((inner + "\\b").c_str(), nullptr));
    // Where "..\\..\\escaped.txt" leads from the temporary file's name.
    const std::string planted = inner + "\\kept.txt";
    ASSERT_TRUE(UniqueHandle(CreateFileA(planted.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr)));
    for (const char* ext : {"\\..\\..\\escaped.txt", "\\..\\..\\kept.txt", "/../../escaped.txt", ".txt\\",
                            ".txt:stream", "C:.txt", ".t*t", ".t?t", ".t<t", ".t>t", ".t\"t"}) {
        Result r = byExtension(ext, inner + "\\b\\");
        EXPECT_CODE(errBadArgument, r.rc) << ext;
        EXPECT_TRUE(untouched(r)) << ext;
        EXPECT_EQ(std::vector<std::string>{"a"}, listing(dir.path())) << ext;
        std::vector<std::string> names = listing(inner);
        std::sort(names.begin(), names.end());
        EXPECT_EQ((std::vector<std::string>{"b", "kept.txt"}), names) << ext;
        EXPECT_TRUE(listing(inner + "\\b").empty()) << ext;
    }
}

TEST_P(FindAppsTest, VmThatCannotMakeOrReadStrings)
{
    TROVASK_JNI_ONLY();
    ClassesKeys keys;
    const std::string ext = "." + uniqueName("trvk");
    keys.association(ext, uniqueName("trovask.test."), "\"" + recorderPath() + "\" \"%1\"");
    ScratchDir dir;
    Result r{};
    auto find = [&] {
        r = byExtension(ext, dir.path() + "\\");
        return r.rc;
    };
    // The strings are read into the native's own buffers (GetStringRegion):
    // no VM allocation, so a VM out of memory does not stop the look-up.
    EXPECT_CODE(0, withoutMemory(vm(), VmRequest::StringChars, find));
    EXPECT_EQ(0, vm().jvm()->outstandingStringChars);
    EXPECT_TRUE(answersNoMemory(vm(), VmRequest::NewString, find));
    EXPECT_FALSE(vm().stringAt(r.apps, 0));
    EXPECT_TRUE(listing(dir.path()).empty());
}

TROVASK_ALL_BUILDS(FindAppsTest);

}  // namespace
