#pragma once

#include "DspMath.h"

#include <cmath>
#include <cstdint>

namespace brixolan
{

// High-passed, heavily amplified fuzz: the positive half is hard-clipped, the
// negative half softly clipped lower, then a cubic shaper, a DC blocker, the
// tone low-pass and the output level.
struct Fuzz
{
    struct Channel
    {
        float dcX1 = 0.0f, dcY1 = 0.0f, dcR = 0.9995f;
        float toneS = 0.0f, toneG = 0.0f;
        float hpS = 0.0f, hpG = 0.0f; // 60 Hz low-pass that forms the input high-pass
    };

    Channel channels[2];

    double sampleRate = 48000.0;
    float gain = 1.0f;
    float outGain = 1.0f;

    void prepare (double newSampleRate) noexcept
    {
        sampleRate = newSampleRate;
        const float r = static_cast<float> (newSampleRate);

        for (auto& c : channels)
        {
            c.hpG = onePoleCoefficient (60.0f < 0.49f * r ? 60.0f : 0.49f * r, r);
            c.dcR = dcBlockerCoefficient (r);
        }

        reset();
    }

    void reset() noexcept
    {
        for (auto& c : channels)
            c.dcX1 = c.dcY1 = c.toneS = c.hpS = 0.0f;
    }

    void setParams (float amount, float tone, float level) noexcept
    {
        outGain = level * 0.6f;
        gain = amount * amount * 300.0f + 4.0f;

        const float r = static_cast<float> (sampleRate);
        const float toneG = onePoleCoefficient (limitCutoff (600.0f * std::pow (15.0f, tone), r), r);
        for (auto& c : channels)
            c.toneG = toneG;
    }

    void process (float* left, float* right, int32_t n) noexcept
    {
        processChannel (channels[0], left, n);
        processChannel (channels[1], right, n);
    }

    // The asymmetric clipper and the cubic: positive at most 1 - 0.15 = 0.85,
    // negative at most 0.75 x fastTanh's bound before the cubic.
    static float clip (float h) noexcept
    {
        float c = h > 0.0f ? (h < 1.0f ? h : 1.0f)
                           : 0.75f * fastTanh (0.6f * h);
        return c - 0.15f * c * c * c;
    }

private:
    void processChannel (Channel& c, float* buffer, int32_t n) const noexcept
    {
        for (int32_t i = 0; i < n; ++i)
        {
            const float x = buffer[i];
            const float h = (x - onePoleLowPass (x, c.hpS, c.hpG)) * gain;
            const float blocked = dcBlock (clip (h), c.dcX1, c.dcY1, c.dcR);
            buffer[i] = onePoleLowPass (blocked, c.toneS, c.toneG) * outGain;
        }
    }
};

} // namespace brixolan
