#pragma once
// Restorers for what a test changes in its own process (an environment
// variable, the standard handles, the current directory, a console): each
// puts back what it found when its scope ends, so a failed ASSERT, which
// leaves the test at once, leaves the process as the test found it.
#include <windows.h>

#include <optional>
#include <string>

// An environment variable set to value (removed for nullptr) for a scope;
// its value before, or its absence, comes back at the end.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string name_;
    std::optional<std::string> previous_;
};

// The three standard handles as they were when the scope began, put back
// at its end, or earlier by restore().
class ScopedStdHandles {
public:
    ScopedStdHandles();
    ~ScopedStdHandles() { restore(); }
    ScopedStdHandles(const ScopedStdHandles&) = delete;
    ScopedStdHandles& operator=(const ScopedStdHandles&) = delete;
    void restore() const;

private:
    HANDLE saved_[3];
};

// The current directory changed to path for a scope; bool tells whether
// the change was made (and the one before read).
class ScopedCurrentDirectory {
public:
    explicit ScopedCurrentDirectory(const std::string& path);
    ~ScopedCurrentDirectory();
    ScopedCurrentDirectory(const ScopedCurrentDirectory&) = delete;
    ScopedCurrentDirectory& operator=(const ScopedCurrentDirectory&) = delete;
    explicit operator bool() const { return changed_; }

private:
    std::wstring previous_;
    bool changed_ = false;
};

// A console of the process's own (AllocConsole), freed at the end of the
// scope; bool tells whether it was made.
class ScopedConsole {
public:
    ScopedConsole() : allocated_(AllocConsole() != FALSE) {}
    ~ScopedConsole()
    {
        if (allocated_) FreeConsole();
    }
    ScopedConsole(const ScopedConsole&) = delete;
    ScopedConsole& operator=(const ScopedConsole&) = delete;
    explicit operator bool() const { return allocated_; }

private:
    bool allocated_;
};
