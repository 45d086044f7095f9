/*
 * Checks the three-band equaliser by its effect on noise and sine tones: its gain at chosen
 * frequencies, its limits for the mid centre, its handling of tiny setting changes and its reset.
 * Each test prepares an equaliser, sets the bands where needed and then renders in place with
 * renderBlocks. Two parameterised suites take their settings and expected results from tables, so
 * a new case is one more row.
 */
#include "ThreeBandEq.h"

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
using test::renderBlocks;
using test::toDb;
using test::toneAmplitude;

TEST (ThreeBandEq, FlatSettingIsTheIdentity)
{
    test::ScopedFlushDenormals ftz;

    for (double rate : { 32000.0, 44100.0, 48000.0, 96000.0 })
    {
        ThreeBandEq eq;
        // setParams is not called, so this also requires that a newly built and prepared equaliser
        // is flat.
        eq.prepare (rate);

        const auto in = makeNoise (8192, 0.9f);
        auto left = in;
        auto right = in;
        renderBlocks (eq, left, right);

        for (size_t i = 0; i < in.size(); ++i)
        {
            ASSERT_NEAR (left[i], in[i], 1.0e-5f) << rate << " Hz, sample " << i;
            ASSERT_NEAR (right[i], in[i], 1.0e-5f) << rate << " Hz, sample " << i;
        }
    }
}

// The first four fields are in the order of setParams. The tone is the frequency at which the gain
// is measured, which need not be the centre of a band.
struct GainCase
{
    float low, mid, midFreq, high;
    double toneHz;
    double expectedDb;
    double toleranceDb;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// GainCase. Without it, failures would show the case as raw bytes.
void PrintTo (const GainCase& c, std::ostream* os)
{
    *os << "low" << c.low << "_mid" << c.mid << "_f" << c.midFreq << "_high" << c.high << "_at" << c.toneHz << "Hz";
}

class ThreeBandEqGain : public ::testing::TestWithParam<GainCase> {};

// The gain of a steady sine tone through the equaliser at 48 kHz, measured
// over one second (a whole number of cycles of every tone used).
TEST_P (ThreeBandEqGain, MatchesTheCookbookResponse)
{
    test::ScopedFlushDenormals ftz;
    const auto c = GetParam();
    constexpr double rate = 48000.0;

    ThreeBandEq eq;
    eq.prepare (rate);
    eq.setParams (c.low, c.mid, c.midFreq, c.high);

    // 1.5 seconds: the first 24000 samples let the filters settle and the remaining 48000 are
    // measured.
    const auto in = makeSine (c.toneHz, rate, 72000, 0.25f);
    auto left = in;
    auto right = in;
    renderBlocks (eq, left, right);

    // Dividing by the same measurement of the input cancels the amplitude of 0.25. An output of
    // 0.5 would be a gain of 2, about 6 dB.
    const double gainDb = toDb (toneAmplitude (left, c.toneHz, rate, 24000, 72000)
                                / toneAmplitude (in, c.toneHz, rate, 24000, 72000));
    EXPECT_NEAR (gainDb, c.expectedDb, c.toleranceDb);
    // Both channels got the same input, so any difference would mean that they do not share
    // coefficients or start from the same state.
    EXPECT_TRUE (left == right);
}

// Shelves reach their full gain far from the corner and half of it (in dB)
// at the corner; the peak has its full gain at its centre.
INSTANTIATE_TEST_SUITE_P (Bands, ThreeBandEqGain, ::testing::Values (
    GainCase { 6.0f, 0.0f, 1000.0f, 0.0f, 20.0, 6.0, 0.05 },
    GainCase { 6.0f, 0.0f, 1000.0f, 0.0f, 120.0, 3.0, 0.05 },
    GainCase { 6.0f, 0.0f, 1000.0f, 0.0f, 10000.0, 0.0, 0.05 },
    GainCase { -12.0f, 0.0f, 1000.0f, 0.0f, 20.0, -12.0, 0.05 },
    GainCase { -12.0f, 0.0f, 1000.0f, 0.0f, 120.0, -6.0, 0.05 },
    GainCase { 0.0f, 9.0f, 1000.0f, 0.0f, 1000.0, 9.0, 0.05 },
    GainCase { 0.0f, 9.0f, 1000.0f, 0.0f, 20.0, 0.0, 0.05 },
    GainCase { 0.0f, -6.0f, 3000.0f, 0.0f, 3000.0, -6.0, 0.05 },
    GainCase { 0.0f, 9.0f, 100.0f, 0.0f, 200.0, 9.0, 0.05 },     // centre limited to 200 Hz
    GainCase { 0.0f, 9.0f, 12000.0f, 0.0f, 8000.0, 9.0, 0.05 },  // centre limited to 8 kHz
    GainCase { 0.0f, 0.0f, 1000.0f, 6.0f, 8000.0, 3.0, 0.05 },
    GainCase { 0.0f, 0.0f, 1000.0f, 6.0f, 20000.0, 6.0, 0.05 },
    GainCase { 0.0f, 0.0f, 1000.0f, 6.0f, 100.0, 0.0, 0.05 },
    GainCase { 0.0f, 0.0f, 1000.0f, -12.0f, 8000.0, -6.0, 0.05 },
    GainCase { 6.0f, 9.0f, 1000.0f, -6.0f, 1000.0, 9.0, 0.05 }));

TEST (ThreeBandEq, LimitedCentreMovesTheBand)
{
    test::ScopedFlushDenormals ftz;
    constexpr double rate = 48000.0;

    // With the centre asked at 100 Hz the band sits at 200 Hz, so 100 Hz is
    // on its skirt and gets clearly less than the full gain.
    ThreeBandEq eq;
    eq.prepare (rate);
    eq.setParams (0.0f, 9.0f, 100.0f, 0.0f);

    const auto in = makeSine (100.0, rate, 72000, 0.25f);
    auto left = in;
    auto right = in;
    renderBlocks (eq, left, right);

    const double gainDb = toDb (toneAmplitude (left, 100.0, rate, 24000, 72000)
                                / toneAmplitude (in, 100.0, rate, 24000, 72000));
    // A band really centred on 100 Hz would give 9 dB here and fail the upper bound; the lower
    // bound requires that the skirt still reaches this tone.
    EXPECT_LT (gainDb, 7.0);
    EXPECT_GT (gainDb, 3.0);
}

// The setting given to the second equaliser, and whether its output must then differ from the
// reference.
struct ChangeCase
{
    float low, mid, midFreq, high;
    bool recomputes;
};

void PrintTo (const ChangeCase& c, std::ostream* os)
{
    *os << "low" << c.low << "_mid" << c.mid << "_f" << c.midFreq << "_high" << c.high;
}

class ThreeBandEqChange : public ::testing::TestWithParam<ChangeCase> {};

// Two equalisers with the same history render the same input; one of them
// is given the slightly changed setting first.
TEST_P (ThreeBandEqChange, ChangesBelowTheThresholdChangeNothing)
{
    test::ScopedFlushDenormals ftz;
    const auto c = GetParam();

    // Both get the same setting and the same noise first, so their filter states are equal and not
    // zero when the change arrives. Any later difference then comes from the change alone.
    ThreeBandEq reference, changed;
    for (auto* eq : { &reference, &changed })
    {
        eq->prepare (48000.0);
        eq->setParams (3.0f, -4.0f, 1000.0f, 5.0f);
        auto left = makeNoise (1024, 0.5f);
        auto right = left;
        renderBlocks (*eq, left, right);
    }

    changed.setParams (c.low, c.mid, c.midFreq, c.high);

    // Another seed than in the warm-up, with the same signal for both equalisers.
    auto refLeft = makeNoise (4096, 0.5f, 0x13579bdfu);
    auto refRight = refLeft;
    auto left = refLeft;
    auto right = refRight;
    renderBlocks (reference, refLeft, refRight);
    renderBlocks (changed, left, right);

    const bool identical = std::memcmp (left.data(), refLeft.data(), left.size() * sizeof (float)) == 0
                        && std::memcmp (right.data(), refRight.data(), right.size() * sizeof (float)) == 0;
    // Works both ways: a change below the threshold must give the same bits, and a larger one must
    // show in the output.
    EXPECT_EQ (identical, ! c.recomputes);
}

// Steps of 0.00005 dB have to be ignored, while 0.01 dB or 10 Hz have to take effect, so the gain
// threshold must lie between the first two.
INSTANTIATE_TEST_SUITE_P (Steps, ThreeBandEqChange, ::testing::Values (
    ChangeCase { 3.00005f, -4.0f, 1000.0f, 5.0f, false },
    ChangeCase { 3.0f, -4.00005f, 1000.0f, 5.0f, false },
    ChangeCase { 3.0f, -4.0f, 1000.0f, 4.99995f, false },
    ChangeCase { 3.01f, -4.0f, 1000.0f, 5.0f, true },
    ChangeCase { 3.0f, -4.0f, 1010.0f, 5.0f, true },
    ChangeCase { 3.0f, -4.0f, 1000.0f, 5.01f, true }));

TEST (ThreeBandEq, ResetClearsTheStatesButKeepsTheSetting)
{
    test::ScopedFlushDenormals ftz;

    ThreeBandEq eq;
    eq.prepare (48000.0);
    eq.setParams (12.0f, 12.0f, 500.0f, 12.0f);

    auto left = makeNoise (4096, 0.5f);
    auto right = left;
    renderBlocks (eq, left, right);
    // The filters still ring from the noise here. Exact zeros out of the silence below show that
    // nothing of it is left.
    eq.reset();

    std::vector<float> silenceL (256, 0.0f), silenceR (256, 0.0f);
    eq.process (silenceL.data(), silenceR.data(), 256);
    EXPECT_EQ (test::peakOf (silenceL), 0.0f);
    EXPECT_EQ (test::peakOf (silenceR), 0.0f);

    // Tests the other half of the rule. The mid band is centred on this tone at 12 dB, so more
    // than 11 dB shows that the setting survived the reset; a flat equaliser would give 0 dB.
    auto tone = makeSine (500.0, 48000.0, 48000, 0.1f);
    auto toneR = tone;
    renderBlocks (eq, tone, toneR);
    EXPECT_GT (toDb (toneAmplitude (tone, 500.0, 48000.0, 24000, 48000) / 0.1), 11.0);
}

} // namespace
} // namespace brixolan
