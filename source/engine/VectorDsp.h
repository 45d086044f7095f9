#pragma once

#include "Biquad.h"
#include "Simd.h"

namespace brixolan
{

// The scalar helpers of DspMath.h and Biquad.h on four lanes, with the same
// operations in the same order, so each lane gives the scalar result.

BRIXOLAN_VECTOR_INLINE simd::Float4 fastTanh (simd::Float4 x) noexcept
{
    x = simd::min (simd::max (x, simd::broadcast (-4.5f)), simd::broadcast (4.5f)); // NaN becomes -4.5
    const simd::Float4 x2 = x * x;
    const simd::Float4 n27 = simd::broadcast (27.0f);
    return x * (x2 + n27) / (simd::broadcast (9.0f) * x2 + n27);
}

BRIXOLAN_VECTOR_INLINE simd::Float4 onePoleLowPass (simd::Float4 x, simd::Float4& state, simd::Float4 g) noexcept
{
    const simd::Float4 v = (x - state) * g;
    const simd::Float4 y = state + v;
    state = y + v;
    return y;
}

BRIXOLAN_VECTOR_INLINE simd::Float4 dcBlock (simd::Float4 x, simd::Float4& x1, simd::Float4& y1, simd::Float4 r) noexcept
{
    const simd::Float4 y = r * y1 + (x - x1);
    x1 = x;
    y1 = y;
    return y;
}

// Biquads side by side: lane i runs section i.
struct BiquadLanes
{
    simd::Float4 b0, b1, b2, a1, a2, z1, z2;

    void load (const Biquad& l0, const Biquad& l1, const Biquad& l2, const Biquad& l3) noexcept
    {
        b0 = simd::make (l0.b0, l1.b0, l2.b0, l3.b0);
        b1 = simd::make (l0.b1, l1.b1, l2.b1, l3.b1);
        b2 = simd::make (l0.b2, l1.b2, l2.b2, l3.b2);
        a1 = simd::make (l0.a1, l1.a1, l2.a1, l3.a1);
        a2 = simd::make (l0.a2, l1.a2, l2.a2, l3.a2);
        z1 = simd::make (l0.z1, l1.z1, l2.z1, l3.z1);
        z2 = simd::make (l0.z2, l1.z2, l2.z2, l3.z2);
    }

    // Only the states change while processing.
    void storeStates (Biquad& l0, Biquad& l1) const noexcept
    {
        l0.z1 = simd::firstLane (z1);
        l0.z2 = simd::firstLane (z2);
        l1.z1 = simd::secondLane (z1);
        l1.z2 = simd::secondLane (z2);
    }

    BRIXOLAN_VECTOR_INLINE simd::Float4 process (simd::Float4 x) noexcept
    {
        const simd::Float4 y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

} // namespace brixolan
