#include "Compressor.h"
#include "ScopedFlushDenormals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace brixolan
{
namespace
{

struct SteadyCase
{
    float overDb;       // input level relative to the threshold
    float makeupDb;
    float expectedGrDb; // settled gain reduction
};

class CompressorStaticCurve : public testing::TestWithParam<SteadyCase> {};

// Threshold -18 dB, ratio 4: no reduction well below, the 6 dB knee around
// the threshold, (level - threshold)(1 - 1/ratio) above it.
TEST_P (CompressorStaticCurve, SteadyLevelSettlesOnTheCurve)
{
    const auto c = GetParam();
    test::ScopedFlushDenormals ftz;

    Compressor comp;
    comp.prepare (48000.0);
    comp.reset();
    comp.setParams (-18.0f, 4.0f, 5.0f, 50.0f, c.makeupDb);

    const float level = std::pow (10.0f, (-18.0f + c.overDb) / 20.0f);
    std::vector<float> left (512), right (512);

    for (int block = 0; block < 200; ++block)
    {
        // Opposite polarities: the detector takes the larger magnitude.
        std::fill (left.begin(), left.end(), level);
        std::fill (right.begin(), right.end(), -0.5f * level);
        comp.process (left.data(), right.data(), 512);
    }

    EXPECT_NEAR (comp.blockMaxDb, c.expectedGrDb, 2.0e-3);

    const float measuredGainDb = 20.0f * std::log10 (left.back() / level);
    EXPECT_NEAR (measuredGainDb, c.makeupDb - c.expectedGrDb, 2.0e-3);
    EXPECT_NEAR (right.back() / left.back(), -0.5f, 1.0e-6);
}

INSTANTIATE_TEST_SUITE_P (Compressor, CompressorStaticCurve, testing::Values (
    SteadyCase { -20.0f, 0.0f, 0.0f },
    SteadyCase { -3.0f, 0.0f, 0.0f },
    SteadyCase { -1.5f, 0.0f, 0.140625f },  // 0.75 * 1.5^2 / 12
    SteadyCase { 0.0f, 0.0f, 0.5625f },
    SteadyCase { 1.5f, 0.0f, 1.265625f },   // 0.75 * 4.5^2 / 12
    SteadyCase { 3.0f, 0.0f, 2.25f },
    SteadyCase { 6.0f, 0.0f, 4.5f },
    SteadyCase { 12.0f, 0.0f, 9.0f },
    SteadyCase { 6.0f, 6.0f, 4.5f },
    SteadyCase { -20.0f, 3.0f, 0.0f }));

TEST (Compressor, AttackAndReleaseFollowTheirTimeConstants)
{
    test::ScopedFlushDenormals ftz;

    Compressor comp;
    comp.prepare (48000.0);
    comp.reset();
    comp.setParams (-18.0f, 4.0f, 10.0f, 100.0f, 0.0f);

    // 12 dB over: the reduction heads for 9 dB with the attack time.
    const float loud = std::pow (10.0f, -6.0f / 20.0f);
    std::vector<float> left (480, loud), right (480, loud);
    comp.process (left.data(), right.data(), 480); // 10 ms
    EXPECT_NEAR (comp.envelopeDb, 9.0f * (1.0f - std::exp (-1.0f)), 0.02f);

    for (int i = 0; i < 20; ++i)
    {
        std::fill (left.begin(), left.end(), loud);
        std::fill (right.begin(), right.end(), loud);
        comp.process (left.data(), right.data(), 480);
    }

    // Silence: it falls back with the release time; the meter holds the
    // largest value of the call.
    std::vector<float> quietL (4800, 0.0f), quietR (4800, 0.0f);
    comp.process (quietL.data(), quietR.data(), 4800); // 100 ms
    EXPECT_NEAR (comp.envelopeDb, 9.0f * std::exp (-1.0f), 0.02f);
    EXPECT_NEAR (comp.blockMaxDb, 9.0f, 0.01f);
}

TEST (Compressor, SettingsAreLimited)
{
    Compressor comp;
    comp.prepare (48000.0);
    comp.setParams (-18.0f, 0.5f, 0.0f, 0.0f, 0.0f);

    Compressor limited;
    limited.prepare (48000.0);
    limited.setParams (-18.0f, 1.0f, 0.1f, 1.0f, 0.0f);

    EXPECT_EQ (comp.ratio, limited.ratio);
    EXPECT_EQ (comp.attackCoef, limited.attackCoef);
    EXPECT_EQ (comp.releaseCoef, limited.releaseCoef);

    // Ratio 1 compresses nothing, however loud.
    std::vector<float> left (256, 0.9f), right (256, 0.9f);
    comp.process (left.data(), right.data(), 256);
    EXPECT_EQ (comp.blockMaxDb, 0.0f);
    EXPECT_EQ (left.back(), 0.9f);
}

} // namespace
} // namespace brixolan
