#include "registry.h"

#include <cstring>

#include "bounded_copy.h"
#include "unique.h"

LONG readDefaultValue(HKEY root, const wchar_t* subkey, wchar_t* value, UnreadableDefault unreadable)
{
    // RegQueryValueW counts bytes.
    LONG size = kPathBufferSize * sizeof(wchar_t);
    LONG error;
    if (unreadable == UnreadableDefault::fails) {
        // One call opens the key, reads and closes it: walks of every class
        // make this call thousands of times.
        error = RegQueryValueW(root, subkey, value, &size);
    } else {
        UniqueKey key;
        error = RegOpenKeyExW(root, subkey, 0, KEY_QUERY_VALUE, key.put());
        if (error == ERROR_SUCCESS && RegQueryValueW(key.get(), nullptr, value, &size) != ERROR_SUCCESS)
            value[0] = L'\0';
    }
    if (error != ERROR_SUCCESS) value[0] = L'\0';
    value[kPathBufferSize - 1] = L'\0';
    return error;
}

bool hasNamedValue(HKEY root, const wchar_t* subkey, const wchar_t* name)
{
    UniqueKey key;
    if (RegOpenKeyExW(root, subkey, 0, KEY_QUERY_VALUE, key.put()) != ERROR_SUCCESS) return false;
    return RegQueryValueExW(key.get(), name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

bool joinKeyPath(wchar_t* path, std::initializer_list<std::wstring_view> parts)
{
    size_t length = 0;
    for (std::wstring_view part : parts) length += part.size();
    path[0] = L'\0';
    if (length >= kPathBufferSize) return false;
    size_t n = 0;
    for (std::wstring_view part : parts) {
        std::memcpy(path + n, part.data(), part.size() * sizeof(wchar_t));
        n += part.size();
    }
    path[n] = L'\0';
    return true;
}
