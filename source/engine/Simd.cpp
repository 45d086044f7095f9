/*
 * Decides at run time whether the AVX2 loops may be used, joining a processor check made once with
 * a switch that can change later.
 */
#include "Simd.h"

#include <atomic>

namespace brixolan::simd
{
namespace
{
    std::atomic<bool> avx2Allowed { true };

    bool processorHasAvx2() noexcept
    {
       #if BRIXOLAN_SIMD_AVX2
        static const bool available = []
        {
            __builtin_cpu_init();
            return __builtin_cpu_supports ("avx2") != 0;
        }();
        return available;
       #else
        return false;
       #endif
    }
}

bool hasAvx2() noexcept
{
    // Relaxed order is enough, as the flag guards no other data.
    return processorHasAvx2() && avx2Allowed.load (std::memory_order_relaxed);
}

void allowAvx2 (bool allowed) noexcept
{
    avx2Allowed.store (allowed, std::memory_order_relaxed);
}

} // namespace brixolan::simd
