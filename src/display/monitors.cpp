#include "monitors.h"

#include "core/delay_load.h"
#include "core/unique.h"

ResultCode iNativeGetMainMonitorInfo(int32_t* record)
{
    if (!delayedDllsLoaded(kUser32 | kGdi32)) return errOperationFailed;
    RECT work;
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) return errWorkArea;
    RECT screen;
    SetRect(&screen, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    int bits;
    {
        // The whole screen's DC: the desktop window's depth is the screen's.
        UniqueWindowDC dc(GetDC(nullptr));
        bits = GetDeviceCaps(dc.get(), BITSPIXEL);
    }
    storeMonitorRecord(screen, work, bits, 1, 0, record);
    return errNone;
}

ResultCode iNativeGetAllMonitorInfo(int32_t* records, int32_t, int32_t* countOut)
{
    if (!delayedDllsLoaded(kUser32 | kGdi32)) return errOperationFailed;
    ResultCode rc = iNativeGetMainMonitorInfo(records);
    *countOut = rc == errNone ? 1 : 0;
    return rc;
}

void storeMonitorRecord(const RECT& screenRect, const RECT& workRect, int32_t bitsPerPixel, int32_t value9,
                        int32_t value10, int32_t* record)
{
    const int32_t values[kMonitorRecordWritten] = {
        screenRect.top,  screenRect.left, screenRect.bottom, screenRect.right, workRect.top, workRect.left,
        workRect.bottom, workRect.right,  bitsPerPixel,      value9,           value10,
    };
    for (int32_t i = 0; i < kMonitorRecordWritten; ++i) record[i] = values[i];
}
