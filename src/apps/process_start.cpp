#include "process_start.h"

#include <initializer_list>

#include "core/unique.h"

namespace {

// The standard handles a started program gets by default: the console's,
// opened afresh, when this process has one, so that a console program
// still writes to it; else none. Never this process's own standard handles:
// a handle value that GetStdHandle still answers after the VM closed the
// handle may by now belong to a pipe or file that the VM made inheritable
// for something else.
struct ChildStandardHandles {
    UniqueHandle input, output;
};

ChildStandardHandles childStandardHandles()
{
    SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
    auto open = [&](const wchar_t* name) {
        return UniqueHandle(CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        &inheritable, OPEN_EXISTING, 0, nullptr));
    };
    // Without a console both fail, and the child gets none.
    ChildStandardHandles handles;
    handles.input = open(L"CONIN$");
    handles.output = open(L"CONOUT$");
    return handles;
}

}  // namespace

bool startProcess(const ProcessStart& start, PROCESS_INFORMATION* started)
{
    STARTUPINFOEXW startup = {};
    startup.StartupInfo.cb = sizeof startup.StartupInfo;
    startup.StartupInfo.dwFlags = STARTF_USESHOWWINDOW | STARTF_USESTDHANDLES;
    startup.StartupInfo.wShowWindow = start.show;

    // The child holds no handle of this process. bInheritHandles FALSE is
    // not enough on Wine, which copies the parent's standard handles into
    // the child all the same (tools/repro/std_handle_copy.cpp): the start
    // names the standard handles itself, the caller's or the console's
    // opened afresh or none, and those alone are inherited, through a
    // handle list. Without a list nothing is inherited (and a console
    // program then has no standard handles).
    ChildStandardHandles standard = childStandardHandles();
    const HANDLE input = standard.input.get();
    const HANDLE output = start.output ? start.output : standard.output.get();
    const HANDLE error = start.error ? start.error : standard.output.get();
    // Each handle once: the system refuses a list that names one twice.
    HANDLE inherited[3];
    size_t inheritedCount = 0;
    for (HANDLE h : {input, output, error}) {
        bool listed = !h;
        for (size_t i = 0; i < inheritedCount; ++i) listed = listed || inherited[i] == h;
        if (!listed) inherited[inheritedCount++] = h;
    }
    alignas(8) unsigned char listMemory[256];
    SIZE_T listSize = 0;
    UniqueAttributeList attributes;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &listSize);
    if (inheritedCount > 0 && listSize <= sizeof listMemory) {
        auto list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(listMemory);
        if (InitializeProcThreadAttributeList(list, 1, 0, &listSize)) attributes.reset(list);
        if (attributes && !UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited,
                                                     inheritedCount * sizeof(HANDLE), nullptr, nullptr))
            attributes.reset();
    }
    // A redirection asked for is never dropped: without the list the child
    // would write elsewhere.
    if (!attributes && (start.output || start.error)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    DWORD creationFlags = start.environment ? CREATE_UNICODE_ENVIRONMENT : 0;
    if (attributes) {
        startup.StartupInfo.cb = sizeof startup;
        startup.lpAttributeList = attributes.get();
        startup.StartupInfo.hStdInput = input;
        startup.StartupInfo.hStdOutput = output;
        startup.StartupInfo.hStdError = error;
        creationFlags |= EXTENDED_STARTUPINFO_PRESENT;
    }
    return CreateProcessW(nullptr, start.commandLine, nullptr, nullptr, attributes ? TRUE : FALSE, creationFlags,
                          const_cast<wchar_t*>(start.environment), start.directory, &startup.StartupInfo,
                          started) != FALSE;
}
