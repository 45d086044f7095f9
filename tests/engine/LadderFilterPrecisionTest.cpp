/*
 * Runs the ladder filter beside a plain, unoptimised form of the same equations and measures how
 * far the two drift apart. The reference copies the filter's coefficients once, so it has to be
 * built after setParams, and from then on each keeps its own four states. Both get the same input,
 * and the energy of their difference is set against the energy of the reference.
 */
#include "LadderFilter.h"
#include "ScopedFlushDenormals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace brixolan
{
namespace
{

// The filter's solve written out term by term on every sample, as a
// reference for the per-sample constants the filter derives in setParams.
struct StraightLadder
{
    float g, G, k, driveGain, s1 = 0, s2 = 0, s3 = 0, s4 = 0;
    int32_t mode;

    explicit StraightLadder (const LadderFilter& f)
        : g (f.g), G (f.G), k (f.k), driveGain (f.driveGain), mode (f.mode) {}

    // One trapezoidal one-pole step. The output lies halfway between the old and the new state, so
    // both s and y move by the same v.
    float stage (float in, float& s) const
    {
        const float v = (in - s) * G;
        const float y = s + v;
        s = y + v;
        return y;
    }

    float process (float x)
    {
        const float h = 1.0f / (1.0f + g);
        // With h equal to 1 - G, the fourth stage puts out G^4 times the ladder's input plus S,
        // the part that comes from the stored states alone.
        const float S = G * G * G * h * s1 + G * G * h * s2 + G * h * s3 + h * s4;
        const float u = x * driveGain;
        const float c = (mode == 0 || mode == 1) ? 1.0f + 0.5f * k : 1.0f;
        const float G4 = G * G * G * G;
        // The feedback has no delay: a = c u - k (G^4 a + S), solved for a, equals this
        // expression. The saturation is applied only after this linear solve.
        const float a = c * u - k * (G4 * c * u + S) / (1.0f + k * G4);
        const float t = fastTanh (a);
        // The order matters, since each stage takes the output of the one before and updates its
        // own state.
        const float y1 = stage (t, s1), y2 = stage (y1, s2), y3 = stage (y2, s3), y4 = stage (y3, s4);
        // Band pass and high pass cancel a constant input: their weights, 2 - 2 and 1 - 4 + 6 - 4
        // + 1, add up to 0.
        const float out = mode == 1 ? y2 : mode == 2 ? 2.0f * (y1 - y2)
                        : mode == 3 ? t - 4.0f * y1 + 6.0f * y2 - 4.0f * y3 + y4 : y4;
        return out / std::sqrt (driveGain);
    }
};

TEST (LadderFilterPrecision, StaysWithin100DbOfTheStraightForm)
{
    test::ScopedFlushDenormals ftz;

    struct Case { float cutoff, reso, drive; FilterMode mode; };
    const Case cases[] = {
        { 2000.0f, 0.2f, 0.0f, FilterMode::Lp24 }, { 300.0f, 1.0f, 1.0f, FilterMode::Lp24 },
        { 8000.0f, 0.9f, 0.5f, FilterMode::Lp12 }, { 1000.0f, 0.7f, 0.3f, FilterMode::Bp12 },
        { 500.0f, 0.95f, 1.0f, FilterMode::Hp24 }, { 21000.0f, 0.0f, 0.0f, FilterMode::Hp24 },
        { 16.0f, 1.0f, 0.2f, FilterMode::Lp24 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.cutoff) + " Hz, mode " + std::to_string (toInt (c.mode)));
        LadderFilter filter;
        filter.setParams (c.cutoff, c.reso, c.drive, toInt (c.mode));
        StraightLadder reference (filter);

        // A saw sweep with noise, loud enough to drive the saturation.
        uint32_t rng = 0x1357u;
        // Sums are kept in double because the error's share is below 1e-10, too small for a float
        // sum.
        double error = 0.0, signal = 0.0;
        float phase = 0.0f;
        for (int i = 0; i < 48000; ++i)
        {
            // The step grows from 0.002 to about 0.042 cycles per sample and starts over every
            // 4000 samples.
            phase += 0.002f + 0.00001f * static_cast<float> (i % 4000);
            phase -= std::floor (phase);
            const float x = (2.0f * phase - 1.0f) * 0.8f + 0.2f * bipolarRandom (rng);
            const float fast = filter.process (x);
            const float straight = reference.process (x);
            error += static_cast<double> (fast - straight) * (fast - straight);
            signal += static_cast<double> (straight) * straight;
        }

        ASSERT_GT (signal, 0.0);
        // The tiny offset keeps the logarithm finite when both forms agree exactly, which then
        // reads as -300 dB.
        EXPECT_LT (10.0 * std::log10 (error / signal + 1.0e-30), -100.0);
    }
}

} // namespace
} // namespace brixolan
