#pragma once
// The user's and the system's folders where the shell says they are today
// (SHGetKnownFolderPath): a folder the user moved, or one redirected under
// HKCU\...\Explorer\User Shell Folders, answers where it went, expanded.
#include <windows.h>

#include <cstdint>

#include "core/result_codes.h"
#include "core/unique.h"

// The folders by number, in the order of the Java layer's KnownFolder.
constexpr int32_t kKnownFolderCount = 19;

// The folder's path into *path (allocated by the shell, freed by the guard
// on every path, failures included). create: make the folder (and those
// above it) when it is missing. Without it, a folder that does not exist
// now gives errNoMatch with its path in *path when the shell can say where
// it would be; a folder the shell does not define here gives errNoMatch
// with *path empty. *result is the shell's HRESULT. A number outside the
// table gives errBadArgument; any other failure errOperationFailed.
[[nodiscard]] ResultCode iNativeGetKnownFolder(int32_t folder, bool create, UniqueCoTaskString* path, HRESULT* result);
