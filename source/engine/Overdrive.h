/*
 * Stereo drive stage that runs both channels through one vector loop and keeps each channel's
 * filter memory between blocks. prepare must come first: it stores the sample rate that setParams
 * needs for the tone cutoff, and clears the memory. The tone coefficient is written in setParams
 * alone, so that call must follow before audio is processed, and again after a rate change.
 * process works on the buffers in place.
 */
#pragma once

#include "DspMath.h"
#include "Simd.h"
#include "VectorDsp.h"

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
            // The limit replaces 720 Hz only at sample rates under about 1470 Hz.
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
        // More drive lowers the output to offset the added gain: at level 1, outGain is 1.2 for
        // drive 0 and 0.4 for drive 1, while preGain goes from 1 to 61.
        outGain = level * 1.2f / (2.0f * drive + 1.0f);
        preGain = drive * drive * 60.0f + 1.0f;

        const float r = static_cast<float> (sampleRate);
        // Tone moves the cutoff by ratio: 0 gives 800 Hz, 0.5 about 2771 Hz and 1 gives 9600 Hz,
        // before limitCutoff.
        const float toneG = onePoleCoefficient (limitCutoff (800.0f * std::pow (12.0f, tone), r), r);
        for (auto& c : channels)
            c.toneG = toneG;
    }

    // Left in lane 0 and right in lane 1, with the per-sample operations.
    void process (float* left, float* right, int32_t n) noexcept
    {
        using simd::Float4;
        Channel& l = channels[0];
        Channel& r = channels[1];

        Float4 splitS = simd::make (l.splitS, r.splitS, 0.0f, 0.0f);
        Float4 toneS = simd::make (l.toneS, r.toneS, 0.0f, 0.0f);
        Float4 dcX1 = simd::make (l.dcX1, r.dcX1, 0.0f, 0.0f);
        Float4 dcY1 = simd::make (l.dcY1, r.dcY1, 0.0f, 0.0f);
        const Float4 splitG = simd::make (l.splitG, r.splitG, l.splitG, r.splitG);
        const Float4 toneG = simd::make (l.toneG, r.toneG, l.toneG, r.toneG);
        const Float4 dcR = simd::make (l.dcR, r.dcR, l.dcR, r.dcR);
        // At full drive the low band is multiplied by 7.1 and the high band by 61.
        const Float4 lowGain = simd::broadcast (1.0f + 0.1f * preGain);
        const Float4 highGain = simd::broadcast (preGain);
        const Float4 level = simd::broadcast (outGain);

        for (int32_t i = 0; i < n; ++i)
        {
            const Float4 x = simd::make (left[i], right[i], 0.0f, 0.0f);
            const Float4 low = onePoleLowPass (x, splitS, splitG);
            const Float4 high = x - low;

            // 0.1 is a fixed bias; its own output, fastTanh (0.1), is removed
            // so that silence stays silent.
            const Float4 v = low * lowGain + highGain * high + simd::broadcast (0.1f);
            const Float4 s = fastTanh (v) - simd::broadcast (0.09970469f);

            const Float4 blocked = dcBlock (s, dcX1, dcY1, dcR);
            const Float4 y = onePoleLowPass (blocked, toneS, toneG) * level;
            left[i] = simd::firstLane (y);
            right[i] = simd::secondLane (y);
        }

        // The loop changed only local lanes; unless they are stored here, the next block would
        // start from old filter memory.
        const auto keep = [] (Float4 v, float& a, float& b) { a = simd::firstLane (v); b = simd::secondLane (v); };
        keep (splitS, l.splitS, r.splitS);
        keep (toneS, l.toneS, r.toneS);
        keep (dcX1, l.dcX1, r.dcX1);
        keep (dcY1, l.dcY1, r.dcY1);
    }
};

} // namespace brixolan
