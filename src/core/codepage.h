#pragma once
// Text between Java and the system, converted exactly or not at all.
//
// Three forms meet here: Java's modified UTF-8 (what GetStringUTFChars gives
// and NewStringUTF takes: a supplementary character as two 3-byte
// surrogates, U+0000 as C0 80), UTF-16, and the system's ANSI code page
// (CP_ACP), which the A functions of Win32 read and write. A character the
// code page cannot carry is never replaced: a '?' in its place is a wildcard
// in a search pattern, and a best-fit look-alike (U+FF02 becomes '"', U+2215
// becomes '/' on Western code pages) is a quote or a path separator that
// the caller never wrote. Such text is refused instead.
//
// Every cut keeps whole characters: a double-byte code page never receives
// half a character, and no surrogate pair is split.
#include <cstddef>

#include "core/result_codes.h"

// Java text into the code page: at most size - 1 bytes, zero-terminated.
// errBadArgument, with "" in buffer, when the text holds a character the
// code page cannot carry anywhere in it (U+0000 included, which would end
// the string early), or is not well-formed modified UTF-8.
ResultCode javaToAnsi(const char* javaText, char* buffer, size_t size);

// Java text into UTF-16: at most units - 1 units, zero-terminated. Refuses
// U+0000 and malformed input as javaToAnsi does; any other character passes.
ResultCode javaToWide(const char* javaText, wchar_t* buffer, size_t units);

// Text of the code page into Java's form, zero-terminated; a size of
// javaSize(n) takes any string of n - 1 bytes whole, a smaller one cuts it.
void ansiToJava(const char* ansi, char* buffer, size_t size);
constexpr size_t javaSize(size_t ansiSize) { return 3 * ansiSize; }

// UTF-16 into Java's form, zero-terminated, cut where size ends.
void wideToJava(const wchar_t* wide, char* buffer, size_t size);

// UTF-16 into the code page, at most size - 1 bytes, zero-terminated.
// errBadArgument when a character cannot be carried; buffer then holds the
// text with the code page's default character in each such place, as the
// system's own A functions give it without their best fit.
ResultCode wideToAnsi(const wchar_t* wide, char* buffer, size_t size);

// Text of the code page into UTF-16, as the system's A functions read it:
// at most units - 1 units, zero-terminated.
void ansiToWide(const char* ansi, wchar_t* buffer, size_t units);

// UTF-16 into UTF-8 (the standard form, a supplementary character as four
// bytes), for text that leaves in no code page: at most size - 1 bytes,
// zero-terminated. errBadArgument, with "" in buffer, for an unpaired
// surrogate, which UTF-8 cannot carry.
ResultCode wideToUtf8(const wchar_t* wide, char* buffer, size_t size);
