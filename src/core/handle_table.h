#pragma once
// Objects Java holds by an int (open searches, version blocks) are named by
// small ids from one table: a pointer does not fit a Java int on 64-bit
// Windows, and a made-up, closed or doubly closed int must find nothing
// rather than reach the system as an address.
//
//   int32_t id = addHandle(libraryHandles(), HandleKind::Search, search, &closeSearch);
//   HandleUse use = useHandle(libraryHandles(), HandleKind::Search, id);
//   if (!use) return errFindNext;   ... use.object() ...
//   removeHandle(libraryHandles(), HandleKind::Search, id);
//
// An id is (generation << 16) | (slot + 1): never 0, always below 0x20000000
// (so positive and never one of the 0x2000xxxx result codes), and a slot's
// id changes each time the slot is reused, coming back only after 8,192
// reuses of that slot. A closed object is released when the last HandleUse
// of it ends, so closing from one thread cannot free what another thread is
// using.
#include <windows.h>

#include <cstdint>
#include <vector>

enum class HandleKind : uint8_t { Search = 1, VersionBlock = 2 };

using HandleRelease = void (*)(void* object);

constexpr uint32_t kHandleSlotBits = 16;
constexpr uint32_t kMaxHandleSlots = (1u << kHandleSlotBits) - 1;
constexpr uint32_t kHandleGenerations = 1u << 13;  // keeps every id below 0x20000000

struct HandleEntry {
    void* object = nullptr;
    HandleRelease release = nullptr;
    uint32_t generation = 0;
    uint32_t uses = 0;     // HandleUse objects alive
    uint32_t nextFree = 0; // the free list's next slot, while free
    HandleKind kind{};
    bool live = false;     // added and not yet removed
    bool busy = false;     // holds an object (live, or removed with uses left)
};

struct HandleTable {
    explicit HandleTable(uint32_t capacity = kMaxHandleSlots) : capacity(capacity) {}
    HandleTable(const HandleTable&) = delete;
    HandleTable& operator=(const HandleTable&) = delete;

    SRWLOCK lock = SRWLOCK_INIT;
    uint32_t capacity;
    std::vector<HandleEntry> entries;
    // Free slots, oldest freed first so that ids come back late; linked
    // through the entries, so freeing never allocates.
    static constexpr uint32_t kNoSlot = UINT32_MAX;
    uint32_t freeHead = kNoSlot;
    uint32_t freeTail = kNoSlot;
};

// The library's one table, shared by every native and thread.
HandleTable& libraryHandles();

// Names `object`; returns its id, or 0 when the table is full (the caller
// then still owns the object).
int32_t addHandle(HandleTable& table, HandleKind kind, void* object, HandleRelease release);

// Ends an id: false when it was not live for that kind. The object is
// released now, or by the last HandleUse of it.
bool removeHandle(HandleTable& table, HandleKind kind, int32_t id);

// A use of a live id's object that keeps the object from being released
// until it ends; empty when the id is not live for that kind.
class HandleUse {
public:
    HandleUse() = default;
    HandleUse(HandleTable* table, uint32_t slot, void* object) : table_(table), slot_(slot), object_(object) {}
    HandleUse(HandleUse&& other) noexcept
        : table_(other.table_), slot_(other.slot_), object_(other.object_) { other.table_ = nullptr; }
    HandleUse& operator=(HandleUse&&) = delete;
    HandleUse(const HandleUse&) = delete;
    HandleUse& operator=(const HandleUse&) = delete;
    ~HandleUse();

    explicit operator bool() const { return table_ != nullptr; }
    void* object() const { return object_; }

private:
    HandleTable* table_ = nullptr;
    uint32_t slot_ = 0;
    void* object_ = nullptr;
};

HandleUse useHandle(HandleTable& table, HandleKind kind, int32_t id);

// Ids live in the table now (for tests and leak checks).
uint32_t liveHandleCount(HandleTable& table);
