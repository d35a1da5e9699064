#pragma once
// The forms of a name the tests compare with what a native gives back:
// ASCII case, a wide copy of ASCII text, the short (8.3) form of a path.
#include <string>

// A copy with A to Z (or a to z) folded; every other byte as it is.
std::string lower(std::string s);
std::string upper(std::string s);
// ASCII text as UTF-16, unit for unit (no code page involved).
std::wstring wide(const std::string& ascii);
// The short (8.3) form of an existing path, "" when the system gives none
// (no such path, or a form of MAX_PATH units or more).
std::string shortPath(const std::string& path);
