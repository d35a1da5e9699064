#include "shell_links.h"

#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cwchar>
#include <string_view>

#include "core/bounded_copy.h"
#include "core/debug_output.h"
#include "core/delay_load.h"
#include "core/diagnostics.h"
#include "core/unique.h"

namespace {
constexpr HRESULT kPathTooLong = HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
constexpr HRESULT kTargetNotAPath = HRESULT_FROM_WIN32(ERROR_INVALID_NAME);
// A link target as IShellLinkW::GetPath gives it: MAX_PATH units and one more,
// so that a target too long for a path shows as one.
constexpr int kTargetUnits = MAX_PATH + 1;

// The link path (UTF-16 already) as IPersistFile takes it. A path that does
// not fit MAX_PATH units with its terminator is refused before COM is
// entered: cutting it would load or overwrite another file.
bool copyLinkPath(const wchar_t* linkPath, WCHAR (&wide)[MAX_PATH])
{
    size_t length = std::wcslen(linkPath);
    if (length >= MAX_PATH) return false;
    std::wmemcpy(wide, linkPath, length + 1);
    return true;
}

// COM on the calling thread for the link call: true when it can be used. A
// thread already in a multithreaded apartment carries on in it.
bool comReady(const ComApartment& apartment)
{
    if (!apartment) debugPrintf(diagComInit, static_cast<unsigned long>(apartment.result()));
    return static_cast<bool>(apartment);
}

// A path the file system could hold: fully qualified (below a drive's root or
// a UNC share) and free of the wildcards and marks no file name contains.
// What a link object reports is not always one: 64-bit Wine's SetPath of a
// target longer than MAX_PATH stores uninitialised stack memory as the path,
// which the saved link holds as "???" (tools/repro/long_link_target.cpp).
bool isFileSystemPath(std::wstring_view path)
{
    bool rooted = (path.size() >= 3 && path[1] == L':' && path[2] == L'\\' &&
                   ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z'))) ||
                  path.substr(0, 2) == L"\\\\";
    return rooted && path.find_first_of(L"?*\"<>|") == std::wstring_view::npos;
}

// GetPath ignores SLGP_SHORTPATH on some systems; the file system gives the
// short form everywhere. A target it cannot shorten (gone, or no short name)
// stays as the link object reported it.
void shortenPath(WCHAR (&path)[kTargetUnits])
{
    WCHAR shortPath[MAX_PATH];
    DWORD length = GetShortPathNameW(path, shortPath, MAX_PATH);
    if (length > 0 && length < MAX_PATH) std::wmemcpy(path, shortPath, length + 1);
}

// The target as the link holds it, then shortened. IShellLinkW::GetPath of
// this system converts the target through the code page even on the wide
// interface: each character outside it comes back as its best fit ('"' for
// U+FF02, 'A' for U+0100) or '?', a path to another file or to none. The
// link's ID list keeps the real name, so where its path differs from
// GetPath's, GetPath has lost characters and the ID list's path is taken
// (tools/repro/link_path_loses_characters.cpp). A target that is no whole,
// fully qualified file-system path is refused.
HRESULT linkTarget(IShellLinkW* link, wchar_t* targetBuffer, size_t targetBufferUnits)
{
    WCHAR path[kTargetUnits] = L"";
    WIN32_FIND_DATAW findData;
    HRESULT hr = link->GetPath(path, kTargetUnits, &findData, SLGP_SHORTPATH);
    if (FAILED(hr) || path[0] == L'\0') return hr;
    path[kTargetUnits - 1] = L'\0';
    PIDLIST_ABSOLUTE items = nullptr;
    if (SUCCEEDED(link->GetIDList(&items)) && items) {
        WCHAR fromItems[MAX_PATH] = L"";
        if (SHGetPathFromIDListW(items, fromItems) && fromItems[0] != L'\0' && std::wcscmp(fromItems, path) != 0)
            std::wmemcpy(path, fromItems, MAX_PATH);
        CoTaskMemFree(items);
    }
    // One unit more than a path may have: a longer target fills the buffer.
    if (std::wcslen(path) >= MAX_PATH) return kPathTooLong;
    if (!isFileSystemPath(path)) return kTargetNotAPath;
    shortenPath(path);
    boundedCopy(targetBuffer, targetBufferUnits, path);
    return hr;
}
}

HRESULT resolveShellLink(HWND window, const wchar_t* linkPath, wchar_t* targetBuffer, size_t targetBufferUnits)
{
    targetBuffer[0] = L'\0';
    WCHAR wide[MAX_PATH];
    if (!copyLinkPath(linkPath, wide)) return kPathTooLong;
    // Declared before the interfaces, so the apartment is left after they are released.
    ComApartment apartment;
    if (!comReady(apartment)) return apartment.result();
    ComPtr<IShellLinkW> link;
    HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.putVoid());
    if (FAILED(hr)) return hr;
    ComPtr<IPersistFile> file;
    hr = link->QueryInterface(IID_IPersistFile, file.putVoid());
    if (FAILED(hr)) return hr;
    hr = file->Load(wide, STGM_READ);
    if (FAILED(hr)) return hr;
    // Without SLR_NO_UI: the shell may ask the user about a moved target.
    hr = link->Resolve(window, SLR_ANY_MATCH);
    if (FAILED(hr)) return hr;
    return linkTarget(link.get(), targetBuffer, targetBufferUnits);
}

HRESULT createShellLink(const wchar_t* targetPath, const wchar_t* linkPath, const wchar_t* description)
{
    WCHAR wide[MAX_PATH];
    if (!copyLinkPath(linkPath, wide)) return kPathTooLong;
    ComApartment apartment;
    if (!comReady(apartment)) return apartment.result();
    ComPtr<IShellLinkW> link;
    HRESULT hr =
        CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER,
                         IID_IShellLinkW, link.putVoid());
    if (FAILED(hr)) {
        debugPrintf(diagLinkCreateInstance, static_cast<unsigned long>(hr));
        return hr;
    }
    // Neither result is examined: the link is saved with what the object holds.
    link->SetPath(targetPath);
    link->SetDescription(description);
    ComPtr<IPersistFile> file;
    hr = link->QueryInterface(IID_IPersistFile, file.putVoid());
    if (FAILED(hr)) {
        debugPrintf(diagLinkPersistFile, static_cast<unsigned long>(hr));
        return hr;
    }
    return file->Save(wide, TRUE);
}

ResultCode iNativeResolveLinkFile(const wchar_t* linkPath, wchar_t* targetBuffer, size_t targetBufferUnits)
{
    targetBuffer[0] = L'\0';
    if (!delayedDllsLoaded(kShell32 | kOle32 | kUser32)) return errOperationFailed;
    HRESULT hr = resolveShellLink(GetDesktopWindow(), linkPath, targetBuffer, targetBufferUnits);
    // No path (S_FALSE: an object without one, a target longer than the
    // buffer) is no success: an empty path names no target.
    return FAILED(hr) || targetBuffer[0] == L'\0' ? errOperationFailed : errNone;
}

ResultCode iNativeCreateFileAlias(const wchar_t* targetPath, const wchar_t* linkPath, int32_t)
{
    if (!delayedDllsLoaded(kShell32 | kOle32 | kUser32)) return errOperationFailed;
    return FAILED(createShellLink(targetPath, linkPath, L"")) ? errOperationFailed : errNone;
}

// A volume's root is linked to exactly as any other path.
ResultCode iNativeCreateVolumeAlias(const wchar_t* targetPath, const wchar_t* linkPath, int32_t reserved)
{
    if (!delayedDllsLoaded(kShell32 | kOle32 | kUser32)) return errOperationFailed;
    return iNativeCreateFileAlias(targetPath, linkPath, reserved);
}
