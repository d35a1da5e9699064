#pragma once
// A real debug-output viewer: it makes the shared block and the two events
// of the viewer protocol and collects every message written to the block,
// with the writer's process id. Only one viewer can run on a machine, so
// viewers of concurrently running test processes take turns through a named
// mutex.
//
//   host::DebugViewer viewer;            // running from here on
//   ...call natives...
//   auto lines = viewer.messagesFrom(0);  // messages written with process id 0
#include <windows.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/unique.h"

namespace host {

struct DebugMessage {
    uint32_t processId;
    std::string text;
};

struct DebugViewer {
    // stalled: after the first message written with process id 0, stop
    // freeing the block, as a viewer that hangs does.
    explicit DebugViewer(bool stalled = false);
    DebugViewer(const DebugViewer&) = delete;
    DebugViewer& operator=(const DebugViewer&) = delete;
    ~DebugViewer();

    std::vector<DebugMessage> messages();
    // Texts of the messages written with this process id.
    std::vector<std::string> messagesFrom(uint32_t processId);
    // Waits until `count` messages containing `needle` arrived (from
    // `processId` only, unless it is kAnyProcess), or timeout.
    static constexpr uint32_t kAnyProcess = 0xffffffff;
    bool waitFor(const std::string& needle, size_t count, DWORD timeoutMillis, uint32_t processId = kAnyProcess);

private:
    // Released in reverse: the protocol's objects first, then the turn
    // given back, then its mutex closed.
    UniqueHandle turn_;
    Unique<HANDLE, &ReleaseMutex> myTurn_;
    UniqueHandle mapping_;
    UniqueView view_;
    UniqueHandle bufferReady_;
    UniqueHandle dataReady_;
    UniqueHandle stop_;
    bool stalled_;
    std::mutex lock_;
    std::vector<DebugMessage> messages_;
    std::thread reader_;
    void run();
};

}  // namespace host
