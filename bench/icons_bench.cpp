// Icons per second for each kind through each build's natives, against the
// bare shell-and-GDI sequence the workers make, in the same process; and the
// pixel conversion alone, in pixels per second. Prints the ratios.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "clock.h"
#include "core/unique.h"
#include "display/icons.h"
#include "natives.h"
#include "vm.h"

namespace {
constexpr int kIcons = 300;
constexpr int kRounds = 5;

// Runs f kRounds times and turns the fastest round into a rate. items is the work done by one call
// of f, not by all rounds: 300 icons in a best round of 0.1 s give 3,000 per second.
template <typename F>
double bestRate(F f, double items)
{
    double best = 1e9;
    for (int r = 0; r < kRounds; ++r) {
        double t = seconds();
        f();
        best = std::min(best, seconds() - t);
    }
    return items / best;
}

struct Kind {
    const char* name;
    const host::natives::CallerOf<host::natives::nativeGetFileIcon>& native;  // one of the three icon natives
    const char* path;
    DWORD attributes;
    UINT flags;
};
const Kind kKinds[] = {
    {"volume", host::natives::nativeGetVolumeIcon, "C:\\", 0, SHGFI_SYSICONINDEX},
    {"file", host::natives::nativeGetFileIcon, "C:\\windows\\system32\\notepad.exe", 0, SHGFI_SYSICONINDEX},
    {"ext", host::natives::nativeGetExtIcon, ".txt", FILE_ATTRIBUTE_NORMAL,
     SHGFI_SYSICONINDEX | SHGFI_ICON | SHGFI_USEFILEATTRIBUTES},
};

// The same system calls without the library: a surface per image-list icon,
// one kept surface for file icons, pixels copied out as bytes.
void bareIcon(const Kind& k, HDC keptDC, std::vector<BYTE>& out)
{
    SHFILEINFOA info = {};
    HIMAGELIST list = reinterpret_cast<HIMAGELIST>(SHGetFileInfoA(k.path, k.attributes, &info, sizeof info, k.flags));
    if (!list) return;
    RECT rect = {0, 0, 32, 32};
    if (&k.native == &host::natives::nativeGetFileIcon) {
        const UniqueIcon icon(ImageList_GetIcon(list, info.iIcon, ILD_NORMAL));
        FillRect(keptDC, &rect, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        DrawIconEx(keptDC, 0, 0, icon.get(), 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
        return;
    }
    const UniqueIcon shellIcon(info.hIcon);
    IconBitmapInfo bi;
    BYTE* bits = nullptr;
    UniqueDC dc;
    UniqueBitmap bitmap;
    {
        const UniqueWindowDC screen(GetDC(nullptr));
        dc.reset(CreateCompatibleDC(screen.get()));
        bitmap.reset(createIconDIB(screen.get(), 32, 32, &bi, &bits));
    }
    // Put back before the bitmap and the DC are released: declared after them.
    const UniqueSelection selected(selectObject(dc.get(), bitmap.get()));
    FillRect(dc.get(), &rect, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ImageList_Draw(list, info.iIcon, dc.get(), 0, 0, ILD_NORMAL);
    GdiFlush();
    std::copy(bits, bits + 1024, out.begin());
}
}

int main()
{
    std::vector<BYTE> bytes(1024);
    // The kept surface, as the library keeps its own, lives as long as the process.
    HDC keptDC;
    IconBitmapInfo keptInfo;
    BYTE* keptBits = nullptr;
    {
        const UniqueWindowDC screen(GetDC(nullptr));
        keptDC = CreateCompatibleDC(screen.get());
        SelectObject(keptDC, createIconDIB(screen.get(), 32, 32, &keptInfo, &keptBits));
    }

    for (const Kind& k : kKinds) {
        double bare = bestRate(
            [&] {
                for (int i = 0; i < kIcons; ++i) bareIcon(k, keptDC, bytes);
            },
            kIcons);
        std::printf("%-7s %-10s %10.0f icons/s\n", k.name, "bare", bare);
        for (const std::string& build : host::buildNames()) {
            host::Vm vm(host::loadBuild(build));
            if (vm.jni()) vm.jvm()->recordCalls = false;
            host::StringRef path = vm.string(k.path);
            host::IntArray pixels = vm.intArray(1024);
            double rate = bestRate(
                [&] {
                    for (int i = 0; i < kIcons; ++i) k.native(vm, path, 1, 32, 32, 0, 0, pixels);
                },
                kIcons);
            std::printf("%-7s %-10s %10.0f icons/s  ratio to bare %.2f\n", k.name, build.c_str(), rate, rate / bare);
        }
    }

    // The conversion alone over a 256 x 256 surface.
    const int side = 256;
    std::vector<BYTE> surface(side * side);
    for (size_t i = 0; i < surface.size(); ++i) surface[i] = static_cast<BYTE>(i * 7);
    std::vector<int32_t> pixels(side * side);
    double rate = bestRate(
        [&] {
            for (int i = 0; i < 50; ++i) {
                copySurfacePixels(surface.data(), keptInfo, side, side, pixels.data());
                asm volatile("" : : "r"(pixels.data()) : "memory");
            }
        },
        50.0 * side * side);
    double copyRate = bestRate(
        [&] {
            for (int i = 0; i < 50; ++i) {
                for (size_t p = 0; p < surface.size(); ++p) pixels[p] = surface[p];
                asm volatile("" : : "r"(pixels.data()) : "memory");  // keep every round
            }
        },
        50.0 * side * side);
    std::printf("conversion %12.0f pixels/s; a plain byte-to-int copy %12.0f pixels/s; ratio %.2f\n", rate, copyRate,
                rate / copyRate);
    return 0;
}
