/*
 * Checks the ladder filter's parameter mapping, its gain for constant and sine input in the
 * different modes, and its stability under extreme settings. The helpers build a filter from four
 * settings and run it over a buffer or a constant. They take the filter by value, so a test can
 * reuse one filter object and each run starts from the same state. Gains are measured with signals
 * small enough to keep the saturation nearly linear, while the stability test drives it hard.
 */
#include "LadderFilter.h"
#include "ScopedFlushDenormals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace brixolan
{
namespace
{

constexpr float sampleRate = 48000.0f;

LadderFilter makeFilter (float cutoff, float reso, float drive, FilterMode mode)
{
    LadderFilter f;
    f.sampleRate = sampleRate;
    f.setParams (cutoff, reso, drive, toInt (mode));
    return f;
}

// The seed is fixed, so calls with the same length and amplitude return identical samples and
// results can be compared exactly.
std::vector<float> noise (int n, float amplitude)
{
    std::vector<float> out (static_cast<size_t> (n));
    uint32_t state = 0x2468aceu;
    for (auto& x : out)
        x = amplitude * bipolarRandom (state);
    return out;
}

std::vector<float> render (LadderFilter f, const std::vector<float>& in)
{
    std::vector<float> out;
    out.reserve (in.size());
    for (float x : in)
        out.push_back (f.process (x));
    return out;
}

// Output after feeding a constant long enough to settle.
float settledResponse (LadderFilter f, float dc, int samples = 48000)
{
    float y = 0.0f;
    for (int i = 0; i < samples; ++i)
        y = f.process (dc);
    return y;
}

// The start index must be below the size, or the mean would be taken over no samples.
float rms (const std::vector<float>& x, size_t from = 0)
{
    double sum = 0.0;
    for (size_t i = from; i < x.size(); ++i)
        sum += static_cast<double> (x[i]) * x[i];
    return static_cast<float> (std::sqrt (sum / static_cast<double> (x.size() - from)));
}

TEST (LadderFilter, CutoffIsClampedToItsRange)
{
    test::ScopedFlushDenormals ftz;
    const auto input = noise (4096, 0.5f);

    struct Case { float cutoff; float equivalent; };
    // The range is 16 Hz to 0.45 of the sample rate, 21600 Hz here. NaN lands on the lower limit
    // and infinity on the upper one.
    const Case cases[] = {
        { 10.0f, 16.0f },
        { -100.0f, 16.0f },
        { std::numeric_limits<float>::quiet_NaN(), 16.0f },
        { 30000.0f, 0.45f * sampleRate },
        { std::numeric_limits<float>::infinity(), 0.45f * sampleRate },
    };

    for (const auto& c : cases)
    {
        const auto a = render (makeFilter (c.cutoff, 0.3f, 0.0f, FilterMode::Lp24), input);
        const auto b = render (makeFilter (c.equivalent, 0.3f, 0.0f, FilterMode::Lp24), input);
        // Both filters should end up with the same coefficients, so the outputs are compared for
        // equality without a tolerance.
        EXPECT_EQ (a, b) << "cutoff " << c.cutoff;
    }

    EXPECT_NEAR (makeFilter (1000.0f, 0.0f, 0.0f, FilterMode::Lp24).g, std::tan (3.1415927f * 1000.0f / sampleRate), 1.0e-7f);
}

TEST (LadderFilter, ResonanceMapsToFeedbackGain)
{
    struct Case { float reso; float k; };
    // Feedback gain is 3.92 times the resonance after limiting that to 0..1, so 2 acts as 1, and
    // both -1 and NaN act as 0.
    const Case cases[] = { { 0.0f, 0.0f }, { 0.5f, 1.96f }, { 1.0f, 3.92f }, { 2.0f, 3.92f }, { -1.0f, 0.0f },
                           { std::numeric_limits<float>::quiet_NaN(), 0.0f } };

    for (const auto& c : cases)
        EXPECT_NEAR (makeFilter (1000.0f, c.reso, 0.0f, FilterMode::Lp24).k, c.k, 1.0e-6f) << c.reso;

    EXPECT_EQ (makeFilter (1000.0f, 0.0f, 1.0f, FilterMode::Lp24).driveGain, 7.0f);
}

TEST (LadderFilter, SmallSignalDcGainOfTheLowPassModes)
{
    test::ScopedFlushDenormals ftz;
    const float dc = 1.0e-3f; // small enough that the saturation is linear

    // The low-pass modes compensate the resonance at the input by 1 + k/2, so
    // the DC gain is (1 + k/2) / (1 + k); drive scales by its gain over its root.
    struct Case { FilterMode mode; float reso; float drive; float gain; };
    // k is 1.96, so the expected gain at half resonance is 1.98 / 2.96, about 0.669. Full drive
    // multiplies the input by 7 and divides the output by the root of 7, which leaves about 2.65.
    const float k = 0.5f * 3.92f;
    const Case cases[] = {
        { FilterMode::Lp24, 0.0f, 0.0f, 1.0f },
        { FilterMode::Lp12, 0.0f, 0.0f, 1.0f },
        { FilterMode::Lp24, 0.5f, 0.0f, (1.0f + 0.5f * k) / (1.0f + k) },
        { FilterMode::Lp12, 0.5f, 0.0f, (1.0f + 0.5f * k) / (1.0f + k) },
        { FilterMode::Lp24, 0.0f, 1.0f, std::sqrt (7.0f) },
    };

    for (const auto& c : cases)
    {
        // Dividing by the input turns the settled output into a gain that can be compared
        // directly.
        const float y = settledResponse (makeFilter (500.0f, c.reso, c.drive, c.mode), dc);
        EXPECT_NEAR (y / dc, c.gain, 1.0e-3f) << "mode " << toInt (c.mode) << " reso " << c.reso;
    }
}

TEST (LadderFilter, NoDcThroughHighPassAndBandPass)
{
    test::ScopedFlushDenormals ftz;

    for (FilterMode mode : { FilterMode::Hp24, FilterMode::Bp12 })
        for (float reso : { 0.0f, 0.7f })
        {
            // The input may be larger here: the saturated value settles to a constant too, and
            // these modes cancel any constant.
            const float y = settledResponse (makeFilter (800.0f, reso, 0.0f, mode), 0.2f);
            EXPECT_NEAR (y, 0.0f, 1.0e-5f) << "mode " << toInt (mode) << " reso " << reso;
        }
}

TEST (LadderFilter, LowPassAttenuatesAboveCutoff)
{
    test::ScopedFlushDenormals ftz;
    const int n = 48000;
    std::vector<float> low (n), high (n);
    for (int i = 0; i < n; ++i)
    {
        low[static_cast<size_t> (i)] = 0.1f * std::sin (2.0f * 3.1415927f * 100.0f * static_cast<float> (i) / sampleRate);
        high[static_cast<size_t> (i)] = 0.1f * std::sin (2.0f * 3.1415927f * 8000.0f * static_cast<float> (i) / sampleRate);
    }

    const auto f = makeFilter (1000.0f, 0.0f, 0.0f, FilterMode::Lp24);
    // The first 4800 samples, 0.1 s, are skipped because they hold the filter's start-up
    // transient. The remaining 43200 are 90 whole periods of the 100 Hz sine, so the cut does not
    // bias the level.
    const float passGain = rms (render (f, low), 4800) / rms (low);
    const float stopGain = rms (render (f, high), 4800) / rms (high);

    // Four equal poles at the cutoff: a decade below it each passes 1/sqrt(1.01).
    EXPECT_NEAR (passGain, 1.0f / (1.01f * 1.01f), 0.005f);
    // Three octaves above the cutoff four poles give about -72 dB.
    EXPECT_LT (20.0f * std::log10 (stopGain), -60.0f);
}

TEST (LadderFilter, StaysBoundedAtFullResonanceWithLoudInput)
{
    test::ScopedFlushDenormals ftz;
    const auto input = noise (48000, 20.0f);

    for (FilterMode mode : { FilterMode::Lp24, FilterMode::Lp12, FilterMode::Bp12, FilterMode::Hp24 })
        for (float cutoff : { 16.0f, 1000.0f, 21600.0f })
        {
            const auto out = render (makeFilter (cutoff, 1.0f, 1.0f, mode), input);
            for (float y : out)
            {
                ASSERT_TRUE (std::isfinite (y));
                ASSERT_LT (std::fabs (y), 20.0f) << "mode " << toInt (mode) << " cutoff " << cutoff;
            }
        }
}

TEST (LadderFilter, UnknownModeUsesTheUncompensatedFourPoleOutput)
{
    test::ScopedFlushDenormals ftz;
    const float dc = 1.0e-3f;
    const float k = 0.5f * 3.92f;
    // A resonance of 0.5 makes the compensation visible: without it the gain is 1 / 2.96, about
    // 0.338, half of what the low-pass modes give.
    const float y = settledResponse (makeFilter (500.0f, 0.5f, 0.0f, static_cast<FilterMode> (9)), dc);
    EXPECT_NEAR (y / dc, 1.0f / (1.0f + k), 1.0e-3f);
}

TEST (LadderFilter, SetParamsLeavesTheStates)
{
    auto f = makeFilter (1000.0f, 0.5f, 0.0f, FilterMode::Lp24);
    // One sample is processed first so that the states have moved away from zero; otherwise a
    // setParams that cleared them would go unnoticed.
    f.process (0.5f);
    const float s[] = { f.s1, f.s2, f.s3, f.s4 };
    f.setParams (300.0f, 0.1f, 0.2f, toInt (FilterMode::Hp24));
    EXPECT_EQ (f.s1, s[0]);
    EXPECT_EQ (f.s2, s[1]);
    EXPECT_EQ (f.s3, s[2]);
    EXPECT_EQ (f.s4, s[3]);
    // The new mode must have arrived, which shows that setParams did take effect while the states
    // stayed.
    EXPECT_EQ (f.mode, toInt (FilterMode::Hp24));
}

} // namespace
} // namespace brixolan
