#pragma once

#include "DspMath.h"

#include <cmath>
#include <cstdint>

namespace brixolan
{

// Band-split drive: the band above 720 Hz takes the full pre-gain, the low
// band a tenth of it, into a biased soft clipper; then a DC blocker, the tone
// low-pass and the output level.
struct Overdrive
{
    struct Channel
    {
        float splitS = 0.0f, splitG = 0.0f;
        float toneS = 0.0f, toneG = 0.0f;
        float dcX1 = 0.0f, dcY1 = 0.0f, dcR = 0.9995f;
    };

    Channel channels[2];

    double sampleRate = 48000.0;
    float preGain = 1.0f;
    float outGain = 1.0f;

    void prepare (double newSampleRate) noexcept
    {
        sampleRate = newSampleRate;
        const float r = static_cast<float> (newSampleRate);

        for (auto& c : channels)
        {
            c.splitG = onePoleCoefficient (720.0f < 0.49f * r ? 720.0f : 0.49f * r, r);
            c.dcR = dcBlockerCoefficient (r);
        }

        reset();
    }

    void reset() noexcept
    {
        for (auto& c : channels)
            c.splitS = c.toneS = c.dcX1 = c.dcY1 = 0.0f;
    }

    void setParams (float drive, float tone, float level) noexcept
    {
        outGain = level * 1.2f / (2.0f * drive + 1.0f);
        preGain = drive * drive * 60.0f + 1.0f;

        const float r = static_cast<float> (sampleRate);
        const float toneG = onePoleCoefficient (limitCutoff (800.0f * std::pow (12.0f, tone), r), r);
        for (auto& c : channels)
            c.toneG = toneG;
    }

    void process (float* left, float* right, int32_t n) noexcept
    {
        processChannel (channels[0], left, n);
        processChannel (channels[1], right, n);
    }

private:
    void processChannel (Channel& c, float* buffer, int32_t n) const noexcept
    {
        const float lowGain = 1.0f + 0.1f * preGain;

        for (int32_t i = 0; i < n; ++i)
        {
            const float x = buffer[i];
            const float low = onePoleLowPass (x, c.splitS, c.splitG);
            const float high = x - low;

            // 0.1 is a fixed bias; its own output, fastTanh (0.1), is removed
            // so that silence stays silent.
            const float v = low * lowGain + preGain * high + 0.1f;
            const float s = fastTanh (v) - 0.09970469f;

            const float blocked = dcBlock (s, c.dcX1, c.dcY1, c.dcR);
            buffer[i] = onePoleLowPass (blocked, c.toneS, c.toneG) * outGain;
        }
    }
};

} // namespace brixolan
