#include "command_line.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <initializer_list>
#include <iterator>
#include <string_view>

#include "core/ascii.h"
#include "core/string_list.h"

namespace {

constexpr size_t npos = std::wstring_view::npos;

bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool isBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

// A character of the line as a program that reads GetCommandLineA (or
// WinMain's lpCmdLine) sees it: the system converts the line to the ANSI
// code page with best fit, where U+FF02 becomes '"', U+3000 a blank and
// U+FF3C (U+00A5 under 932) '\'. Only a character that becomes one ASCII
// byte can change how the line splits; any other is taken as it is.
wchar_t ansiReading(wchar_t c)
{
    if (c < 0x80) return c;
    char bytes[4];
    int n = WideCharToMultiByte(CP_ACP, 0, &c, 1, bytes, sizeof bytes, nullptr, nullptr);
    return n == 1 && static_cast<unsigned char>(bytes[0]) < 0x80 ? static_cast<wchar_t>(bytes[0]) : c;
}

// Whether text holds one of `set` in its own form or in its ANSI reading.
bool holdsAny(std::wstring_view text, std::wstring_view set)
{
    for (wchar_t c : text)
        if (set.find(c) != std::wstring_view::npos || set.find(ansiReading(c)) != std::wstring_view::npos) return true;
    return false;
}

// A program whose command line cmd.exe reads: a batch file, which the
// system starts through cmd.exe, or cmd.exe itself (named "cmd" or
// "cmd.exe", in any case). The system drops the dots and spaces that end a
// file name, so "x.bat." is a batch file too.
bool isBatchProgram(std::wstring_view path)
{
    while (!path.empty() && (path.back() == L'.' || path.back() == L' ')) path.remove_suffix(1);
    if (hasSuffixIgnoreCase(path, ".bat") || hasSuffixIgnoreCase(path, ".cmd")) return true;
    size_t slash = path.find_last_of(L"\\/");
    std::wstring_view name = slash == npos ? path : path.substr(slash + 1);
    if (hasSuffixIgnoreCase(name, ".exe")) name.remove_suffix(4);
    return name.size() == 3 && hasSuffixIgnoreCase(name, "cmd");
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

// Where a character of the command line comes from: the head or the
// template (kFromTemplate), or argument i (i).
constexpr int16_t kFromTemplate = -1;

// How the program's C runtime reads the line so far: inside quotes or not;
// the backslashes that end the line, and how many of them the template
// wrote since its last other character (the others are literal: they came
// with an argument or stood before a placeholder).
struct RuntimeReading {
    bool inQuotes = false;
    size_t backslashes = 0, templateBackslashes = 0;

    void take(wchar_t c, int16_t source)
    {
        if (c == L'\\') {
            ++backslashes;
            if (source == kFromTemplate) ++templateBackslashes;
        } else {
            backslashes = templateBackslashes = 0;
        }
    }
    // Whether a quote the template writes next opens a quoted word.
    bool quoteOpens() const { return !inQuotes && templateBackslashes % 2 == 0; }
};

// How cmd.exe reads it: inside quotes for its command parser (where '^'
// escapes the next character outside quotes, a quote included), and for
// the batch file's parameters, which see every quote that is left.
struct CmdReading {
    bool quotes = false, paramQuotes = false, caret = false;

    void take(wchar_t c)
    {
        if (caret) {
            caret = false;
            paramQuotes ^= c == L'"';
        } else if (c == L'"') {
            quotes = !quotes;
            paramQuotes = !paramQuotes;
        } else if (c == L'^' && !quotes) {
            caret = true;
        }
    }
    bool quoteOpens() const { return !quotes && !caret; }
    // Inside quotes for both of its readings.
    bool quoted() const { return quotes && paramQuotes && !caret; }
};

// The command line being built, with the source of each character, and the
// state of the reader of the line so far. Pieces that do not fit set
// overflow (and overflowSource, what brought the first of them): a command
// line is refused whole, never cut.
struct CommandLineWriter {
    CommandLineWriter(wchar_t* text, int16_t* sources, bool cmdReads)
        : out(text),
          from(sources),
          capacity(kPathBufferSize - 1),
          batch(cmdReads)
    {}
    wchar_t* out;
    int16_t* from;
    size_t capacity;  // characters, without the terminator
    bool batch;  // read by cmd.exe, not by the program's C runtime
    size_t length = 0;
    bool overflow = false;
    int16_t overflowSource = kFromTemplate;
    RuntimeReading runtime;
    CmdReading cmd;

    void put(wchar_t c, int16_t source)
    {
        if (length >= capacity) {
            if (!overflow) overflowSource = source;
            overflow = true;
            return;
        }
        from[length] = source;
        out[length++] = c;
        out[length] = L'\0';
        runtime.take(c, source);
        cmd.take(c);
    }
    // The one way a double quote is written: one the C runtime reads as a
    // quote, so the literal backslashes before it are doubled, since they
    // would escape it. In the template's own run before it, an odd count
    // escapes it as the template meant. cmd.exe knows no such escape.
    void putQuote(bool fromTemplate)
    {
        size_t own = fromTemplate ? runtime.templateBackslashes : 0;
        if (!batch)
            for (size_t n = runtime.backslashes - own; n > 0; --n) put(L'\\', kFromTemplate);
        if (own % 2 == 0) runtime.inQuotes = !runtime.inQuotes;
        put(L'"', kFromTemplate);
    }
    void putText(std::wstring_view text, int16_t source)
    {
        for (wchar_t c : text) put(c, source);
        runtime.templateBackslashes = 0;
    }
    // The head, quoted where it must be; each reader's state starts after it.
    void putHead(std::wstring_view program, bool quoted)
    {
        if (quoted) putQuote(true);
        putText(program, kFromTemplate);
        if (quoted) putQuote(true);
        runtime = RuntimeReading{};
        cmd = CmdReading{};
    }
};

// One pass over the template's tail: with `neutral`, every argument that is
// not empty stands in as "X", which the template's structure takes as it is.
ResultCode writeTail(CommandLineWriter& line, std::wstring_view t, size_t pos, const WideStringList* args, bool neutral,
                     LaunchRefusal* refusal)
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
        const bool opens = line.batch ? line.cmd.quoteOpens() : line.runtime.quoteOpens();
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
            line.runtime.templateBackslashes = 0;
            continue;
        }
        const int16_t source = static_cast<int16_t>(next);
        std::wstring_view arg = argument(next++);
        if (line.batch) {
            // cmd.exe takes it as it is or not at all; inside quotes only
            // where both of its readings agree.
            if (!batchTakesVerbatim(arg, line.cmd.quoted())) {
                *refusal = {source, LaunchRule::readAgainByCmd};
                return errBadArgument;
            }
            line.putText(arg, source);
            continue;
        }
        // Outside quotes, a blank (in either reading of the line) would
        // split it and an empty one vanish.
        const bool wrap = !line.runtime.inQuotes && (arg.empty() || holdsAny(arg, L" \t"));
        if (wrap) line.putQuote(false);
        line.putText(arg, source);
        if (wrap) line.putQuote(false);
    }
    // Backslashes that end the line stay as they are: no quote follows them.
    return errNone;
}

// One unit of the words the C runtime splits the line into: a character of
// the template's, a run of one argument's characters (kept once, its text
// checked against the argument there), or the end of a word.
struct WordToken {
    enum Kind : uint8_t { character, argumentRun, wordEnd } kind;
    wchar_t c;  // character
    int16_t argument;  // argumentRun
    bool operator==(const WordToken& o) const { return kind == o.kind && c == o.c && argument == o.argument; }
};

// The words after the program's name, as tokens (the first of an escaping
// run's backslashes standing for the run). `legacy`: the older runtimes'
// reading, in which "" within quotes gives a quote and ends the quotes (the
// newer ones stay inside). `ansi`: the line as a program that reads it in
// the ANSI code page sees it (ansiReading). *inexact names an argument whose
// run did not bring exactly its text (else it is left as it is).
size_t crtWords(const CommandLineWriter& line, size_t start, bool legacy, bool ansi, WordToken* words, size_t room,
                const WideStringList* args, int32_t* inexact)
{
    auto read = [ansi](wchar_t c) { return ansi ? ansiReading(c) : c; };
    wchar_t s[kPathBufferSize];
    const size_t n = line.length;
    for (size_t k = 0; k < n; ++k) s[k] = read(line.out[k]);
    size_t count = 0;
    auto push = [&](WordToken token) {
        if (count < room) words[count++] = token;
    };
    int16_t markOf = kFromTemplate;
    size_t markAt = 0;
    // The argument whose run is open, and how much of it has arrived: a run
    // must bring the whole argument.
    auto closeRun = [&] {
        if (markOf != kFromTemplate && markAt != std::wcslen(args->entries[markOf])) *inexact = markOf;
        markOf = kFromTemplate;
    };
    auto emit = [&](wchar_t c, int16_t source) {
        if (source != markOf) closeRun();
        if (source == kFromTemplate) {
            push({WordToken::character, c, kFromTemplate});
            return;
        }
        if (source != markOf) {
            markOf = source;
            markAt = 0;
            push({WordToken::argumentRun, 0, source});
        }
        if (read(args->entries[source][markAt]) != c) *inexact = source;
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
        push({WordToken::wordEnd, 0, kFromTemplate});
    }
    return count;
}

// The argument a mismatch of the words at `at` is laid at: the run there
// in either list, else the last run before it, else the first argument.
int16_t argumentAt(const WordToken* got, size_t gotCount, const WordToken* want, size_t wantCount, size_t at)
{
    for (const auto& [list, count] : {std::pair{got, gotCount}, std::pair{want, wantCount}})
        if (at < count && list[at].kind == WordToken::argumentRun) return list[at].argument;
    for (size_t k = std::min(at, gotCount); k-- > 0;)
        if (got[k].kind == WordToken::argumentRun) return got[k].argument;
    return 0;
}

// True when the program's C runtime reads each argument of `line` exactly,
// in the place where the template's structure (`reference`, the same
// template with neutral arguments) has it, in both of its readings, of the
// UTF-16 line and of its ANSI form. Else *argument names the one at fault.
bool crtReadsExactly(const CommandLineWriter& line, const CommandLineWriter& reference, size_t start,
                     const WideStringList* args, int32_t* argument)
{
    for (bool ansi : {false, true}) {
        for (bool legacy : {false, true}) {
            WordToken got[kPathBufferSize * 2], want[kPathBufferSize * 2];
            int32_t inexact = kRefusedTemplate, neutral = kRefusedTemplate;
            size_t gotCount = crtWords(line, start, legacy, ansi, got, std::size(got), args, &inexact);
            // The neutral arguments are "X" (or empty): each arrives as its mark.
            size_t wantCount = crtWords(reference, start, legacy, ansi, want, std::size(want), args, &neutral);
            size_t same = 0;
            while (same < gotCount && same < wantCount && got[same] == want[same]) ++same;
            if (same == gotCount && same == wantCount && inexact == kRefusedTemplate) continue;
            *argument =
                same == gotCount && same == wantCount ? inexact : argumentAt(got, gotCount, want, wantCount, same);
            return false;
        }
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

ResultCode buildCommandLine(wchar_t (&commandLine)[kPathBufferSize], const wchar_t* head,
                            const wchar_t* commandTemplate, const WideStringList* args, LaunchRefusal* refusal)
{
    LaunchRefusal ignored;
    LaunchRefusal& why = refusal ? *refusal : ignored;
    why = LaunchRefusal{};
    auto refuse = [&](int32_t argument, LaunchRule rule, ResultCode code = errBadArgument) {
        why = {argument, rule};
        return code;
    };
    const uint32_t argCount = args ? args->count : 0;
    // A double quote in an argument would end its quoting and let the rest
    // reach the program as words of their own.
    for (uint32_t i = 0; i < argCount; ++i)
        if (holdsAny(args->entries[i], L"\"")) return refuse(static_cast<int32_t>(i), LaunchRule::doubleQuote);

    // A program path holding a quote names no file; one that is empty would
    // let the template's first word be started in its place.
    std::wstring_view program(head);
    if (program.empty()) return refuse(kRefusedProgram, LaunchRule::emptyProgram);
    if (holdsAny(program, L"\"")) return refuse(kRefusedProgram, LaunchRule::doubleQuote);

    std::wstring_view t(commandTemplate);
    size_t pos = templateTail(t);
    if (pos == npos) return refuse(kRefusedTemplate, LaunchRule::noProgram, errTemplateNoExe);
    // Text glued to the program's name ("viewer.exe".bat) would make the
    // line name another file than the program, one the checks below never
    // saw: the line names exactly the program, or nothing starts.
    if (pos < t.size() && !isBlank(t[pos])) return refuse(kRefusedTemplate, LaunchRule::gluedToProgram);

    // cmd.exe reads a batch program's command line again: every argument
    // must reach the batch file as given, or the launch is refused.
    const bool batch = isBatchProgram(program);
    if (batch && !batchTakesVerbatim(program, true)) return refuse(kRefusedProgram, LaunchRule::readAgainByCmd);

    int16_t from[kPathBufferSize], referenceFrom[kPathBufferSize];
    wchar_t referenceText[kPathBufferSize];
    commandLine[0] = L'\0';
    CommandLineWriter line(commandLine, from, batch), reference(referenceText, referenceFrom, batch);
    // Without a short form the path may hold blanks; quoted, it stays one word.
    for (CommandLineWriter* w : {&line, &reference}) w->putHead(program, batch || holdsAny(program, L" \t"));
    const size_t start = line.length;
    if (ResultCode rc = writeTail(line, t, pos, args, false, &why)) return rc;
    // Refused rather than cut: a cut command line would start the program
    // with arguments the caller never gave.
    if (line.overflow) {
        return refuse(line.overflowSource == kFromTemplate ? kRefusedTemplate : line.overflowSource,
                      LaunchRule::tooLong);
    }
    if (!batch) {
        // The line as the program's runtime will split it, against the
        // template's own structure: each argument whole, in its one word.
        LaunchRefusal unused;
        int32_t argument = 0;
        if (writeTail(reference, t, pos, args, true, &unused) || reference.overflow ||
            !crtReadsExactly(line, reference, start, args, &argument)) {
            return refuse(argument, LaunchRule::notOneWord);
        }
    }
    return errNone;
}

ResultCode layerTemplate(const wchar_t* commandTemplate, uint32_t documents, wchar_t (&shaped)[kPathBufferSize])
{
    std::wstring_view t(commandTemplate);
    size_t n = 0;
    bool overflow = false;
    auto put = [&](std::wstring_view text) {
        overflow = overflow || n + text.size() >= kPathBufferSize;
        if (overflow) return;
        text.copy(shaped + n, text.size());
        n += text.size();
    };
    size_t pos = templateTail(t);
    if (pos == npos) {
        put(t);
    } else {
        put(t.substr(0, pos));
        uint32_t placeholders = 0;
        bool quoted = false;
        while (pos < t.size()) {
            size_t end = placeholderEnd(t, pos);
            if (end != npos) {
                if (!quoted) put(L"\"");
                put(t.substr(pos, end - pos));
                if (!quoted) put(L"\"");
                ++placeholders;
                pos = end;
                continue;
            }
            if (t[pos] == L'"') quoted = !quoted;
            put(t.substr(pos, 1));
            ++pos;
        }
        for (uint32_t k = placeholders + 1; k > placeholders && k <= documents && !overflow; ++k) {
            wchar_t digits[12];
            size_t d = std::size(digits);
            for (uint32_t v = k; v > 0 || d == std::size(digits); v /= 10)
                digits[--d] = static_cast<wchar_t>(L'0' + v % 10);
            put(L" \"%");
            put(std::wstring_view(digits + d, std::size(digits) - d));
            put(L"\"");
        }
    }
    shaped[overflow ? 0 : n] = L'\0';
    return overflow ? errBadArgument : errNone;
}
