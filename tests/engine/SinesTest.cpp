#include "Sines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace brixolan
{
namespace
{

// The batch sine must give the library's sine bit for bit: the engine's
// filters would turn any last-bit difference into audible-level noise
// differences (bench/sine_check goes over every float in [0, 8)).
void expectLibrarySines (const std::vector<float>& x)
{
    std::vector<float> y (x.size(), 12345.0f);
    sines (x.data(), y.data(), static_cast<int> (x.size()));

    int differences = 0;
    for (std::size_t i = 0; i < x.size(); ++i)
    {
        const float expected = std::sin (x[i]);
        const bool same = std::isnan (expected) ? std::isnan (y[i]) : std::memcmp (&expected, &y[i], sizeof expected) == 0;
        if (! same && ++differences <= 5)
            ADD_FAILURE() << "sin (" << x[i] << "): " << y[i] << ", library " << expected;
    }

    EXPECT_EQ (differences, 0);
}

float nextUp (float x) { return std::nextafter (x, std::numeric_limits<float>::infinity()); }

TEST (Sines, EqualTheLibraryOverWholeStretchesOfTheCycle)
{
    // Every float near the points where the sine turns or crosses zero,
    // where rounding is closest to ties.
    for (float centre : { 0.0f, 0.7853982f, 1.5707964f, 3.1415927f, 4.712389f, 6.2831855f })
    {
        std::vector<float> x;
        float f = centre;
        for (int i = 0; i < 20000; ++i)
            f = std::nextafter (f, -1.0f);
        for (int i = 0; i < 40000; ++i, f = nextUp (f))
            x.push_back (f);
        expectLibrarySines (x);
    }
}

TEST (Sines, EqualTheLibraryForOscillatorPhases)
{
    std::mt19937 rng (17);
    std::uniform_real_distribution<float> phase (0.0f, 1.0f);
    std::vector<float> x (1 << 20);
    for (auto& v : x)
        v = phase (rng) * 6.2831855f;
    expectLibrarySines (x);
}

TEST (Sines, EqualTheLibraryForOtherArgumentsAndAnyCount)
{
    std::mt19937 rng (3);
    std::vector<float> x;
    for (int i = 0; i < 200000; ++i)
        x.push_back (std::ldexp (std::uniform_real_distribution<float> (-1.0f, 1.0f) (rng),
                                 std::uniform_int_distribution<int> (-30, 24) (rng)));

    const float special[] = { 0.0f, -0.0f, 1.0e-30f, -1.0e-42f, 32768.0f, 1.0e20f,
                              std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::quiet_NaN() };
    x.insert (x.end(), std::begin (special), std::end (special));
    expectLibrarySines (x);

    // Counts that are no multiple of the vector width.
    for (int count = 0; count <= 41; ++count)
        expectLibrarySines (std::vector<float> (x.begin(), x.begin() + count));
}

} // namespace
} // namespace brixolan
