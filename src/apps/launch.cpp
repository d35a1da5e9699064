#include "launch.h"

#include "app_control.h"
#include "process_start.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <initializer_list>
#include <iterator>
#include <string_view>

#include "core/ascii.h"
#include "core/codepage.h"
#include "core/debug_output.h"
#include "core/diagnostics.h"
#include "core/string_list.h"
#include "core/unique.h"

namespace {

constexpr size_t npos = std::wstring_view::npos;

bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool isBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

// A program that the system starts through cmd.exe. The system drops the
// dots and spaces that end a file name, so "x.bat." is a batch file too.
bool isBatchProgram(std::wstring_view path)
{
    while (!path.empty() && (path.back() == L'.' || path.back() == L' ')) path.remove_suffix(1);
    return hasSuffixIgnoreCase(path, ".bat") || hasSuffixIgnoreCase(path, ".cmd");
}

// Whether cmd.exe hands `text` on to a batch program as exactly one
// parameter of that text. It expands '%' (and, when delayed expansion is
// on, '!') even inside quotes, which could also bring in a quote; outside
// quotes the command characters chain or redirect commands and the
// delimiters split parameters; a line break ends the command. The text is
// UTF-16: in the RNI builds the code page's characters converted whole, so
// the second byte of a double-byte character is never read as '|' or '\'.
bool batchTakesVerbatim(std::wstring_view text, bool quoted)
{
    if (text.empty() && !quoted) return false;  // it would vanish
    for (wchar_t c : text) {
        if (c < 0x20 || c == L'%' || c == L'!' || c == L'"') return false;
        if (!quoted && std::wstring_view(L" \t,;=&|<>^()").find(c) != npos) return false;
    }
    return true;
}

// Just past the program's name: the first ".exe" that a quote, a blank or
// the end follows (".exe" inside "C:\tools.executables\" ends nothing), or
// failing that the first such ".EXE"; npos when there is neither.
size_t programEnd(std::wstring_view t)
{
    for (const wchar_t* suffix : {L".exe", L".EXE"}) {
        for (size_t at = t.find(suffix); at != npos; at = t.find(suffix, at + 1)) {
            size_t end = at + 4;
            if (end == t.size() || t[end] == L'"' || isBlank(t[end])) return end;
        }
    }
    return npos;
}

// Where the text after the program's name begins: past its name and the
// quotes that close it; npos when the template names no program.
size_t templateTail(std::wstring_view t)
{
    size_t pos = programEnd(t);
    if (pos == npos) return pos;
    while (pos < t.size() && t[pos] == L'"') ++pos;
    return pos;
}

// The end of the placeholder ("%" and digits) at pos, or npos when none
// starts there. Its digits do not matter: placeholders take the arguments
// in order.
size_t placeholderEnd(std::wstring_view t, size_t pos)
{
    if (t[pos] != L'%' || pos + 1 >= t.size() || !isDigit(t[pos + 1])) return npos;
    size_t p = pos + 1;
    while (p < t.size() && isDigit(t[p])) ++p;
    return p;
}

// Which source a character of the command line comes from: the head or the
// template (kFromTemplate), or argument i (i).
constexpr int16_t kFromTemplate = -1;

// The command line being built, with the source of each character, and the
// quote state as the reader of the line sees it so far. Pieces that do not
// fit set overflow: a command line is refused whole, never cut.
struct CommandLineWriter {
    wchar_t* out;
    int16_t* from;
    size_t capacity;  // characters, without the terminator
    bool batch;  // read by cmd.exe, not by the program's C runtime
    size_t length = 0;
    bool overflow = false;
    // The C runtime's reading: inside quotes; the backslashes that end the
    // line, and how many of them the template wrote since its last other
    // character (the others are literal: they came with an argument or
    // stood before a placeholder).
    bool inQuotes = false;
    size_t backslashes = 0, templateBackslashes = 0;
    // cmd.exe's reading: inside quotes for its command parser (where '^'
    // escapes the next character outside quotes, a quote included), and
    // for the batch file's parameters, which see every quote that is left.
    bool cmdQuotes = false, paramQuotes = false, caret = false;

    void put(wchar_t c, int16_t source)
    {
        if (length >= capacity) {
            overflow = true;
            return;
        }
        from[length] = source;
        out[length++] = c;
        out[length] = L'\0';
        if (c == L'\\') {
            ++backslashes;
            if (source == kFromTemplate) ++templateBackslashes;
        } else {
            backslashes = templateBackslashes = 0;
        }
        if (caret) {
            caret = false;
            paramQuotes ^= c == L'"';
        } else if (c == L'"') {
            cmdQuotes = !cmdQuotes;
            paramQuotes = !paramQuotes;
        } else if (c == L'^' && !cmdQuotes) {
            caret = true;
        }
    }
    // A double quote that the C runtime reads as a quote: the literal
    // backslashes before it are doubled, since they would escape it. In
    // the template's own run before it, an odd count escapes it as the
    // template meant.
    void putQuote(bool fromTemplate)
    {
        size_t own = fromTemplate ? templateBackslashes : 0;
        if (!batch)
            for (size_t n = backslashes - own; n > 0; --n) put(L'\\', kFromTemplate);
        if (own % 2 == 0) inQuotes = !inQuotes;
        put(L'"', kFromTemplate);
    }
    void putText(std::wstring_view text, int16_t source)
    {
        for (wchar_t c : text) put(c, source);
        templateBackslashes = 0;
    }
};

// One pass over the template's tail: with `neutral`, every argument that is
// not empty stands in as "X", which the template's structure takes as it is.
ResultCode writeTail(CommandLineWriter& line, std::wstring_view t, size_t pos, const WideStringList* args, bool neutral)
{
    const uint32_t argCount = args ? args->count : 0;
    uint32_t next = 0;
    auto argument = [&](uint32_t i) {
        std::wstring_view arg(args->entries[i]);
        return neutral && !arg.empty() ? std::wstring_view(L"X") : arg;
    };
    while (pos < t.size()) {
        // A placeholder that is a whole quoted word goes with its quotes
        // when it has no argument.
        const bool opens =
            line.batch ? !line.cmdQuotes && !line.caret : !line.inQuotes && line.templateBackslashes % 2 == 0;
        if (t[pos] == L'"' && opens && pos + 1 < t.size()) {
            size_t end = placeholderEnd(t, pos + 1);
            if (end != npos && end < t.size() && t[end] == L'"' && next >= argCount) {
                pos = end + 1;
                continue;
            }
        }
        size_t end = placeholderEnd(t, pos);
        if (end == npos) {
            if (t[pos] == L'"')
                line.putQuote(true);
            else
                line.put(t[pos], kFromTemplate);
            ++pos;
            continue;
        }
        pos = end;
        if (next >= argCount) {
            line.templateBackslashes = 0;
            continue;
        }
        const int16_t source = static_cast<int16_t>(next);
        std::wstring_view arg = argument(next++);
        if (line.batch) {
            // cmd.exe takes it as it is or not at all; inside quotes only
            // where both of its readings agree.
            if (!batchTakesVerbatim(arg, line.cmdQuotes && line.paramQuotes && !line.caret)) return errBadArgument;
            line.putText(arg, source);
            continue;
        }
        // Outside quotes, a blank would split it and an empty one vanish.
        const bool wrap = !line.inQuotes && (arg.empty() || arg.find_first_of(L" \t") != npos);
        if (wrap) line.putQuote(false);
        line.putText(arg, source);
        if (wrap) line.putQuote(false);
    }
    // Backslashes that end the line stay as they are: no quote follows them.
    return errNone;
}

// The words the C runtime splits the line into after the program's name,
// as a sequence: each character that reaches a word (with its source, the
// first of an escaping run's backslashes standing for the run), then
// kWordEnd. A run of one argument's characters is kept once, as a mark, and
// its text is checked against the argument there. `legacy`: the older
// runtimes' reading, in which "" within quotes gives a quote and ends the
// quotes (the newer ones stay inside).
constexpr int32_t kWordEnd = -1;

size_t crtWords(const CommandLineWriter& line, size_t start, bool legacy, int32_t* words, size_t room,
                const WideStringList* args, bool* exact)
{
    const wchar_t* s = line.out;
    const size_t n = line.length;
    size_t count = 0;
    int16_t markOf = kFromTemplate;
    size_t markAt = 0;
    // The argument whose run is open, and how much of it has arrived: a run
    // must bring the whole argument.
    auto closeRun = [&] {
        if (markOf != kFromTemplate && markAt != std::wcslen(args->entries[markOf])) *exact = false;
        markOf = kFromTemplate;
    };
    auto emit = [&](wchar_t c, int16_t source) {
        if (source != markOf) closeRun();
        if (source == kFromTemplate) {
            if (count < room) words[count++] = c;
            return;
        }
        if (source != markOf) {
            markOf = source;
            markAt = 0;
            if (count < room) words[count++] = 0x10000 * (source + 1);
        }
        if (args->entries[source][markAt] != c) *exact = false;
        ++markAt;
    };
    size_t i = start;
    for (;;) {
        while (i < n && isBlank(s[i])) ++i;
        if (i >= n) break;
        bool quoted = false;
        for (;;) {
            size_t run = i;
            while (i < n && s[i] == L'\\') ++i;
            size_t slashes = i - run;
            bool copy = true;
            if (i < n && s[i] == L'"') {
                if (slashes % 2 == 0) {
                    if (quoted && i + 1 < n && s[i + 1] == L'"') {
                        ++i;
                        if (legacy) quoted = false;
                    } else {
                        copy = false;
                        quoted = !quoted;
                    }
                }
                slashes /= 2;
            }
            for (size_t k = 0; k < slashes; ++k) emit(L'\\', line.from[run + k]);
            if (i >= n || (!quoted && isBlank(s[i]))) break;
            if (copy) emit(s[i], line.from[i]);
            ++i;
        }
        closeRun();
        if (count < room) words[count++] = kWordEnd;
    }
    return count;
}

// True when the program's C runtime reads each argument of `line` exactly,
// in the place where the template's structure (`reference`, the same
// template with neutral arguments) has it, in both of its readings.
bool crtReadsExactly(const CommandLineWriter& line, const CommandLineWriter& reference, size_t start,
                     const WideStringList* args)
{
    for (bool legacy : {false, true}) {
        int32_t got[kPathBufferSize * 2], want[kPathBufferSize * 2];
        bool exact = true, neutral = true;
        size_t gotCount = crtWords(line, start, legacy, got, std::size(got), args, &exact);
        // The neutral arguments are "X" (or empty): each arrives as its mark.
        size_t wantCount = crtWords(reference, start, legacy, want, std::size(want), args, &neutral);
        if (!exact || gotCount != wantCount || !std::equal(got, got + gotCount, want)) return false;
    }
    return true;
}

}  // namespace

uint32_t templatePlaceholderCount(const wchar_t* commandTemplate)
{
    std::wstring_view t(commandTemplate);
    uint32_t count = 0;
    size_t pos = templateTail(t);
    if (pos == npos) return 0;
    while (pos < t.size()) {
        size_t end = placeholderEnd(t, pos);
        if (end == npos) {
            ++pos;
        } else {
            ++count;
            pos = end;
        }
    }
    return count;
}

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

ResultCode buildCommandLine(wchar_t (&commandLine)[kPathBufferSize], const wchar_t* head,
                            const wchar_t* commandTemplate, const WideStringList* args)
{
    const uint32_t argCount = args ? args->count : 0;
    // A double quote in an argument would end its quoting and let the rest
    // reach the program as words of their own.
    for (uint32_t i = 0; i < argCount; ++i)
        if (std::wcschr(args->entries[i], L'"')) return errBadArgument;

    // A program path holding a quote names no file; one that is empty would
    // let the template's first word be started in its place.
    std::wstring_view program(head);
    if (program.empty() || program.find(L'"') != npos) return errBadArgument;

    std::wstring_view t(commandTemplate);
    size_t pos = templateTail(t);
    if (pos == npos) return errTemplateNoExe;
    // Text glued to the program's name ("viewer.exe".bat) would make the
    // line name another file than the program, one the checks below never
    // saw: the line names exactly the program, or nothing starts.
    if (pos < t.size() && !isBlank(t[pos])) return errBadArgument;

    // cmd.exe reads a batch program's command line again: every argument
    // must reach the batch file as given, or the launch is refused.
    const bool batch = isBatchProgram(program);
    if (batch && !batchTakesVerbatim(program, true)) return errBadArgument;

    int16_t from[kPathBufferSize], referenceFrom[kPathBufferSize];
    wchar_t referenceText[kPathBufferSize];
    commandLine[0] = L'\0';
    CommandLineWriter line{commandLine, from, kPathBufferSize - 1, batch};
    CommandLineWriter reference{referenceText, referenceFrom, kPathBufferSize - 1, batch};
    for (CommandLineWriter* w : {&line, &reference}) {
        // Without a short form the path may hold blanks; quoted, it stays
        // one word. The reader's quote state starts after it.
        if (batch || program.find_first_of(L" \t") != npos) {
            w->put(L'"', kFromTemplate);
            w->putText(program, kFromTemplate);
            w->put(L'"', kFromTemplate);
        } else {
            w->putText(program, kFromTemplate);
        }
        w->inQuotes = w->cmdQuotes = w->paramQuotes = false;
    }
    const size_t start = line.length;
    if (ResultCode rc = writeTail(line, t, pos, args, false)) return rc;
    // Refused rather than cut: a cut command line would start the program
    // with arguments the caller never gave.
    if (line.overflow) return errBadArgument;
    if (!batch) {
        // The line as the program's runtime will split it, against the
        // template's own structure: each argument whole, in its one word.
        if (writeTail(reference, t, pos, args, true) || reference.overflow) return errBadArgument;
        if (!crtReadsExactly(line, reference, start, args)) return errBadArgument;
    }
    return errNone;
}

ResultCode iNativeLaunchApp(const wchar_t* appPath, const wchar_t* commandTemplate, NativeAppData* record,
                            const WideStringList* args, ProcessStart options)
{
    // Both strings come bounded to kPathBufferSize units by the binding.
    const wchar_t* path = appPath;
    const wchar_t* templateBuffer = commandTemplate;

    // No short form (a program found on the search path, a path without its
    // ".exe", a volume without short names): the path heads the command
    // line as given.
    wchar_t shortPath[kPathBufferSize];
    DWORD n = GetShortPathNameW(path, shortPath, kPathBufferSize);
    if (n == 0 || n >= kPathBufferSize) boundedCopy(shortPath, kPathBufferSize, path);

    wchar_t commandLine[kPathBufferSize];
    if (ResultCode rc = buildCommandLine(commandLine, shortPath, templateBuffer, args)) return rc;
    {
        // The diagnostic channel carries the code page's text; a character
        // it cannot carry shows as its default character there.
        char line[kPathBufferSize], given[kPathBufferSize], shortened[kPathBufferSize], text[kPathBufferSize];
        wideToAnsi(commandLine, line, sizeof line);
        wideToAnsi(path, given, sizeof given);
        wideToAnsi(shortPath, shortened, sizeof shortened);
        wideToAnsi(templateBuffer, text, sizeof text);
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
