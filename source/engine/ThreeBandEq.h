/*
 * Equalises a stereo block in place by passing each sample through three biquads in series, with
 * separate filter memory for left and right. Coefficients are worked out once, on the left
 * filters, and copied to the right. The sample rate enters into them, so prepare has to come
 * first.
 */
#pragma once

#include "Biquad.h"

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

    void process (float* left, float* right, int32_t n) noexcept
    {
        for (int32_t i = 0; i < n; ++i)
            left[i] = leftHigh.process (leftMid.process (leftLow.process (left[i])));

        for (int32_t i = 0; i < n; ++i)
            right[i] = rightHigh.process (rightMid.process (rightLow.process (right[i])));
    }

private:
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
