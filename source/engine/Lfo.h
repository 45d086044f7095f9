#pragma once

#include "DspMath.h"
#include "EngineTypes.h"

#include <cmath>
#include <cstdint>

namespace brixolan
{

// Free-running low-frequency oscillator, evaluated once per sub-block.
struct Lfo
{
    float sampleRate = 48000.0f;
    float phase = 0.0f;
    float heldValue = 0.0f;
    uint32_t rngState = 0x12345678u;

    // Returns the value at the start of the block and advances over n samples.
    float tick (float rate, int32_t shape, int32_t numSamples) noexcept
    {
        const float p = phase;
        float value;

        switch (static_cast<LfoShape> (shape))
        {
            case LfoShape::Triangle:      value = 1.0f - 4.0f * std::fabs (p - 0.5f); break;
            case LfoShape::Saw:           value = 2.0f * p - 1.0f; break;
            case LfoShape::Square:        value = p < 0.5f ? 1.0f : -1.0f; break;
            case LfoShape::SampleAndHold: value = heldValue; break;
            case LfoShape::Sine:
            default:                      value = std::sin (p * 6.2831855f); break;
        }

        phase += static_cast<float> (numSamples) * rate / sampleRate;

        if (phase >= 1.0f)
        {
            phase -= std::floor (phase);
            heldValue = bipolarRandom (rngState);
        }

        return value;
    }
};

} // namespace brixolan
