#pragma once
#include <cstddef>

// Copies src into dst of dstSize bytes: at most dstSize - 1 bytes, always
// zero-terminated, so a longer string is cut and never overruns. A dstSize of
// 0 writes nothing. Returns the number of bytes copied (without terminator).
// A null src counts as empty.
size_t boundedCopy(char* dst, size_t dstSize, const char* src);
// The same for a source of at most srcLength bytes, which need not be
// terminated: no byte past src + srcLength is read.
size_t boundedCopy(char* dst, size_t dstSize, const char* src, size_t srcLength);
// UTF-16 into dstUnits units, by the same rule; a cut never falls between
// the two halves of a surrogate pair.
size_t boundedCopy(wchar_t* dst, size_t dstUnits, const wchar_t* src);
size_t boundedCopy(wchar_t* dst, size_t dstUnits, const wchar_t* src, size_t srcLength);

// Character buffers that receive a string from Java.
constexpr size_t kPathBufferSize = 512;
constexpr size_t kUrlBufferSize = 2048;
// The longest text the layer's own natives take whole (Jni::copyInWhole):
// the longest path the system's W functions take, in its \\?\ form.
constexpr size_t kSystemTextUnits = 32767;
