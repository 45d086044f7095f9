#pragma once

#include "DspMath.h"
#include "EngineTypes.h"

#include <cmath>
#include <cstdint>

namespace brixolan
{

// Zero-delay-feedback 4-pole ladder with its saturation at the ladder's
// input. The owner sets the sample rate and clears the states.
struct LadderFilter
{
    float sampleRate = 48000.0f;
    float g = 0.1f;
    float G = 0.09f;
    float k = 0.0f;
    float driveGain = 1.0f;
    float s1 = 0.0f, s2 = 0.0f, s3 = 0.0f, s4 = 0.0f;
    int32_t mode = static_cast<int32_t> (FilterMode::Lp24);

    void setParams (float cutoff, float resonance, float drive, int32_t newMode) noexcept
    {
        float fc = cutoff > 16.0f ? cutoff : 16.0f; // NaN becomes 16
        // The tangent below runs to infinity at half the sample rate; the cap stays clear of it,
        // at 21600 Hz for 48 kHz.
        const float maxCutoff = 0.45f * sampleRate;
        if (fc > maxCutoff)
            fc = maxCutoff;

        g = std::tan (fc * 3.1415927f / sampleRate);
        G = g / (g + 1.0f);

        if (! (resonance >= 0.0f))
            resonance = 0.0f;
        if (resonance > 1.0f)
            resonance = 1.0f;
        // At most 3.92, just under the 4 at which a linear four-pole ladder starts to oscillate by
        // itself.
        k = resonance * 4.0f * 0.98f;

        driveGain = drive * 6.0f + 1.0f;
        mode = newMode;
        updateSampleConstants();
    }

    // Takes the settings of a filter at the same sample rate, as setParams
    // with that filter's arguments would; the states stay.
    void copySettings (const LadderFilter& other) noexcept
    {
        const float rate = sampleRate;
        const float s[4] = { s1, s2, s3, s4 };
        *this = other;
        sampleRate = rate;
        s1 = s[0];
        s2 = s[1];
        s3 = s[2];
        s4 = s[3];
    }

    float process (float x) noexcept
    {
        // S is the part of the fourth stage's output already fixed by the states. Since that
        // output is G4 times the input plus S, the loop can be solved directly, without a sample
        // of delay.
        const float S = feedbackS1 * s1 + feedbackS2 * s2 + feedbackS3 * s3 + h * s4;
        const float cu = x * inputGain;
        const float a = cu - k * (G4 * cu + S) * feedbackScale;
        const float t = fastTanh (a);

        const float y1 = stage (t, s1);
        const float y2 = stage (y1, s2);
        const float y3 = stage (y2, s3);
        const float y4 = stage (y3, s4);

        float out;
        switch (static_cast<FilterMode> (mode))
        {
            case FilterMode::Lp12: out = y2; break;
            case FilterMode::Bp12: out = 2.0f * (y1 - y2); break;
            // The weights 1, -4, 6, -4, 1 are those of (1 - p) to the fourth power: four one-pole
            // high-passes in series.
            case FilterMode::Hp24: out = t - 4.0f * y1 + 6.0f * y2 - 4.0f * y3 + y4; break;
            case FilterMode::Lp24:
            default:               out = y4; break;
        }

        return out * outputScale;
    }

private:
    friend struct LadderLanes; // runs several filters side by side

    // Per-sample constants of the feedback solve, derived from the settings
    // once per setParams instead of on every sample.
    float h = 1.0f / 1.1f;
    float G4 = 0.09f * 0.09f * 0.09f * 0.09f;
    // Uses h, which has to stay declared above it because members are initialised in declaration
    // order.
    float feedbackS1 = 0.09f * 0.09f * 0.09f * h;
    float feedbackS2 = 0.09f * 0.09f * h;
    float feedbackS3 = 0.09f * h;
    float inputGain = 1.0f;
    float feedbackScale = 1.0f;
    float outputScale = 1.0f;

    void updateSampleConstants() noexcept
    {
        h = 1.0f / (1.0f + g);
        const float G2 = G * G;
        const float G3 = G2 * G;
        G4 = G3 * G;
        feedbackS1 = G3 * h;
        feedbackS2 = G2 * h;
        feedbackS3 = G * h;

        // Resonance compensation for the low-pass outputs.
        const bool lowPass = mode == static_cast<int32_t> (FilterMode::Lp24)
                          || mode == static_cast<int32_t> (FilterMode::Lp12);
        // Resonance thins out the lows; at k = 3.92 the input is raised 2.96 times to win back
        // part of them.
        const float c = lowPass ? 1.0f + 0.5f * k : 1.0f;
        inputGain = c * driveGain;
        feedbackScale = 1.0f / (1.0f + k * G4);
        outputScale = 1.0f / std::sqrt (driveGain);
    }

    float stage (float in, float& s) const noexcept
    {
        // Trapezoidal integrator: the state moves by 2v, the output by v.
        const float v = (in - s) * G;
        const float y = s + v;
        s = y + v;
        return y;
    }
};

} // namespace brixolan
