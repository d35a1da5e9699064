#pragma once
// Shell links, read and written by the shell's link object through COM. Each
// call enters a COM apartment on the calling thread and leaves it again.
#include <windows.h>
#include <commctrl.h>

#include <cstddef>
#include <cstdint>

#include "core/result_codes.h"

// Paths are UTF-16, as IShellLinkW and the link object's file interface
// take and give them: a link and its target may be named in any characters
// the file system carries.

// Writes the link's target in its short (8.3) form into targetBuffer (the
// long form where the system has no short one), or "" when the link is not
// resolved or names no file-system object.
[[nodiscard]] ResultCode iNativeResolveLinkFile(const wchar_t* linkPath, wchar_t* targetBuffer,
                                                size_t targetBufferUnits);
// Write a new link at linkPath to targetPath; reserved is not read.
[[nodiscard]] ResultCode iNativeCreateFileAlias(const wchar_t* targetPath, const wchar_t* linkPath, int32_t reserved);
[[nodiscard]] ResultCode iNativeCreateVolumeAlias(const wchar_t* targetPath, const wchar_t* linkPath, int32_t reserved);

// A link in full, as IShellLinkW holds it. Texts are UTF-16, each at most
// its buffer's units less the terminator.
constexpr size_t kLinkPathUnits = MAX_PATH;  // target, working directory, icon location
constexpr size_t kLinkTextUnits = INFOTIPSIZE;  // arguments, description
struct LinkFields {
    wchar_t target[kLinkPathUnits];  // the long path, exactly; "" for an object with no file-system path
    wchar_t arguments[kLinkTextUnits];
    wchar_t workingDirectory[kLinkPathUnits];
    wchar_t description[kLinkTextUnits];
    wchar_t iconLocation[kLinkPathUnits];
    int32_t iconIndex;
    int32_t showCommand;  // SW_SHOWNORMAL, SW_SHOWMINNOACTIVE or SW_SHOWMAXIMIZED (others as stored)
    int32_t hotkey;  // virtual key in the low byte, HOTKEYF_ modifiers in the high byte
    bool targetExists;  // whether something has the target's path now
};

// Reads the link file at linkPath as it is (not resolved: a target that
// moved or is gone reads as stored, targetExists false). errNoMatch: no
// file there; errOperationFailed: no link, or COM cannot start on this
// thread (*result: the HRESULT of the step that failed). A link path of
// MAX_PATH units or more gives errBadArgument.
[[nodiscard]] ResultCode iNativeReadShellLink(const wchar_t* linkPath, LinkFields* fields, HRESULT* result);
// Writes (or replaces) the link file at linkPath holding fields (target
// exists is not read). A text longer than its buffer, a show command other
// than the three or a hotkey beyond 16 bits gives errBadArgument;
// errOperationFailed: the shell could not save it (*result says why).
[[nodiscard]] ResultCode iNativeWriteShellLink(const wchar_t* linkPath, const LinkFields* fields, HRESULT* result);

// The COM steps; each returns the HRESULT of the last step that ran.
HRESULT resolveShellLink(HWND window, const wchar_t* linkPath, wchar_t* targetBuffer, size_t targetBufferUnits);
HRESULT createShellLink(const wchar_t* targetPath, const wchar_t* linkPath, const wchar_t* description);
