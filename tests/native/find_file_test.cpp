// Directory enumeration: walking, exhaustion, bad handles and argument checks.
#include <windows.h>

#include <algorithm>
#include <map>
#include <set>

#include "core/result_codes.h"
#include "core/unique.h"
#include "natives.h"
#include "support/builds.h"
#include "support/gui_fixture.h"
#include "support/refusals.h"
#include "support/text.h"

using host::Ref;

namespace {

class FindFileTest : public BuildTest {
protected:
    struct Outputs {
        host::IntArray handle, attributes;
        host::StringArray name;
    };
    Outputs outputs() { return {vm().intArray(1), vm().intArray(1), vm().stringArray(1)}; }

    ::testing::AssertionResult untouched(const Outputs& o)
    {
        if (vm().intAt(o.handle, 0) != host::kUnset)
            return ::testing::AssertionFailure() << "handle " << writtenElement(vm(), o.handle, 0, Output::Ints);
        if (vm().intAt(o.attributes, 0) != host::kUnset)
            return ::testing::AssertionFailure()
                   << "attributes " << writtenElement(vm(), o.attributes, 0, Output::Ints);
        if (vm().stringAt(o.name, 0))
            return ::testing::AssertionFailure() << "name " << writtenElement(vm(), o.name, 0, Output::Strings);
        return ::testing::AssertionSuccess();
    }

    int32_t findFirst(const std::string& path, const Outputs& o)
    {
        return host::natives::nativeFindFirstFile(vm(), vm().string(path), o.handle, o.attributes, o.name);
    }

    // Every entry of a search, name to attributes; closes the search.
    std::map<std::string, int32_t> walk(const std::string& pattern)
    {
        std::map<std::string, int32_t> entries;
        Outputs o = outputs();
        if (findFirst(pattern, o) != 0) return entries;
        int32_t handle = vm().intAt(o.handle, 0);
        entries[*vm().stringAt(o.name, 0)] = vm().intAt(o.attributes, 0);
        for (;;) {
            host::IntArray attrs = vm().intArray(1);
            host::StringArray name = vm().stringArray(1);
            int32_t rc = host::natives::nativeFindNextFile(vm(), handle, attrs, name);
            if (rc == errNoMoreFiles) {
                EXPECT_EQ(host::kUnset, vm().intAt(attrs, 0));
                EXPECT_FALSE(vm().stringAt(name, 0));
                break;
            }
            EXPECT_CODE(0, rc);
            if (rc != 0) break;
            entries[*vm().stringAt(name, 0)] = vm().intAt(attrs, 0);
        }
        EXPECT_CODE(0, host::natives::nativeFindClose(vm(), handle));
        return entries;
    }
};

TEST_P(FindFileTest, WalksEveryEntryWithAttributesThenReportsExhaustion)
{
    ScratchDir dir;
    dir.write("a.txt", "x");
    dir.write("b.dat");
    CreateDirectoryA(dir.file("sub").c_str(), nullptr);
    SetFileAttributesA(dir.file("b.dat").c_str(), FILE_ATTRIBUTE_READONLY);

    std::map<std::string, int32_t> entries = walk(dir.file("*"));
    std::set<std::string> names;
    for (auto& e : entries) names.insert(e.first);
    EXPECT_EQ((std::set<std::string>{".", "..", "a.txt", "b.dat", "sub"}), names);
    EXPECT_TRUE(entries["sub"] & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_TRUE(entries["."] & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_FALSE(entries["a.txt"] & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_TRUE(entries["b.dat"] & FILE_ATTRIBUTE_READONLY);
    SetFileAttributesA(dir.file("b.dat").c_str(), FILE_ATTRIBUTE_NORMAL);

    // Wildcards in the last component select.
    std::map<std::string, int32_t> txt = walk(dir.file("?.t*"));
    ASSERT_EQ(1u, txt.size());
    EXPECT_EQ("a.txt", txt.begin()->first);
}

TEST_P(FindFileTest, ExhaustedSearchStaysExhaustedUntilClosed)
{
    ScratchDir dir;
    dir.write("only");
    Outputs o = outputs();
    ASSERT_CODE(0, findFirst(dir.file("only"), o));
    int32_t handle = vm().intAt(o.handle, 0);
    EXPECT_NE(0, handle);
    EXPECT_EQ("only", vm().stringAt(o.name, 0));
    for (int i = 0; i < 3; ++i) {
        host::IntArray attrs = vm().intArray(1);
        host::StringArray name = vm().stringArray(1);
        EXPECT_CODE(errNoMoreFiles, host::natives::nativeFindNextFile(vm(), handle, attrs, name));
        EXPECT_EQ(host::kUnset, vm().intAt(attrs, 0));
        EXPECT_FALSE(vm().stringAt(name, 0));
    }
    EXPECT_CODE(0, host::natives::nativeFindClose(vm(), handle));
}

TEST_P(FindFileTest, NoMatchLeavesOutputsAsTheyWere)
{
    ScratchDir dir;
    for (const std::string& path :
         {dir.file("nothing*"), dir.file("missing\\*"), std::string(), std::string(600, 'q')}) {
        Outputs o = outputs();
        EXPECT_CODE(errNoMatch, findFirst(path, o)) << path;
        EXPECT_TRUE(untouched(o)) << path;
    }
    // A path beyond ASCII, in the form the build's VM gives (the code page's
    // bytes 80 FF FE under RNI): no match where the code page carries it.
    const std::wstring nonAscii = L"C:\\\u20ac\u00ff\u00fe";
    Outputs o = outputs();
    host::IntArray handle = o.handle, attrs = o.attributes;
    host::StringArray name = o.name;
    EXPECT_CODE(errNoMatch, host::natives::nativeFindFirstFile(vm(), javaText(vm(), nonAscii), handle, attrs, name));
    EXPECT_TRUE(untouched(o));
}

TEST_P(FindFileTest, NameOf259CharactersComesBackWhole)
{
    ScratchDir dir;
    // The longest name that fits in MAX_PATH beside the directory.
    size_t room = MAX_PATH - 1 - dir.path().size() - 1;
    std::string name = std::string(std::min<size_t>(room, 259), 'n');
    ASSERT_NE(
        INVALID_HANDLE_VALUE,
        UniqueHandle(CreateFileA(dir.file(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr)).get());
    std::map<std::string, int32_t> entries = walk(dir.file("n*"));
    ASSERT_EQ(1u, entries.size());
    EXPECT_EQ(name, entries.begin()->first);
}

TEST_P(FindFileTest, HandlesThatAreNotOpenSearches)
{
    host::IntArray attrs = vm().intArray(1);
    host::StringArray name = vm().stringArray(1);
    EXPECT_TRUE(refusesArguments(vm(), [&] { return host::natives::nativeFindNextFile(vm(), 0, attrs, name); },
                                 {Output::ints(attrs), Output::strings(name)}));
    EXPECT_TRUE(refusesArguments(vm(), [&] { return host::natives::nativeFindClose(vm(), 0); }));
    EXPECT_CODE(errFindNext, host::natives::nativeFindNextFile(vm(), -1, attrs, name));
    EXPECT_EQ(host::kUnset, vm().intAt(attrs, 0));
    EXPECT_FALSE(vm().stringAt(name, 0));
    // Closing something that is not a search is still reported as done.
    EXPECT_CODE(0, host::natives::nativeFindClose(vm(), -1));
    EXPECT_CODE(0, host::natives::nativeFindClose(vm(), 0x00ab0000));
}

TEST_P(FindFileTest, ArgumentChecksComeFirstAndWriteNothing)
{
    ScratchDir dir;
    dir.write("present");
    const std::string path = dir.file("present");
    struct Case {
        const char* what;
        bool nullPath;
        int handleLen, attrLen, nameLen;  // -1: null
    };
    const Case cases[] = {
        {"null path", true, 1, 1, 1},
        {"null handleOut", false, -1, 1, 1},
        {"empty handleOut", false, 0, 1, 1},
        {"null attributesOut", false, 1, -1, 1},
        {"empty attributesOut", false, 1, 0, 1},
        {"null nameOut", false, 1, 1, -1},
        {"empty nameOut", false, 1, 1, 0},
    };
    for (const Case& c : cases) {
        host::IntArray handle = intsOrNull(vm(), c.handleLen), attrs = intsOrNull(vm(), c.attrLen);
        host::StringArray name = stringsOrNull(vm(), c.nameLen);
        host::StringRef p = c.nullPath ? host::null : vm().string(path);
        EXPECT_TRUE(refusesArguments(vm(),
                                     [&] { return host::natives::nativeFindFirstFile(vm(), p, handle, attrs, name); },
                                     {Output::ints(handle), Output::ints(attrs), Output::strings(name)}))
            << c.what;
    }
    // nativeFindNextFile checks its arrays before the handle.
    const struct {
        const char* what;
        int attrLen, nameLen;  // -1: null
    } nextCases[] = {{"null attributesOut", -1, 1}, {"empty nameOut", 1, 0}};
    for (const auto& c : nextCases) {
        host::IntArray attrs = intsOrNull(vm(), c.attrLen);
        host::StringArray name = stringsOrNull(vm(), c.nameLen);
        EXPECT_TRUE(refusesArguments(vm(), [&] { return host::natives::nativeFindNextFile(vm(), -1, attrs, name); },
                                     {Output::ints(attrs), Output::strings(name)}))
            << c.what;
    }
    // Longer arrays are fine; only element 0 is written.
    host::IntArray handle = vm().intArray(3), attrs = vm().intArray(2);
    host::StringArray name = vm().stringArray(2);
    ASSERT_CODE(0, host::natives::nativeFindFirstFile(vm(), vm().string(path), handle, attrs, name));
    EXPECT_EQ(host::kUnset, vm().intAt(handle, 1));
    EXPECT_EQ(host::kUnset, vm().intAt(attrs, 1));
    EXPECT_FALSE(vm().stringAt(name, 1));
    for (Ref r : {Ref(handle), Ref(attrs), Ref(name)}) EXPECT_TRUE(vm().guardsIntact(r));
    host::natives::nativeFindClose(vm(), vm().intAt(handle, 0));
}

TEST_P(FindFileTest, VmThatCannotSupplyTheStringGetsNoMemoryAndNoSearch)
{
    TROVASK_JNI_ONLY();
    ScratchDir dir;
    dir.write("present");
    Outputs o = outputs();
    auto findPresent = [&] { return findFirst(dir.file("present"), o); };
    // The pattern is read into the native's buffer: the VM allocates nothing.
    EXPECT_CODE(0, withoutMemory(vm(), VmRequest::StringChars, findPresent));
    EXPECT_EQ(0, vm().jvm()->outstandingStringChars);
    host::natives::nativeFindClose(vm(), vm().intAt(o.handle, 0));
    o = outputs();
    // A VM that cannot make the name string: no handle escapes, and none leaks.

    size_t handlesBefore = openHandleCount();
    EXPECT_TRUE(answersNoMemory(vm(), VmRequest::NewString, findPresent));
    EXPECT_TRUE(untouched(o));
    size_t handlesAfter = openHandleCount();
    EXPECT_EQ(handlesBefore, handlesAfter);
}

// Only "nothing matched" and "no such directory" are an empty result (a search
// the system has no handle left for: find_file_serial_test.cpp). A file
// searched as a directory is no empty directory either: the system answers
// that the name is unusable as one.
TEST_P(FindFileTest, AFileSearchedAsADirectoryIsAFailure)
{
    ScratchDir dir;
    dir.write("present");
    Outputs o = outputs();
    EXPECT_CODE(errFindFirst, findFirst(dir.file("present\\*"), o));
    EXPECT_TRUE(untouched(o));
}

TROVASK_ALL_BUILDS(FindFileTest);

}  // namespace
