#pragma once
// WideStringList: a variable-length list of strings between workers and
// bindings (the verb table, apps/verbs.h, is the other variable-length
// structure), in UTF-16 as the workers' text is. One malloc'd block: a count,
// then room for at least max(capacity, 1) pointers; each of the first
// `count` pointers designates a zero-terminated string in a malloc'd block
// of its own. The binding that receives a list owns it, in a
// UniqueWideStringList (core/unique.h).
#include <cstddef>
#include <cstdint>

struct WideStringList {
    uint32_t count;
    wchar_t* entries[1];  // really max(capacity, 1) slots
};

// A list with room for `capacity` entries, count 0, every slot null; nullptr
// when the allocation fails.
WideStringList* newWideStringList(uint32_t capacity);

// Copies text (bounded, always terminated) into a new entry of entrySize
// characters at index list->count and increments the count. The caller keeps
// the count below the capacity it asked for. Returns false, leaving the list
// as it was, when the entry cannot be allocated.
bool appendStringListEntry(WideStringList* list, const wchar_t* text, size_t entrySize);

// Releases the first `count` non-null entries, then the block; null is ignored.
void freeWideStringList(WideStringList* list);
