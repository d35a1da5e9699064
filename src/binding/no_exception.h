#pragma once
// The one wall between a native's body and the VM: no C++ exception the
// runtime throws inside (std::bad_alloc from an allocation, whatever else)
// crosses into the VM's frames, which know nothing of C++ unwinding. The
// exported shims run every body through it:
//   return resultOf([&] { return binding::nativeFoo(abi, a, b); });
#include <cstdint>
#include <new>

#include "core/result_codes.h"

template <typename Body>
int32_t resultOf(Body&& body) noexcept
{
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return errNoMemory;
    } catch (...) {
        return errOperationFailed;
    }
}
