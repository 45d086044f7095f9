#pragma once

#include "Biquad.h"
#include "DspMath.h"
#include "Simd.h"
#include "VectorDsp.h"

#include <cmath>
#include <cstdint>

namespace brixolan
{

// The always-on tube saturation: warmth low shelf, 2x oversampled biased
// asymmetric shaper, DC blocker, warmth-dependent tone low-pass, drive trim
// and dry/wet mix. It also tracks the glow shown by the tube window.
struct TubeStage
{
    struct Channel
    {
        float dcX1 = 0.0f, dcY1 = 0.0f, dcR = 0.9995f;
        Biquad shelf;
        float toneS = 0.0f, toneG = 0.0f;
        float upS = 0.0f, upG = 0.0f;     // at twice the sample rate
        float downS = 0.0f, downG = 0.0f; // at twice the sample rate
        // Kept from the previous block, so the interpolation runs on across block boundaries.
        float prevDriven = 0.0f;
    };

    Channel channels[2];

    double sampleRate = 48000.0;
    float driveGain = 1.0f;
    float bias = 0.0f;
    float mix = 1.0f;
    float drive = 0.0f;
    float glow = 0.0f;
    float glowDecay = 0.999f;

    void prepare (double newSampleRate) noexcept
    {
        sampleRate = newSampleRate;
        const float r = static_cast<float> (newSampleRate);

        float overFc = 0.45f * r > 5.0f ? 0.45f * r : 5.0f;
        if (overFc > 0.49f * (2.0f * r))
            overFc = 0.49f * (2.0f * r);

        for (auto& c : channels)
        {
            c.dcR = dcBlockerCoefficient (r);
            c.shelf.setLowShelf (1382.3008f / r, 1.0f);
            c.toneG = onePoleCoefficient (12000.0f < 0.49f * r ? 12000.0f : 0.49f * r, r);
            c.upG = onePoleCoefficient (overFc, 2.0f * r);
            c.downG = c.upG;
        }

        // Per-sample factor for an 80 ms time constant: after 3840 samples at 48 kHz about 37% of
        // a difference remains.
        glowDecay = static_cast<float> (std::exp (-1.0 / (newSampleRate * 0.08)));
        reset();
    }

    void reset() noexcept
    {
        for (auto& c : channels)
        {
            c.dcX1 = c.dcY1 = 0.0f;
            c.shelf.reset();
            c.toneS = c.upS = c.downS = 0.0f;
            c.prevDriven = 0.0f;
        }

        glow = 0.0f;
    }

    void setParams (float newDrive, float newBias, float warmth, float newMix) noexcept
    {
        drive = newDrive;
        // The square keeps low settings gentle: drive 0 gives a gain of 1, 0.5 gives 7 and 1 gives
        // 25.
        driveGain = newDrive * newDrive * 24.0f + 1.0f;
        bias = unitLimited (newBias) * 0.35f;
        mix = unitLimited (newMix);

        const float r = static_cast<float> (sampleRate);
        const float A = std::pow (10.0f, warmth * 4.0f / 40.0f);
        const float toneG = onePoleCoefficient (limitCutoff (18000.0f - 11000.0f * warmth, r), r);

        for (auto& c : channels)
        {
            c.shelf.setLowShelf (1382.3008f / r, A);
            c.toneG = toneG;
        }
    }

    float process (float* left, float* right, int32_t n) noexcept
    {
        const float peak = processChannels (left, right, n);

        float target = fastTanh (0.5f * peak) * 0.85f * (0.65f * drive + 0.35f) + 0.15f;
        if (! (target >= 0.0f))
            target = 0.0f;
        else if (target > 1.0f)
            target = 1.0f;

        glow = (glow - target) * std::pow (glowDecay, static_cast<float> (n)) + target;
        return glow;
    }

    // Zero in, zero out; below the curve's zero point the negative half is
    // compressed and bent by the bias, which gives even harmonics.
    static float shape (float a, float b) noexcept
    {
        float s = fastTanh (a + b) - fastTanh (b);
        if (a < -b)
            s = (1.0f - 0.6f * b) * s + 0.05f * b * (b + a);
        return s;
    }

private:
    static float unitLimited (float v) noexcept
    {
        // The negated test also catches NaN and turns it into 0.
        if (! (v >= 0.0f))
            return 0.0f;
        return v < 1.0f ? v : 1.0f;
    }

    // Both channels at once, left in lane 0 and right in lane 1, each lane
    // with the operations of the per-sample form; returns the peak of the
    // driven input.
    float processChannels (float* left, float* right, int32_t n) noexcept
    {
        using simd::Float4;
        Channel& l = channels[0];
        Channel& r = channels[1];

        BiquadLanes shelf; // the unused lanes run identities at rest
        shelf.load (l.shelf, r.shelf, Biquad(), Biquad());

        Float4 toneS = simd::make (l.toneS, r.toneS, 0.0f, 0.0f);
        Float4 upS = simd::make (l.upS, r.upS, 0.0f, 0.0f);
        Float4 downS = simd::make (l.downS, r.downS, 0.0f, 0.0f);
        Float4 prevDriven = simd::make (l.prevDriven, r.prevDriven, 0.0f, 0.0f);
        Float4 dcX1 = simd::make (l.dcX1, r.dcX1, 0.0f, 0.0f);
        Float4 dcY1 = simd::make (l.dcY1, r.dcY1, 0.0f, 0.0f);
        const Float4 toneG = simd::make (l.toneG, r.toneG, l.toneG, r.toneG);
        const Float4 upG = simd::make (l.upG, r.upG, l.upG, r.upG);
        const Float4 downG = simd::make (l.downG, r.downG, l.downG, r.downG);
        const Float4 dcR = simd::make (l.dcR, r.dcR, l.dcR, r.dcR);

        const Float4 gain = simd::broadcast (driveGain);
        const Float4 trim = simd::broadcast (1.0f / (1.0f + 1.8f * drive));
        const Float4 wet = simd::broadcast (mix);
        const Shaper shaper (bias);
        Float4 peak = simd::zero();

        for (int32_t i = 0; i < n; ++i)
        {
            const Float4 dry = simd::make (left[i], right[i], 0.0f, 0.0f);
            const Float4 u = shelf.process (dry) * gain;
            peak = simd::max (simd::abs (u), peak);

            // Linear interpolation to twice the rate, smoothed by the
            // up-sampling low-pass; decimation keeps the second sample.
            const Float4 mid = (u + prevDriven) * simd::broadcast (0.5f);
            prevDriven = u;

            const Float4 a1 = onePoleLowPass (mid, upS, upG);
            onePoleLowPass (shaper.shape (a1), downS, downG);

            const Float4 a2 = onePoleLowPass (u, upS, upG);
            const Float4 d = onePoleLowPass (shaper.shape (a2), downS, downG);

            const Float4 blocked = dcBlock (d, dcX1, dcY1, dcR);
            const Float4 out = onePoleLowPass (blocked, toneS, toneG) * trim;

            const Float4 y = (out - dry) * wet + dry;
            left[i] = simd::firstLane (y);
            right[i] = simd::secondLane (y);
        }

        shelf.storeStates (l.shelf, r.shelf);
        const auto keep = [] (Float4 v, float& a, float& b) { a = simd::firstLane (v); b = simd::secondLane (v); };
        keep (toneS, l.toneS, r.toneS);
        keep (upS, l.upS, r.upS);
        keep (downS, l.downS, r.downS);
        keep (prevDriven, l.prevDriven, r.prevDriven);
        keep (dcX1, l.dcX1, r.dcX1);
        keep (dcY1, l.dcY1, r.dcY1);

        const float peakL = simd::firstLane (peak);
        const float peakR = simd::secondLane (peak);
        return peakR > peakL ? peakR : peakL;
    }

    // shape on four lanes, with the bias terms that do not change per sample
    // worked out once.
    struct Shaper
    {
        explicit Shaper (float b) noexcept
            : bias (simd::broadcast (b)),
              negativeBias (simd::broadcast (-b)),
              tanhBias (simd::broadcast (fastTanh (b))),
              lowerSlope (simd::broadcast (1.0f - 0.6f * b)),
              lowerBend (simd::broadcast (0.05f * b))
        {
        }

        BRIXOLAN_VECTOR_INLINE simd::Float4 shape (simd::Float4 a) const noexcept
        {
            const simd::Float4 s = fastTanh (a + bias) - tanhBias;
            const simd::Float4 lower = lowerSlope * s + lowerBend * (bias + a);
            return simd::select (simd::lessThan (a, negativeBias), lower, s);
        }

        simd::Float4 bias, negativeBias, tanhBias, lowerSlope, lowerBend;
    };
};

} // namespace brixolan
