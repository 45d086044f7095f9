#pragma once

#include "DelayLine.h"
#include "Sines.h"

#include <cmath>
#include <cstdint>

namespace brixolan
{

// Two modulated delay lines, the right one's sweep a quarter cycle ahead of
// the left for width. The sweep runs from 7 ms to 7 ms + depth.
struct Chorus
{
    DelayLine lines[2]; // left, right
    float sampleRate = 48000.0f;
    float phase = 0.0f;
    float rateHz = 0.5f;
    float depthMs = 3.0f;
    float mix = 0.4f;

    // Sizes the lines for 50 ms (the longest sweep is 13 ms); allocates.
    void prepare (double newSampleRate)
    {
        sampleRate = static_cast<float> (newSampleRate);

        for (auto& line : lines)
            line.resize (static_cast<int32_t> (newSampleRate * 0.05) + 4);
    }

    void reset() noexcept
    {
        for (auto& line : lines)
        {
            line.clear();
            line.index = 0;
        }

        phase = 0.0f;
    }

    void process (float* left, float* right, int32_t numSamples) noexcept
    {
        const float inc = rateHz / sampleRate;
        const float dry = 1.0f - 0.5f * mix;

        // The two LFO sines of a stretch of samples at once (see sines).
        constexpr int32_t stretch = 32;
        float anglesL[stretch], anglesR[stretch], lfoL[stretch], lfoR[stretch];

        for (int32_t offset = 0; offset < numSamples; offset += stretch)
        {
            const int32_t n = numSamples - offset < stretch ? numSamples - offset : stretch;

            for (int32_t j = 0; j < n; ++j)
            {
                anglesL[j] = phase * 6.2831855f;
                anglesR[j] = (phase + 0.25f) * 6.2831855f;

                phase += inc;
                if (phase >= 1.0f)
                    phase -= 1.0f;
            }

            sines (anglesL, lfoL, n);
            sines (anglesR, lfoR, n);

            for (int32_t j = 0; j < n; ++j)
            {
                const int32_t i = offset + j;
                lines[0].write (left[i]);
                lines[1].write (right[i]);

                const float wetL = lines[0].read (sweepDelay (lfoL[j], lines[0].size()));
                const float wetR = lines[1].read (sweepDelay (lfoR[j], lines[1].size()));

                left[i] = dry * left[i] + mix * wetL;
                right[i] = dry * right[i] + mix * wetR;
            }
        }
    }

    float sweepDelay (float lfo, int32_t lineSize) const noexcept
    {
        float d = ((lfo * 0.5f + 0.5f) * depthMs + 7.0f) * 0.001f * sampleRate;

        if (! (d >= 1.0f))
            d = 1.0f;

        return std::fmin (d, static_cast<float> (lineSize - 3));
    }
};

} // namespace brixolan
