#pragma once
// What every binding body is written against, and the steps several natives
// share. A body is a template over an ABI policy (Jni in
// binding/jni/jni_abi.h, Rni in binding/rni/rni_abi.h) and reads as the
// native's algorithm: argument checks in order, string copies, the worker,
// the outputs in order. The policy says how each step reaches the VM.
#include <cstddef>
#include <cstdint>

#include "core/bounded_copy.h"
#include "core/result_codes.h"
#include "core/string_list.h"

namespace binding {

// Java's types as the policy gives them.
template <class Abi>
using String = typename Abi::String;
template <class Abi>
using Ints = typename Abi::Ints;
template <class Abi>
using Longs = typename Abi::Longs;
template <class Abi>
using Strings = typename Abi::Strings;
template <class Abi>
using Object = typename Abi::Object;

// The natives that take one path and give one int (file attributes, mask,
// executable type, volume flags): the worker's int goes to element 0
// whatever the worker returned. The path comes as the worker takes it.
template <class Abi, typename Char>
int32_t oneIntOf(Abi& abi, const Char* path, Ints<Abi> out, ResultCode (*worker)(const Char* path, int32_t* out))
{
    int32_t value = 0;
    ResultCode rc = worker(path, &value);
    abi.storeInts(out, 0, 1, &value);
    return rc;
}

template <class Abi, typename Char>
int32_t pathToOneInt(Abi& abi, String<Abi> path, Ints<Abi> out, ResultCode (*worker)(const Char* path, int32_t* out))
{
    if (!path) return errBadArgument;
    if (!abi.hasLength(out, 1)) return errBadArgument;

    Char buffer[kPathBufferSize];
    if (ResultCode rc = abi.copyIn(path, buffer, kPathBufferSize)) return rc;
    return oneIntOf(abi, static_cast<const Char*>(buffer), out, worker);
}

// The natives that take one path and give one string (link target, drive
// display name): the worker's text, "" after a failure, goes to element 0
// whatever the worker returned. Path and text come as the worker takes
// and gives them: UTF-16, or text of the code page.
template <class Abi, typename Char, typename OutChar>
int32_t pathToOneString(Abi& abi, String<Abi> path, Strings<Abi> out,
                        ResultCode (*worker)(const Char* path, OutChar* text, size_t textSize))
{
    if (!path) return errBadArgument;
    if (!abi.hasLength(out, 1)) return errBadArgument;

    Char buffer[kPathBufferSize];
    if (ResultCode rc = abi.copyIn(path, buffer, kPathBufferSize)) return rc;

    OutChar text[kPathBufferSize];
    ResultCode rc = worker(buffer, text, kPathBufferSize);
    if (ResultCode stored = abi.storeString(out, 0, text)) return stored;
    return rc;
}

// array[i] = entry i, for each entry of the list; stops at the first store
// that fails.
template <class Abi, class List>
ResultCode storeStringList(Abi& abi, const List* list, Strings<Abi> array)
{
    for (uint32_t i = 0; i < list->count; ++i)
        if (ResultCode rc = abi.storeString(array, i, list->entries[i])) return rc;
    return errNone;
}

// Elements 0..4 of a launched program's record (the array is checked to
// hold 5), in and out.
template <class Abi>
ResultCode readAppData(Abi& abi, Ints<Abi> array, int32_t ints[5])
{
    auto elements = abi.pin(array);
    if (!elements) return errNoMemory;
    for (int i = 0; i < 5; ++i) ints[i] = elements.get()[i];
    return errNone;
}

template <class Abi>
ResultCode writeAppData(Abi& abi, Ints<Abi> array, const int32_t ints[5])
{
    auto elements = abi.pin(array);
    if (!elements) return errNoMemory;
    for (int i = 0; i < 5; ++i) elements.get()[i] = ints[i];
    return errNone;
}

}  // namespace binding
