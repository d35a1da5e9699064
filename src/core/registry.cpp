#include "registry.h"

#include "bounded_copy.h"
#include "unique.h"

LONG readDefaultValue(HKEY root, const char* subkey, char* value, UnreadableDefault unreadable)
{
    LONG size = kPathBufferSize;
    LONG error;
    if (unreadable == UnreadableDefault::fails) {
        // One call opens the key, reads and closes it: walks of every class
        // make this call thousands of times.
        error = RegQueryValueA(root, subkey, value, &size);
    } else {
        UniqueKey key;
        error = RegOpenKeyExA(root, subkey, 0, KEY_QUERY_VALUE, key.put());
        if (error == ERROR_SUCCESS && RegQueryValueA(key.get(), nullptr, value, &size) != ERROR_SUCCESS)
            value[0] = '\0';
    }
    if (error != ERROR_SUCCESS) value[0] = '\0';
    value[kPathBufferSize - 1] = '\0';
    return error;
}
