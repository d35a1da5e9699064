#include "shell_links.h"

#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cwchar>

#include "core/bounded_copy.h"
#include "core/debug_output.h"

namespace {
// One interface pointer, released when the guard goes.
template <typename T>
struct ComPtr {
    ComPtr() = default;
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ~ComPtr() { if (p) p->Release(); }
    void** out() { return reinterpret_cast<void**>(&p); }
    T* operator->() const { return p; }
    T* p = nullptr;
};

// What each link call starts with: the link path in MAX_PATH units, as
// IPersistFile takes it, then the calling thread's apartment (one
// CoUninitialize at the end if CoInitialize succeeded, S_FALSE included). A
// link path that does not fit MAX_PATH UTF-16 units with its terminator is
// refused before COM is entered: cutting it would load or overwrite another
// file. Declared before the interface guards, so the apartment is left after
// they are released.
struct LinkCall {
    explicit LinkCall(const wchar_t* linkPath)
        : hr(fits(linkPath, wide) ? CoInitialize(nullptr) : kLinkPathTooLong), entered(SUCCEEDED(hr))
    {
        if (FAILED(hr) && hr != kLinkPathTooLong)
            debugPrintf("Couldn't init OLE: %lx\n", static_cast<unsigned long>(hr));
    }
    LinkCall(const LinkCall&) = delete;
    LinkCall& operator=(const LinkCall&) = delete;
    ~LinkCall() { if (entered) CoUninitialize(); }

    static bool fits(const wchar_t* path, WCHAR (&wide)[MAX_PATH])
    {
        size_t length = wcslen(path);
        if (length >= MAX_PATH) return false;
        wmemcpy(wide, path, length + 1);
        return true;
    }

    static constexpr HRESULT kLinkPathTooLong = HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
    WCHAR wide[MAX_PATH];
    HRESULT hr;
    bool entered;
};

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
    LinkCall call(linkPath);
    if (FAILED(call.hr)) return call.hr;
    ComPtr<IShellLinkA> link;
    HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, link.out());
    if (FAILED(hr)) return hr;
    ComPtr<IPersistFile> file;
    hr = link->QueryInterface(IID_IPersistFile, file.out());
    if (FAILED(hr)) return hr;
    hr = file->Load(call.wide, STGM_READ);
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
    LinkCall call(linkPath);
    if (FAILED(call.hr)) return call.hr;
    ComPtr<IShellLinkA> link;
    HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr,
                                  CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER,
                                  IID_IShellLinkA, link.out());
    if (FAILED(hr)) {
        debugPrintf("cci=%lx\n", static_cast<unsigned long>(hr));
        return hr;
    }
    // Neither result is examined: the link is saved with what the object holds.
    link->SetPath(targetPath);
    link->SetDescription(description);
    ComPtr<IPersistFile> file;
    hr = link->QueryInterface(IID_IPersistFile, file.out());
    if (FAILED(hr)) {
        debugPrintf("ipf=%lx\n", static_cast<unsigned long>(hr));
        return hr;
    }
    return file->Save(call.wide, TRUE);
}

ResultCode iNativeResolveLinkFile(const wchar_t* linkPath, char* targetBuffer, size_t targetBufferSize)
{
    HRESULT hr = resolveShellLink(GetDesktopWindow(), linkPath, targetBuffer, targetBufferSize);
    return FAILED(hr) ? errOperationFailed : errNone;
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
