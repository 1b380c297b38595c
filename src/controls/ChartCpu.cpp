/*
 * Clears the upper halves of the AVX registers after asking the processor once whether it has AVX,
 * since the instruction faults without it; on other targets the call does nothing.
 */
#include "ChartCpu.h"

#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>

// The target attribute lets this one function use AVX while the rest is built without it.
__attribute__((target("avx"))) static void zeroUpper()
{
    _mm256_zeroupper();
}

void clearUpperVectorState()
{
    static const bool avx = __builtin_cpu_supports("avx");
    if (avx)
        zeroUpper();
}

#elif defined(_MSC_VER) && (defined(_M_X64) || defined(_M_IX86))
#include <immintrin.h>
#include <intrin.h>

void clearUpperVectorState()
{
    static const bool avx = [] {
        int r[4];
        __cpuid(r, 1);
        const int osxsave = 1 << 27, avxBit = 1 << 28;
        return (r[2] & (osxsave | avxBit)) == (osxsave | avxBit);
    }();
    if (avx)
        _mm256_zeroupper();
}

#else

void clearUpperVectorState()
{
}

#endif
