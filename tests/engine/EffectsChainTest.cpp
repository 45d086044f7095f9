/*
 * Feeds chosen signals through a complete effects chain at 48 kHz and checks the samples that come
 * out, plus the compressor's gain reduction readout. Tests take a chain that is prepared and then
 * reset, and the signal tests switch off what would colour the result, so that one effect can be
 * read straight from the output. Settings that glide need time, so several tests render silence
 * until they have settled before they send the signal that counts. Processing works in place: the
 * buffers passed in are overwritten, and a test that needs its input later keeps a copy.
 */
#include "AllocationCounter.h"
#include "EffectsChain.h"
#include "ScopedFlushDenormals.h"
#include "SignalMeasures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace brixolan
{
namespace
{

constexpr double rate = 48000.0;

// Settings under which the chain is transparent below the clipper's knee: the
// tube stage mixed fully dry, every switchable stage off, master at 0 dB.
EngineParams transparentParams()
{
    EngineParams p;
    p.tube_mix = 0.0f;
    p.eq_on = false;
    p.master_volume = 0.0f;
    return p;
}

EffectsChain preparedChain()
{
    EffectsChain chain;
    chain.prepare (rate);
    chain.reset();
    return chain;
}

// Runs the chain in blocks of 512 with a shorter last one: 48000 samples are 93 full blocks and
// one of 384. A count of 0 renders nothing and leaves the chain as it was.
void renderSilence (EffectsChain& chain, const EngineParams& p, double bpm, int32_t samples)
{
    std::vector<float> left (512), right (512);

    for (int32_t done = 0; done < samples; done += 512)
    {
        // The previous block's output is still in the buffers, so without this refill the chain
        // would be fed its own output.
        std::fill (left.begin(), left.end(), 0.0f);
        std::fill (right.begin(), right.end(), 0.0f);
        chain.process (left.data(), right.data(), std::min (512, samples - done), p, bpm);
    }
}

struct SyncCase
{
    double bpm;
    int32_t division;
    bool sync;
    float timeMs;
    // The time after all limits, so it can differ from what tempo and division alone would give.
    double expectedMs;
};

class EffectsChainDelayTime : public testing::TestWithParam<SyncCase> {};

// The echo of an impulse shows the delay time the chain chose: synced to the
// tempo by division, with the 20 BPM floor and the 2000 ms limit, or free.
TEST_P (EffectsChainDelayTime, EchoArrivesAfterTheChosenTime)
{
    const auto c = GetParam();
    test::ScopedFlushDenormals ftz;

    auto chain = preparedChain();
    auto p = transparentParams();
    p.delay_on = true;
    p.delay_sync = c.sync;
    p.delay_division = c.division;
    p.delay_time = c.timeMs;
    p.delay_feedback = 0.0f;
    p.delay_mix = 1.0f;

    // Without these four seconds the impulse would meet a delay time still on its way to the
    // target, and the exact match below would fail.
    renderSilence (chain, p, c.bpm, 4 * 48000); // the time glides from 375 ms

    // There are 48 samples to a millisecond. Rounding matters for the cases that are no whole
    // decimal: 333.333333 ms gives 15999.99998, which has to become 16000.
    const auto expected = static_cast<long> (std::lround (c.expectedMs * 48.0));
    // The 256 extra samples leave room for the echo itself; the shortest case, 1 ms, gets 48 + 256
    // = 304 samples.
    std::vector<float> left (static_cast<size_t> (expected + 256), 0.0f), right (left.size(), 0.0f);
    // The level stays well below 0.7, where the clipper starts to bend the signal.
    left[0] = right[0] = 0.25f;

    for (size_t start = 0; start < left.size(); start += 512)
        chain.process (left.data() + start, right.data() + start,
                        static_cast<int32_t> (std::min<size_t> (512, left.size() - start)), p, c.bpm);

    // The match has no tolerance, so an echo that is one sample early or late fails.
    EXPECT_EQ (test::firstIndexAbove (left, 1.0e-3f, 1), expected);
}

// A quarter note lasts 60000 / BPM ms, so 500 ms at 120 BPM; a dotted eighth is 0.75 of that and
// an eighth triplet a third. At 10 BPM the floor of 20 makes a quarter 3000 ms, which the limit
// cuts to 2000, and a sixteenth 750 ms. A division below the range acts as a quarter, and a free
// time of 0 becomes 1 ms.
INSTANTIATE_TEST_SUITE_P (EffectsChain, EffectsChainDelayTime, testing::Values (
    SyncCase { 120.0, toInt (DelayDivision::Quarter), true, 0.0f, 500.0 },
    SyncCase { 120.0, toInt (DelayDivision::DottedEighth), true, 0.0f, 375.0 },
    SyncCase { 120.0, toInt (DelayDivision::Eighth), true, 0.0f, 250.0 },
    SyncCase { 120.0, toInt (DelayDivision::EighthTriplet), true, 0.0f, 500.0 / 3.0 },
    SyncCase { 120.0, toInt (DelayDivision::Sixteenth), true, 0.0f, 125.0 },
    SyncCase { 90.0, toInt (DelayDivision::Eighth), true, 0.0f, 333.333333 },
    SyncCase { 10.0, toInt (DelayDivision::Sixteenth), true, 0.0f, 750.0 },  // counts as 20 BPM
    SyncCase { 10.0, toInt (DelayDivision::Quarter), true, 0.0f, 2000.0 },   // 3000 ms, limited
    SyncCase { 120.0, 9, true, 0.0f, 125.0 },                                 // division limited to 1/16
    SyncCase { 120.0, -3, true, 0.0f, 500.0 },
    SyncCase { 120.0, toInt (DelayDivision::Quarter), false, 640.0f, 640.0 }, // free time ignores the tempo
    SyncCase { 120.0, toInt (DelayDivision::Quarter), false, 0.0f, 1.0 }));

struct ClipCase
{
    float in;
    float out;
};

class EffectsChainSoftClip : public testing::TestWithParam<ClipCase> {};

// Each value is also tried negated, which holds the curve to odd symmetry: both polarities are
// clipped alike.
TEST_P (EffectsChainSoftClip, KneeAtSevenTenths)
{
    const auto c = GetParam();
    EXPECT_NEAR (EffectsChain::softClip (c.in), c.out, 2.0e-6f);
    EXPECT_NEAR (EffectsChain::softClip (-c.in), -c.out, 2.0e-6f);
}

// Above the knee the curve's argument is (in - 0.7) / 0.3, so 2.05 gives 4.5. An input of 1000
// yields the same output as 2.05, which shows that the curve is flat from there on.
INSTANTIATE_TEST_SUITE_P (EffectsChain, EffectsChainSoftClip, testing::Values (
    ClipCase { 0.0f, 0.0f },
    ClipCase { 0.3f, 0.3f },
    ClipCase { 0.69f, 0.69f },
    ClipCase { 0.7f, 0.7f },
    ClipCase { 0.8f, 0.7968254f },    // 0.7 + 0.3 x fastTanh (1/3)
    ClipCase { 1.0f, 0.9333333f },    // 0.7 + 0.3 x 7/9
    ClipCase { 2.05f, 1.0048387f },   // the curve's clamp
    ClipCase { 1000.0f, 1.0048387f }));

TEST (EffectsChain, LoudInputIsClippedByTheMaster)
{
    test::ScopedFlushDenormals ftz;

    auto chain = preparedChain();
    auto p = transparentParams();
    // The master gain has to climb from its prepared -6 dB to 0 dB first. One second is about 33
    // of its 30 ms time constants, so what is left of the glide disappears in the 1e-4 tolerance.
    renderSilence (chain, p, 120.0, 48000);

    std::vector<float> left { 0.5f, 0.69f, 0.8f, 3.0f, -3.0f, -0.8f };
    std::vector<float> right (left.size(), 0.0f);
    const auto in = left;
    chain.process (left.data(), right.data(), static_cast<int32_t> (left.size()), p, 120.0);

    for (size_t i = 0; i < in.size(); ++i)
        EXPECT_NEAR (left[i], EffectsChain::softClip (in[i]), 1.0e-4f) << in[i];
}

struct GainCase
{
    float fromDb; // the settled gain before the change (-6 dB is the state after prepare)
    float toDb;
};

class EffectsChainMasterGain : public testing::TestWithParam<GainCase> {};

// A gain change glides exponentially with a 30 ms time constant, one step per
// sample for both channels.
TEST_P (EffectsChainMasterGain, ChangeIsSmoothedOverThirtyMilliseconds)
{
    const auto c = GetParam();
    test::ScopedFlushDenormals ftz;

    auto chain = preparedChain();
    auto p = transparentParams();
    p.master_volume = c.fromDb;
    // At -6 dB the prepared chain is already settled and the change can start at once; other
    // starting gains need a second to be reached.
    renderSilence (chain, p, 120.0, c.fromDb == -6.0f ? 0 : 48000);

    p.master_volume = c.toDb;
    // Even at +6 dB this comes out near 0.2, below the knee, so output divided by input is the
    // gain alone.
    constexpr float input = 0.1f;
    std::vector<float> left (48000, input), right (48000, -input);
    chain.process (left.data(), right.data(), 48000, p, 120.0);

    const double from = std::pow (10.0, c.fromDb / 20.0);
    const double to = std::pow (10.0, c.toDb / 20.0);
    const auto gainAt = [&] (size_t i) { return left[i] / input; };

    // The time constant is 0.03 x 48000 = 1440 samples, and the first output has already moved by
    // one step. Sample i has therefore made i + 1 steps, which is why the checks below use 1439
    // and 4319.
    EXPECT_NEAR (gainAt (0), from + (to - from) * (1.0 - std::exp (-1.0 / 1440.0)), 1.0e-4);
    EXPECT_NEAR (gainAt (1439), to + (from - to) * std::exp (-1.0), 1.0e-4); // 30 ms
    EXPECT_NEAR (gainAt (4319), to + (from - to) * std::exp (-3.0), 1.0e-4); // 90 ms
    EXPECT_NEAR (gainAt (47999) / to, 1.0, 1.0e-4); // the float glide stops a few ulps short

    for (size_t i = 1; i < left.size(); ++i)
    {
        // The right input is the negated left one, so exact mirror images show that both channels
        // got the same gain on each sample.
        ASSERT_EQ (right[i], -left[i]);
        // Equal neighbours are allowed because the glide's last steps can be too small to change a
        // float.
        ASSERT_TRUE (to > from ? left[i] >= left[i - 1] : left[i] <= left[i - 1]);
    }
}

INSTANTIATE_TEST_SUITE_P (EffectsChain, EffectsChainMasterGain, testing::Values (
    GainCase { -6.0f, 0.0f },
    GainCase { 0.0f, -20.0f },
    GainCase { -30.0f, 6.0f }));

TEST (EffectsChain, CompressorOffReportsNothingAndRestartsFromZero)
{
    test::ScopedFlushDenormals ftz;

    auto chain = preparedChain();
    auto p = transparentParams();
    p.comp_on = true;
    p.comp_threshold = -30.0f;
    p.comp_ratio = 4.0f;

    // The lambda captures p by reference, so each later change to comp_on applies to the next
    // call.
    const auto renderLoud = [&] (int32_t n)
    {
        std::vector<float> left (static_cast<size_t> (n), 0.3f), right (static_cast<size_t> (n), 0.3f);
        chain.process (left.data(), right.data(), n, p, 120.0);
    };

    // A constant 0.3 is about -10.5 dB, some 19.5 dB over the threshold. A plain 4:1 law would
    // take about 14.6 dB off, so more than 10 is expected.
    renderLoud (48000);
    const float settled = chain.compressor.blockMaxDb;
    EXPECT_GT (settled, 10.0f);

    p.comp_on = false;
    renderLoud (512);
    EXPECT_EQ (chain.compressor.blockMaxDb, 0.0f);

    // Back on, the reduction grows again from 0 with the attack time.
    p.comp_on = true;
    // A single sample is rendered so that the readout shows the very start of the attack. Had the
    // old reduction survived the pause, it would be near the settled value and fail the 10 percent
    // limit.
    renderLoud (1);
    EXPECT_GT (chain.compressor.blockMaxDb, 0.0f);
    EXPECT_LT (chain.compressor.blockMaxDb, 0.1f * settled);
}

EngineParams everythingOn()
{
    EngineParams p;
    p.od_on = p.fuzz_on = p.eq_on = p.comp_on = p.chorus_on = p.delay_on = p.reverb_on = true;
    p.eq_low = 6.0f;
    p.eq_mid = -4.0f;
    p.eq_high = 3.0f;
    p.tube_drive = 1.0f;
    // Applied as it stands, a feedback of 2 would double each repeat.
    p.delay_feedback = 2.0f;
    p.reverb_size = 1.0f;
    p.master_volume = 12.0f;
    return p;
}

TEST (EffectsChain, ProcessAndResetAllocateNothing)
{
    test::ScopedFlushDenormals ftz;

    auto chain = preparedChain();
    auto p = everythingOn();
    std::vector<float> left (480), right (480);
    uint32_t noise = 0x2468aceu;

    // Counting starts only here, after the chain and the buffers have been set up, so their own
    // allocations stay out of the result.
    test::ScopedAllocationCounter allocations;

    for (int block = 0; block < 100; ++block)
    {
        for (size_t i = 0; i < left.size(); ++i)
        {
            left[i] = 2.0f * bipolarRandom (noise);
            right[i] = 2.0f * bipolarRandom (noise);
        }

        // Tempo, division, sync and mid frequency change while audio runs, so the work of
        // following new settings is counted too. The division walks through 0 to 4 and the
        // frequency from 200 to 5150 Hz.
        p.delay_sync = block % 3 != 0;
        p.delay_division = block % 5;
        p.eq_mid_freq = 200.0f + 50.0f * static_cast<float> (block);
        chain.process (left.data(), right.data(), static_cast<int32_t> (left.size()), p, 60.0 + block);

        if (block == 50)
            chain.reset();
    }

    EXPECT_EQ (allocations.count(), 0u);
}

TEST (EffectsChain, EverythingOnStaysFiniteAndBounded)
{
    test::ScopedFlushDenormals ftz;

    auto chain = preparedChain();
    const auto p = everythingOn();
    std::vector<float> left (1000), right (1000);
    uint32_t noise = 0x1357u;

    for (int block = 0; block < 480; ++block) // 10 s
    {
        for (size_t i = 0; i < left.size(); ++i)
        {
            // 240 blocks of 1000 samples make 5 s of noise, followed by 5 s of silence.
            const float loud = block < 240 ? 4.0f : 0.0f; // then let the tails ring out
            left[i] = loud * bipolarRandom (noise);
            right[i] = loud * bipolarRandom (noise);
        }

        chain.process (left.data(), right.data(), 1000, p, 140.0);

        for (size_t i = 0; i < left.size(); ++i)
        {
            ASSERT_TRUE (std::isfinite (left[i]) && std::isfinite (right[i]));
            // The limit lies just above 1.0048387, the highest value of the soft clipper, and has
            // to hold despite the 12 dB of master gain.
            ASSERT_LE (std::fabs (left[i]), 1.0049f);
            ASSERT_LE (std::fabs (right[i]), 1.0049f);
        }
    }
}

} // namespace
} // namespace brixolan
