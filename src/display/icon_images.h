#pragma once
// The shell's icons as a desktop shows them: out of the system's image lists
// at 16, 32, 48 or 256 pixels, with their own alpha channel (or, for an icon
// that has none, transparency from its mask), never drawn onto a background.
#include <cstdint>

#include "core/result_codes.h"

// What iNativeGetIconImage looks up.
enum IconImageKind : int32_t { kIconOfVolume = 0, kIconOfFile = 1, kIconOfType = 2 };

// The sides the system's image lists have; false for any other.
bool isIconImageSide(int32_t side);

// The icon of a volume root (errNoDrive where no drive is), an existing file
// or directory, or a file type by name alone, into side x side pixels
// (ARGB, not premultiplied, top row first); pixels is written only on
// success. errNoIcon when the shell has none, errGetIcon when the image list
// gives no icon, errCreateBitmap when its bits cannot be read, errNoMemory
// when there is no memory to hold them.
[[nodiscard]] ResultCode iNativeGetIconImage(int32_t kind, const wchar_t* path, int32_t side, int32_t* pixels);
