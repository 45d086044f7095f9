/*
 * Distorts a stereo block in place and returns a smoothed brightness for display. Each channel
 * keeps its own filter memory, while the settings are common to both, as is the peak that both
 * passes raise and the glow is worked out from. setParams derives coefficients from the stored
 * sample rate, so it has to follow prepare.
 */
#pragma once

#include "Biquad.h"
#include "DspMath.h"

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
        float peak = 0.0f;
        processChannel (channels[0], left, n, peak);
        processChannel (channels[1], right, n, peak);

        // Silence rests at 0.15. As fastTanh nears 1, a loud block approaches 0.4475 at drive 0
        // and 1.0 at drive 1.
        float target = fastTanh (0.5f * peak) * 0.85f * (0.65f * drive + 0.35f) + 0.15f;
        if (! (target >= 0.0f))
            target = 0.0f;
        else if (target > 1.0f)
            target = 1.0f;

        // The power applies n one-sample steps at once, so the glow's speed does not depend on
        // block length, and n = 0 leaves it unchanged.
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

    void processChannel (Channel& c, float* buffer, int32_t n, float& peak) const noexcept
    {
        const float trim = 1.0f / (1.0f + 1.8f * drive);

        for (int32_t i = 0; i < n; ++i)
        {
            const float dry = buffer[i];
            const float u = c.shelf.process (dry) * driveGain;
            const float magnitude = std::abs (u);
            // Measured after the drive gain but before shaping, so more drive brightens the glow.
            // A NaN never passes this comparison.
            if (magnitude > peak)
                peak = magnitude;

            // Linear interpolation to twice the rate, smoothed by the
            // up-sampling low-pass; decimation keeps the second sample.
            const float mid = (u + c.prevDriven) * 0.5f;
            c.prevDriven = u;

            const float a1 = onePoleLowPass (mid, c.upS, c.upG);
            // The result is dropped, but the call has to stay: it advances downS by the first
            // half-step, on which the second sample's filtering builds.
            onePoleLowPass (shape (a1, bias), c.downS, c.downG);

            const float a2 = onePoleLowPass (u, c.upS, c.upG);
            const float d = onePoleLowPass (shape (a2, bias), c.downS, c.downG);

            const float blocked = dcBlock (d, c.dcX1, c.dcY1, c.dcR);
            const float out = onePoleLowPass (blocked, c.toneS, c.toneG) * trim;

            // At mix 0 this gives back the dry sample, yet the wet path still runs and keeps its
            // filter states and the glow current.
            buffer[i] = (out - dry) * mix + dry;
        }
    }
};

} // namespace brixolan
