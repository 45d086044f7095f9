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

// Limits a filter cut-off to 5 Hz .. 0.49 x the sample rate; NaN becomes 5.
inline float limitCutoff (float fc, float sampleRate) noexcept
{
    if (! (fc >= 5.0f))
        fc = 5.0f;

    const float maxCutoff = 0.49f * sampleRate;
    return fc < maxCutoff ? fc : maxCutoff;
}

// Coefficient G = t / (1 + t), t = tan (pi fc / rate), of the trapezoidal
// one-pole low-pass below. The caller limits fc.
inline float onePoleCoefficient (float fc, float sampleRate) noexcept
{
    const float t = std::tan (3.1415927f * fc / sampleRate);
    return t / (1.0f + t);
}

// One step of the trapezoidal (zero-delay) one-pole low-pass.
inline float onePoleLowPass (float x, float& state, float g) noexcept
{
    const float v = (x - state) * g;
    const float y = state + v;
    state = y + v;
    return y;
}

// Coefficient of the DC blocker: a 10 Hz corner.
inline float dcBlockerCoefficient (float sampleRate) noexcept
{
    return 1.0f - 62.831856f / sampleRate;
}

// One step of the DC blocker y = R y1 + (x - x1).
inline float dcBlock (float x, float& x1, float& y1, float r) noexcept
{
    const float y = r * y1 + (x - x1);
    x1 = x;
    y1 = y;
    return y;
}

} // namespace brixolan
