#pragma once
// The diagnostic channel: one-line messages for a developer, sent to an
// attached debugger and to a running debug-output viewer. Always on; never
// changes a caller's result.

#if defined(__GNUC__)
#define TROVASK_PRINTF_FORMAT __attribute__((format(ms_printf, 1, 2)))
#else
#define TROVASK_PRINTF_FORMAT
#endif

void debugPrintf(const char* format, ...) TROVASK_PRINTF_FORMAT;

// How long a message waits for a viewer to free its shared block before the
// message is dropped for that viewer.
constexpr unsigned long kViewerWaitMillis = 3000;
