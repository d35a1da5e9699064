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

// The target's long path as the link holds it. IShellLinkW::GetPath of
// this system converts the target through the code page even on the wide
// interface: each character outside it comes back as its best fit ('"' for
// U+FF02, 'A' for U+0100) or '?', a path to another file or to none. The
// link's ID list keeps the real name, so where its path differs from
// GetPath's, GetPath has lost characters and the ID list's path is taken
// (tools/repro/link_path_loses_characters.cpp). "" for a link to an object
// with no file-system path.
HRESULT exactTarget(IShellLinkW* link, WCHAR (&path)[kTargetUnits], DWORD flags)
{
    path[0] = L'\0';
    WIN32_FIND_DATAW findData;
    HRESULT hr = link->GetPath(path, kTargetUnits, &findData, flags);
    path[kTargetUnits - 1] = L'\0';
    if (FAILED(hr) || path[0] == L'\0') {
        path[0] = L'\0';
        return hr;
    }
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
    return hr;
}

// The target as the link holds it, then shortened. A target that is no
// whole, fully qualified file-system path is refused.
HRESULT linkTarget(IShellLinkW* link, wchar_t* targetBuffer, size_t targetBufferUnits)
{
    WCHAR path[kTargetUnits];
    HRESULT hr = exactTarget(link, path, SLGP_SHORTPATH);
    if (FAILED(hr) || path[0] == L'\0') return hr;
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

namespace {
// A link object for one call, its file interface beside it.
struct LinkObject {
    ComPtr<IShellLinkW> link;
    ComPtr<IPersistFile> file;
};

// A link object in the apartment entered for the call (declared before the
// object, so that it is left after the object is released).
HRESULT makeLinkObject(const ComApartment& apartment, LinkObject* object)
{
    if (!comReady(apartment)) return apartment.result();
    HRESULT hr =
        CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, object->link.putVoid());
    if (FAILED(hr)) return hr;
    return object->link->QueryInterface(IID_IPersistFile, object->file.putVoid());
}

bool fits(const wchar_t* text, size_t units) { return std::wcslen(text) < units; }

bool isShowCommand(int32_t command)
{
    return command == SW_SHOWNORMAL || command == SW_SHOWMINNOACTIVE || command == SW_SHOWMAXIMIZED;
}

// The link file read once: the link object loads from its bytes
// (IPersistStream), and the show command comes from its own header
// (ShowCommand, offset 0x3C of the 76-byte header): this system's
// IShellLinkW::Load sets the show command to SW_SHOWNORMAL whatever the
// file holds (tools/repro/link_show_command_lost.cpp). *showCommand is -1
// when the bytes hold no such header. A file larger than any link is no link.
constexpr DWORD kLinkHeaderBytes = 0x4C;
constexpr LONGLONG kMostLinkBytes = 1 << 20;

HRESULT loadLink(const wchar_t* linkPath, IShellLinkW* link, int32_t* showCommand)
{
    *showCommand = -1;
    UniqueHandle file(CreateFileW(linkPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file) return HRESULT_FROM_WIN32(GetLastError());
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file.get(), &size)) return HRESULT_FROM_WIN32(GetLastError());
    if (size.QuadPart < kLinkHeaderBytes || size.QuadPart > kMostLinkBytes) return E_FAIL;
    const DWORD bytes = static_cast<DWORD>(size.QuadPart);
    // The stream owns the block once made (fDeleteOnRelease).
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!block) return E_OUTOFMEMORY;
    ComPtr<IStream> stream;
    HRESULT hr = CreateStreamOnHGlobal(block, TRUE, stream.put());
    if (FAILED(hr)) {
        GlobalFree(block);
        return hr;
    }
    auto* data = static_cast<unsigned char*>(GlobalLock(block));
    DWORD read = 0;
    const bool whole = data && ReadFile(file.get(), data, bytes, &read, nullptr) && read == bytes;
    auto word = [&](DWORD at) {
        return static_cast<int32_t>(data[at] | data[at + 1] << 8 | data[at + 2] << 16 |
                                    static_cast<uint32_t>(data[at + 3]) << 24);
    };
    if (whole && word(0) == static_cast<int32_t>(kLinkHeaderBytes)) *showCommand = word(0x3C);
    if (data) GlobalUnlock(block);
    if (!whole) return E_FAIL;
    ComPtr<IPersistStream> persist;
    hr = link->QueryInterface(IID_IPersistStream, persist.putVoid());
    if (FAILED(hr)) return hr;
    return persist->Load(stream.get());
}

// A getter's text, terminated within its buffer whatever the getter did.
template <size_t Units>
void terminate(wchar_t (&text)[Units])
{
    text[Units - 1] = L'\0';
}
}  // namespace

ResultCode iNativeReadShellLink(const wchar_t* linkPath, LinkFields* fields, HRESULT* result)
{
    *fields = LinkFields{};
    *result = S_OK;
    if (!delayedDllsLoaded(kShell32 | kOle32 | kUser32)) return errOperationFailed;
    WCHAR wide[MAX_PATH];
    if (!copyLinkPath(linkPath, wide)) return errBadArgument;
    if (GetFileAttributesW(wide) == INVALID_FILE_ATTRIBUTES) {
        DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return errNoMatch;
    }
    ComApartment apartment;
    LinkObject object;
    HRESULT& hr = *result;
    if (FAILED(hr = makeLinkObject(apartment, &object))) return errOperationFailed;
    IShellLinkW* link = object.link.get();
    int32_t headerShow = -1;
    if (FAILED(hr = loadLink(wide, link, &headerShow))) return errOperationFailed;

    // Read as stored: no Resolve, which would search for a moved target.
    WCHAR target[kTargetUnits];
    if (FAILED(hr = exactTarget(link, target, 0))) return errOperationFailed;
    boundedCopy(fields->target, kLinkPathUnits, target);
    fields->targetExists = target[0] != L'\0' && GetFileAttributesW(target) != INVALID_FILE_ATTRIBUTES;

    int icon = 0, show = 0;
    WORD hotkey = 0;
    if (FAILED(hr = link->GetArguments(fields->arguments, kLinkTextUnits)) ||
        FAILED(hr = link->GetWorkingDirectory(fields->workingDirectory, kLinkPathUnits)) ||
        FAILED(hr = link->GetDescription(fields->description, kLinkTextUnits)) ||
        FAILED(hr = link->GetIconLocation(fields->iconLocation, kLinkPathUnits, &icon)) ||
        FAILED(hr = link->GetShowCmd(&show)) || FAILED(hr = link->GetHotkey(&hotkey)))
        return errOperationFailed;
    terminate(fields->arguments);
    terminate(fields->workingDirectory);
    terminate(fields->description);
    terminate(fields->iconLocation);
    fields->iconIndex = icon;
    fields->showCommand = headerShow >= 0 ? headerShow : show;
    fields->hotkey = hotkey;
    hr = S_OK;
    return errNone;
}

ResultCode iNativeWriteShellLink(const wchar_t* linkPath, const LinkFields* fields, HRESULT* result)
{
    *result = S_OK;
    if (!delayedDllsLoaded(kShell32 | kOle32 | kUser32)) return errOperationFailed;
    WCHAR wide[MAX_PATH];
    if (!copyLinkPath(linkPath, wide)) return errBadArgument;
    if (fields->target[0] == L'\0' || !fits(fields->target, kLinkPathUnits) ||
        !fits(fields->arguments, kLinkTextUnits) || !fits(fields->workingDirectory, kLinkPathUnits) ||
        !fits(fields->description, kLinkTextUnits) || !fits(fields->iconLocation, kLinkPathUnits))
        return errBadArgument;
    if (!isShowCommand(fields->showCommand) || fields->hotkey < 0 || fields->hotkey > 0xFFFF) return errBadArgument;
    ComApartment apartment;
    LinkObject object;
    HRESULT& hr = *result;
    if (FAILED(hr = makeLinkObject(apartment, &object))) return errOperationFailed;
    IShellLinkW* link = object.link.get();
    if (FAILED(hr = link->SetPath(fields->target)) || FAILED(hr = link->SetArguments(fields->arguments)) ||
        FAILED(hr = link->SetWorkingDirectory(fields->workingDirectory)) ||
        FAILED(hr = link->SetDescription(fields->description)) ||
        FAILED(hr = link->SetIconLocation(fields->iconLocation, fields->iconIndex)) ||
        FAILED(hr = link->SetShowCmd(fields->showCommand)) ||
        FAILED(hr = link->SetHotkey(static_cast<WORD>(fields->hotkey))))
        return errOperationFailed;
    if (FAILED(hr = object.file->Save(wide, TRUE))) return errOperationFailed;
    return errNone;
}
