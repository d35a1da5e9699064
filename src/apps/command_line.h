#pragma once
// The command line of a launch: a template with placeholders filled by
// arguments, written so that each argument reaches the program as exactly
// its text, in the one word its placeholder stands in, as the line's reader
// reads it. Two readers, each with a state of its own as the line is
// written: the program's C runtime (backslashes before a quote, "" within
// quotes, of the UTF-16 line and of its ANSI form), or cmd.exe for a batch
// program and for cmd.exe itself ('^' escapes outside quotes, '%' and '!'
// expanded everywhere, no backslash escapes).
//
// A worked example. Head C:\PROGRA~1\ED\ed.exe, template
//   "C:\Program Files\Ed\ed.exe" --in=%1 "%2"
// and the arguments  c d --evil  and  C:\dir\ :
//   the program's name ends at the first ".exe" that a quote, a blank or
//   the end follows; the quote after it is skipped, the rest is the tail;
//   --in=%1 is outside quotes and its argument holds blanks, so it gets
//   quotes of its own: --in="c d --evil";
//   "%2" is inside the template's quotes, and the backslash that ends
//   C:\dir\ would escape the closing quote, so it is doubled: "C:\dir\\".
// The line: C:\PROGRA~1\ED\ed.exe --in="c d --evil" "C:\dir\\", which the
// C runtime splits into --in=c d --evil and C:\dir\, as given. The same
// template with neutral arguments (each "X") gives the reference the line's
// words are checked against, word by word; an argument whose text moves a
// word boundary in either form of the line is refused.
#include <cstdint>

#include "core/bounded_copy.h"
#include "core/result_codes.h"

struct WideStringList;

// Why a command line was refused, for a caller that reports it: which rule,
// and what it refused (kRefusedProgram, kRefusedTemplate, or the index of
// the argument).
enum class LaunchRule : int32_t {
    none = 0,
    doubleQuote = 1,  // a double quote, in either form of the line
    emptyProgram = 2,  // the program path is empty
    noProgram = 3,  // the template names no ".exe" program (errTemplateNoExe)
    gluedToProgram = 4,  // template text glued to the program's name
    readAgainByCmd = 5,  // text that cmd.exe would read again
    tooLong = 6,  // the line would be longer than 511 characters
    notOneWord = 7,  // no quoting gives the argument as one word of its text
    templateTooLong = 8,  // the template is longer than the natives take
    unusableText = 9,  // text the natives cannot take at all (U+0000)
};
constexpr int32_t kRefusedProgram = -1;
constexpr int32_t kRefusedTemplate = -2;
struct LaunchRefusal {
    int32_t argument = kRefusedTemplate;
    LaunchRule rule = LaunchRule::none;
};

// How many placeholders ("%" and digits) the template has after the
// program's name (0 when it names no program): a launch uses that many
// arguments at most.
uint32_t templatePlaceholderCount(const wchar_t* commandTemplate);

// Builds "<head><template after the program name, placeholders filled>".
// The program's name ends at the first ".exe" (failing that ".EXE") that a
// quote, a space, a tab or the end follows; errTemplateNoExe when there is
// none. Each argument reaches the program as exactly the text given, within
// the one word its placeholder stands in, as the program's C runtime splits
// the line or, for a batch program (".bat", ".cmd") and for cmd.exe named as
// the program ("cmd", "cmd.exe", any case), as cmd.exe and the batch file's
// parameters read it. The C runtime's split holds for the line's ANSI form
// too (the system's best fit, which GetCommandLineA gives). The builder
// quotes an argument where the template leaves it outside quotes and it
// holds a space (in either form) or is empty; where no quoting delivers it
// exactly, the launch is refused with errBadArgument. An argument holding
// '*' or '?' goes as it is, though a program that expands wildcards splits
// it. Also errBadArgument: a double quote (in either form) in an argument or
// the head, an empty head, template text glued to the program's name (the
// line would name another file), or a line that does not fit the buffer (it
// is never cut). A placeholder that is a whole quoted word ("%1") and has no
// argument goes with its quotes. A refusal is described in *refusal when it
// is not null.
ResultCode buildCommandLine(wchar_t (&commandLine)[kPathBufferSize], const wchar_t* head,
                            const wchar_t* commandTemplate, const WideStringList* args,
                            LaunchRefusal* refusal = nullptr);

// The typed layer's form of a template: each placeholder that stands
// outside quotes (any quote toggles them) as "%n", filled with one quoted
// argument; one inside a quoted word ("/file=%1") as it is; then " "%n""
// for each document beyond the placeholders. A template that names no
// program comes back as it is. errBadArgument when the form would be longer
// than 511 units.
ResultCode layerTemplate(const wchar_t* commandTemplate, uint32_t documents, wchar_t (&shaped)[kPathBufferSize]);
