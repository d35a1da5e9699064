#include "launch.h"

#include "app_control.h"

#include <cstring>
#include <string_view>

#include "core/ascii.h"
#include "core/debug_output.h"
#include "core/diagnostics.h"
#include "core/string_list.h"

namespace {

// Appends pieces to a command line and remembers whether any did not fit:
// a command line is refused whole, never cut.
struct CommandLineWriter {
    char* out;
    size_t capacity;  // characters, without the terminator
    size_t length = 0;
    bool overflow = false;

    void append(std::string_view text)
    {
        if (text.size() > capacity - length) {
            overflow = true;
            return;
        }
        std::memcpy(out + length, text.data(), text.size());
        length += text.size();
        out[length] = '\0';
    }
    void append(char c) { append(std::string_view(&c, 1)); }

    // text as one double-quoted word. It holds no double quote (callers
    // refuse those); backslashes that end it are doubled, or the closing
    // quote would read as an escaped quote.
    void appendQuoted(std::string_view text)
    {
        size_t trailing = 0;
        while (trailing < text.size() && text[text.size() - 1 - trailing] == '\\') ++trailing;
        append('"');
        append(text);
        for (size_t i = 0; i < trailing; ++i) append('\\');
        append('"');
    }
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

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

ResultCode buildCommandLine(char (&commandLine)[kPathBufferSize], const char* head,
                            const char* commandTemplate, const StringList* args)
{
    const uint32_t argCount = args ? args->count : 0;
    // A double quote in an argument would end its quoting and let the rest
    // reach the program as words of their own.
    for (uint32_t i = 0; i < argCount; ++i)
        if (std::strchr(args->entries[i], '"')) return errBadArgument;

    // A program path holding a quote names no file; one that is empty would
    // let the template's first word be started in its place.
    std::string_view program(head);
    if (program.empty() || program.find('"') != std::string_view::npos) return errBadArgument;

    std::string_view t(commandTemplate);
    size_t exe = findProgramSuffix(t);
    if (exe == std::string_view::npos) return errTemplateNoExe;
    size_t pos = exe + kProgramSuffix.size();
    while (pos < t.size() && t[pos] == '"') ++pos;

    commandLine[0] = '\0';
    CommandLineWriter line{commandLine, sizeof commandLine - 1};
    // Without a short form the path may hold spaces; quoted, it stays one word.
    if (program.find(' ') != std::string_view::npos) line.appendQuoted(program);
    else line.append(program);

    uint32_t next = 0;
    while (pos < t.size()) {
        // A placeholder: %<digits> or "%<digits>, either with one closing
        // quote taken along. Its digits do not matter: placeholders take the
        // arguments in order.
        size_t p = pos;
        bool opened = t[p] == '"' && p + 1 < t.size() && t[p + 1] == '%';
        if (opened) ++p;
        if (t[p] == '%' && p + 1 < t.size() && isDigit(t[p + 1])) {
            p += 1;
            while (p < t.size() && isDigit(t[p])) ++p;
            bool closed = p < t.size() && t[p] == '"';
            if (closed) ++p;
            if (next < argCount) {
                std::string_view arg(args->entries[next++]);
                if (opened && closed) line.appendQuoted(arg);
                else line.append(arg);
            }
            pos = p;
            continue;
        }
        line.append(t[pos]);
        ++pos;
    }
    // Refused rather than cut: a cut command line would start the program
    // with arguments the caller never gave.
    if (line.overflow) return errBadArgument;
    return errNone;
}

ResultCode iNativeLaunchApp(const char* appPath, const char* commandTemplate, NativeAppData* record,
                            const StringList* args)
{
    char templateBuffer[kPathBufferSize];
    char path[kPathBufferSize];
    boundedCopy(templateBuffer, sizeof templateBuffer, commandTemplate);
    boundedCopy(path, sizeof path, appPath);

    // No short form (a program found on the search path, a path without its
    // ".exe", a volume without short names): the path heads the command
    // line as given.
    char shortPath[kPathBufferSize];
    DWORD n = GetShortPathNameA(path, shortPath, sizeof shortPath);
    if (n == 0 || n >= sizeof shortPath) boundedCopy(shortPath, sizeof shortPath, path);

    char commandLine[kPathBufferSize];
    if (ResultCode rc = buildCommandLine(commandLine, shortPath, templateBuffer, args)) return rc;
    debugPrintf(diagLaunchCommandLine, commandLine, appPath, shortPath,
                templateBuffer);

    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOW;

    NativeAppData launched = {};
    if (!CreateProcessA(nullptr, commandLine, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &launched.process)) {
        debugPrintf(diagLaunchCreateProcess, GetLastError(), commandLine);
        return errCreateProcess;
    }
    // The new process has as a rule no window yet; callers look again later.
    iNativeVerifyNativeAppData(&launched);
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
