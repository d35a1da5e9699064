#pragma once
#include <cstdint>

// a * b as Java's int multiplication (and a plain 32-bit multiply) computes
// it: wrapped to 32 bits, so a large product can come out small or negative.
// Length checks that the platform defines on such products use this.
inline int32_t javaIntProduct(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
