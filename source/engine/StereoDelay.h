#pragma once

#include "DelayLine.h"
#include "DspMath.h"

#include <cmath>
#include <cstdint>

namespace brixolan
{

// Ping-pong delay: the mono sum enters the left line only and every repeat
// crosses to the other side, low-passed at 6 kHz and softly limited on its
// way back in.
struct StereoDelay
{
    DelayLine lines[2]; // left, right
    float fbStateL = 0.0f, fbCoefL = 0.0f; // low-pass on the right tap, feeding the left line
    float fbStateR = 0.0f, fbCoefR = 0.0f; // low-pass on the left tap, feeding the right line
    float currentDelay = 0.0f;             // samples
    float targetDelay = 0.0f;              // samples
    float smoothCoef = 0.0f;
    float sampleRate = 48000.0f;
    float feedback = 0.3f;
    float mix = 0.25f;

    static constexpr float maxTimeMs = 2000.0f;

    // Sizes the lines for 2.1 s; allocates.
    void prepare (double newSampleRate)
    {
        sampleRate = static_cast<float> (newSampleRate);

        for (auto& line : lines)
            line.resize (static_cast<int32_t> (newSampleRate * 2.1) + 4);

        fbCoefL = fbCoefR = onePoleCoefficient (std::fmin (6000.0f, 0.49f * sampleRate), sampleRate);
        smoothCoef = static_cast<float> (std::exp (-1.0 / (newSampleRate * 120.0 * 0.001)));
        targetDelay = currentDelay = 0.375f * sampleRate;
    }

    void reset() noexcept
    {
        for (auto& line : lines)
        {
            line.clear();
            line.index = 0;
        }

        fbStateL = fbStateR = 0.0f;
    }

    // The delay time, limited to 1..2000 ms (not a number counts as 1 ms).
    void setTimeMs (float ms) noexcept
    {
        if (! (ms >= 1.0f))
            ms = 1.0f;
        else if (ms > maxTimeMs)
            ms = maxTimeMs;

        targetDelay = ms * 0.001f * sampleRate;
    }

    // Feedback limited to 0..0.95 (not a number counts as 0) so the repeats
    // always die away.
    void setFeedback (float fb) noexcept
    {
        if (! (fb >= 0.0f))
            fb = 0.0f;
        else if (fb > 0.95f)
            fb = 0.95f;

        feedback = fb;
    }

    void process (float* left, float* right, int32_t numSamples) noexcept
    {
        const float maxDelay = static_cast<float> (lines[0].size() - 3);

        for (int32_t i = 0; i < numSamples; ++i)
        {
            // Near the target the exponential step falls below the float
            // spacing of a long delay and the glide would stall tens of
            // samples short; from there it creeps on by one step per sample.
            const float next = (currentDelay - targetDelay) * smoothCoef + targetDelay;
            currentDelay = next != currentDelay ? next : std::nextafter (currentDelay, targetDelay);

            float d = currentDelay;
            if (! (d >= 1.0f))
                d = 1.0f;
            else if (d > maxDelay)
                d = maxDelay;

            const float tapL = lines[0].read (d);
            const float tapR = lines[1].read (d);

            const float toLeft = onePoleLowPass (tapR, fbStateL, fbCoefL);
            lines[0].write (fastTanh ((left[i] + right[i]) * 0.5f + toLeft * feedback));

            const float toRight = onePoleLowPass (tapL, fbStateR, fbCoefR);
            lines[1].write (fastTanh (toRight * feedback));

            left[i] += tapL * mix;
            right[i] += tapR * mix;
        }
    }
};

// Synced delay divisions, as fractions of a beat, by `DelayDivision` index.
inline float delayDivisionFraction (int32_t division) noexcept
{
    static constexpr float fractions[] = { 1.0f, 0.75f, 0.5f, 0.33333334f, 0.25f };

    if (division < 0)
        division = 0;
    else if (division > 4)
        division = 4;

    return fractions[division];
}

// The synced delay time in ms; tempos below 20 BPM count as 20 BPM.
inline float syncedDelayMs (double bpm, int32_t division) noexcept
{
    const double beatMs = 60000.0 / std::fmax (bpm, 20.0);
    return static_cast<float> (beatMs) * delayDivisionFraction (division);
}

} // namespace brixolan
