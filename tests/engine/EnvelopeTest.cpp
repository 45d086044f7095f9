#include "Envelope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace brixolan
{
namespace
{

constexpr float sampleRate = 48000.0f;

Envelope makeEnvelope (float attackMs, float decayMs, float sustain, float releaseMs)
{
    Envelope env;
    env.sampleRate = sampleRate;
    env.setParams (attackMs, decayMs, sustain, releaseMs);
    return env;
}

// Runs the envelope until its stage changes; returns the number of samples
// taken, the last one included.
int samplesUntilStageChange (Envelope& env, int limit = 1000000)
{
    const int32_t start = env.stage;
    for (int n = 1; n <= limit; ++n)
    {
        env.next();
        if (env.stage != start)
            return n;
    }
    return -1;
}

TEST (Envelope, AttackReachesOneAfterItsTime)
{
    // attackMs -> samples at 48 kHz. Float rounding of the coefficient may move
    // the crossing of 1 by one sample; the algorithm puts it exactly there.
    struct Case { float ms; int samples; };
    const Case cases[] = { { 1.0f, 48 }, { 10.0f, 480 }, { 250.0f, 12000 }, { 0.0f, 1 }, { 0.01f, 1 } };

    for (const auto& c : cases)
    {
        auto env = makeEnvelope (c.ms, 100.0f, 0.5f, 100.0f);
        env.start();
        const int n = samplesUntilStageChange (env);
        EXPECT_NEAR (n, c.samples, 1) << c.ms << " ms";
        EXPECT_EQ (env.level, 1.0f);
        EXPECT_EQ (env.stage, static_cast<int32_t> (EnvelopeStage::Decay));
    }
}

TEST (Envelope, AttackFollowsTheOvershootCurve)
{
    auto env = makeEnvelope (10.0f, 100.0f, 0.5f, 100.0f);
    env.start();

    // Halfway through the attack the level is 1.3 (1 - (0.3/1.3)^0.5).
    for (int i = 0; i < 240; ++i)
        env.next();

    const float expected = 1.3f * (1.0f - std::sqrt (0.3f / 1.3f));
    EXPECT_NEAR (env.level, expected, 1.0e-4f);
}

TEST (Envelope, DecayCoversItsShareOfTheDistanceThenHoldsSustain)
{
    auto env = makeEnvelope (0.0f, 100.0f, 0.5f, 100.0f);
    env.level = 1.0f;
    env.stage = static_cast<int32_t> (EnvelopeStage::Decay);

    for (int i = 0; i < 4800; ++i)
        env.next();

    // After decayMs the remaining distance is 1 - 1/1.001 of the start's.
    EXPECT_NEAR (env.level - 0.5f, 0.5f * (1.0f - 1.0f / 1.001f), 2.0e-6f);
    EXPECT_EQ (env.stage, static_cast<int32_t> (EnvelopeStage::Decay));

    // It snaps to sustain once within 1e-4 of it.
    samplesUntilStageChange (env);
    EXPECT_EQ (env.stage, static_cast<int32_t> (EnvelopeStage::Sustain));
    EXPECT_EQ (env.level, 0.5f);

    // A changed sustain setting takes effect at once in the sustain stage.
    env.setParams (0.0f, 100.0f, 0.25f, 100.0f);
    EXPECT_EQ (env.next(), 0.25f);
}

TEST (Envelope, FullSustainEndsTheDecayOnItsFirstSample)
{
    auto env = makeEnvelope (0.0f, 500.0f, 1.0f, 100.0f);
    env.level = 1.0f;
    env.stage = static_cast<int32_t> (EnvelopeStage::Decay);
    EXPECT_EQ (env.next(), 1.0f);
    EXPECT_EQ (env.stage, static_cast<int32_t> (EnvelopeStage::Sustain));
}

TEST (Envelope, ReleaseFallsByItsShareAndGoesIdleBelowThreshold)
{
    auto env = makeEnvelope (5.0f, 100.0f, 1.0f, 1000.0f);
    env.level = 1.0f;
    env.stage = static_cast<int32_t> (EnvelopeStage::Sustain);
    env.release();
    EXPECT_EQ (env.stage, static_cast<int32_t> (EnvelopeStage::Release));

    for (int i = 0; i < 48000; ++i)
        env.next();

    EXPECT_NEAR (env.level / (0.001f / 1.001f), 1.0f, 2.0e-3f);

    // It goes idle on the sample whose level would drop below 1e-5, and that
    // sample already returns 0. The count matches the exact exponential to
    // within the float rounding accumulated over some 32000 multiplications.
    const double perSample = std::exp (std::log (0.001 / 1.001) / 48000.0);
    const int expectedMore = static_cast<int> (std::ceil (std::log (1.0e-5 / env.level) / std::log (perSample)));

    int n = 0;
    float last = 1.0f;
    float before = env.level;
    while (! env.isIdle() && n < 1000000)
    {
        before = env.level;
        last = env.next();
        ++n;
    }

    EXPECT_NEAR (n, expectedMore, 16);
    EXPECT_GE (before, 1.0e-5f);
    EXPECT_LT (before * env.releaseCoef, 1.0e-5f);
    EXPECT_EQ (last, 0.0f);
    EXPECT_EQ (env.level, 0.0f);
    EXPECT_EQ (env.next(), 0.0f);
}

TEST (Envelope, RetriggerContinuesFromTheCurrentLevel)
{
    auto env = makeEnvelope (10.0f, 100.0f, 0.5f, 100.0f);
    env.level = 0.4f;
    env.stage = static_cast<int32_t> (EnvelopeStage::Release);

    env.start();
    const float first = env.next();
    EXPECT_GT (first, 0.4f);
    EXPECT_LT (first, 0.45f);
}

TEST (Envelope, ReleaseAndResetRules)
{
    Envelope env;
    env.release(); // idle stays idle
    EXPECT_TRUE (env.isIdle());

    env.level = 0.7f;
    env.stage = static_cast<int32_t> (EnvelopeStage::Attack);
    env.reset();
    EXPECT_TRUE (env.isIdle());
    EXPECT_EQ (env.level, 0.0f);

    env.level = 0.5f;
    env.stage = 42; // an unknown stage is silence
    EXPECT_EQ (env.next(), 0.0f);
}

TEST (Envelope, SustainIsLimitedAndNanIsZero)
{
    struct Case { float in; float out; };
    const Case cases[] = { { -0.5f, 0.0f }, { 1.5f, 1.0f }, { 0.3f, 0.3f },
                           { std::numeric_limits<float>::quiet_NaN(), 0.0f } };

    for (const auto& c : cases)
        EXPECT_EQ (makeEnvelope (1.0f, 1.0f, c.in, 1.0f).sustain, c.out) << c.in;
}

TEST (Envelope, SetParamsLeavesLevelAndStage)
{
    Envelope env;
    env.level = 0.6f;
    env.stage = static_cast<int32_t> (EnvelopeStage::Decay);
    env.setParams (3.0f, 4.0f, 0.2f, 5.0f);
    EXPECT_EQ (env.level, 0.6f);
    EXPECT_EQ (env.stage, static_cast<int32_t> (EnvelopeStage::Decay));
}

} // namespace
} // namespace brixolan
