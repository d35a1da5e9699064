// The load-time benchmark's reference: a DLL that imports only kernel32,
// advapi32 and the C runtime, linked as the builds are, with one function
// that reads a file's attributes.
#include <windows.h>

#include <cstdlib>

extern "C" __declspec(dllexport) DWORD referenceAttributes(const wchar_t* path)
{
    // Never true for a path: the calls keep advapi32 and the C runtime among
    // the imports, as the builds have them.
    if (!path) {
        RegCloseKey(HKEY_CURRENT_USER);
        std::abort();
    }
    return GetFileAttributesW(path);
}
