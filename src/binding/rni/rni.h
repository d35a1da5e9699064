#pragma once
// The raw native interface of the Microsoft VM, as far as this library uses
// it: natives receive direct pointers to VM objects and reach array elements
// in place; strings cross only through two functions of msjava.dll.
#include <cstdint>

// A VM string object; its layout is the VM's and is never read here.
struct RniString;

// VM arrays: one word the library does not use, the element count, then the
// elements.
struct RniArray {
    uint32_t reserved;
    uint32_t length;
};
struct RniIntArray {
    uint32_t reserved;
    uint32_t length;
    int32_t elements[1];
};
// 64-bit elements, each as two 32-bit words, low word first.
struct RniLongArray {
    uint32_t reserved;
    uint32_t length;
    uint32_t words[2];
};
struct RniStringArray {
    uint32_t reserved;
    uint32_t length;
    RniString* elements[1];
};
// An ignored reference argument.
struct RniObject;

extern "C" {
// Leaves the string's text in buffer, zero-terminated, within size bytes.
char* __cdecl javaString2CString(RniString* string, char* buffer, int size);
// A new VM string from the first length bytes of text.
RniString* __cdecl makeJavaString(const char* text, int length);
}
