// What every build shares: the result codes, the bounded copy, the string
// list and the export of every listed native.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "core/bounded_copy.h"
#include "core/result_codes.h"
#include "core/string_list.h"
#include "support/builds.h"

namespace {

class BindingTest : public BuildTest {};

TEST_P(BindingTest, EveryListedNativeIsExported)
{
    for (const std::string& name : host::nativeNames())
        EXPECT_NE(nullptr, host::findNative(vm().library(), name.c_str())) << name;
}

// The typed layer's natives are the JNI build's alone: the layer never runs
// on the VM of the RNI builds.
TEST_P(BindingTest, LayerNativesAreExportedByTheJniBuildAlone)
{
    ASSERT_FALSE(host::layerNativeNames().empty());
    for (const std::string& name : host::layerNativeNames()) {
        EXPECT_EQ(jni(), host::findNative(vm().library(), name.c_str()) != nullptr) << name;
        EXPECT_EQ(nullptr, GetProcAddress(vm().library().module, ("COM_vardlow_trovask_LayerNatives_" + name).c_str()))
            << name;
    }
}

TROVASK_ALL_BUILDS(BindingTest);

// The test host's count of local references, which the JNI build's tests
// rely on to catch a native holding more than a VM guarantees.
TEST(FakeJvmLocalReferences, ACallPastItsCapacityIsAViolation)
{
    struct Case {
        const char* what;
        int made, deleted, ensured;  // strings made, deleted after making, EnsureLocalCapacity first (0: none)
        bool violation;
    };
    const Case cases[] = {
        {"16 at once", 16, 0, 0, false},
        {"17 at once", 17, 0, 0, true},
        {"40, each deleted once made", 40, 40, 0, false},
        {"30 after asking for 30", 30, 0, 30, false},
        {"31 after asking for 30", 31, 0, 30, true},
    };
    for (const Case& c : cases) {
        host::FakeJvm jvm;
        JNIEnv* env = jvm.env();
        jvm.beginCall();
        if (c.ensured) EXPECT_EQ(JNI_OK, env->EnsureLocalCapacity(c.ensured)) << c.what;
        for (int i = 0; i < c.made; ++i) {
            jstring s = env->NewStringUTF("x");
            if (i < c.deleted) env->DeleteLocalRef(s);
        }
        EXPECT_EQ(c.violation, !jvm.violations.empty()) << c.what;
    }
    // Elements read are local references too; deleting what is none is misuse.
    host::FakeJvm jvm;
    JNIEnv* env = jvm.env();
    jobjectArray array = jvm.newObjectArray(1);
    env->SetObjectArrayElement(array, 0, jvm.newString("e"));
    jvm.beginCall();
    jobject element = env->GetObjectArrayElement(array, 0);
    EXPECT_EQ(1u, jvm.locals.size());
    env->DeleteLocalRef(element);
    EXPECT_EQ(0u, jvm.locals.size());
    EXPECT_TRUE(jvm.violations.empty());
    env->DeleteLocalRef(element);
    EXPECT_EQ(1u, jvm.violations.size());
}

TEST(ResultCodes, EveryCodeHasBit29AndNoneFallsInTheGaps)
{
    std::set<int32_t> seen;
    for (int32_t low = 0; low <= 0xff; ++low) {
        int32_t code = 0x20000000 | low;
        if (!resultCodeName(code)) continue;
        seen.insert(code);
    }
    EXPECT_EQ(45u, seen.size());
    EXPECT_EQ(0u, seen.count(0x2000000e));
    EXPECT_EQ(0u, seen.count(0x2000002a));
    EXPECT_EQ(1u, seen.count(0x20000001));
    EXPECT_EQ(1u, seen.count(0x2000002d));
    EXPECT_STREQ("errBadArgument", resultCodeName(0x20000009));
    EXPECT_STREQ("errCancelled", resultCodeName(0x2000002f));
}

TEST(BoundedCopy, CutsAtSizeLessOneAndAlwaysTerminates)
{
    char buf[8];
    std::memset(buf, 'z', sizeof buf);
    EXPECT_EQ(7u, boundedCopy(buf, sizeof buf, "0123456789"));
    EXPECT_STREQ("0123456", buf);
    EXPECT_EQ(7u, boundedCopy(buf, sizeof buf, "abcdefg"));
    EXPECT_STREQ("abcdefg", buf);
    EXPECT_EQ(0u, boundedCopy(buf, 1, "abc"));
    EXPECT_STREQ("", buf);
    buf[0] = 'q';
    EXPECT_EQ(0u, boundedCopy(buf, 0, "abc"));
    EXPECT_EQ('q', buf[0]);
}

TEST(StringListTest, EmptyListsAndNullSlotsAreReleasedCleanly)
{
    freeWideStringList(nullptr);
    WideStringList* empty = newWideStringList(0);
    ASSERT_NE(nullptr, empty);
    EXPECT_EQ(0u, empty->count);
    EXPECT_EQ(nullptr, empty->entries[0]);
    freeWideStringList(empty);
    WideStringList* list = newWideStringList(2);
    ASSERT_TRUE(appendStringListEntry(list, L"C:\\", 4));
    ASSERT_TRUE(appendStringListEntry(list, L"a longer entry", 4));
    EXPECT_STREQ(L"a l", list->entries[1]);
    freeWideStringList(list);
    // 0x7fffffff slots are more than a 32-bit address space holds. A 64-bit
    // process may be granted the 16 GB: then it is a whole, empty list.
    WideStringList* huge = newWideStringList(0x7fffffff);
    if (sizeof(void*) == 4) {
        EXPECT_EQ(nullptr, huge);
    } else if (huge) {
        EXPECT_EQ(0u, huge->count);
        EXPECT_EQ(nullptr, huge->entries[0x7ffffffe]);
    }
    freeWideStringList(huge);
}

}  // namespace
