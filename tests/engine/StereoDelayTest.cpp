#include "ScopedFlushDenormals.h"
#include "SignalMeasures.h"
#include "StereoDelay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace brixolan
{
namespace
{

constexpr double rate = 48000.0;

// A delay prepared at 48 kHz whose time has settled at `ms` (the time glides
// from its 375 ms start, so it first runs over silence).
StereoDelay settledDelay (float ms, float feedback, float mix)
{
    StereoDelay delay;
    delay.prepare (rate);
    delay.reset();
    delay.setTimeMs (ms);
    delay.setFeedback (feedback);
    delay.mix = mix;

    std::vector<float> left (4800, 0.0f), right (4800, 0.0f);

    for (int i = 0; i < 40; ++i) // 4 s, over 30 time constants
        delay.process (left.data(), right.data(), 4800);

    return delay;
}

struct Rendered
{
    std::vector<float> left, right;
};

// An impulse of `amplitude` in both channels, then silence, in blocks of 512.
Rendered renderImpulse (StereoDelay& delay, size_t length, float amplitude = 1.0f)
{
    Rendered r { std::vector<float> (length, 0.0f), std::vector<float> (length, 0.0f) };
    r.left[0] = r.right[0] = amplitude;

    for (size_t start = 0; start < length; start += 512)
    {
        const auto n = static_cast<int32_t> (std::min<size_t> (512, length - start));
        delay.process (r.left.data() + start, r.right.data() + start, n);
    }

    return r;
}

struct TimeCase
{
    float ms;
    long expectedSamples;
};

class StereoDelayTimes : public testing::TestWithParam<TimeCase> {};

// The first echo sounds on the left after the delay time and the next on the
// right after twice the time, then left again; nothing arrives early.
TEST_P (StereoDelayTimes, EchoesAlternateFromLeftToRight)
{
    const auto c = GetParam();
    test::ScopedFlushDenormals ftz;

    auto delay = settledDelay (c.ms, 0.5f, 1.0f);
    const long d = c.expectedSamples;
    const auto r = renderImpulse (delay, static_cast<size_t> (3 * d + 64));

    constexpr float threshold = 1.0e-3f;
    EXPECT_EQ (test::firstIndexAbove (r.left, threshold, 1), d);
    EXPECT_EQ (test::firstIndexAbove (r.right, threshold, 1), 2 * d);
    EXPECT_EQ (test::firstIndexAbove (r.left, threshold, static_cast<size_t> (d + 16)), 3 * d);

    // Each repeat is quieter: the feedback scales it, the 6 kHz low-pass
    // smooths it.
    const double first = test::energy (r.left, d, d + 16);
    const double second = test::energy (r.right, 2 * d, 2 * d + 16);
    const double third = test::energy (r.left, 3 * d, 3 * d + 16);
    EXPECT_GT (first, 0.5);
    EXPECT_LT (second, 0.25 * first * 1.01);
    EXPECT_LT (third, 0.25 * second * 1.01);
}

INSTANTIATE_TEST_SUITE_P (StereoDelay, StereoDelayTimes, testing::Values (
    TimeCase { 100.0f, 4800 },
    TimeCase { 375.0f, 18000 },
    TimeCase { 2000.0f, 96000 },
    TimeCase { 5000.0f, 96000 }, // limited to 2000 ms
    TimeCase { 12.5f, 600 }));

TEST (StereoDelay, ShortestTimeIsOneMillisecond)
{
    test::ScopedFlushDenormals ftz;

    for (float ms : { 0.0f, -5.0f, 1.0f, std::numeric_limits<float>::quiet_NaN() })
    {
        auto delay = settledDelay (ms, 0.0f, 1.0f);
        const auto r = renderImpulse (delay, 256);
        EXPECT_EQ (test::firstIndexAbove (r.left, 1.0e-3f, 1), 48) << ms;
    }
}

struct FeedbackCase
{
    float requested;
    float actsAs;
};

class StereoDelayFeedback : public testing::TestWithParam<FeedbackCase> {};

TEST_P (StereoDelayFeedback, FeedbackIsLimited)
{
    const auto c = GetParam();
    test::ScopedFlushDenormals ftz;

    auto requested = settledDelay (10.0f, c.requested, 0.7f);
    auto reference = settledDelay (10.0f, c.actsAs, 0.7f);
    const auto a = renderImpulse (requested, 48000, 0.8f);
    const auto b = renderImpulse (reference, 48000, 0.8f);

    EXPECT_EQ (a.left, b.left);
    EXPECT_EQ (a.right, b.right);
}

INSTANTIATE_TEST_SUITE_P (StereoDelay, StereoDelayFeedback, testing::Values (
    FeedbackCase { 1.2f, 0.95f },
    FeedbackCase { 100.0f, 0.95f },
    FeedbackCase { -0.5f, 0.0f },
    FeedbackCase { std::numeric_limits<float>::quiet_NaN(), 0.0f }));

TEST (StereoDelay, HighestFeedbackStillDiesAway)
{
    test::ScopedFlushDenormals ftz;

    auto delay = settledDelay (10.0f, 0.95f, 1.0f);
    const auto r = renderImpulse (delay, 5 * 48000, 1.0f);

    ASSERT_TRUE (test::allFinite (r.left) && test::allFinite (r.right));

    const double early = test::energy (r.left, 1, 48000) + test::energy (r.right, 1, 48000);
    const double late = test::energy (r.left, 4 * 48000, 5 * 48000) + test::energy (r.right, 4 * 48000, 5 * 48000);
    EXPECT_LT (late, early * 1.0e-3);
}

TEST (StereoDelay, TimeChangesGlide)
{
    test::ScopedFlushDenormals ftz;

    auto delay = settledDelay (100.0f, 0.0f, 1.0f);
    delay.setTimeMs (200.0f);

    // After one 120 ms time constant the read position has covered about 63 %
    // of the way, and an impulse sent then returns after that time.
    std::vector<float> silenceL (5760, 0.0f), silenceR (5760, 0.0f);
    delay.process (silenceL.data(), silenceR.data(), 5760);

    const auto r = renderImpulse (delay, 16000);
    const long onset = test::firstIndexAbove (r.left, 1.0e-3f, 1);
    const double expected = (200.0 - 100.0 * std::exp (-1.0)) * 48.0;

    // The time keeps growing while the echo is on its way, so it comes a
    // little later than the position at the moment of sending.
    EXPECT_GT (onset, expected);
    EXPECT_LT (onset, 200 * 48);
}

} // namespace
} // namespace brixolan
