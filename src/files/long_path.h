#pragma once
// The form in which a path reaches the file-system functions. Windows'
// calls refuse a path of MAX_PATH units or more unless it is written in its
// \\?\ form (\\?\UNC\server\share\... for a share), which switches off the
// system's own normalisation; the JDK therefore writes that form itself
// from 248 units on. So does every file-system native: an absolute path
// reaches the system whole, whatever its length, and a caller never writes
// the prefix. The same form carries a name that ends in a dot or a space
// (the system keeps such names, and its normalisation would strip the end
// and name another file). A shorter path, a relative one and one already
// in a \\?\ or \\.\ form go as they are.
#include <cstddef>

#include "core/unique.h"

// From this many units on, the prefixed form is used (as CreateDirectory's
// own limit, MAX_PATH - 12, requires).
constexpr size_t kLongPathFrom = 248;

// The path to give the system: text points at the caller's path when it
// goes as it is, else at the prefixed form this record owns.
struct SystemPath {
    const wchar_t* text = L"";
    UniqueMalloc<wchar_t> prefixed;
};

// False when the prefixed form cannot be made (no memory, or a relative
// base the system cannot give).
[[nodiscard]] bool toSystemPath(const wchar_t* path, SystemPath& out);
