#include "icon_images.h"

#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <memory>
#include <new>

#include "core/delay_load.h"
#include "core/unique.h"
#include "display/icons.h"

namespace {

// IID_IImageList: the interface SHGetImageList hands out, whose object is
// also comctl32's HIMAGELIST.
const IID kImageListId = {0x46eb5926, 0x582e, 0x4017, {0x9f, 0xdf, 0xe8, 0x99, 0x8d, 0xaa, 0x09, 0x50}};

int imageListOf(int32_t side)
{
    switch (side) {
    case 16: return SHIL_SMALL;
    case 32: return SHIL_LARGE;
    case 48: return SHIL_EXTRALARGE;
    case 256: return SHIL_JUMBO;
    default: return -1;
    }
}

// Pixels of at most 256 x 256: an allocation that may fail gives null, and
// the worker errNoMemory, never an exception.
using Pixels = std::unique_ptr<uint32_t[]>;

Pixels newPixels(int32_t width, int32_t height)
{
    return Pixels(new (std::nothrow) uint32_t[static_cast<size_t>(width) * static_cast<size_t>(height)]());
}

// A bitmap's pixels as a 32-bit top-down DIB of width x height, alpha kept.
bool readBits(HDC dc, HBITMAP bitmap, int32_t width, int32_t height, uint32_t* out)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return GetDIBits(dc, bitmap, 0, height, out, &info, DIB_RGB_COLORS) == height;
}

// The icon's own pixels, width x height: its alpha channel, or for an icon
// without one (every alpha 0) opaque colour where the mask is black and
// transparency where it is white.
ResultCode iconPixels(HICON icon, Pixels& bits, int32_t* width, int32_t* height)
{
    ICONINFO parts;
    if (!GetIconInfo(icon, &parts)) return errGetIcon;
    UniqueBitmap colour(parts.hbmColor), mask(parts.hbmMask);
    // A monochrome icon has its image in the mask's second half: the image
    // lists hold colour icons only.
    BITMAP header;
    if (!colour || !GetObjectW(colour.get(), sizeof header, &header)) return errGetIcon;
    *width = header.bmWidth;
    *height = header.bmHeight;
    if (*width <= 0 || *height <= 0 || *width > 256 || *height > 256) return errGetIcon;
    const size_t count = static_cast<size_t>(*width) * static_cast<size_t>(*height);
    bits = newPixels(*width, *height);
    if (!bits) return errNoMemory;
    UniqueWindowDC screen(GetDC(nullptr));
    if (!screen || !readBits(screen.get(), colour.get(), *width, *height, bits.get())) return errCreateBitmap;
    if (std::any_of(bits.get(), bits.get() + count, [](uint32_t p) { return (p >> 24) != 0; })) return errNone;
    Pixels maskBits = newPixels(*width, *height);
    if (!maskBits) return errNoMemory;
    if (!mask || !readBits(screen.get(), mask.get(), *width, *height, maskBits.get())) return errCreateBitmap;
    for (size_t i = 0; i < count; ++i) bits[i] = (bits[i] & 0xFFFFFFu) | ((maskBits[i] & 0xFFFFFFu) ? 0u : 0xFF000000u);
    return errNone;
}

}  // namespace

bool isIconImageSide(int32_t side) { return imageListOf(side) >= 0; }

ResultCode iNativeGetIconImage(int32_t kind, const wchar_t* path, int32_t side, int32_t* pixels)
{
    if (!delayedDllsLoaded(kShell32 | kUser32 | kGdi32 | kComctl32)) return errOperationFailed;
    const int list = imageListOf(side);
    if (list < 0 || kind < kIconOfVolume || kind > kIconOfType) return errBadArgument;
    // The shell gives any path that names no drive the icon of a drive all
    // the same (the first fixed one's).
    if (kind == kIconOfVolume) {
        UINT type = GetDriveTypeW(path);
        if (type == DRIVE_NO_ROOT_DIR || type == DRIVE_UNKNOWN) return errNoDrive;
    }
    auto hold = lockExclusive(gSurfaceLock);
    SHFILEINFOW info = {};
    const UINT flags = SHGFI_SYSICONINDEX | (kind == kIconOfType ? SHGFI_USEFILEATTRIBUTES : 0);
    const DWORD attributes = kind == kIconOfType ? FILE_ATTRIBUTE_NORMAL : 0;
    if (!retryLostIconHandle([&] { return SHGetFileInfoW(path, attributes, &info, sizeof info, flags); }))
        return errNoIcon;
    ComPtr<IUnknown> images;
    if (FAILED(SHGetImageList(list, kImageListId, images.putVoid())) || !images) return errGetIcon;
    UniqueIcon icon(retryLostIconHandle(
        [&] { return ImageList_GetIcon(reinterpret_cast<HIMAGELIST>(images.get()), info.iIcon, ILD_TRANSPARENT); }));
    if (!icon) return errGetIcon;

    Pixels bits;
    int32_t width = 0, height = 0;
    if (ResultCode rc = iconPixels(icon.get(), bits, &width, &height)) return rc;
    // The lists hold their own size; any other is brought to it, nearest pixel.
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x)
            pixels[y * side + x] = static_cast<int32_t>(bits[(y * height / side) * width + x * width / side]);
    return errNone;
}
