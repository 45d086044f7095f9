#pragma once

#include "DspMath.h"
#include "Simd.h"
#include "VectorDsp.h"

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

    // Left in lane 0 and right in lane 1, with the per-sample operations.
    void process (float* left, float* right, int32_t n) noexcept
    {
        using simd::Float4;
        Channel& l = channels[0];
        Channel& r = channels[1];

        Float4 hpS = simd::make (l.hpS, r.hpS, 0.0f, 0.0f);
        Float4 toneS = simd::make (l.toneS, r.toneS, 0.0f, 0.0f);
        Float4 dcX1 = simd::make (l.dcX1, r.dcX1, 0.0f, 0.0f);
        Float4 dcY1 = simd::make (l.dcY1, r.dcY1, 0.0f, 0.0f);
        const Float4 hpG = simd::make (l.hpG, r.hpG, l.hpG, r.hpG);
        const Float4 toneG = simd::make (l.toneG, r.toneG, l.toneG, r.toneG);
        const Float4 dcR = simd::make (l.dcR, r.dcR, l.dcR, r.dcR);
        const Float4 amount = simd::broadcast (gain);
        const Float4 level = simd::broadcast (outGain);

        for (int32_t i = 0; i < n; ++i)
        {
            const Float4 x = simd::make (left[i], right[i], 0.0f, 0.0f);
            const Float4 h = (x - onePoleLowPass (x, hpS, hpG)) * amount;
            const Float4 blocked = dcBlock (clip (h), dcX1, dcY1, dcR);
            const Float4 y = onePoleLowPass (blocked, toneS, toneG) * level;
            left[i] = simd::firstLane (y);
            right[i] = simd::secondLane (y);
        }

        const auto keep = [] (Float4 v, float& a, float& b) { a = simd::firstLane (v); b = simd::secondLane (v); };
        keep (hpS, l.hpS, r.hpS);
        keep (toneS, l.toneS, r.toneS);
        keep (dcX1, l.dcX1, r.dcX1);
        keep (dcY1, l.dcY1, r.dcY1);
    }

    // The asymmetric clipper and the cubic: positive at most 1 - 0.15 = 0.85,
    // negative at most 0.75 x fastTanh's bound before the cubic.
    static float clip (float h) noexcept
    {
        float c = h > 0.0f ? (h < 1.0f ? h : 1.0f)
                           : 0.75f * fastTanh (0.6f * h);
        return c - 0.15f * c * c * c;
    }

    // The same on four lanes.
    static simd::Float4 clip (simd::Float4 h) noexcept
    {
        const simd::Float4 positive = simd::min (h, simd::broadcast (1.0f));
        const simd::Float4 negative = simd::broadcast (0.75f) * fastTanh (simd::broadcast (0.6f) * h);
        const simd::Float4 c = simd::select (simd::greaterThan (h, simd::zero()), positive, negative);
        return c - simd::broadcast (0.15f) * c * c * c;
    }
};

} // namespace brixolan
