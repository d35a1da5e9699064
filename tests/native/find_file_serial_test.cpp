// A search the system could not make at all is a failure, not an empty
// result. Its fixture takes every search handle the system gives; under Wine
// those are descriptors of the one wineserver that every test process of the
// prefix shares, so this suite runs alone.
#include <windows.h>

#include <string>
#include <vector>

#include "core/result_codes.h"
#include "core/unique.h"
#include "natives.h"
#include "support/builds.h"
#include "support/text.h"

using host::Ref;

namespace {

class FindFileSerialTest : public BuildTest {};

TEST_P(FindFileSerialTest, AFailedSearchIsNotAnEmptyOne)
{
    ScratchDir dir;
    dir.write("present");
    const std::string ascii = dir.file("*");
    const std::wstring pattern(ascii.begin(), ascii.end());
    std::vector<UniqueFind> held;
    DWORD error = 0;
    for (int i = 0; i < 200000; ++i) {
        WIN32_FIND_DATAW data;
        UniqueFind h(FindFirstFileW(pattern.c_str(), &data));
        if (!h) {
            error = GetLastError();
            break;
        }
        held.push_back(std::move(h));
    }
    host::IntArray handle = vm().intArray(1), attributes = vm().intArray(1);
    host::StringArray name = vm().stringArray(1);
    auto findFirst = [&] {
        return host::natives::nativeFindFirstFile(vm(), vm().string(ascii), handle, attributes, name);
    };
    int32_t rc = error ? findFirst() : 0;
    const size_t searches = held.size();
    held.clear();
    if (!error) GTEST_SKIP() << "this system gave " << searches << " searches and no failure";
    SCOPED_TRACE("after " + std::to_string(searches) + " searches, error " + std::to_string(error));
    EXPECT_CODE(errFindFirst, rc);
    EXPECT_EQ(host::kUnset, vm().intAt(handle, 0));
    EXPECT_EQ(host::kUnset, vm().intAt(attributes, 0));
    EXPECT_FALSE(vm().stringAt(name, 0));
    // The same search works again once the handles are back.
    ASSERT_CODE(0, findFirst());
    host::natives::nativeFindClose(vm(), vm().intAt(handle, 0));
}

TROVASK_ALL_BUILDS(FindFileSerialTest);

}  // namespace
