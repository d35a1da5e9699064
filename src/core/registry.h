#pragma once
// The one reader of a registry key's default value.
#include <windows.h>

// What an existing key whose default value cannot be read (missing, not a
// string, longer than the buffer) gives.
enum class UnreadableDefault {
    fails,    // the read fails, as for a missing key
    isEmpty,  // the read succeeds with an empty value, which names nothing
};

// The default value of root\subkey into value (512 bytes, always terminated,
// empty when nothing was read). Returns ERROR_SUCCESS or the error of the
// step that failed.
LONG readDefaultValue(HKEY root, const char* subkey, char* value, UnreadableDefault unreadable);
