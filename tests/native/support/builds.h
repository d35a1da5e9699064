#pragma once
// Shared pieces of the tests: a fixture parameterised over the three builds,
// a scratch directory per test, and checks that every test ends with.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "vm.h"

// Runs each TEST_P of a suite against trovaskSN, trovaskMS and trovaskM2:
//   class FindFileTest : public BuildTest {};
//   TEST_P(FindFileTest, ...) { auto& vm = this->vm(); ... }
//   TROVASK_ALL_BUILDS(FindFileTest);
class BuildTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override;
    void TearDown() override;
    host::Vm& vm() { return *vm_; }
    bool jni() const { return vm_->jni(); }

private:
    std::unique_ptr<host::Vm> vm_;
};

#define TROVASK_ALL_BUILDS(suite)                                                       \
    INSTANTIATE_TEST_SUITE_P(AllBuilds, suite, ::testing::ValuesIn(host::buildNames()), \
                             [](const ::testing::TestParamInfo<std::string>& i) { return i.param; })

// In a TEST_P of a BuildTest: the typed layer's own natives are trovaskSN's
// alone (both architectures).
#define TROVASK_LAYER_ONLY()                                                                    \
    do {                                                                                        \
        if (!this->jni()) GTEST_SKIP() << "the RNI builds have no layer natives (BindingTest)"; \
    } while (false)

// The shell's Recycle Bin here is the desktop's trash folder, found once
// per process from XDG_DATA_HOME (else the real home's). Every test process
// starts with XDG_DATA_HOME at this directory, which does not exist, unless
// it was given one: nothing a test moves to the bin ever reaches the user's
// (without a trash folder, the library leaves every item where it is).
constexpr const wchar_t* kHomeWithoutTrash = L"/nonexistent/trovask-tests-have-no-trash";

// A fresh directory under the prefix's temporary directory, removed with
// everything in it when the object goes.
struct ScratchDir {
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return path_; }  // no trailing backslash
    std::string file(const std::string& name) const { return path_ + "\\" + name; }
    // Creates a file with the given content; returns its path.
    std::string write(const std::string& name, const std::string& content = "") const;

private:
    std::string path_;
};

// A UTC file time, whatever the local time zone.
FILETIME fileTime(WORD year, WORD month, WORD day, WORD hour = 0, WORD minute = 0, WORD second = 0);
// Sets the times given (null: kept) of a file or directory; false when it
// cannot be opened or the system refuses the times.
bool setTimes(const std::string& path, const FILETIME* creation, const FILETIME* access, const FILETIME* write);

// "errNoMatch (0x20000027)" style text for a code, for failure messages.
std::string codeText(int32_t code);

#define EXPECT_CODE(expected, actual) EXPECT_EQ(codeText(expected), codeText(actual))
#define ASSERT_CODE(expected, actual) ASSERT_EQ(codeText(expected), codeText(actual))
