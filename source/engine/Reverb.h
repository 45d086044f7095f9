/*
 * Adds a stereo room tail to a block in place. Both inputs are high-passed and summed to mono,
 * that one signal feeds the left and the right comb banks, and each bank's sum passes through its
 * own four allpasses before it is mixed with the dry sound. prepare must run before process, since
 * it gives the lines their lengths; room, damp and mix are plain fields read on the fly.
 */
#pragma once

#include "CombFilter.h"
#include "DelayLine.h"
#include "DspMath.h"

#include <cmath>
#include <cstdint>

namespace brixolan
{

// Schroeder-Moorer reverb: eight damped combs in parallel and four allpasses
// in series per channel, with the classic 44.1 kHz tunings scaled to the rate;
// the right channel's lines are 23 samples longer for decorrelation.
struct Reverb
{
    CombFilter combs[16];    // 0..7 left, 8..15 right
    DelayLine allpasses[8];  // 0..3 left, 4..7 right
    float hpStateL = 0.0f, hpCoefL = 0.0f;
    float hpStateR = 0.0f, hpCoefR = 0.0f;
    float room = 0.84f;
    float damp = 0.2f;
    float mix = 0.25f;

    static constexpr int32_t combTunings[8] = { 1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617 };
    static constexpr int32_t allpassTunings[4] = { 556, 441, 341, 225 };
    static constexpr int32_t stereoSpread = 23;

    // Sizes and silences every line; allocates.
    void prepare (double sampleRate)
    {
        const float r = static_cast<float> (sampleRate);
        const float scale = r / 44100.0f;

        for (int32_t i = 0; i < 8; ++i)
        {
            combs[i].resize (scaledLength (combTunings[i], scale));
            // The spread is added before scaling, so it grows with the rate: at 48 kHz the first
            // pair is 1214 and 1239 samples long, 25 apart.
            combs[i + 8].resize (scaledLength (combTunings[i] + stereoSpread, scale));
        }

        for (int32_t i = 0; i < 4; ++i)
        {
            allpasses[i].resize (scaledLength (allpassTunings[i], scale));
            allpasses[i + 4].resize (scaledLength (allpassTunings[i] + stereoSpread, scale));
        }

        // The 120 Hz corner is held below half the sample rate, should the rate be very low.
        hpCoefL = hpCoefR = onePoleCoefficient (std::fmin (120.0f, 0.49f * r), r);
    }

    // Silences the tails; positions and the input filter stay.
    void reset() noexcept
    {
        for (auto& comb : combs)
            comb.clear();

        for (auto& allpass : allpasses)
            allpass.clear();
    }

    void process (float* left, float* right, int32_t numSamples) noexcept
    {
        // The dry sound gives way at half the pace of the wet: a mix of 0.25 leaves 0.875 of it, a
        // mix of 1 still leaves half.
        const float dry = 1.0f - 0.5f * mix;

        for (int32_t i = 0; i < numSamples; ++i)
        {
            // Taking the low-passed signal away leaves the part above about 120 Hz, which keeps
            // bass out of the tail.
            const float hpL = left[i] - onePoleLowPass (left[i], hpStateL, hpCoefL);
            const float hpR = right[i] - onePoleLowPass (right[i], hpStateR, hpCoefR);
            const float in = (hpL + hpR) * 0.015f;

            float sumL = 0.0f;
            for (int32_t c = 0; c < 8; ++c)
                sumL += combs[c].process (in, room, damp);

            for (int32_t a = 0; a < 4; ++a)
                sumL = allpassStep (allpasses[a], sumL);

            float sumR = 0.0f;
            for (int32_t c = 8; c < 16; ++c)
                sumR += combs[c].process (in, room, damp);

            for (int32_t a = 4; a < 8; ++a)
                sumR = allpassStep (allpasses[a], sumR);

            // The buffers are overwritten only here, after both inputs have been read for the wet
            // path.
            left[i] = dry * left[i] + mix * sumL;
            right[i] = dry * right[i] + mix * sumR;
        }
    }

    static int32_t scaledLength (int32_t tuning, float scale) noexcept
    {
        // Truncates, and holds at least one sample so that index 0 exists in the line.
        const auto n = static_cast<int32_t> (static_cast<float> (tuning) * scale);
        return n < 1 ? 1 : n;
    }

    static float allpassStep (DelayLine& line, float a) noexcept
    {
        float& slot = line.buffer[static_cast<std::size_t> (line.index)];
        const float b = slot;
        // The slot is read before it is overwritten. A single 1 into an empty line gives -1 at
        // once, 1 after one line length, then 0.5, 0.25 and so on.
        slot = b * 0.5f + a;

        if (++line.index >= line.size())
            line.index = 0;

        return b - a;
    }
};

} // namespace brixolan
