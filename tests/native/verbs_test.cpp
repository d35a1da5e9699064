// Shell verbs: the walk over every registered extension, matching by short
// and by long path, the table's capacity and the argument checks.
#include <windows.h>

#include <algorithm>
#include <set>
#include <tuple>

#include "core/result_codes.h"
#include "natives.h"
#include "support/app_fixtures.h"
#include "support/builds.h"
#include "support/names.h"
#include "support/refusals.h"

using host::Ref;

namespace {

typedef std::tuple<std::string, std::string, std::string, std::string> Verb;  // ext, class, verb, command

class VerbsTest : public BuildTest {
protected:
    struct Result {
        int32_t rc;
        host::IntArray count;
        host::StringArray verbs;
    };
    Result findVerbs(const std::string& program, int32_t maxVerbs, size_t verbsLength = 0)
    {
        if (verbsLength == 0) verbsLength = 4 * static_cast<size_t>(maxVerbs);
        Result r{0, vm().intArray(1), vm().stringArray(verbsLength)};
        r.rc = host::natives::nativeFindVerbs(vm(), vm().string(program), vm().string(""), maxVerbs, r.count, r.verbs);
        return r;
    }
    std::vector<Verb> found(const Result& r)
    {
        std::vector<Verb> out;
        for (int32_t i = 0; i < vm().intAt(r.count, 0); ++i) {
            auto at = [&](int f) { return vm().stringAt(r.verbs, static_cast<size_t>(4 * i + f)).value_or("<null>"); };
            out.emplace_back(at(0), at(1), at(2), at(3));
        }
        return out;
    }
    ::testing::AssertionResult verbsUntouched(const Result& r)
    {
        for (size_t i = 0; i < vm().length(r.verbs); ++i)
            if (vm().stringAt(r.verbs, i))
                return ::testing::AssertionFailure() << "verbs " << writtenElement(vm(), r.verbs, i, Output::Strings);
        return ::testing::AssertionSuccess();
    }

    // A program under a long path with spaces, and two extensions of one
    // class whose verbs name it in several ways.
    void SetUp() override
    {
        BuildTest::SetUp();
        CreateDirectoryA(dir.file("Some Long Folder").c_str(), nullptr);
        program = dir.file("Some Long Folder\\Trovask Program Name.exe");
        dir.write("Some Long Folder\\Trovask Program Name.exe", "MZ");
        programShort = shortPath(program);
        ASSERT_FALSE(programShort.empty());
        ASSERT_NE(programShort, lower(programShort)) << "short names are expected in upper case";
        fileClass = uniqueName("trovask.verbs.");
        extA = "." + uniqueName("trvkva");
        extB = "." + uniqueName("trvkvb");
        keys.set(extA, fileClass);
        keys.set(extB, fileClass);
        commands = {
            {"open", "\"" + upper(program) + "\" \"%1\""},  // long path, another case
            {"print", programShort + " /p \"%1\""},  // short path as the system gives it
            {"edit", lower(programShort) + " \"%1\""},  // short path in another case: no match
            {"other", "\"C:\\windows\\notepad.exe\" \"%1\""},  // another program
        };
        for (auto& c : commands) keys.set(fileClass + "\\shell\\" + c.first + "\\command", c.second);
    }

    std::vector<Verb> expected(std::vector<std::string> verbs = {"open", "print"})
    {
        std::vector<Verb> out;
        for (const std::string& ext : {extA, extB})
            for (const std::string& verb : verbs) out.emplace_back(ext, fileClass, verb, commandOf(verb));
        std::sort(out.begin(), out.end());
        return out;
    }
    std::string commandOf(const std::string& verb)
    {
        for (auto& c : commands)
            if (c.first == verb) return c.second;
        return "";
    }

    ScratchDir dir;
    ClassesKeys keys;
    std::string program, programShort, fileClass, extA, extB;
    std::vector<std::pair<std::string, std::string>> commands;
};

TEST_P(VerbsTest, MatchesByLongPathInAnyCaseAndByExactShortPathForEveryExtensionOfTheClass)
{
    // The registered short path matches only when the system gives the same
    // short form for the path as asked: for a path asked in another case,
    // components that are short already may keep that case. The long path
    // matches in any case.
    bool otherCaseSeen = false;
    for (const std::string& asked : {program, programShort, lower(program), upper(program)}) {
        bool sameShort = shortPath(asked) == programShort;
        otherCaseSeen = otherCaseSeen || !sameShort;
        std::vector<std::string> matching = {"open"};
        if (sameShort) matching.push_back("print");
        Result r = findVerbs(asked, 50);
        ASSERT_CODE(0, r.rc) << asked;
        std::vector<Verb> verbs = found(r);
        // Extensions of other tests' classes never name this program.
        std::vector<Verb> ours;
        for (const Verb& v : verbs)
            if (std::get<0>(v) == extA || std::get<0>(v) == extB) ours.push_back(v);
        EXPECT_EQ(verbs.size(), ours.size()) << asked;
        std::sort(ours.begin(), ours.end());
        EXPECT_EQ(expected(matching), ours) << asked;
        // Elements past the count stay as they were.
        for (size_t i = 4 * verbs.size(); i < vm().length(r.verbs); ++i) EXPECT_FALSE(vm().stringAt(r.verbs, i));
    }
    EXPECT_TRUE(otherCaseSeen) << "no case gave a short path in another case";
}

TEST_P(VerbsTest, FullTableEndsTheWalk)
{
    Result r = findVerbs(program, 1, 8);
    ASSERT_CODE(0, r.rc);
    ASSERT_EQ(1, vm().intAt(r.count, 0));
    std::vector<Verb> verbs = found(r);
    std::vector<Verb> all = expected();
    EXPECT_NE(all.end(), std::find(all.begin(), all.end(), verbs[0]));
    for (size_t i = 4; i < 8; ++i) EXPECT_FALSE(vm().stringAt(r.verbs, i));

    // Exactly 4 x maxVerbs elements is enough.
    r = findVerbs(program, 3, 12);
    EXPECT_CODE(0, r.rc);
    EXPECT_EQ(3, vm().intAt(r.count, 0));
}

TEST_P(VerbsTest, ManyVerbsHoldOneLocalReferenceAtATime)
{
    // Ten more verbs of the program: 24 found, 96 strings, where a VM
    // guarantees 16 local references at once (the fake JVM fails the call
    // past them; each string is given back once stored).
    std::vector<std::string> verbs = {"open", "print"};
    for (int i = 0; i < 10; ++i) {
        verbs.push_back("verb" + std::to_string(i));
        commands.emplace_back(verbs.back(), "\"" + program + "\" /v" + std::to_string(i) + " \"%1\"");
        keys.set(fileClass + "\\shell\\" + verbs.back() + "\\command", commands.back().second);
    }
    Result r = findVerbs(program, 50);
    ASSERT_CODE(0, r.rc);
    std::vector<Verb> ours = found(r);
    std::sort(ours.begin(), ours.end());
    EXPECT_EQ(expected(verbs), ours);
    if (jni()) EXPECT_GE(1u, vm().jvm()->mostLocals);
}

TEST_P(VerbsTest, ProgramsThatNoVerbRunsOrThatCannotBeFound)
{
    const std::string unregistered = dir.write("unregistered.exe", "MZ");
    Result none = findVerbs(unregistered, 4);
    EXPECT_CODE(0, none.rc);
    EXPECT_EQ(0, vm().intAt(none.count, 0));
    EXPECT_TRUE(verbsUntouched(none));

    struct Case {
        const char* what;
        std::string path;
        int32_t rc;
    };
    const Case cases[] = {
        {"missing program", dir.file("missing.exe"), errShortPath},
        {"missing folder", dir.file("no folder\\x.exe"), errShortPath},
        {"empty path", "", errShortPath},
        {"path longer than the buffer", std::string(600, 'p'), errShortPath},
        // The long form is rebuilt from the start of the path; a path that
        // does not start with a drive has an empty first component.
        {"long form of a \\\\?\\ path", "\\\\?\\" + program, errNoMatch},
    };
    for (const Case& c : cases) {
        Result r = findVerbs(c.path, 4);
        EXPECT_CODE(c.rc, r.rc) << c.what;
        EXPECT_EQ(0, vm().intAt(r.count, 0)) << c.what;
        EXPECT_TRUE(verbsUntouched(r)) << c.what;
    }
}

TEST_P(VerbsTest, ArgumentChecksComeFirstAndWriteNothing)
{
    struct Case {
        const char* what;
        int32_t maxVerbs;
        bool nullPath, nullReserved;
        int countLen, verbsLen;  // -1: null
    };
    const Case cases[] = {
        {"maxVerbs 0", 0, false, false, 1, 4},
        {"maxVerbs -1", -1, false, false, 1, 4},
        {"null appPath", 1, true, false, 1, 4},
        {"null reserved", 1, false, true, 1, 4},
        {"null verbCount", 1, false, false, -1, 4},
        {"empty verbCount", 1, false, false, 0, 4},
        {"null verbs", 1, false, false, 1, -1},
        {"verbs one short", 2, false, false, 1, 7},
        // 4 x maxVerbs is beyond any int: no array is long enough.
        {"maxVerbs whose four strings overflow an int", 0x40000001, false, false, 1, 4},
        {"largest maxVerbs beyond an array", 0x7fffffff, false, false, 1, 4},
    };
    for (const Case& c : cases) {
        host::StringRef path = c.nullPath ? host::null : vm().string(program);
        host::StringRef reserved = c.nullReserved ? host::null : vm().string("");
        host::IntArray count = intsOrNull(vm(), c.countLen);
        host::StringArray verbs = stringsOrNull(vm(), c.verbsLen);
        EXPECT_TRUE(refusesArguments(
            vm(), [&] { return host::natives::nativeFindVerbs(vm(), path, reserved, c.maxVerbs, count, verbs); },
            {Output::ints(count), Output::strings(verbs)}))
            << c.what;
    }
}

TEST_P(VerbsTest, VmThatCannotMakeOrReadStrings)
{
    TROVASK_JNI_ONLY();
    Result r{};
    auto find = [&] {
        r = findVerbs(program, 4);
        return r.rc;
    };
    // The path is read into the native's own buffer (GetStringRegion): no VM
    // allocation, so a VM out of memory does not stop the search.
    EXPECT_CODE(0, withoutMemory(vm(), VmRequest::StringChars, find));
    EXPECT_EQ(0, vm().jvm()->outstandingStringChars);
    EXPECT_TRUE(answersNoMemory(vm(), VmRequest::NewString, find));
    EXPECT_EQ(0, vm().intAt(r.count, 0));
}

TROVASK_ALL_BUILDS(VerbsTest);

}  // namespace
