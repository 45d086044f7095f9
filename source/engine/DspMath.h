#pragma once

#include <cmath>
#include <cstdint>

namespace brixolan
{

// The engine's rational saturation curve: odd, slope 1 at 0, about 1.0161 at
// the clamp. A NaN argument is taken as the lower clamp.
inline float fastTanh (float x) noexcept
{
    if (! (x >= -4.5f))
        x = -4.5f;
    else if (x > 4.5f)
        x = 4.5f;

    const float x2 = x * x;
    return x * (x2 + 27.0f) / (9.0f * x2 + 27.0f);
}

// 32-bit xorshift generator; a zero state stays zero, so owners seed it with
// a non-zero value.
inline uint32_t xorshift32 (uint32_t& state) noexcept
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// The bipolar random value of one draw: the new state read as a signed
// integer and scaled by 2^-31. It lies in -1..1; the float conversion can
// round the largest states up to exactly 1.
inline float bipolarRandom (uint32_t& state) noexcept
{
    return static_cast<float> (static_cast<int32_t> (xorshift32 (state))) * 4.656613e-10f;
}

} // namespace brixolan
