#include "DspMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace brixolan
{
namespace
{

TEST (FastTanh, KnownPointsAndClamp)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    struct Case { float x; float expected; };
    const Case cases[] = {
        { 0.0f, 0.0f },
        { 0.1f, 0.09970469f },
        { 1.0f, 28.0f / 36.0f },
        { 4.5f, 1.0161290f },
        { 10.0f, 1.0161290f },   // beyond the clamp: held at the limit value
        { inf, 1.0161290f },
        { -10.0f, -1.0161290f },
        { nan, -1.0161290f },    // not a number counts as the lower limit
    };

    for (const auto& c : cases)
        EXPECT_NEAR (fastTanh (c.x), c.expected, 1.0e-6f) << "x = " << c.x;
}

TEST (FastTanh, OddAndMonotonicWithUnitSlopeAtZero)
{
    float previous = fastTanh (-5.0f);
    for (float x = -5.0f; x <= 5.0f; x += 0.01f)
    {
        EXPECT_EQ (fastTanh (-x), -fastTanh (x)) << x;
        const float y = fastTanh (x);
        EXPECT_GE (y, previous - 1.0e-6f) << x; // flat at |x| = 3, where rounding can dip
        previous = y;
    }

    EXPECT_NEAR (fastTanh (1.0e-3f) / 1.0e-3f, 1.0f, 1.0e-6f);
}

TEST (Xorshift32, GoldenSequenceFromFixedSeed)
{
    uint32_t state = 0x12345678u;
    const uint32_t expected[] = { 0x87985aa5u, 0x155b24a3u, 0x4820f4c4u, 0x81b3ac98u, 0x703a0788u };

    for (uint32_t e : expected)
    {
        EXPECT_EQ (xorshift32 (state), e);
        EXPECT_EQ (state, e); // the returned value is the new state
    }
}

TEST (Xorshift32, ZeroStateStaysZero)
{
    uint32_t state = 0;
    EXPECT_EQ (xorshift32 (state), 0u);
}

TEST (BipolarRandom, ScalesTheSignedState)
{
    // The draw's new state read as signed and scaled by 2^-31.
    uint32_t state = 0x12345678u;
    EXPECT_FLOAT_EQ (bipolarRandom (state), static_cast<float> (static_cast<int32_t> (0x87985aa5u)) * 4.656613e-10f);
    EXPECT_LT (static_cast<int32_t> (state), 0);

    // Over many draws the values stay in -1..1 (the top of the range can round
    // to exactly 1 in float) and spread over both halves.
    int negatives = 0;
    for (int i = 0; i < 100000; ++i)
    {
        const float r = bipolarRandom (state);
        ASSERT_GE (r, -1.0f);
        ASSERT_LE (r, 1.0f);
        negatives += r < 0.0f ? 1 : 0;
    }
    EXPECT_NEAR (negatives, 50000, 1000);
}

} // namespace
} // namespace brixolan
