#include "shell_links.h"

#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cwchar>

#include "core/bounded_copy.h"
#include "core/debug_output.h"
#include "core/diagnostics.h"
#include "core/unique.h"

namespace {
constexpr HRESULT kLinkPathTooLong = HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);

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

// GetPath ignores SLGP_SHORTPATH on some systems; the file system gives the
// short form everywhere. A target it cannot shorten (gone, or no short name)
// stays as the link object reported it.
void shortenPath(char* path, size_t size)
{
    char shortPath[MAX_PATH];
    DWORD length = GetShortPathNameA(path, shortPath, sizeof shortPath);
    if (length > 0 && length < sizeof shortPath) boundedCopy(path, size, shortPath);
}
}

HRESULT resolveShellLink(HWND window, const wchar_t* linkPath, char* targetBuffer, size_t targetBufferSize)
{
    targetBuffer[0] = '\0';
    WCHAR wide[MAX_PATH];
    if (!copyLinkPath(linkPath, wide)) return kLinkPathTooLong;
    // Declared before the interfaces, so the apartment is left after they are released.
    ComApartment apartment;
    if (!comReady(apartment)) return apartment.result();
    ComPtr<IShellLinkA> link;
    HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, link.putVoid());
    if (FAILED(hr)) return hr;
    ComPtr<IPersistFile> file;
    hr = link->QueryInterface(IID_IPersistFile, file.putVoid());
    if (FAILED(hr)) return hr;
    hr = file->Load(wide, STGM_READ);
    if (FAILED(hr)) return hr;
    // Without SLR_NO_UI: the shell may ask the user about a moved target.
    hr = link->Resolve(window, SLR_ANY_MATCH);
    if (FAILED(hr)) return hr;
    char path[MAX_PATH] = "";
    WIN32_FIND_DATAA findData;
    hr = link->GetPath(path, MAX_PATH, &findData, SLGP_SHORTPATH);
    if (FAILED(hr)) return hr;
    path[MAX_PATH - 1] = '\0';
    boundedCopy(targetBuffer, targetBufferSize, path);
    if (targetBuffer[0] != '\0') shortenPath(targetBuffer, targetBufferSize);
    return hr;
}

HRESULT createShellLink(const char* targetPath, const wchar_t* linkPath, const char* description)
{
    WCHAR wide[MAX_PATH];
    if (!copyLinkPath(linkPath, wide)) return kLinkPathTooLong;
    ComApartment apartment;
    if (!comReady(apartment)) return apartment.result();
    ComPtr<IShellLinkA> link;
    HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr,
                                  CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER,
                                  IID_IShellLinkA, link.putVoid());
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

ResultCode iNativeResolveLinkFile(const wchar_t* linkPath, char* targetBuffer, size_t targetBufferSize)
{
    HRESULT hr = resolveShellLink(GetDesktopWindow(), linkPath, targetBuffer, targetBufferSize);
    // No path (S_FALSE: an object without one, a target longer than the
    // buffer) is no success: an empty path names no target.
    return FAILED(hr) || targetBuffer[0] == '\0' ? errOperationFailed : errNone;
}

ResultCode iNativeCreateFileAlias(const char* targetPath, const wchar_t* linkPath, int32_t)
{
    return FAILED(createShellLink(targetPath, linkPath, "")) ? errOperationFailed : errNone;
}

// A volume's root is linked to exactly as any other path.
ResultCode iNativeCreateVolumeAlias(const char* targetPath, const wchar_t* linkPath, int32_t reserved)
{
    return iNativeCreateFileAlias(targetPath, linkPath, reserved);
}
