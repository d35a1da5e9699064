#include "launch.h"

#include "app_control.h"
#include "process_start.h"

#include "core/codepage.h"
#include "core/debug_output.h"
#include "core/diagnostics.h"
#include "core/string_list.h"
#include "core/unique.h"

void appDataFromInts(const int32_t ints[5], NativeAppData* record)
{
    record->mainWindow = static_cast<HWND>(LongToHandle(ints[0]));
    record->process.hProcess = LongToHandle(ints[1]);
    record->process.hThread = LongToHandle(ints[2]);
    record->process.dwProcessId = static_cast<DWORD>(ints[3]);
    record->process.dwThreadId = static_cast<DWORD>(ints[4]);
}

void appDataToInts(const NativeAppData& record, int32_t ints[5])
{
    ints[0] = HandleToLong(record.mainWindow);
    ints[1] = HandleToLong(record.process.hProcess);
    ints[2] = HandleToLong(record.process.hThread);
    ints[3] = static_cast<int32_t>(record.process.dwProcessId);
    ints[4] = static_cast<int32_t>(record.process.dwThreadId);
}

namespace {

// The command line of a launch, headed by the program's short path. No
// short form (a program found on the search path, a path without its
// ".exe", a volume without short names): the path heads it as given.
ResultCode launchCommandLine(const wchar_t* appPath, const wchar_t* commandTemplate, const WideStringList* args,
                             wchar_t (&shortPath)[kPathBufferSize], wchar_t (&commandLine)[kPathBufferSize],
                             LaunchRefusal* refusal)
{
    DWORD n = GetShortPathNameW(appPath, shortPath, kPathBufferSize);
    if (n == 0 || n >= kPathBufferSize) boundedCopy(shortPath, kPathBufferSize, appPath);
    return buildCommandLine(commandLine, shortPath, commandTemplate, args, refusal);
}

}  // namespace

ResultCode iNativeExplainLaunch(const wchar_t* appPath, const wchar_t* commandTemplate, const WideStringList* args,
                                LaunchRefusal* refusal)
{
    wchar_t shortPath[kPathBufferSize], commandLine[kPathBufferSize];
    return launchCommandLine(appPath, commandTemplate, args, shortPath, commandLine, refusal);
}

ResultCode iNativeLaunchApp(const wchar_t* appPath, const wchar_t* commandTemplate, NativeAppData* record,
                            const WideStringList* args, ProcessStart options)
{
    wchar_t shortPath[kPathBufferSize], commandLine[kPathBufferSize];
    if (ResultCode rc = launchCommandLine(appPath, commandTemplate, args, shortPath, commandLine, nullptr)) return rc;
    {
        // The diagnostic channel carries the code page's text; a character
        // it cannot carry shows as its default character there.
        char line[kPathBufferSize], given[kPathBufferSize], shortened[kPathBufferSize], text[kPathBufferSize];
        wideToAnsi(commandLine, line, sizeof line);
        wideToAnsi(appPath, given, sizeof given);
        wideToAnsi(shortPath, shortened, sizeof shortened);
        wideToAnsi(commandTemplate, text, sizeof text);
        debugPrintf(diagLaunchCommandLine, line, given, shortened, text);
    }

    NativeAppData launched = {};
    options.commandLine = commandLine;
    if (!startProcess(options, &launched.process)) {
        DWORD error = GetLastError();
        char line[kPathBufferSize];
        wideToAnsi(commandLine, line, sizeof line);
        debugPrintf(diagLaunchCreateProcess, error, line);
        return errCreateProcess;
    }
    // The new process has as a rule no window yet; callers look again later.
    (void)iNativeVerifyNativeAppData(&launched);
    *record = launched;
    return errNone;
}

void abandonLaunch(NativeAppData* record)
{
    UniqueHandle process(record->process.hProcess);
    UniqueHandle thread(record->process.hThread);
    *record = NativeAppData{};
    TerminateProcess(process.get(), 1);
}
