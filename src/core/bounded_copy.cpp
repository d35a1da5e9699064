#include "bounded_copy.h"

size_t boundedCopy(char* dst, size_t dstSize, const char* src)
{
    if (dstSize == 0) return 0;
    size_t n = 0;
    if (src)
        while (n + 1 < dstSize && src[n] != '\0') {
            dst[n] = src[n];
            ++n;
        }
    dst[n] = '\0';
    return n;
}
