/*
 * Runs the chorus on stereo buffers it overwrites in place and checks the result from outside. One
 * test feeds an impulse and bounds when its delayed copy may appear; the other alternates the mix
 * over a long run and then reads the oscillator phase. Both prepare and reset the chorus before
 * setting its public parameters and processing.
 */
#include "Chorus.h"
#include "ScopedFlushDenormals.h"
#include "SignalMeasures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace brixolan
{
namespace
{

struct ChorusCase
{
    double sampleRate;
    float rateHz;
    float depthMs;
};

class ChorusImpulse : public testing::TestWithParam<ChorusCase> {};

// With mix 1 the output is half the dry signal plus the full wet signal, and
// the wet copy of an impulse arrives between 7 ms and 7 ms + depth.
TEST_P (ChorusImpulse, WetCopyArrivesWithinTheSweep)
{
    const auto c = GetParam();
    test::ScopedFlushDenormals ftz;

    Chorus chorus;
    chorus.prepare (c.sampleRate);
    chorus.reset();
    chorus.rateHz = c.rateHz;
    chorus.depthMs = c.depthMs;
    chorus.mix = 1.0f;

    const auto n = static_cast<size_t> (c.sampleRate * 0.05);
    std::vector<float> left (n, 0.0f), right (n, 0.0f);
    left[0] = 1.0f;
    // Opposite signs let the checks on the first sample tell the two channels apart.
    right[0] = -1.0f;
    chorus.process (left.data(), right.data(), static_cast<int32_t> (n));

    EXPECT_EQ (left[0], 0.5f);
    EXPECT_EQ (right[0], -0.5f);

    // One sample of margin on each side absorbs rounding: at 44100 Hz, 308.7 floors to 308 and
    // gives 307.
    const auto earliest = static_cast<size_t> (std::floor (0.007 * c.sampleRate)) - 1;
    const auto latest = static_cast<size_t> (std::ceil ((0.007 + c.depthMs * 0.001) * c.sampleRate)) + 1;

    for (const auto* channel : { &left, &right })
    {
        // The search starts at sample 1, since the dry impulse at 0 would otherwise count as the
        // onset.
        const long onset = test::firstIndexAbove (*channel, 1.0e-6f, 1);
        ASSERT_GE (onset, static_cast<long> (earliest));
        EXPECT_LE (onset, static_cast<long> (latest));
        // Exactly zero energy after the window means the wet copy does not recirculate.
        EXPECT_EQ (test::energy (*channel, latest + 1, n), 0.0);
        EXPECT_GT (test::energy (*channel, earliest, latest + 1), 0.1);
    }
}

INSTANTIATE_TEST_SUITE_P (Chorus, ChorusImpulse, testing::Values (
    ChorusCase { 48000.0, 0.05f, 0.5f },
    ChorusCase { 48000.0, 4.05f, 6.5f },
    ChorusCase { 44100.0, 1.0f, 3.0f },
    ChorusCase { 96000.0, 2.5f, 6.5f }));

TEST (Chorus, MixZeroPassesTheInputAndLongRunsStayFinite)
{
    test::ScopedFlushDenormals ftz;

    Chorus chorus;
    chorus.prepare (44100.0);
    chorus.reset();
    chorus.rateHz = 4.05f;
    chorus.depthMs = 6.5f;

    std::vector<float> left (1024), right (1024);

    // 200 blocks of 1024 samples last about 4.6 s, some 18 sweeps at 4.05 Hz, so the phase has to
    // wrap repeatedly.
    for (int block = 0; block < 200; ++block)
    {
        for (size_t i = 0; i < left.size(); ++i)
        {
            left[i] = std::sin (0.01f * static_cast<float> (block * 1024 + static_cast<int> (i)));
            right[i] = -left[i];
        }

        // Copied first because process overwrites its input.
        const auto dryLeft = left;
        chorus.mix = block % 2 == 0 ? 0.0f : 1.0f;
        chorus.process (left.data(), right.data(), 1024);

        if (block % 2 == 0)
            EXPECT_EQ (left, dryLeft);
        else
            ASSERT_TRUE (test::allFinite (left) && test::allFinite (right));
    }

    EXPECT_GE (chorus.phase, 0.0f);
    EXPECT_LT (chorus.phase, 1.0f);
}

} // namespace
} // namespace brixolan
