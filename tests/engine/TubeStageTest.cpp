/*
 * Checks the tube stage's dry/wet mix, the shape of its distortion curve and its glow level, which
 * follows the driven signal. The tests prepare a stage, set drive, bias, warmth and mix in that
 * order, and process buffers in place. Glow and filter state carry over from block to block, so
 * tests that compare settings build a new stage for each one or call reset between runs.
 */
#include "TubeStage.h"

#include "ScopedFlushDenormals.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>

namespace brixolan
{
namespace
{

using test::makeNoise;
using test::makeSine;
using test::peakOf;
using test::renderBlocks;
using test::rms;

constexpr double sampleRate = 48000.0;

// In the order that setParams takes them.
struct TubeSettings
{
    float drive, bias, warmth, mix;
};

void PrintTo (const TubeSettings& s, std::ostream* os)
{
    *os << "drive" << s.drive << "_bias" << s.bias << "_warmth" << s.warmth << "_mix" << s.mix;
}

class TubeMixZero : public ::testing::TestWithParam<TubeSettings> {};

// A mix of 0 (a mix that is not a number or below 0 counts as 0) leaves the
// dry signal untouched, whatever the other settings do to the wet path.
TEST_P (TubeMixZero, PassesTheInputBitExactly)
{
    test::ScopedFlushDenormals ftz;
    const auto s = GetParam();

    TubeStage tube;
    tube.prepare (sampleRate);

    // A peak of 1.5 goes beyond full scale, so the dry path may not clip or limit either.
    const auto inLeft = makeSine (220.0, sampleRate, 9600, 1.5f);
    const auto inRight = makeNoise (9600, 0.8f);
    auto left = inLeft;
    auto right = inRight;

    for (int32_t start = 0; start < 9600; start += 480)
    {
        // The settings are sent again before each of the twenty blocks, so repeating them must not
        // disturb the dry signal.
        tube.setParams (s.drive, s.bias, s.warmth, s.mix);
        tube.process (left.data() + start, right.data() + start, 480);
    }

    EXPECT_EQ (0, std::memcmp (left.data(), inLeft.data(), left.size() * sizeof (float)));
    EXPECT_EQ (0, std::memcmp (right.data(), inRight.data(), right.size() * sizeof (float)));
}

// The last two rows put the wet path at full strength with a mix of NaN and of -0.5, where any
// leak of the wet signal would show at once.
INSTANTIATE_TEST_SUITE_P (Settings, TubeMixZero,
                          ::testing::Values (TubeSettings { 0.0f, 0.0f, 0.0f, 0.0f },
                                             TubeSettings { 1.0f, 1.0f, 1.0f, 0.0f },
                                             TubeSettings { 0.3f, 0.2f, 0.5f, 0.0f },
                                             TubeSettings { 1.0f, 1.0f, 1.0f, std::nanf ("") },
                                             TubeSettings { 1.0f, 1.0f, 1.0f, -0.5f }));

TEST (TubeStage, MixBlendsDryAndWet)
{
    test::ScopedFlushDenormals ftz;

    // Uses a new stage for each call, so that renders differ in the mix alone and can be compared
    // sample by sample.
    const auto render = [] (float mix)
    {
        TubeStage tube;
        tube.prepare (sampleRate);
        tube.setParams (0.8f, 0.5f, 0.7f, mix);
        auto left = makeSine (330.0, sampleRate, 4800, 0.7f);
        auto right = makeNoise (4800, 0.7f);
        renderBlocks (tube, left, right);
        // Puts the right channel behind the left, so one vector of 9600 samples covers both in the
        // comparison below.
        left.insert (left.end(), right.begin(), right.end());
        return left;
    };

    const auto dry = render (0.0f);
    const auto wet = render (1.0f);
    // If the wet signal were silent, the blend below would prove little.
    ASSERT_GT (test::peakOf (wet), 0.05f);

    for (float mix : { 0.25f, 0.5f, 2.0f })
    {
        const auto out = render (mix);
        // The upper limit: a mix of 2 must sound like 1. For 0.25, a dry sample of 0.4 and a wet
        // one of 0.8 must give 0.5.
        const float m = mix < 1.0f ? mix : 1.0f;
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_NEAR (out[i], dry[i] + (wet[i] - dry[i]) * m, 1.0e-6f) << "mix " << mix << ", sample " << i;
    }
}

// With drive 0, bias 0 and warmth 0 the stage has unity gain and a shaper of
// slope 1 at 0: small signals pass nearly unchanged at every rate, with the
// tone cut-off limited below the Nyquist frequency where 18 kHz exceeds it.
TEST (TubeStage, NeutralSettingsPassSmallSignalsNearlyUnchanged)
{
    test::ScopedFlushDenormals ftz;

    for (double rate : { 32000.0, 44100.0, 48000.0, 96000.0 })
    {
        TubeStage tube;
        tube.prepare (rate);
        tube.setParams (0.0f, 0.0f, 0.0f, 1.0f);

        for (double frequency : { 50.0, 300.0, 1000.0 })
        {
            // Clears what the previous tone left in the filters; the settings stay in force.
            tube.reset();
            const auto n = static_cast<int32_t> (rate);
            const auto in = makeSine (frequency, rate, n, 0.01f);
            auto left = in;
            auto right = in;
            renderBlocks (tube, left, right);

            // Compares the second half of one second, after the filters have settled. The
            // tolerance of 0.03 is about a quarter of a decibel.
            const double gain = rms (left, static_cast<size_t> (n / 2), static_cast<size_t> (n))
                              / rms (in, static_cast<size_t> (n / 2), static_cast<size_t> (n));
            EXPECT_NEAR (gain, 1.0, 0.03) << rate << " Hz rate, " << frequency << " Hz";
            EXPECT_TRUE (left == right);
        }
    }
}

TEST (TubeStage, BiasAddsEvenHarmonics)
{
    test::ScopedFlushDenormals ftz;

    // Second harmonic relative to the fundamental of a driven 200 Hz sine.
    const auto secondHarmonic = [] (float bias)
    {
        // A new stage per bias, so the two measurements do not influence each other.
        TubeStage tube;
        tube.prepare (sampleRate);
        tube.setParams (0.6f, bias, 0.0f, 1.0f);

        auto left = makeSine (200.0, sampleRate, 48000, 0.5f);
        auto right = left;
        renderBlocks (tube, left, right);
        // A curve that is symmetric about zero produces odd harmonics only, so 400 Hz can come
        // only from the asymmetry that the bias adds. The half second measured holds 100 whole
        // cycles of 200 Hz and 200 of 400 Hz.
        return test::toneAmplitude (left, 400.0, sampleRate, 24000, 48000)
             / test::toneAmplitude (left, 200.0, sampleRate, 24000, 48000);
    };

    EXPECT_LT (secondHarmonic (0.0f), 1.0e-4);
    EXPECT_GT (secondHarmonic (1.0f), 0.02);
}

TEST (TubeStage, ShaperKeepsZeroAndIsOddOnlyWithoutBias)
{
    for (float b : { 0.0f, 0.1f, 0.35f })
    {
        // Silence must stay silent at any of these bias values, or the stage would add a constant
        // offset.
        EXPECT_EQ (TubeStage::shape (0.0f, b), 0.0f) << b;

        for (float a = -8.0f; a <= 8.0f; a += 0.01f)
        {
            const float s = TubeStage::shape (a, b);
            ASSERT_TRUE (std::abs (s) < 1.5f) << a << ", bias " << b;
            // Both sides are booleans: the output is positive exactly when the input is, so the
            // curve never flips the sign.
            ASSERT_EQ (s > 0.0f, a > 0.0f) << a << ", bias " << b;

            const float mirrored = TubeStage::shape (-a, b);
            // Without bias the curve must mirror exactly. With bias it must differ, but only
            // inputs further from zero than the bias are checked: at 0.35, an input of 0.2 is left
            // out.
            if (b == 0.0f)
                ASSERT_EQ (s, -mirrored) << a;
            else if (std::abs (a) > b)
                ASSERT_NE (s, -mirrored) << a << ", bias " << b;
        }
    }
}

TEST (TubeStage, GlowSettlesAtItsFloorOnSilence)
{
    test::ScopedFlushDenormals ftz;

    TubeStage tube;
    tube.prepare (sampleRate);

    // Returns what process returns, which the first check below compares as the glow. The settings
    // are the same on each call, and the stage keeps its state between calls.
    const auto renderSilence = [&tube] (int32_t n)
    {
        std::vector<float> left (static_cast<size_t> (n), 0.0f), right (left);
        tube.setParams (1.0f, 0.2f, 0.5f, 1.0f);
        return tube.process (left.data(), right.data(), n);
    };

    // From 0 after prepare, 80 ms of silence covers 1 - 1/e of the way to 0.15.
    EXPECT_NEAR (renderSilence (3840), 0.15f * (1.0f - std::exp (-1.0f)), 1.0e-5f);

    // After a loud passage the glow falls back to the same floor.
    auto left = makeSine (440.0, sampleRate, 24000, 1.0f);
    auto right = left;
    tube.setParams (1.0f, 0.2f, 0.5f, 1.0f);
    renderBlocks (tube, left, right);
    // Makes sure that the glow really was high, since otherwise the fall below would prove
    // nothing.
    ASSERT_GT (tube.glow, 0.9f);

    // Fifty stretches of 80 ms, 4 seconds in all, which leaves the glow enough time to come within
    // the tolerance of its floor.
    for (int i = 0; i < 50; ++i)
        renderSilence (3840);

    EXPECT_NEAR (tube.glow, 0.15f, 1.0e-5f);
}

TEST (TubeStage, GlowRisesWithLevel)
{
    test::ScopedFlushDenormals ftz;

    // Starts at the floor for silence, so even the weakest tone has to lift the glow above it.
    float previous = 0.15f;
    for (float amplitude : { 0.001f, 0.01f, 0.05f, 0.2f })
    {
        TubeStage tube;
        tube.prepare (sampleRate);
        tube.setParams (1.0f, 0.0f, 0.0f, 1.0f);

        const auto in = makeSine (440.0, sampleRate, 48000, amplitude);
        auto left = in;
        auto right = in;
        // One second of steady tone lets the glow settle before it is compared.
        renderBlocks (tube, left, right);

        // At drive 1 the flat shelf passes the input, so the driven peak is
        // 25 times the input's.
        const float expected = 0.15f + 0.85f * fastTanh (0.5f * 25.0f * peakOf (in));
        // For an amplitude of 0.01 the argument is 0.5 * 25 * 0.01 = 0.125, and the expected glow
        // is about 0.256. At 0.2 the argument is 2.5 and the glow comes close to 1.
        EXPECT_NEAR (tube.glow, expected, 1.0e-3f) << amplitude;
        EXPECT_GT (tube.glow, previous) << amplitude;
        previous = tube.glow;
    }
}

TEST (TubeStage, LoudInputStaysBoundedAndResetSilences)
{
    test::ScopedFlushDenormals ftz;

    TubeStage tube;
    tube.prepare (44100.0);
    tube.setParams (1.0f, 1.0f, 1.0f, 1.0f);

    // Peaks of up to four times full scale, with noise on one side and a low tone on the other, at
    // maximum settings.
    auto left = makeNoise (44100, 4.0f);
    auto right = makeSine (50.0, 44100.0, 44100, 4.0f);
    renderBlocks (tube, left, right);

    // The shaper's output is below 1.02 + the lower branch's bend, and the
    // trim at drive 1 divides by 2.8.
    EXPECT_LT (peakOf (left), 1.5f);
    EXPECT_LT (peakOf (right), 1.5f);

    tube.reset();
    // Read before any further processing, since even silence lifts the glow towards its floor.
    EXPECT_EQ (tube.glow, 0.0f);

    std::vector<float> silenceL (512, 0.0f), silenceR (512, 0.0f);
    // The bias is still at 1, so exact zeros require both cleared filters and a curve that maps 0
    // to 0.
    tube.process (silenceL.data(), silenceR.data(), 512);
    EXPECT_EQ (peakOf (silenceL), 0.0f);
    EXPECT_EQ (peakOf (silenceR), 0.0f);
}

} // namespace
} // namespace brixolan
