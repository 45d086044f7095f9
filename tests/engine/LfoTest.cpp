#include "Lfo.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brixolan
{
namespace
{

float valueAtPhase (float phase, LfoShape shape)
{
    Lfo lfo;
    lfo.phase = phase;
    lfo.heldValue = 0.25f;
    return lfo.tick (0.0f, toInt (shape), 32);
}

TEST (Lfo, ShapesAtKnownPhases)
{
    struct Case { LfoShape shape; float phase; float expected; };
    const Case cases[] = {
        { LfoShape::Sine, 0.0f, 0.0f },
        { LfoShape::Sine, 0.25f, 1.0f },
        { LfoShape::Sine, 0.75f, -1.0f },
        { LfoShape::Triangle, 0.0f, -1.0f },
        { LfoShape::Triangle, 0.25f, 0.0f },
        { LfoShape::Triangle, 0.5f, 1.0f },
        { LfoShape::Saw, 0.0f, -1.0f },
        { LfoShape::Saw, 0.75f, 0.5f },
        { LfoShape::Square, 0.0f, 1.0f },
        { LfoShape::Square, 0.49f, 1.0f },
        { LfoShape::Square, 0.5f, -1.0f },
        { LfoShape::SampleAndHold, 0.3f, 0.25f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (valueAtPhase (c.phase, c.shape), c.expected, 1.0e-6f)
            << "shape " << toInt (c.shape) << " phase " << c.phase;

    // An unknown shape falls back to the sine.
    Lfo lfo;
    lfo.phase = 0.25f;
    EXPECT_NEAR (lfo.tick (0.0f, 17, 1), 1.0f, 1.0e-6f);
}

TEST (Lfo, PhaseAdvancesPerTickAndValueBelongsToTheBlockStart)
{
    Lfo lfo;
    lfo.sampleRate = 48000.0f;

    const float rate = 3.0f;
    const int n = 32;
    float expectedPhase = 0.0f;

    for (int block = 0; block < 100; ++block)
    {
        const float before = lfo.phase;
        const float value = lfo.tick (rate, toInt (LfoShape::Saw), n);
        EXPECT_EQ (value, 2.0f * before - 1.0f);

        expectedPhase += static_cast<float> (n) * rate / 48000.0f;
        if (expectedPhase >= 1.0f)
            expectedPhase -= std::floor (expectedPhase);
        EXPECT_EQ (lfo.phase, expectedPhase);
    }
}

TEST (Lfo, SampleAndHoldDrawsOncePerWrap)
{
    Lfo lfo;
    lfo.sampleRate = 48000.0f;
    uint32_t reference = lfo.rngState;

    // Ticks that do not wrap keep the held value.
    lfo.phase = 0.0f;
    lfo.tick (1.0f, toInt (LfoShape::SampleAndHold), 100);
    EXPECT_EQ (lfo.heldValue, 0.0f);

    // A tick spanning exactly one cycle keeps the phase and draws once.
    lfo.phase = 0.5f;
    lfo.tick (480.0f, toInt (LfoShape::Sine), 100);
    EXPECT_FLOAT_EQ (lfo.phase, 0.5f);
    EXPECT_EQ (lfo.heldValue, bipolarRandom (reference));

    // Many cycles within one tick still draw only one value; the draw happens
    // whichever shape is selected, and the held value is returned next tick.
    lfo.tick (4800.0f, toInt (LfoShape::Triangle), 100);
    const float drawn = bipolarRandom (reference);
    EXPECT_EQ (lfo.heldValue, drawn);
    EXPECT_EQ (lfo.rngState, reference);
    EXPECT_EQ (lfo.tick (0.0f, toInt (LfoShape::SampleAndHold), 1), drawn);
}

TEST (Lfo, PhaseStaysInRangeForFastRates)
{
    Lfo lfo;
    lfo.sampleRate = 44100.0f;
    for (int i = 0; i < 10000; ++i)
    {
        lfo.tick (37.3f * static_cast<float> (i % 50), toInt (LfoShape::Square), 1 + i % 32);
        ASSERT_GE (lfo.phase, 0.0f);
        ASSERT_LT (lfo.phase, 1.0f);
    }
}

} // namespace
} // namespace brixolan
