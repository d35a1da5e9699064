// Bare reproduction, Win32 calls only: which standard handles does a
// program that ShellExecuteExW starts receive? The parent puts the write end
// of a new inheritable pipe in place of its standard output and error (as
// after a VM closed its own and the pipe got the handle value), starts
// itself through ShellExecuteExW two ways, closes its write end and asks
// whether the read end sees the end of the pipe while the child still runs;
// the child writes what its standard handles are into the file it is given:
//   default     fMask SEE_MASK_NOCLOSEPROCESS (the system gives a console
//               program a console of its own)
//   no-console  SEE_MASK_NO_CONSOLE too (the child shares the parent's
//               console)
//
//   tools/wine-run build/bin/repro_shell_execute_std_handles.exe
//
// Measured on Wine 8.0, both architectures: "default: pipe ended, child's
// handles console,console,console" (a console of its own), "no-console:
// child holds the pipe, child's handles console,pipe,pipe"; built as a GUI
// program (-mwindows) the child has "none,none,none" by default. Windows documents
// the same split: without SEE_MASK_NO_CONSOLE the new process gets a console
// of its own rather than the parent's.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

const char* kind(DWORD which)
{
    HANDLE h = GetStdHandle(which);
    if (!h || h == INVALID_HANDLE_VALUE) return "none";
    switch (GetFileType(h)) {
    case FILE_TYPE_CHAR: return "console";
    case FILE_TYPE_PIPE: return "pipe";
    case FILE_TYPE_DISK: return "disk";
    default: return "other";
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "child") == 0) {
        char text[64];
        int n = std::snprintf(text, sizeof text, "%s,%s,%s", kind(STD_INPUT_HANDLE), kind(STD_OUTPUT_HANDLE),
                              kind(STD_ERROR_HANDLE));
        HANDLE out = CreateFileA(argv[2], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written;
        WriteFile(out, text, static_cast<DWORD>(n), &written, nullptr);
        CloseHandle(out);
        Sleep(3000);
        return 0;
    }
    char self[MAX_PATH], temp[MAX_PATH], record[MAX_PATH];
    GetModuleFileNameA(nullptr, self, sizeof self);
    GetTempPathA(sizeof temp, temp);
    std::snprintf(record, sizeof record, "%srepro_shell_std_%lu.txt", temp, GetCurrentProcessId());
    HANDLE savedOut = GetStdHandle(STD_OUTPUT_HANDLE), savedErr = GetStdHandle(STD_ERROR_HANDLE);
    for (const char* way : {"default", "no-console"}) {
        SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
        HANDLE readEnd, writeEnd;
        CreatePipe(&readEnd, &writeEnd, &inheritable, 0);
        SetStdHandle(STD_OUTPUT_HANDLE, writeEnd);
        SetStdHandle(STD_ERROR_HANDLE, writeEnd);
        DeleteFileA(record);

        char parameters[MAX_PATH + 16];
        std::snprintf(parameters, sizeof parameters, "child \"%s\"", record);
        SHELLEXECUTEINFOA info = {sizeof info};
        info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
        if (std::strcmp(way, "no-console") == 0) info.fMask |= SEE_MASK_NO_CONSOLE;
        info.lpFile = self;
        info.lpParameters = parameters;
        info.nShow = SW_SHOWNORMAL;
        BOOL started = ShellExecuteExA(&info);
        SetStdHandle(STD_OUTPUT_HANDLE, savedOut);
        SetStdHandle(STD_ERROR_HANDLE, savedErr);
        if (!started || !info.hProcess) {
            std::printf("%s: ShellExecuteEx failed, error %lu\n", way, GetLastError());
            return 1;
        }
        CloseHandle(writeEnd);
        char got[64] = "";
        for (int i = 0; i < 100 && !got[0]; ++i) {
            Sleep(50);
            HANDLE in = CreateFileA(record, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
            if (in == INVALID_HANDLE_VALUE) continue;
            DWORD read = 0;
            ReadFile(in, got, sizeof got - 1, &read, nullptr);
            got[read] = '\0';
            CloseHandle(in);
        }
        DWORD available = 0;
        bool ended =
            !PeekNamedPipe(readEnd, nullptr, 0, nullptr, &available, nullptr) && GetLastError() == ERROR_BROKEN_PIPE;
        bool running = WaitForSingleObject(info.hProcess, 0) == WAIT_TIMEOUT;
        std::printf("%s: %s, child's handles %s%s\n", way, ended ? "pipe ended" : "child holds the pipe", got,
                    running ? "" : " (child already gone: inconclusive)");
        TerminateProcess(info.hProcess, 0);
        CloseHandle(info.hProcess);
        CloseHandle(readEnd);
    }
    DeleteFileA(record);
    return 0;
}
