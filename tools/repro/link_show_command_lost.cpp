// Bare reproduction, Win32 calls only: does IShellLinkW give back the show
// command a link was saved with? The program saves a link to notepad with
// SetShowCmd(SW_SHOWMAXIMIZED), loads it into a new link object, prints
// GetShowCmd's answer, and then the ShowCommand field of the file's own
// 76-byte header (offset 0x3C).
//
//   tools/wine-run build/bin/repro_link_show_command_lost.exe
//   tools/wine-run-x64 build/x64/bin/repro_link_show_command_lost.exe
//
// Measured on Wine 8.0 (both architectures): the file holds 3
// (SW_SHOWMAXIMIZED), and GetShowCmd after Load answers 1 (SW_SHOWNORMAL),
// for SW_SHOWMINNOACTIVE too; the object that saved the link answers 3.
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstdio>
#include <string>

int main()
{
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    const std::wstring path = std::wstring(dir) + L"repro_show_command.lnk";
    CoInitialize(nullptr);
    IShellLinkW* link = nullptr;
    IPersistFile* file = nullptr;
    CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, reinterpret_cast<void**>(&link));
    link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
    link->SetPath(L"C:\\windows\\notepad.exe");
    link->SetShowCmd(SW_SHOWMAXIMIZED);
    std::printf("Save 0x%08lx\n", static_cast<unsigned long>(file->Save(path.c_str(), TRUE)));
    file->Release();
    link->Release();

    CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, reinterpret_cast<void**>(&link));
    link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
    std::printf("Load 0x%08lx\n", static_cast<unsigned long>(file->Load(path.c_str(), STGM_READ)));
    int show = 0;
    link->GetShowCmd(&show);
    std::printf("GetShowCmd after Load: %d\n", show);
    file->Release();
    link->Release();
    CoUninitialize();

    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    unsigned char header[76] = {};
    DWORD read = 0;
    ReadFile(h, header, sizeof header, &read, nullptr);
    CloseHandle(h);
    DeleteFileW(path.c_str());
    std::printf("header ShowCommand: %d\n", header[0x3c] | header[0x3d] << 8 | header[0x3e] << 16 | header[0x3f] << 24);
    return 0;
}
