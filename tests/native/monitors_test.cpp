// Monitor records: the values the system reports, the elements left alone,
// and the length and count rules of both natives.
#include <windows.h>

#include "core/result_codes.h"
#include "core/unique.h"
#include "natives.h"
#include "support/builds.h"
#include "support/refusals.h"

using host::Ref;

namespace {

// The record as the system describes the main display right now.
std::vector<int32_t> systemRecord()
{
    RECT work = {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const HWND desktop = GetDesktopWindow();
    int32_t bits = GetDeviceCaps(UniqueWindowDC(WindowDC{GetDC(desktop), desktop}).get(), BITSPIXEL);
    return {0,
            0,
            GetSystemMetrics(SM_CYSCREEN),
            GetSystemMetrics(SM_CXSCREEN),
            work.top,
            work.left,
            work.bottom,
            work.right,
            bits,
            1,
            0};
}

class MonitorsTest : public BuildTest {
protected:
    std::vector<int32_t> firstEleven(Ref record)
    {
        return std::vector<int32_t>(vm().ints(record), vm().ints(record) + 11);
    }
    ::testing::AssertionResult untouchedFrom(Ref array, size_t first)
    {
        for (size_t i = first; i < vm().length(array); ++i)
            if (vm().intAt(array, i) != host::kUnset)
                return ::testing::AssertionFailure() << writtenElement(vm(), array, i, Output::Ints);
        if (!vm().guardsIntact(array)) return ::testing::AssertionFailure() << "written past its ends";
        return ::testing::AssertionSuccess();
    }
};

TEST_P(MonitorsTest, MainRecordHoldsWhatTheSystemReports)
{
    host::IntArray record = vm().intArray(20);
    ASSERT_CODE(0, host::natives::nativeGetMainMonitorInfo(vm(), record));
    EXPECT_EQ(systemRecord(), firstEleven(record));
    EXPECT_TRUE(untouchedFrom(record, 11));
    // Sanity of the values themselves: a real screen, a work area inside it.
    std::vector<int32_t> r = firstEleven(record);
    EXPECT_GT(r[2], 0);
    EXPECT_GT(r[3], 0);
    EXPECT_LE(r[6], r[2]);
    EXPECT_LE(r[7], r[3]);
    EXPECT_GE(r[8], 8);
    // A longer array: still elements 0 to 10 only.
    host::IntArray longer = vm().intArray(33);
    ASSERT_CODE(0, host::natives::nativeGetMainMonitorInfo(vm(), longer));
    EXPECT_EQ(systemRecord(), firstEleven(longer));
    EXPECT_TRUE(untouchedFrom(longer, 11));
}

TEST_P(MonitorsTest, AllMonitorsReportsTheMainOneOnce)
{
    for (int32_t maxMonitors : {3, 1, 0}) {
        host::IntArray records = vm().intArray(60), count = vm().intArray(2);
        ASSERT_CODE(0, host::natives::nativeGetAllMonitorInfo(vm(), records, maxMonitors, count)) << maxMonitors;
        EXPECT_EQ(systemRecord(), firstEleven(records)) << maxMonitors;
        EXPECT_TRUE(untouchedFrom(records, 11)) << maxMonitors;
        EXPECT_EQ(1, vm().intAt(count, 0));
        EXPECT_TRUE(untouchedFrom(count, 1));
    }
}

TEST_P(MonitorsTest, ShortOrMissingArraysAreRefusedAndNothingIsWritten)
{
    struct Case {
        const char* what;
        int recordsLength;  // -1: null
        int32_t maxMonitors;
        int countLength;  // -1: null
    };
    const Case cases[] = {
        {"null records", -1, 1, 1},
        {"2 records in 39", 39, 2, 1},
        {"1 record in 19", 19, 1, 1},
        {"null count", 20, 1, -1},
        {"empty count", 20, 1, 0},
        // A record is always written, so even without any capacity asked
        // for the array must hold one.
        {"0 monitors, 19 elements", 19, 0, 1},
        {"0 monitors, empty", 0, 0, 1},
        {"-1 monitors, 5 elements", 5, -1, 1},
        // 0x0CCCCCCD x 20 wraps to 4 in 32 bits.
        {"product wraps to 4", 4, 0x0CCCCCCD, 1},
        {"product wraps negative", 10, 0x08000000, 1},
    };
    for (const Case& c : cases) {
        host::IntArray records = intsOrNull(vm(), c.recordsLength), count = intsOrNull(vm(), c.countLength);
        EXPECT_TRUE(refusesArguments(
            vm(), [&] { return host::natives::nativeGetAllMonitorInfo(vm(), records, c.maxMonitors, count); },
            {Output::ints(records), Output::ints(count)}))
            << c.what;
    }
    for (int length : {19, 0, -1}) {
        host::IntArray record = intsOrNull(vm(), length);
        EXPECT_TRUE(refusesArguments(vm(), [&] { return host::natives::nativeGetMainMonitorInfo(vm(), record); },
                                     {Output::ints(record)}))
            << length;
    }
}

TEST_P(MonitorsTest, VmThatCannotPinTheRecordGetsNoMemory)
{
    TROVASK_JNI_ONLY();
    host::IntArray record = vm().intArray(20), count = vm().intArray(1);
    EXPECT_TRUE(answersNoMemory(vm(), VmRequest::IntElements,
                                [&] { return host::natives::nativeGetMainMonitorInfo(vm(), record); }));
    EXPECT_TRUE(answersNoMemory(vm(), VmRequest::IntElements,
                                [&] { return host::natives::nativeGetAllMonitorInfo(vm(), record, 1, count); }));
    EXPECT_TRUE(untouchedFrom(record, 0));
    EXPECT_TRUE(untouchedFrom(count, 0));
    EXPECT_EQ(0, vm().jvm()->pinnedArrays());
}

TROVASK_ALL_BUILDS(MonitorsTest);

}  // namespace
