#pragma once
// The standard output as the VM leaves it after System.out.close(): the
// value GetStdHandle answers names a closed handle, which a handle made
// later takes. Here that later handle is the read end of a new inheritable
// pipe, made for something else: a child that inherits this process's
// standard output holds it.
//
//   StalePipeOutput pipe;                     // GetStdHandle(STD_OUTPUT_HANDLE) == pipe.read
//   ... start a program ...; pipe.restore();  // the real standard output again
//   pipe.closeRead();  EXPECT_TRUE(pipe.nobodyReads());
#include <windows.h>

#include "core/unique.h"

struct StalePipeOutput {
    StalePipeOutput();
    ~StalePipeOutput();
    StalePipeOutput(const StalePipeOutput&) = delete;
    StalePipeOutput& operator=(const StalePipeOutput&) = delete;
    // False when the pipe did not take the closed handle's value.
    bool ready() const { return ready_; }
    // Puts back the standard output it found (once; the destructor too).
    void restore();
    void closeRead();
    // True when a write finds that no process holds the read end.
    bool nobodyReads() const;

    HANDLE read = nullptr, write = nullptr;

private:
    UniqueHandle readEnd_, writeEnd_;
    HANDLE saved_;
    bool ready_ = false;
    bool restored_ = false;
};
