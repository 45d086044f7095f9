#include "Fuzz.h"
#include "Overdrive.h"

#include "ScopedFlushDenormals.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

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

// drive/amount, tone, level
struct DriveSettings
{
    float drive, tone, level;
};

const DriveSettings driveSettings[] = {
    { 0.0f, 0.0f, 1.0f },
    { 0.5f, 0.6f, 0.7f },
    { 1.0f, 1.0f, 1.0f },
};

template <typename Stage>
std::vector<float> renderStage (Stage& stage, DriveSettings s, std::vector<float> left, std::vector<float> right)
{
    stage.prepare (sampleRate);
    stage.setParams (s.drive, s.tone, s.level);
    renderBlocks (stage, left, right);
    left.insert (left.end(), right.begin(), right.end());
    return left;
}

TEST (DriveStages, SilenceGivesSilence)
{
    test::ScopedFlushDenormals ftz;
    const std::vector<float> silence (4800, 0.0f);

    for (const auto& s : driveSettings)
    {
        Overdrive overdrive;
        // The clipper's fixed bias is removed to within float rounding.
        EXPECT_LT (peakOf (renderStage (overdrive, s, silence, silence)), 1.0e-7f) << s.drive;

        Fuzz fuzz;
        EXPECT_EQ (peakOf (renderStage (fuzz, s, silence, silence)), 0.0f) << s.drive;
    }
}

TEST (DriveStages, LoudInputStaysWithinTheClippersRange)
{
    test::ScopedFlushDenormals ftz;

    // The DC blocker subtracts a running average of the past from the
    // present, so its output stays within the span of the clipper's range;
    // the tone low-pass (below a quarter of the rate) averages.
    const float overdriveSpan = 2.0f * 1.0161f;
    const float fuzzSpan = 0.85f + 0.7f;

    const auto loudLeft = makeNoise (24000, 8.0f);
    const auto loudRight = makeSine (80.0, sampleRate, 24000, 20.0f);

    for (const auto& s : driveSettings)
    {
        Overdrive overdrive;
        const auto od = renderStage (overdrive, s, loudLeft, loudRight);
        EXPECT_LE (peakOf (od), overdrive.outGain * overdriveSpan) << s.drive;
        EXPECT_GT (peakOf (od), 0.2f * overdrive.outGain) << s.drive;

        Fuzz fuzz;
        const auto fz = renderStage (fuzz, s, loudLeft, loudRight);
        EXPECT_LE (peakOf (fz), fuzz.outGain * fuzzSpan) << s.drive;
        EXPECT_GT (peakOf (fz), 0.2f * fuzz.outGain) << s.drive;
    }
}

TEST (DriveStages, FuzzClipsPositiveHardAndNegativeSoftly)
{
    float maxOut = 0.0f, minOut = 0.0f;
    for (float h = -2000.0f; h <= 2000.0f; h += 0.01f)
    {
        const float c = Fuzz::clip (h);
        maxOut = std::max (maxOut, c);
        minOut = std::min (minOut, c);
    }

    // 1 after the cubic is 0.85; the negative half reaches 0.75 x 1.0161
    // before the cubic, about 0.696 after it.
    EXPECT_FLOAT_EQ (maxOut, 0.85f);
    const float negBeforeCubic = 0.75f * fastTanh (-4.5f);
    EXPECT_FLOAT_EQ (minOut, negBeforeCubic - 0.15f * negBeforeCubic * negBeforeCubic * negBeforeCubic);
    EXPECT_EQ (Fuzz::clip (0.0f), 0.0f);
}

TEST (DriveStages, LoudFuzzLeavesNoDc)
{
    test::ScopedFlushDenormals ftz;

    Fuzz fuzz;
    auto left = makeSine (110.0, sampleRate, 96000, 1.0f);
    auto right = left;
    fuzz.prepare (sampleRate);
    fuzz.setParams (1.0f, 0.5f, 1.0f);
    renderBlocks (fuzz, left, right);

    // The asymmetric clip has a large DC component before the blocker.
    EXPECT_GT (rms (left, 48000, 96000), 0.1);
    EXPECT_LT (std::abs (test::mean (left, 48000, 96000)), 1.0e-3);
}

TEST (DriveStages, OverdriveAtDriveZeroHasAnOutputGainOf1Point2TimesLevel)
{
    test::ScopedFlushDenormals ftz;

    for (float level : { 0.25f, 0.7f, 1.0f })
    {
        Overdrive overdrive;
        const auto in = makeSine (500.0, sampleRate, 48000, 0.01f);
        auto out = renderStage (overdrive, { 0.0f, 1.0f, level }, in, in);

        // Pre-gain 1 leaves the band above 720 Hz at 1 and the low band at
        // 1.1; fastTanh's slope near the bias and the tone cost about 1 %.
        const double gain = rms (out, 24000, 48000) / rms (in, 24000, 48000);
        EXPECT_GT (gain, 0.97 * 1.2 * level) << level;
        EXPECT_LT (gain, 1.1 * 1.2 * level) << level;
    }
}

TEST (DriveStages, OverdriveDrivesTheHighBandHarder)
{
    test::ScopedFlushDenormals ftz;

    // At drive 0.5 the band above 720 Hz gets 16 times the gain, the low band
    // 1 + 1.6; with a small input the clipper stays nearly linear.
    const auto gainAt = [] (double frequency)
    {
        Overdrive overdrive;
        const auto in = makeSine (frequency, sampleRate, 48000, 0.001f);
        auto out = renderStage (overdrive, { 0.5f, 1.0f, 1.0f }, in, in);
        return rms (out, 24000, 48000) / rms (in, 24000, 48000);
    };

    EXPECT_GT (gainAt (5000.0) / gainAt (60.0), 4.0);
}

TEST (DriveStages, ResetClearsTheStates)
{
    test::ScopedFlushDenormals ftz;
    const auto loud = makeNoise (4800, 2.0f);
    const std::vector<float> silence (256, 0.0f);

    Overdrive overdrive;
    renderStage (overdrive, driveSettings[1], loud, loud);
    overdrive.reset();
    auto left = silence, right = silence;
    overdrive.process (left.data(), right.data(), 256);
    EXPECT_LT (peakOf (left), 1.0e-7f);
    EXPECT_LT (peakOf (right), 1.0e-7f);

    Fuzz fuzz;
    renderStage (fuzz, driveSettings[1], loud, loud);
    fuzz.reset();
    left = silence;
    right = silence;
    fuzz.process (left.data(), right.data(), 256);
    EXPECT_EQ (peakOf (left), 0.0f);
    EXPECT_EQ (peakOf (right), 0.0f);
}

} // namespace
} // namespace brixolan
