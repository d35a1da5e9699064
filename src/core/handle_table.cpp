#include "core/handle_table.h"

#include <new>

namespace {

struct ExclusiveLock {
    explicit ExclusiveLock(SRWLOCK& lock) : lock_(lock) { AcquireSRWLockExclusive(&lock_); }
    ExclusiveLock(const ExclusiveLock&) = delete;
    ExclusiveLock& operator=(const ExclusiveLock&) = delete;
    ~ExclusiveLock() { ReleaseSRWLockExclusive(&lock_); }
    SRWLOCK& lock_;
};

int32_t idOf(uint32_t slot, uint32_t generation)
{
    return static_cast<int32_t>((generation << kHandleSlotBits) | (slot + 1));
}

// The live entry an id names, or nullptr. Called with the lock held.
HandleEntry* liveEntry(HandleTable& table, HandleKind kind, int32_t id, uint32_t* slotOut)
{
    if (id <= 0) return nullptr;
    const uint32_t value = static_cast<uint32_t>(id);
    const uint32_t low = value & ((1u << kHandleSlotBits) - 1);
    if (low == 0 || low > table.entries.size()) return nullptr;
    HandleEntry& entry = table.entries[low - 1];
    if (!entry.live || entry.kind != kind || idOf(low - 1, entry.generation) != id) return nullptr;
    *slotOut = low - 1;
    return &entry;
}

// Frees a removed entry that nobody uses any more; returns what must be
// released (outside the lock: a release may take its time).
HandleEntry retireIfUnused(HandleTable& table, uint32_t slot)
{
    HandleEntry& entry = table.entries[slot];
    if (entry.live || entry.uses != 0 || !entry.busy) return HandleEntry{};
    HandleEntry retired = entry;
    entry.object = nullptr;
    entry.release = nullptr;
    entry.busy = false;
    entry.generation = (entry.generation + 1) % kHandleGenerations;
    entry.nextFree = HandleTable::kNoSlot;
    if (table.freeTail == HandleTable::kNoSlot) table.freeHead = slot;
    else table.entries[table.freeTail].nextFree = slot;
    table.freeTail = slot;
    return retired;
}

void releaseRetired(const HandleEntry& retired)
{
    if (retired.release) retired.release(retired.object);
}

}  // namespace

namespace {
// Made when the library loads, never destroyed: a thread may still end a
// use while the process exits. Not a function-local static: the 64-bit C++
// runtime makes two kernel objects for the first guarded static of a
// process, which would show as handles a native call left behind.
HandleTable* const gLibraryHandles = new HandleTable;
}  // namespace

HandleTable& libraryHandles() { return *gLibraryHandles; }

int32_t addHandle(HandleTable& table, HandleKind kind, void* object, HandleRelease release)
{
    ExclusiveLock held(table.lock);
    uint32_t slot = table.freeHead;
    if (slot != HandleTable::kNoSlot) {
        table.freeHead = table.entries[slot].nextFree;
        if (table.freeHead == HandleTable::kNoSlot) table.freeTail = HandleTable::kNoSlot;
    } else {
        if (table.entries.size() >= table.capacity) return 0;
        slot = static_cast<uint32_t>(table.entries.size());
        try {
            table.entries.emplace_back();
        } catch (const std::bad_alloc&) {
            return 0;
        }
    }
    HandleEntry& entry = table.entries[slot];
    entry.object = object;
    entry.release = release;
    entry.kind = kind;
    entry.uses = 0;
    entry.live = true;
    entry.busy = true;
    return idOf(slot, entry.generation);
}

bool removeHandle(HandleTable& table, HandleKind kind, int32_t id)
{
    HandleEntry retired;
    {
        ExclusiveLock held(table.lock);
        uint32_t slot;
        HandleEntry* entry = liveEntry(table, kind, id, &slot);
        if (!entry) return false;
        entry->live = false;
        retired = retireIfUnused(table, slot);
    }
    releaseRetired(retired);
    return true;
}

HandleUse useHandle(HandleTable& table, HandleKind kind, int32_t id)
{
    ExclusiveLock held(table.lock);
    uint32_t slot;
    HandleEntry* entry = liveEntry(table, kind, id, &slot);
    if (!entry) return HandleUse{};
    ++entry->uses;
    return HandleUse(&table, slot, entry->object);
}

HandleUse::~HandleUse()
{
    if (!table_) return;
    HandleEntry retired;
    {
        ExclusiveLock held(table_->lock);
        --table_->entries[slot_].uses;
        retired = retireIfUnused(*table_, slot_);
    }
    releaseRetired(retired);
}

uint32_t liveHandleCount(HandleTable& table)
{
    ExclusiveLock held(table.lock);
    uint32_t count = 0;
    for (const HandleEntry& entry : table.entries) count += entry.live ? 1 : 0;
    return count;
}
