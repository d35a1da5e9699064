#include "std_handles.h"

#include <vector>

StalePipeOutput::StalePipeOutput() : saved_(GetStdHandle(STD_OUTPUT_HANDLE))
{
    HANDLE stale = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!stale) return;
    SetStdHandle(STD_OUTPUT_HANDLE, stale);
    CloseHandle(stale);
    // Handles are made until the next one would take the closed value (the
    // system hands out the lowest free value); then the pipe's read end does.
    std::vector<HANDLE> fillers;
    bool freed = false;
    while (!freed && fillers.size() < 4096) {
        HANDLE h = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        if (!h) break;
        freed = h == stale;
        if (freed)
            CloseHandle(h);
        else
            fillers.push_back(h);
    }
    SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
    if (!CreatePipe(&read, &write, &inheritable, 0)) read = write = nullptr;
    for (HANDLE h : fillers) CloseHandle(h);
    ready_ = read == stale && GetStdHandle(STD_OUTPUT_HANDLE) == read;
}

StalePipeOutput::~StalePipeOutput()
{
    restore();
    closeRead();
    if (write) CloseHandle(write);
}

void StalePipeOutput::restore()
{
    if (!restored_) SetStdHandle(STD_OUTPUT_HANDLE, saved_);
    restored_ = true;
}

void StalePipeOutput::closeRead()
{
    if (read) CloseHandle(read);
    read = nullptr;
}

bool StalePipeOutput::nobodyReads() const
{
    DWORD written = 0;
    if (WriteFile(write, "x", 1, &written, nullptr)) return false;
    DWORD error = GetLastError();
    return error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE;
}
