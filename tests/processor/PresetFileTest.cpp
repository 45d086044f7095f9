#include "PresetFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace brixolan::test
{
namespace
{

// Under the classic locale the framework's own text for a double is the
// reference; the preset writer must match it digit for digit.
TEST (PresetValueTextTest, MatchesTheFrameworksNumberTextInTheClassicLocale)
{
    std::vector<double> values { 0.0, 1.0, -1.0, 364.0, -60.0, 20000.0, 0.5, 1.0e7, 1.0e-6, 1.0e-5, 1.0e6,
                                 12345678901.0, 0.00012345678901234567, 0.0012345678901234567,
                                 0.012345678901234567, 0.12345678901234567, 1.2345678901234567,
                                 12.345678901234567, 123.45678901234567, 1234.5678901234567,
                                 12345.678901234567, 123456.78901234567, -3.7e-27, 1.0e40,
                                 (double) 0.35f, (double) 1999.9999f, (double) 0.05f, (double) -0.1f };

    juce::Random random (7);

    for (int i = 0; i < 20000; ++i)
    {
        // Floats over the whole span of parameter ranges and beyond.
        const auto magnitude = std::pow (10.0f, random.nextFloat() * 14.0f - 7.0f);
        values.push_back ((double) (random.nextBool() ? magnitude : -magnitude));
    }

    for (auto v : values)
        EXPECT_EQ (presetValueText (v), juce::var (v).toString()) << juce::String (v, 20);
}

TEST (PresetValueTextTest, NonFiniteValuesAreWrittenAsZero)
{
    for (auto v : { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                    -std::numeric_limits<double>::infinity() })
        EXPECT_EQ (presetValueText (v), "0.0");
}

} // namespace
} // namespace brixolan::test
