/*
 * Compares the oscillator's waves with ideal formulas at phases away from their edges, and checks
 * separately how polyBLEP treats the edges themselves. A morph value goes through
 * makeMorphPosition, and the position it returns is handed to morphWave with a phase, a phase
 * increment and a pulse width. oscWave plays a single wave chosen by index, so it serves as the
 * reference where a morph or a limited width must match exactly. The tests share no state, and the
 * increment decides how wide the corrected zone around each edge is.
 */
#include "Oscillator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace brixolan
{
namespace
{

constexpr float twoPi = 6.2831855f;
constexpr float smallDt = 0.001f; // far below every phase used away from the edges

float idealSine (float p) { return std::sin (p * twoPi); }
float idealTriangle (float p) { return 1.0f - 4.0f * std::fabs (p - 0.5f); }
float idealSaw (float p) { return 2.0f * p - 1.0f; }
float idealSquare (float p) { return p < 0.5f ? 1.0f : -1.0f; }

// Phases well away from the edges of every wave, where polyBLEP adds nothing.
std::vector<float> interiorPhases()
{
    // The closest of these lie 0.03 from the wrap and 0.06 from the middle, many times the 0.001
    // increment, so no correction reaches them.
    return { 0.03f, 0.1f, 0.21f, 0.3f, 0.44f, 0.56f, 0.62f, 0.75f, 0.88f, 0.97f };
}

struct MorphCase
{
    std::string name;
    float morph;
    float pulseWidth;
    std::function<float (float)> expected;
};

class MorphTable : public ::testing::TestWithParam<MorphCase> {};

TEST_P (MorphTable, MatchesTheIdealWaveAwayFromTheEdges)
{
    // The morph value is converted once and reused for each phase, since the position does not
    // depend on the phase.
    const auto& c = GetParam();
    const auto position = makeMorphPosition (c.morph);

    // The skip uses the case's width even for waves that ignore it. A width of 0.2 drops phase
    // 0.21, a width of 0.3 drops phase 0.3, and a width of 0.5 drops none.
    for (float p : interiorPhases())
    {
        // The pulse's falling edge sits at its width; keep clear of it.
        if (std::fabs (p - c.pulseWidth) < 0.02f)
            continue;

        EXPECT_NEAR (morphWave (p, position, smallDt, c.pulseWidth), c.expected (p), 1.0e-5f)
            << c.name << " at phase " << p;
    }
}

float pulseWithDcCorrection (float p, float width)
{
    // A raw pulse of width w averages 2w - 1, which is subtracted here. For 0.3 the average is
    // -0.4, so the levels become 1.4 and -0.6, and 0.3 x 1.4 - 0.7 x 0.6 = 0.
    return (p < width ? 1.0f : -1.0f) - (2.0f * width - 1.0f);
}

INSTANTIATE_TEST_SUITE_P (
    Oscillator, MorphTable,
    ::testing::Values (
        MorphCase { "sine", 0.0f, 0.5f, idealSine },
        MorphCase { "triangle", 1.0f, 0.5f, idealTriangle },
        MorphCase { "saw", 2.0f, 0.5f, idealSaw },
        MorphCase { "square", 3.0f, 0.3f, idealSquare },
        MorphCase { "pulse", 4.0f, 0.3f, [] (float p) { return pulseWithDcCorrection (p, 0.3f); } },
        MorphCase { "sawSquareMean", 2.5f, 0.5f, [] (float p) { return 0.5f * (idealSaw (p) + idealSquare (p)); } },
        MorphCase { "sineTriangleQuarter", 0.25f, 0.5f,
                    [] (float p) { return 0.75f * idealSine (p) + 0.25f * idealTriangle (p); } },
        MorphCase { "squarePulseThreeQuarters", 3.75f, 0.2f,
                    [] (float p) { return 0.25f * idealSquare (p) + 0.75f * pulseWithDcCorrection (p, 0.2f); } },
        MorphCase { "belowRangeIsSine", -1.0f, 0.5f, idealSine },
        MorphCase { "nanIsSine", std::numeric_limits<float>::quiet_NaN(), 0.5f, idealSine },
        MorphCase { "aboveRangeIsPulse", 9.0f, 0.3f, [] (float p) { return pulseWithDcCorrection (p, 0.3f); } }),
    [] (const auto& info) { return info.param.name; });

TEST (Oscillator, MorphJustAboveAWaveIndexPlaysThatWaveAlone)
{
    const auto position = makeMorphPosition (1.00005f);
    EXPECT_FALSE (position.blend);

    // Exactly the triangle, not a tiny blend towards the saw.
    for (float p : interiorPhases())
        EXPECT_EQ (morphWave (p, position, smallDt, 0.5f), oscWave (p, 1, smallDt, 0.5f)) << p;
}

TEST (Oscillator, MorphOfFourIsThePulseAtEveryPhaseIncludingTheEdges)
{
    // Four is the top of the range, where there is no higher wave to blend with. The wide
    // increment of 0.05 puts many of the 200 phases inside the corrected zones.
    const auto position = makeMorphPosition (4.0f);
    const float dt = 0.05f;

    for (int k = 0; k < 200; ++k)
    {
        const float p = static_cast<float> (k) / 200.0f;
        EXPECT_NEAR (morphWave (p, position, dt, 0.3f), oscWave (p, 4, dt, 0.3f), 1.0e-6f) << p;
    }
}

struct WidthCase
{
    std::string name;
    float given;
    float actsAs;
};

class PulseWidthLimits : public ::testing::TestWithParam<WidthCase> {};

TEST_P (PulseWidthLimits, OutOfRangeWidthsActAsTheNearestLimit)
{
    const auto& c = GetParam();
    const float dt = 0.02f;

    // Phases lie 0.002 apart and the increment is 0.02, so the sweep also lands within the
    // corrections beside both edges. Equality is exact because limiting the width should leave
    // identical arithmetic.
    for (int k = 0; k < 500; ++k)
    {
        const float p = static_cast<float> (k) / 500.0f;
        EXPECT_EQ (oscWave (p, 4, dt, c.given), oscWave (p, 4, dt, c.actsAs)) << c.name << " at " << p;
    }
}

INSTANTIATE_TEST_SUITE_P (
    Oscillator, PulseWidthLimits,
    ::testing::Values (
        WidthCase { "narrow", 0.01f, 0.05f },
        WidthCase { "negative", -3.0f, 0.05f },
        WidthCase { "wide", 0.99f, 0.95f },
        WidthCase { "infinite", std::numeric_limits<float>::infinity(), 0.95f },
        WidthCase { "nan", std::numeric_limits<float>::quiet_NaN(), 0.05f }),
    [] (const auto& info) { return info.param.name; });

TEST (Oscillator, PulseWidthsInsideTheRangeAreKept)
{
    // Guards the limit test above against a pulse that ignores its width.
    EXPECT_NE (oscWave (0.2f, 4, smallDt, 0.3f), oscWave (0.2f, 4, smallDt, 0.05f));
    // Phase 0.9 is in the high part for both widths, so only the DC term tells them apart: 1 -
    // 0.86 = 0.14 against 1 - 0.90 = 0.10.
    EXPECT_NE (oscWave (0.9f, 4, smallDt, 0.93f), oscWave (0.9f, 4, smallDt, 0.95f));
}

TEST (Oscillator, HalfWidthPulseEqualsTheSquare)
{
    // At a width of 0.5 the DC term is exactly zero, which is why an exact match can be asked for
    // even with corrections as wide as 0.2.
    for (float dt : { 0.001f, 0.03f, 0.2f })
    {
        for (int k = 0; k < 400; ++k)
        {
            const float p = static_cast<float> (k) / 400.0f;
            EXPECT_EQ (oscWave (p, 4, dt, 0.5f), oscWave (p, 3, dt, 0.5f)) << "dt " << dt << " phase " << p;
        }
    }
}

TEST (Oscillator, PulseCarriesNoDcAtAnyWidth)
{
    // One period at 1/200 of a cycle per sample, started off the edges.
    const int period = 200;
    const float dt = 1.0f / static_cast<float> (period);

    for (float width : { 0.05f, 0.2f, 0.5f, 0.7f, 0.95f })
    {
        double sum = 0.0;
        // The 0.3 offset keeps samples off the edges, and each width is a whole number of samples
        // (0.05 is 10), so both edges are met at the same offset. One sample on the wrong side
        // would shift the mean by 2 / 200 = 0.01, five times the tolerance.
        for (int k = 0; k < period; ++k)
            sum += pulseWave ((static_cast<float> (k) + 0.3f) * dt, width, dt);

        EXPECT_NEAR (sum / period, 0.0, 2.0e-3) << "width " << width;
    }
}

TEST (Oscillator, PolyBlepMeetsTheStepHalfWayAndVanishesBetweenEdges)
{
    const float dt = 0.01f;

    // At the edge the correction halves a unit step from either side.
    EXPECT_FLOAT_EQ (polyBlep (0.0f, dt), -1.0f);
    // In single precision this phase is still below 1, so it probes the side just before the wrap,
    // where the correction has the opposite sign.
    EXPECT_NEAR (polyBlep (1.0f - 1.0e-7f, dt), 1.0f, 1.0e-4f);

    // It falls to zero continuously at one increment from the edge.
    EXPECT_NEAR (polyBlep (0.999f * dt, dt), 0.0f, 1.0e-5f);
    EXPECT_NEAR (polyBlep (1.0f - 0.999f * dt, dt), 0.0f, 1.0e-5f);

    for (float t : { 0.02f, 0.5f, 0.98f })
        EXPECT_EQ (polyBlep (t, dt), 0.0f) << t;

    // A zero increment (a stopped oscillator) corrects nothing.
    EXPECT_EQ (polyBlep (0.0f, 0.0f), 0.0f);
    EXPECT_EQ (polyBlep (0.5f, 0.0f), 0.0f);
}

TEST (Oscillator, BandLimitedSawMeetsTheJumpHalfWay)
{
    // Around the wrap the saw's samples step in two halves instead of one
    // jump of two.
    const float dt = 0.01f;
    // These phases are 0.995, 0 and 0.005. Without correction the saw would give 0.99, -1 and
    // -0.99, a first drop of 1.99, which the limits below reject.
    const float before = oscWave (1.0f - 0.5f * dt, 2, dt, 0.5f);
    const float at = oscWave (0.0f, 2, dt, 0.5f);
    const float after = oscWave (0.5f * dt, 2, dt, 0.5f);

    EXPECT_NEAR (at, 0.0f, 1.0e-6f);
    EXPECT_LT (before - at, 1.0f);
    EXPECT_LT (at - after, 1.0f);
    EXPECT_GT (before, after);
}

} // namespace
} // namespace brixolan
