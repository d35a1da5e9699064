#pragma once
// Scoped owners of Win32 resources: acquire in the constructor, release in
// the destructor, no copies. Each releases only a valid value.
//   HandleGuard file(CreateFileA(...));  if (!file) return errFileOpen;
#include <windows.h>

// A kernel handle whose invalid values are 0 and INVALID_HANDLE_VALUE.
struct HandleGuard {
    explicit HandleGuard(HANDLE h = nullptr) : h_(h) {}
    HandleGuard(const HandleGuard&) = delete;
    HandleGuard& operator=(const HandleGuard&) = delete;
    ~HandleGuard() { if (*this) CloseHandle(h_); }
    explicit operator bool() const { return h_ != nullptr && h_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return h_; }
    HANDLE release() { HANDLE h = h_; h_ = nullptr; return h; }
private:
    HANDLE h_;
};

// A view of a file mapping.
struct ViewGuard {
    explicit ViewGuard(void* p) : p_(p) {}
    ViewGuard(const ViewGuard&) = delete;
    ViewGuard& operator=(const ViewGuard&) = delete;
    ~ViewGuard() { if (p_) UnmapViewOfFile(p_); }
    explicit operator bool() const { return p_ != nullptr; }
    void* get() const { return p_; }
private:
    void* p_;
};

// An open registry key.
struct RegKeyGuard {
    RegKeyGuard() = default;
    RegKeyGuard(const RegKeyGuard&) = delete;
    RegKeyGuard& operator=(const RegKeyGuard&) = delete;
    ~RegKeyGuard() { if (key) RegCloseKey(key); }
    HKEY key = nullptr;
};
