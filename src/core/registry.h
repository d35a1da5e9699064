#pragma once
// The one reader of a registry key's default value, and the one builder of
// key paths, in UTF-16: class, verb and command names reach Java exactly.
#include <windows.h>

#include <cstddef>
#include <initializer_list>
#include <string_view>

// What an existing key whose default value cannot be read (missing, not a
// string, longer than the buffer) gives.
enum class UnreadableDefault {
    fails,  // the read fails, as for a missing key
    isEmpty,  // the read succeeds with an empty value, which names nothing
};

// The default value of root\subkey into value (512 units, always terminated,
// empty when nothing was read). Returns ERROR_SUCCESS or the error of the
// step that failed.
LONG readDefaultValue(HKEY root, const wchar_t* subkey, wchar_t* value, UnreadableDefault unreadable);

// Whether root\subkey exists and holds a value of that name, of any type.
bool hasNamedValue(HKEY root, const wchar_t* subkey, const wchar_t* name);

// The parts joined into a key path of at most 511 units in path (512
// units). False, with "" in path, when they do not fit: registry key names
// are far shorter, so such a path names no key.
bool joinKeyPath(wchar_t* path, std::initializer_list<std::wstring_view> parts);
