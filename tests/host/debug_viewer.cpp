#include "debug_viewer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace host {

DebugViewer::DebugViewer(bool stalled) : stalled_(stalled)
{
    turn_.reset(CreateMutexA(nullptr, FALSE, "trovask-test-debug-viewer"));
    WaitForSingleObject(turn_.get(), INFINITE);
    myTurn_.reset(turn_.get());
    bufferReady_.reset(CreateEventA(nullptr, FALSE, FALSE, "DBWIN_BUFFER_READY"));
    dataReady_.reset(CreateEventA(nullptr, FALSE, FALSE, "DBWIN_DATA_READY"));
    mapping_.reset(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, "DBWIN_BUFFER"));
    if (mapping_) view_.reset(MapViewOfFile(mapping_.get(), FILE_MAP_READ, 0, 0, 4096));
    stop_.reset(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    if (!bufferReady_ || !dataReady_ || !view_ || !stop_) {
        std::fprintf(stderr, "DebugViewer: cannot set up the viewer protocol (%lu)\n", GetLastError());
        std::abort();
    }
    reader_ = std::thread([this] { run(); });
}

DebugViewer::~DebugViewer()
{
    SetEvent(stop_.get());
    reader_.join();
}

void DebugViewer::run()
{
    SetEvent(bufferReady_.get());
    HANDLE waits[2] = {stop_.get(), dataReady_.get()};
    for (;;) {
        DWORD w = WaitForMultipleObjects(2, waits, FALSE, INFINITE);
        if (w != WAIT_OBJECT_0 + 1) return;
        const char* block = static_cast<const char*>(view_.get());
        DebugMessage m;
        std::memcpy(&m.processId, block, 4);
        m.text.assign(block + 4, strnlen(block + 4, 4092));
        bool stall = stalled_ && m.processId == 0;
        {
            std::lock_guard<std::mutex> g(lock_);
            messages_.push_back(std::move(m));
        }
        if (!stall) SetEvent(bufferReady_.get());
    }
}

std::vector<DebugMessage> DebugViewer::messages()
{
    std::lock_guard<std::mutex> g(lock_);
    return messages_;
}

std::vector<std::string> DebugViewer::messagesFrom(uint32_t processId)
{
    std::vector<std::string> texts;
    for (const DebugMessage& m : messages())
        if (m.processId == processId) texts.push_back(m.text);
    return texts;
}

bool DebugViewer::waitFor(const std::string& needle, size_t count, DWORD timeoutMillis, uint32_t processId)
{
    DWORD start = GetTickCount();
    for (;;) {
        size_t seen = 0;
        for (const DebugMessage& m : messages())
            if ((processId == kAnyProcess || m.processId == processId) && m.text.find(needle) != std::string::npos)
                ++seen;
        if (seen >= count) return true;
        if (GetTickCount() - start > timeoutMillis) return false;
        Sleep(5);
    }
}

}  // namespace host
