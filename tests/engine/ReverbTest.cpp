/*
 * Feeds an impulse through the stereo reverb and judges it by line lengths, echo onset, tail
 * energy and what is left after a reset. Each test calls prepare with a sample rate before
 * anything else; those that render then call reset and set the mix before processing. Audio is
 * processed in place, so the buffers that carry the impulse come back holding the output.
 */
#include "Reverb.h"
#include "ScopedFlushDenormals.h"
#include "SignalMeasures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace brixolan
{
namespace
{

struct Rendered
{
    std::vector<float> left, right;
};

// The length must be at least 1, because the impulse is written to sample 0. The reverb keeps its
// state afterwards, which the reset test relies on.
Rendered renderImpulse (Reverb& reverb, size_t length)
{
    Rendered r { std::vector<float> (length, 0.0f), std::vector<float> (length, 0.0f) };
    r.left[0] = 1.0f;
    r.right[0] = 1.0f;

    for (size_t start = 0; start < length; start += 1000)
    {
        // The last block is cut to what remains, so process never runs past the buffers when the
        // length is not a multiple of 1000.
        const auto n = static_cast<int32_t> (std::min<size_t> (1000, length - start));
        reverb.process (r.left.data() + start, r.right.data() + start, n);
    }

    return r;
}

TEST (Reverb, LinesHaveTheClassicTuningsAt44100)
{
    // Each right line is 23 samples longer than its left partner, for example 1139 against 1116.
    const int32_t combsLeft[] = { 1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617 };
    const int32_t combsRight[] = { 1139, 1211, 1300, 1379, 1445, 1514, 1580, 1640 };
    const int32_t allpassesLeft[] = { 556, 441, 341, 225 };
    const int32_t allpassesRight[] = { 579, 464, 364, 248 };

    Reverb reverb;
    reverb.prepare (44100.0);

    // Both channels share one array: combs 0 to 7 are left and 8 to 15 right, and likewise
    // allpasses 0 to 3 and 4 to 7.
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ (reverb.combs[i].size(), combsLeft[i]);
        EXPECT_EQ (reverb.combs[i + 8].size(), combsRight[i]);
    }

    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (reverb.allpasses[i].size(), allpassesLeft[i]);
        EXPECT_EQ (reverb.allpasses[i + 4].size(), allpassesRight[i]);
    }
}

struct OnsetCase
{
    double sampleRate;
    long leftOnset;  // the shortest left comb, 1116 samples at 44.1 kHz, scaled
    long rightOnset; // the shortest right comb, 1139 samples at 44.1 kHz, scaled
};

class ReverbTuning : public testing::TestWithParam<OnsetCase> {};

// The wet signal begins when the shortest comb first returns its input, so
// the onset shows the comb lengths scaled to the rate (and truncated).
TEST_P (ReverbTuning, CombLengthsScaleWithTheRate)
{
    const auto c = GetParam();
    test::ScopedFlushDenormals ftz;

    Reverb reverb;
    reverb.prepare (c.sampleRate);
    reverb.reset();
    reverb.mix = 1.0f;

    const auto r = renderImpulse (reverb, 4000);

    EXPECT_EQ (r.left[0], 0.5f); // half the dry signal, nothing wet yet
    // The search starts at index 1 to step over the dry impulse, and a threshold of zero makes the
    // first non-zero sample count.
    EXPECT_EQ (test::firstIndexAbove (r.left, 0.0f, 1), c.leftOnset);
    EXPECT_EQ (test::firstIndexAbove (r.right, 0.0f, 1), c.rightOnset);

    // The first left and last right allpass stand for the rest. At 48 kHz they come to 605.2 and
    // 269.9, so 605 and 269 after truncation; rounding would give 270.
    const float scale = static_cast<float> (c.sampleRate) / 44100.0f;
    EXPECT_EQ (reverb.allpasses[0].size(), static_cast<int32_t> (556.0f * scale));
    EXPECT_EQ (reverb.allpasses[7].size(), static_cast<int32_t> (248.0f * scale));
}

INSTANTIATE_TEST_SUITE_P (Reverb, ReverbTuning, testing::Values (
    OnsetCase { 44100.0, 1116, 1139 },
    OnsetCase { 48000.0, 1214, 1239 },   // 1116 x 1.0884 = 1214.7
    OnsetCase { 96000.0, 2429, 2479 },
    OnsetCase { 22050.0, 558, 569 }));

struct DecayCase
{
    float room;
    float damp;
};

class ReverbDecay : public testing::TestWithParam<DecayCase> {};

TEST_P (ReverbDecay, TailDecaysAndStaysFinite)
{
    const auto c = GetParam();
    test::ScopedFlushDenormals ftz;

    Reverb reverb;
    reverb.prepare (48000.0);
    reverb.reset();
    reverb.room = c.room;
    reverb.damp = c.damp;
    reverb.mix = 1.0f;

    constexpr size_t second = 48000;
    const auto r = renderImpulse (reverb, 8 * second);

    // An assertion rather than an expectation, since energies summed from non-finite samples would
    // say nothing about decay.
    ASSERT_TRUE (test::allFinite (r.left) && test::allFinite (r.right));

    // The first window starts at sample 1 to leave out the dry impulse, which would otherwise
    // inflate the energy the next second is compared with.
    double previous = test::energy (r.left, 1, second) + test::energy (r.right, 1, second);
    EXPECT_GT (previous, 0.0);

    for (size_t s = 1; s < 8; ++s)
    {
        const double e = test::energy (r.left, s * second, (s + 1) * second)
                       + test::energy (r.right, s * second, (s + 1) * second);
        EXPECT_LT (e, previous) << "second " << s;
        previous = e;
    }
}

INSTANTIATE_TEST_SUITE_P (Reverb, ReverbDecay, testing::Values (
    DecayCase { 0.7f, 0.0f },
    DecayCase { 0.868f, 0.16f },
    DecayCase { 0.98f, 0.0f },
    DecayCase { 0.98f, 0.4f }));

TEST (Reverb, ResetSilencesTheTail)
{
    test::ScopedFlushDenormals ftz;

    Reverb reverb;
    reverb.prepare (48000.0);
    reverb.reset();
    reverb.mix = 1.0f;
    // The output is dropped; this call only fills the delay lines so that the reset has something
    // to clear.
    renderImpulse (reverb, 10000);

    reverb.reset();
    // Silence goes in for 20000 samples, far longer than any line at this rate (the longest is
    // about 1785), so leftover contents would have to come out.
    std::vector<float> left (20000, 0.0f), right (20000, 0.0f);
    reverb.process (left.data(), right.data(), 20000);

    // Only the input high-pass keeps a remnant of its state.
    EXPECT_LT (test::energy (left, 0, left.size()) + test::energy (right, 0, right.size()), 1.0e-30);
}

} // namespace
} // namespace brixolan
