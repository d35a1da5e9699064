// Bare reproduction, Win32 calls only: what does the shell's recycling do
// when the desktop's trash folder is missing? The program sets
// XDG_DATA_HOME (a Unix path) to the first argument, makes three files, and
// for each asks SHQueryRecycleBinW(C:\) and then SHFileOperationW(FO_DELETE
// | FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT), printing both answers
// and whether the file is still there; between the files it points
// XDG_DATA_HOME at the second argument and back. Then it tries the same
// through IFileOperation.
//
//   mkdir -p /tmp/a/Trash /tmp/b
//   tools/wine-run build/bin/repro_recycle_without_trash.exe /tmp/a /tmp/b   # the trash present
//   tools/wine-run build/bin/repro_recycle_without_trash.exe /tmp/b /tmp/a   # the trash missing
//
// Measured on Wine 8.0 (both architectures): with $XDG_DATA_HOME/Trash
// present the query answers S_OK and each file moves to Trash/files (an
// .trashinfo beside it in Trash/info); with it missing the query answers
// E_FAIL, and SHFileOperationW answers 0 with fAnyOperationsAborted FALSE
// and the file deleted for good. The folder is found once per process: the
// later XDG_DATA_HOME values change nothing. IFileOperation's
// SetOperationFlags, DeleteItem and PerformOperations answer E_NOTIMPL.
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstdio>
#include <string>

namespace {
std::wstring tempFile(const wchar_t* name)
{
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    std::wstring file = std::wstring(dir) + name;
    CloseHandle(CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    return file;
}

void recycle(const wchar_t* dataHome, const wchar_t* name)
{
    SetEnvironmentVariableW(L"XDG_DATA_HOME", dataHome);
    std::wstring file = tempFile(name);
    SHQUERYRBINFO info = {};
    info.cbSize = sizeof info;
    HRESULT query = SHQueryRecycleBinW(L"C:\\", &info);
    std::wstring from = file + L'\0';
    SHFILEOPSTRUCTW op = {};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    op.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
    int rc = SHFileOperationW(&op);
    std::printf("XDG_DATA_HOME=%ls: query=0x%08lx items=%lld operation=%d aborted=%d still there=%d\n", dataHome,
                static_cast<unsigned long>(query), static_cast<long long>(info.i64NumItems), rc,
                op.fAnyOperationsAborted, GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES);
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) return 2;
    wchar_t first[MAX_PATH], second[MAX_PATH];
    MultiByteToWideChar(CP_ACP, 0, argv[1], -1, first, MAX_PATH);
    MultiByteToWideChar(CP_ACP, 0, argv[2], -1, second, MAX_PATH);
    recycle(first, L"repro_recycle_1.txt");
    recycle(second, L"repro_recycle_2.txt");
    recycle(first, L"repro_recycle_3.txt");

    CoInitialize(nullptr);
    IFileOperation* operation = nullptr;
    HRESULT hr = CoCreateInstance(CLSID_FileOperation, nullptr, CLSCTX_ALL, IID_IFileOperation,
                                  reinterpret_cast<void**>(&operation));
    std::printf("CoCreateInstance(CLSID_FileOperation) 0x%08lx\n", static_cast<unsigned long>(hr));
    if (!operation) return 0;
    std::wstring file = tempFile(L"repro_recycle_4.txt");
    IShellItem* item = nullptr;
    SHCreateItemFromParsingName(file.c_str(), nullptr, IID_IShellItem, reinterpret_cast<void**>(&item));
    std::printf("SetOperationFlags 0x%08lx\n",
                static_cast<unsigned long>(operation->SetOperationFlags(FOF_ALLOWUNDO | FOF_NOCONFIRMATION)));
    std::printf("DeleteItem 0x%08lx\n", static_cast<unsigned long>(operation->DeleteItem(item, nullptr)));
    std::printf("PerformOperations 0x%08lx, still there=%d\n",
                static_cast<unsigned long>(operation->PerformOperations()),
                GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES);
    if (item) item->Release();
    operation->Release();
    CoUninitialize();
    return 0;
}
