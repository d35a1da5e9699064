#include "icons.h"

#include <commctrl.h>
#include <shellapi.h>

#include "colour_table.h"
#include "core/delay_load.h"
#include "core/unique.h"

SRWLOCK gSurfaceLock = SRWLOCK_INIT;

namespace {
constexpr UINT kVolumeIconFlags = SHGFI_SYSICONINDEX;
constexpr UINT kFileIconFlags = SHGFI_SYSICONINDEX;
constexpr UINT kExtIconFlags = SHGFI_SYSICONINDEX | SHGFI_ICON | SHGFI_USEFILEATTRIBUTES;
constexpr int32_t kLargeSide = 32;
constexpr int32_t kSmallSide = 16;

UINT withSize(UINT flags, int32_t iconSize) { return iconSize == kSmallIconSize ? flags | SHGFI_SMALLICON : flags; }

// One of the two process-wide file-icon surfaces: its bitmap stays selected
// into its device context, and neither is ever released (they live as long
// as the process). Only a complete pair is ever stored: bits marks it.
struct IconSurface {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    IconBitmapInfo info = {};
    BYTE* bits = nullptr;
    RECT rect = {};
};
IconSurface gLargeSurface;
IconSurface gSmallSurface;

// The shell's look-up, tried again as above. The icon that SHGFI_ICON hands
// over goes to `handedOver` (one of a failed attempt is destroyed).
HIMAGELIST lookUpIcon(const wchar_t* path, DWORD attributes, UINT flags, SHFILEINFOW* info, UniqueIcon* handedOver)
{
    return retryLostIconHandle([&] {
        *info = SHFILEINFOW{};
        auto list = reinterpret_cast<HIMAGELIST>(SHGetFileInfoW(path, attributes, info, sizeof *info, flags));
        handedOver->reset(info->hIcon);  // keeps the look-up's last error
        return list;
    });
}

// A surface while it is made: released unless it is kept.
struct SurfaceParts {
    UniqueDC dc;
    UniqueBitmap bitmap;
    IconBitmapInfo info = {};
    BYTE* bits = nullptr;
};

ResultCode makeSurface(HDC screen, int32_t side, SurfaceParts& parts)
{
    parts.dc.reset(CreateCompatibleDC(screen));
    parts.bitmap.reset(createIconDIB(screen, side, side, &parts.info, &parts.bits));
    if (!parts.dc) return errCreateDC;
    if (!parts.bitmap) return errCreateBitmap;
    return errNone;
}

// Hands the parts over to a process-wide surface, for good.
void keepSurface(SurfaceParts& parts, int32_t side, IconSurface& s)
{
    SelectObject(parts.dc.get(), parts.bitmap.get());
    s.info = parts.info;
    SetRect(&s.rect, 0, 0, side, side);
    s.bitmap = parts.bitmap.release();
    s.dc = parts.dc.release();
    s.bits = parts.bits;
}

ResultCode initIconSurfaces()
{
    if (gLargeSurface.bits && gSmallSurface.bits) return errNone;
    SurfaceParts large, small;
    {
        UniqueWindowDC screen(GetDC(nullptr));
        if (ResultCode rc = makeSurface(screen.get(), kLargeSide, large)) return rc;
        if (ResultCode rc = makeSurface(screen.get(), kSmallSide, small)) return rc;
    }
    // Kept only as a pair, so no request ever draws into a surface without
    // its DIB section; a half-made pair is released and the next request
    // starts afresh.
    keepSurface(large, kLargeSide, gLargeSurface);
    keepSurface(small, kSmallSide, gSmallSurface);
    return errNone;
}

// Draws the icon over white into the large surface at the system's icon size.
// The mask is ANDed onto the white and the image XORed over it, asked for
// explicitly as DI_MASK | DI_IMAGE rather than left to the system's choice of
// a normal draw: alpha blending into an 8-bit surface is not to be relied on
// (Wine skips it there; DrawIcon of an icon with alpha has come out with a
// coloured background), and the mask is what keeps the transparent parts
// white on Windows and Wine alike.
// (Two separate calls would not do: each flag alone copies its bitmap, and
// the image's own background would cover the white.)
ResultCode drawIconOverWhite(HICON icon)
{
    FillRect(gLargeSurface.dc, &gLargeSurface.rect, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    if (!DrawIconEx(gLargeSurface.dc, 0, 0, icon, 0, 0, 0, nullptr, DI_MASK | DI_IMAGE | DI_DEFAULTSIZE))
        return errDrawIcon;
    // The surfaces are read straight from their memory: finish GDI's work.
    GdiFlush();
    return errNone;
}

ResultCode drawLargeIcon(HICON icon, int32_t* pixels)
{
    if (ResultCode rc = initIconSurfaces()) return rc;
    if (ResultCode rc = drawIconOverWhite(icon)) return rc;
    copySurfacePixels(gLargeSurface.bits, gLargeSurface.info, kLargeSide, kLargeSide, pixels);
    return errNone;
}

ResultCode drawSmallIcon(HICON icon, int32_t* pixels)
{
    if (ResultCode rc = initIconSurfaces()) return rc;
    if (ResultCode rc = drawIconOverWhite(icon)) return rc;
    SetStretchBltMode(gSmallSurface.dc, COLORONCOLOR);
    StretchBlt(gSmallSurface.dc, 0, 0, kSmallSide, kSmallSide, gLargeSurface.dc, 0, 0, kLargeSide, kLargeSide, SRCCOPY);
    GdiFlush();
    copySurfacePixels(gSmallSurface.bits, gSmallSurface.info, kSmallSide, kSmallSide, pixels);
    return errNone;
}

ResultCode drawImageListIcon(HIMAGELIST imageList, int index, UINT drawStyle, int32_t width, int32_t height,
                             int32_t* pixels)
{
    IconBitmapInfo info;
    BYTE* bits = nullptr;
    UniqueDC dc;
    UniqueBitmap bitmap;
    {
        UniqueWindowDC screen(GetDC(nullptr));
        dc.reset(CreateCompatibleDC(screen.get()));
        bitmap.reset(createIconDIB(screen.get(), width, height, &info, &bits));
    }
    if (!dc) return errCreateDC;
    if (!bitmap) return errCreateBitmap;

    // Put back before the bitmap and the DC are released: declared after them.
    UniqueSelection selected(selectObject(dc.get(), bitmap.get()));
    RECT rect;
    SetRect(&rect, 0, 0, width, height);
    FillRect(dc.get(), &rect, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    if (!ImageList_Draw(imageList, index, dc.get(), 0, 0, drawStyle)) return errDrawImage;
    GdiFlush();
    copySurfacePixels(bits, info, width, height, pixels);
    return errNone;
}

// Volume and extension icons: looked up by name, drawn from the image list.
ResultCode imageListIcon(const wchar_t* path, DWORD attributes, UINT flags, int32_t width, int32_t height,
                         int32_t* pixels)
{
    SHFILEINFOW info = {};
    // The look-up may add to the system image list that the draw reads.
    auto hold = lockExclusive(gSurfaceLock);
    // The system image list belongs to the shell and is never destroyed.
    UniqueIcon lookedUp;  // SHGFI_ICON hands over an icon too
    HIMAGELIST list = lookUpIcon(path, attributes, flags, &info, &lookedUp);
    if (!list) return errNoIcon;
    return drawImageListIcon(list, info.iIcon, ILD_NORMAL, width, height, pixels);
}
}  // namespace

int64_t fileIconPixelCount(int32_t iconSize)
{
    return iconSize == kSmallIconSize ? kSmallSide * kSmallSide : kLargeSide * kLargeSide;
}

int64_t imageListIconPixelCount(int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0) return 0;
    return static_cast<int64_t>(width) * height;
}

HBITMAP createIconDIB(HDC screenDC, int32_t width, int32_t height, IconBitmapInfo* info, BYTE** bitsOut)
{
    BITMAPINFOHEADER& h = info->header;
    h = BITMAPINFOHEADER{};
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = width;
    h.biHeight = height;  // positive: bottom-up
    h.biPlanes = 1;
    h.biBitCount = 8;
    h.biCompression = BI_RGB;
    if (GetDeviceCaps(screenDC, SIZEPALETTE) == 256) {
        PALETTEENTRY entries[256] = {};
        GetSystemPaletteEntries(screenDC, 0, 256, entries);
        for (int i = 0; i < 256; ++i)
            info->colors[i] = RGBQUAD{entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0};
    } else {
        for (int i = 0; i < 256; ++i) {
            uint32_t c = defaultIconColorTable[i];
            info->colors[i] = RGBQUAD{static_cast<BYTE>(c), static_cast<BYTE>(c >> 8), static_cast<BYTE>(c >> 16), 0};
        }
    }
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screenDC, reinterpret_cast<BITMAPINFO*>(info), DIB_RGB_COLORS, &bits, nullptr, 0);
    *bitsOut = static_cast<BYTE*>(bits);
    return bitmap;
}

void copySurfacePixels(const BYTE* bits, const IconBitmapInfo& info, int32_t width, int32_t height, int32_t* pixels)
{
    // The table in output form once, then one look-up per pixel.
    uint32_t argb[256];
    for (int i = 0; i < 256; ++i) {
        const RGBQUAD& c = info.colors[i];
        argb[i] = 0xFF000000u | uint32_t(c.rgbRed) << 16 | uint32_t(c.rgbGreen) << 8 | c.rgbBlue;
    }
    // Bottom-up, each scan line padded to a multiple of 4 bytes.
    const size_t stride = (static_cast<size_t>(width) + 3) & ~size_t{3};
    for (int32_t y = 0; y < height; ++y) {
        const BYTE* line = bits + static_cast<size_t>(height - 1 - y) * stride;
        int32_t* out = pixels + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int32_t x = 0; x < width; ++x) out[x] = static_cast<int32_t>(argb[line[x]]);
    }
}

ResultCode iNativeGetVolumeIcon(const wchar_t* path, int32_t iconSize, int32_t width, int32_t height, int32_t, int32_t,
                                int32_t* pixels)
{
    if (!delayedDllsLoaded(kShell32 | kUser32 | kGdi32 | kComctl32)) return errOperationFailed;
    return imageListIcon(path, 0, withSize(kVolumeIconFlags, iconSize), width, height, pixels);
}

ResultCode iNativeGetExtIcon(const wchar_t* path, int32_t iconSize, int32_t width, int32_t height, int32_t, int32_t,
                             int32_t* pixels)
{
    if (!delayedDllsLoaded(kShell32 | kUser32 | kGdi32 | kComctl32)) return errOperationFailed;
    // By name and attributes alone: nothing is read from the disk.
    return imageListIcon(path, FILE_ATTRIBUTE_NORMAL, withSize(kExtIconFlags, iconSize), width, height, pixels);
}

ResultCode iNativeGetFileIcon(const wchar_t* path, int32_t iconSize, int32_t, int32_t, int32_t, int32_t,
                              int32_t* pixels)
{
    if (!delayedDllsLoaded(kShell32 | kUser32 | kGdi32 | kComctl32)) return errOperationFailed;
    SHFILEINFOW info = {};
    auto hold = lockExclusive(gSurfaceLock);
    UniqueIcon none;  // no SHGFI_ICON: nothing is handed over
    HIMAGELIST list = lookUpIcon(path, 0, withSize(kFileIconFlags, iconSize), &info, &none);
    if (!list) return errNoIcon;
    UniqueIcon icon(retryLostIconHandle([&] { return ImageList_GetIcon(list, info.iIcon, ILD_NORMAL); }));
    if (!icon) return errGetIcon;
    return iconSize == kSmallIconSize ? drawSmallIcon(icon.get(), pixels) : drawLargeIcon(icon.get(), pixels);
}
