/*
 * Tests the drawing helpers by painting into small images and checking exact pixels, image
 * equality or average brightness. Seeded textures are compared with a repeat of their random draws
 * and with hashes from a second process, so their decoration must not depend on anything that
 * varies between runs. Dot-matrix text is checked cell by cell against the font table. Keys and
 * glows are compared with each other and with blank images, which covers limits, NaN and empty
 * input without fixing their exact shades.
 */
#include "DeterminismProbe.h"
#include "ImageTesting.h"
#include "look/DrawingHelpers.h"
#include "look/Palette.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brixolan
{
namespace
{

using test::hashImage;
using test::paintImage;

TEST (DecorationDeterminism, SeededImagesAreIdenticalAcrossPaintsAndProcesses)
{
    // Two paints in this process.
    EXPECT_EQ (hashImage (makeNoiseTexture()), hashImage (makeNoiseTexture()));
    // The shared texture must match a freshly built one, so painting code may use either.
    EXPECT_EQ (hashImage (makeNoiseTexture()), hashImage (getNoiseTexture()));

    const auto first = test::describeImageHashes();
    EXPECT_EQ (first, test::describeImageHashes());

    // And another process, which builds everything afresh.
    juce::ChildProcess child;
    // The test program starts itself again, so its main function has to answer this argument by
    // printing the hashes, one line each, beginning with "image ".
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    ASSERT_TRUE (child.start (juce::StringArray { self.getFullPathName(), "--print-image-hashes" }));
    // Debug builds of the framework print their own lines as well.
    juce::StringArray lines, imageLines;
    lines.addLines (child.readAllProcessOutput());

    for (const auto& line : lines)
        if (line.startsWith ("image "))
            imageLines.add (line);

    // The exit code is read after the output has been collected to its end. The lines are rejoined
    // without a trailing newline, which is also the form describeImageHashes has to return.
    EXPECT_EQ (child.getExitCode(), 0u);
    EXPECT_EQ (imageLines.joinIntoString ("\n"), first);
}

TEST (NoiseTexture, FirstRowFollowsTheSeededGeneratorAndTheGrainStaysFaint)
{
    const auto& texture = getNoiseTexture();
    ASSERT_EQ (texture.getWidth(), 512);
    ASSERT_EQ (texture.getHeight(), 256);

    // Row 0 from the generator seeded with 1234: five row draws, then one
    // draw per pixel.
    juce::Random random (1234);
    // Every call advances the generator, so the draws must keep this order and number; one extra
    // draw would shift every pixel after it. The bias lies within 0.3 of zero. The wave counts are
    // whole numbers, 1 to 3 and 5 to 11, so both waves meet at the left and right edges.
    const auto bias = (random.nextFloat() - 0.5f) * 0.6f;
    const auto phase1 = random.nextFloat() * 6.2831855f;
    const auto phase2 = random.nextFloat() * 6.2831855f;
    const auto f1 = (float) (1 + random.nextInt (3));
    const auto f2 = (float) (5 + random.nextInt (7));

    for (int x = 0; x < 512; ++x)
    {
        const auto t = ((float) x * (1.0f / 512.0f)) * 6.2831855f;
        const auto n = random.nextFloat();
        const auto v = juce::jlimit (-1.0f, 1.0f, std::sin (t * f1 + phase1) * 0.35f + bias
                                                      + std::sin (t * f2 + phase2) * 0.2f + (n - 0.5f) * 0.5f);
        const auto pixel = texture.getPixelAt (x, 0);
        // The size of the noise value goes into alpha and its sign into light or dark: -0.4 gives
        // a dark pixel of alpha 6. The sign is tested only where alpha is above zero, as a fully
        // transparent pixel shows no colour.
        ASSERT_EQ ((int) pixel.getAlpha(), juce::roundToInt (std::abs (v) * 15.0f)) << "x " << x;

        if (pixel.getAlpha() > 0)
            ASSERT_EQ (pixel.getRed() > 128, v > 0.0f) << "x " << x;
    }

    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 512; ++x)
            ASSERT_LE (texture.getPixelAt (x, y).getAlpha(), 15);
}

TEST (LcdGrid, TileHasOneDotAndTwoFainterNeighbours)
{
    const auto& tile = getLcdGridImage();
    ASSERT_EQ (tile.getBounds(), juce::Rectangle<int> (0, 0, 3, 3));

    for (int y = 0; y < 3; ++y)
    {
        for (int x = 0; x < 3; ++x)
        {
            // The sum x + y is 1 only at (1, 0) and (0, 1), the neighbours to the right of the dot
            // and below it.
            const auto expectedAlpha = (x == 0 && y == 0) ? 0x14 : ((x + y == 1) ? 0x0a : 0);
            EXPECT_EQ ((int) tile.getPixelAt (x, y).getAlpha(), expectedAlpha) << x << "," << y;
        }
    }

    // Tiling starts at the truncated corner (3, 5) and is clipped to the
    // rounded area, x 4 to 12 and y 5 to 13.
    const auto image = paintImage (20, 20, [] (juce::Graphics& g) { drawLcdGrid (g, { 3.7f, 5.2f, 9.0f, 9.0f }); });
    const auto red = [&] (int x, int y) { return (int) image.getPixelAt (x, y).getRed(); };
    // Dots repeat every 3 pixels from (3, 5), so (6, 8) and (9, 11) are full dots. (3, 5), (12,
    // 14), (15, 11) and (12, 17) are dot positions too, but lie outside the clip and must stay
    // black.
    EXPECT_EQ (red (6, 8), 0x14);
    EXPECT_EQ (red (7, 8), 0x0a);
    EXPECT_EQ (red (6, 9), 0x0a);
    EXPECT_EQ (red (7, 9), 0);
    EXPECT_EQ (red (3, 5), 0);
    EXPECT_EQ (red (9, 11), 0x14);
    EXPECT_EQ (red (12, 14), 0);
    EXPECT_EQ (red (15, 11), 0);
    EXPECT_EQ (red (12, 17), 0);
}

//==============================================================================
struct DotMatrixCase
{
    const char* name;
    juce::String text;
    juce::String glyphsAsDrawn; // the characters whose glyphs must be lit
};

// GoogleTest finds this function through the namespace of its argument, so it has to stay beside
// DotMatrixCase. Failures then show the name of the case.
void PrintTo (const DotMatrixCase& testCase, std::ostream* os)
{
    *os << testCase.name;
}

class DotMatrixTextTest : public ::testing::TestWithParam<DotMatrixCase>
{
};

TEST_P (DotMatrixTextTest, EveryCellCentreIsExactlyInkOrBackground)
{
    const auto& testCase = GetParam();
    constexpr float p = 10.0f;

    // At pitch 10 the halo of a dot ends half a pixel short of its
    // neighbours' centres; an area starting at 0.5 puts every centre in the
    // middle of a pixel.
    const auto n = testCase.text.length();
    // Six dots per character is one more than the text needs in width, so the text fits and the
    // pitch stays at 10 instead of being reduced.
    const juce::Rectangle<float> area (0.5f, 0.5f, (float) (6 * n) * p, 7.0f * p);
    const auto ink = juce::Colour (0xffffa63a);
    const auto image = paintImage ((int) area.getRight() + 2, (int) area.getBottom() + 2, [&] (juce::Graphics& g)
    {
        drawDotMatrixText (g, testCase.text, area, ink, juce::Justification::centredLeft, p);
    });

    for (int c = 0; c < n; ++c)
    {
        // The expected dots come from the font table itself, so this checks the choice and
        // placement of glyphs, not their shapes.
        const auto& glyph = dotMatrixFont[(size_t) testCase.glyphsAsDrawn[c]];

        for (int row = 0; row < 7; ++row)
        {
            for (int column = 0; column < 5; ++column)
            {
                // A dot's centre lies 0.4 of the pitch from its cell's edge. For the first cell,
                // 0.5 + 4 = 4.5 falls in the middle of pixel 4, and the next column is at pixel
                // 14.
                const auto x = (int) std::floor (area.getX() + (float) (6 * c + column) * p + 0.4f * p);
                const auto y = (int) std::floor (area.getY() + (float) row * p + 0.4f * p);
                // Bit 4 of a row is the leftmost column and bit 0 the rightmost.
                const auto set = (glyph[(size_t) row] & (0x10 >> column)) != 0;
                EXPECT_EQ (image.getPixelAt (x, y), set ? ink : juce::Colours::black)
                    << "character " << c << " row " << row << " column " << column;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Glyphs, DotMatrixTextTest,
                          ::testing::Values (DotMatrixCase { "UpperCase", "AZ", "AZ" },
                                             DotMatrixCase { "LowerCaseAsUpper", "az", "AZ" },
                                             DotMatrixCase { "Digit", "7", "7" },
                                             DotMatrixCase { "UndefinedAsQuestionMark", "$;@[", "????" },
                                             DotMatrixCase { "SpaceIsBlank", "A B", "A B" },
                                             DotMatrixCase { "ControlCharacter", juce::String ("\t") + "%", "?%" },
                                             DotMatrixCase { "BeyondSevenBits", juce::String (juce::CharPointer_UTF8 ("\xc3\xa9")), "?" }),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST (DotMatrixText, WidthIsSixDotsPerCharacterLessOne)
{
    // The general formula would give minus one dot for no characters, so empty text needs its own
    // result of 0.
    EXPECT_FLOAT_EQ (getDotMatrixTextWidth ("", 2.0f), 0.0f);
    EXPECT_FLOAT_EQ (getDotMatrixTextWidth ("A", 2.0f), 10.0f);
    // Eight characters are 8 x 6 - 1 = 47 dots.
    EXPECT_FLOAT_EQ (getDotMatrixTextWidth ("001 INIT", 1.5f), 47.0f * 1.5f);

    // A two-byte character counts once.
    EXPECT_FLOAT_EQ (getDotMatrixTextWidth (juce::String (juce::CharPointer_UTF8 ("A\xc3\xa9")), 1.0f), 11.0f);
}

TEST (DotMatrixText, TextTooWideShrinksToFitAndEmptyTextDrawsNothing)
{
    const auto blank = paintImage (100, 30, [] (juce::Graphics&) {});
    const auto empty = paintImage (100, 30, [] (juce::Graphics& g)
    {
        drawDotMatrixText (g, {}, { 0.0f, 0.0f, 100.0f, 30.0f }, juce::Colours::white, 33, 4.0f);
    });
    EXPECT_TRUE (test::imagesEqual (blank, empty));

    // Eleven characters at pitch 4 would be 260 wide: in a 100-pixel area
    // they are drawn exactly as at the pitch that makes them 100 wide.
    const auto draw = [] (float maxPitch)
    {
        return paintImage (140, 30, [&] (juce::Graphics& g)
        {
            // The image continues 30 pixels beyond the right edge of the area, so text that failed
            // to shrink would show up in the comparison.
            drawDotMatrixText (g, "HHHHHHHHHHH", { 10.0f, 0.0f, 100.0f, 30.0f }, juce::Colours::white, 33, maxPitch);
        });
    };

    EXPECT_TRUE (test::imagesEqual (draw (4.0f), draw (100.0f / 65.0f)));
    // At 1.4 the text is only 91 pixels wide and is not shrunk. The images must differ, which
    // shows that the comparison above can detect a change of pitch.
    EXPECT_FALSE (test::imagesEqual (draw (4.0f), draw (1.4f)));
}

//==============================================================================
float ledKeyBrightness (float level, bool lit)
{
    // The average covers the whole image, so light drawn in the margin around the key counts as
    // well.
    const auto image = paintImage (60, 40, [&] (juce::Graphics& g) { drawLedKey (g, { 10.0f, 8.0f, 40.0f, 24.0f }, level, lit, false); });
    return test::meanBrightness (image, image.getBounds());
}

TEST (LedKey, BrightnessOrdersLitOnHotOff)
{
    const auto lit = ledKeyBrightness (1.0f, true);
    const auto on = ledKeyBrightness (1.0f, false);
    const auto hot = ledKeyBrightness (0.25f, false);
    const auto off = ledKeyBrightness (0.0f, false);

    EXPECT_GT (lit, on);
    EXPECT_GT (on, hot);
    EXPECT_GT (hot, off);
}

TEST (LedKey, LevelsOutsideTheRangeDrawAsTheirClampAndNanAsOff)
{
    const auto draw = [] (float level, bool lit)
    {
        return paintImage (60, 40, [&] (juce::Graphics& g) { drawLedKey (g, { 10.0f, 8.0f, 40.0f, 24.0f }, level, lit, false); });
    };

    EXPECT_TRUE (test::imagesEqual (draw (-0.5f, false), draw (0.0f, false)));
    EXPECT_TRUE (test::imagesEqual (draw (3.0f, false), draw (1.0f, false)));
    // The lit flag is set here to show that NaN is treated as level 0 even then; at level 0 the
    // flag has no effect.
    EXPECT_TRUE (test::imagesEqual (draw (std::nanf (""), true), draw (0.0f, true)));
    EXPECT_TRUE (test::imagesEqual (draw (0.0f, true), draw (0.0f, false)));
}

TEST (Glows, StrengthAtOrBelowTheThresholdDrawsNothing)
{
    const auto blank = paintImage (50, 50, [] (juce::Graphics&) {});

    // NaN makes every ordered comparison false, so a test such as strength <= limit would let it
    // through. Its presence here requires the glows to handle it explicitly.
    for (auto strength : { 0.001f, 0.0f, -1.0f, std::nanf ("") })
    {
        EXPECT_TRUE (test::imagesEqual (blank, paintImage (50, 50, [&] (juce::Graphics& g)
        {
            drawRadialGlow (g, { 25.0f, 25.0f }, 20.0f, juce::Colours::white, strength);
            drawRectGlow (g, { 10.0f, 10.0f, 30.0f, 30.0f }, 5.0f, 2.0f, juce::Colours::white, strength);
        }))) << strength;
    }

    // A strength just above the threshold must leave a mark, otherwise a glow that never draws
    // would pass the loop above.
    EXPECT_FALSE (test::imagesEqual (blank, paintImage (50, 50, [] (juce::Graphics& g)
    {
        drawRadialGlow (g, { 25.0f, 25.0f }, 20.0f, juce::Colours::white, 0.05f);
    })));
}

} // namespace
} // namespace brixolan
