#pragma once

#include "Biquad.h"
#include "Simd.h"
#include "VectorDsp.h"

#include <cmath>
#include <cstdint>

namespace brixolan
{

// Low shelf at 120 Hz, peaking band (Q 0.9) at 200 Hz .. 8 kHz and high
// shelf at 8 kHz, the same coefficients for both channels. Coefficients are
// recomputed only when a setting moves by at least 1e-4.
struct ThreeBandEq
{
    double sampleRate = 48000.0;
    Biquad leftLow, leftMid, leftHigh;
    Biquad rightLow, rightMid, rightHigh;
    // Far from the flat setting that prepare passes, so the very first setParams call gets past
    // its unchanged test.
    float lastLow = 99.0f;
    float lastMid = 99.0f;
    float lastFreq = 0.0f;
    float lastHigh = 99.0f;

    void prepare (double newSampleRate) noexcept
    {
        sampleRate = newSampleRate;
        setParams (0.0f, 0.0f, 1000.0f, 0.0f);
        reset();
    }

    void reset() noexcept
    {
        leftLow.reset();
        leftMid.reset();
        leftHigh.reset();
        rightLow.reset();
        rightMid.reset();
        rightHigh.reset();
    }

    void setParams (float lowDb, float midDb, float midFreqHz, float highDb) noexcept
    {
        if (std::abs (lowDb - lastLow) < 1.0e-4f
            && std::abs (midDb - lastMid) < 1.0e-4f
            && std::abs (midFreqHz - lastFreq) < 1.0e-4f
            && std::abs (highDb - lastHigh) < 1.0e-4f)
            return;

        lastLow = lowDb;
        lastMid = midDb;
        lastFreq = midFreqHz;
        lastHigh = highDb;

        const float r = static_cast<float> (sampleRate);

        // The corner goes in as radians per sample, 753.98 / 48000 = 0.0157, and the level as the
        // square root of the linear gain: +12 dB gives 10^0.3, about 2.0, for a gain of about
        // 3.98.
        leftLow.setLowShelf (753.98224f / r, std::pow (10.0f, lowDb / 40.0f));

        float f = midFreqHz >= 200.0f ? midFreqHz : 200.0f; // NaN becomes 200
        if (f > 8000.0f)
            f = 8000.0f;
        leftMid.setPeaking (6.2831855f * f / r, std::pow (10.0f, midDb / 40.0f), 0.9f);

        leftHigh.setHighShelf (50265.484f / r, std::pow (10.0f, highDb / 40.0f));

        copyCoefficients (leftLow, rightLow);
        copyCoefficients (leftMid, rightMid);
        copyCoefficients (leftHigh, rightHigh);
    }

    // Left in lane 0 and right in lane 1, each through its three sections.
    void process (float* left, float* right, int32_t n) noexcept
    {
        if (passesThrough (left, right, n))
        {
            // Flat sections at rest: each output is its input plus a state of
            // zero, and the states stay zero.
            for (int32_t i = 0; i < n; ++i)
            {
                left[i] += 0.0f;
                right[i] += 0.0f;
            }
            return;
        }

        BiquadLanes low, mid, high;
        low.load (leftLow, rightLow, Biquad(), Biquad());
        mid.load (leftMid, rightMid, Biquad(), Biquad());
        high.load (leftHigh, rightHigh, Biquad(), Biquad());

        for (int32_t i = 0; i < n; ++i)
        {
            const simd::Float4 x = simd::make (left[i], right[i], 0.0f, 0.0f);
            const simd::Float4 y = high.process (mid.process (low.process (x)));
            left[i] = simd::firstLane (y);
            right[i] = simd::secondLane (y);
        }

        low.storeStates (leftLow, rightLow);
        mid.storeStates (leftMid, rightMid);
        high.storeStates (leftHigh, rightHigh);
    }

private:
    // A section with b0 = 1, b1 = a1, b2 = a2 and zero states gives y = x and
    // keeps its states at zero for any finite input (b1 x - a1 y cancels
    // exactly); the equaliser is flat in all three bands after prepare.
    static bool isFlatAtRest (const Biquad& b) noexcept
    {
        return b.b0 == 1.0f && b.b1 == b.a1 && b.b2 == b.a2 && b.z1 == 0.0f && b.z2 == 0.0f;
    }

    bool passesThrough (const float* left, const float* right, int32_t n) const noexcept
    {
        if (! (isFlatAtRest (leftLow) && isFlatAtRest (leftMid) && isFlatAtRest (leftHigh)
               && isFlatAtRest (rightLow) && isFlatAtRest (rightMid) && isFlatAtRest (rightHigh)))
            return false;

        // x - x is 0 for every finite x and NaN otherwise.
        float check = 0.0f;
        for (int32_t i = 0; i < n; ++i)
            check += (left[i] - left[i]) + (right[i] - right[i]);
        return check == 0.0f;
    }

    // Leaves the target's filter memory alone; assigning the whole Biquad would overwrite the
    // right channel's history with the left's.
    static void copyCoefficients (const Biquad& from, Biquad& to) noexcept
    {
        to.b0 = from.b0;
        to.b1 = from.b1;
        to.b2 = from.b2;
        to.a1 = from.a1;
        to.a2 = from.a2;
    }
};

} // namespace brixolan
