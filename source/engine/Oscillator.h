#pragma once

#include <cmath>
#include <cstdint>

namespace brixolan
{

// Two-sample polynomial residual that rounds off a unit step at phase 0.
// t is the phase 0..1 and dt the phase increment per sample.
inline float polyBlep (float t, float dt) noexcept
{
    if (t < dt)
    {
        const float x = t / dt;
        return 2.0f * x - x * x - 1.0f;
    }

    if (t > 1.0f - dt)
    {
        const float x = (t - 1.0f) / dt;
        return x * x + 2.0f * x + 1.0f;
    }

    return 0.0f;
}

// Fractional part, without the library call for the range that a phase
// plus an offset below one can reach.
inline float wrapPhase (float x) noexcept
{
    if (x >= 0.0f && x < 2.0f)
        return x >= 1.0f ? x - 1.0f : x;
    return x - std::floor (x);
}

// Band-limited pulse, high for phase < width. The last term removes the DC
// offset that an asymmetric pulse would otherwise carry.
inline float pulseWave (float phase, float width, float dt) noexcept
{
    const float naive = width > phase ? 1.0f : -1.0f;
    const float shifted = phase + 1.0f - width;
    const float fallPhase = wrapPhase (shifted);
    return naive + polyBlep (phase, dt) - polyBlep (fallPhase, dt) - (2.0f * width - 1.0f);
}

// The five waves of the morph: 0 sine, 1 triangle, 2 saw, 3 square, any
// other index the pulse of the given width. Does not advance the phase.
inline float oscWave (float phase, int32_t wave, float dt, float pulseWidth) noexcept
{
    switch (wave)
    {
        case 0:  return std::sin (phase * 6.2831855f);
        case 1:  return 1.0f - 4.0f * std::fabs (phase - 0.5f);
        case 2:  return 2.0f * phase - 1.0f - polyBlep (phase, dt);
        case 3:  return pulseWave (phase, 0.5f, dt);
        default: break;
    }

    float width = pulseWidth > 0.05f ? pulseWidth : 0.05f; // NaN becomes 0.05
    if (width > 0.95f)
        width = 0.95f;
    return pulseWave (phase, width, dt);
}

// A morph position 0..4 resolved once per sub-block into the lower wave of
// the crossfade and the fraction of the upper one.
struct MorphPosition
{
    int32_t wave = 0;
    float fraction = 0.0f;
    bool blend = false; // fractions up to 1e-4 play the lower wave alone
};

inline MorphPosition makeMorphPosition (float morph) noexcept
{
    float m = morph > 0.0f ? morph : 0.0f; // NaN becomes 0
    if (m > 4.0f)
        m = 4.0f;

    MorphPosition position;
    const auto whole = static_cast<int32_t> (m);
    position.wave = whole < 3 ? whole : 3;
    position.fraction = m - static_cast<float> (position.wave);
    position.blend = position.fraction > 0.0001f;
    return position;
}

// Linear crossfade between two neighbouring waves at the same phase.
inline float morphWave (float phase, const MorphPosition& position, float dt, float pulseWidth) noexcept
{
    const float lower = oscWave (phase, position.wave, dt, pulseWidth);
    if (! position.blend)
        return lower;

    const float upper = oscWave (phase, position.wave + 1, dt, pulseWidth);
    return lower + (upper - lower) * position.fraction;
}

} // namespace brixolan
