/*
 * Checks the font factories and the text measurement against the embedded typefaces. A table
 * drives one test through each factory's family, cut, height and kerning, and the other measures a
 * word set in the UI font.
 */
#include "look/Fonts.h"

#include <gtest/gtest.h>

#include <functional>

namespace brixolan
{
namespace
{

struct FontCase
{
    const char* factory;
    std::function<juce::Font (float)> make;
    const char* family;
    const char* style;
    // A proportion of the font height, as JUCE defines it: 0.03 at height 17.5 adds 0.525 to each
    // character.
    float extraKerning;
};

TEST (Fonts, EachFactoryUsesItsEmbeddedTypefaceAtTheGivenHeight)
{
    const FontCase cases[] = {
        { "makeUiFont", makeUiFont, "Inter", "Semi Bold", 0.03f },
        { "makeTitleFont", makeTitleFont, "Inter", "Bold", 0.08f },
        { "makeBrandNameFont", makeBrandNameFont, "Inter Display", "Black", 0.0f },
        { "makeTaglineFont", makeTaglineFont, "Poppins", "Bold", 0.0f },
    };

    for (const auto& c : cases)
    {
        const auto font = c.make (17.5f);
        auto typeface = font.getTypefacePtr();
        // Stops the test here, since the checks below dereference the typeface.
        ASSERT_NE (typeface, nullptr) << c.factory;

        // The family and the cut tell the embedded face from the platform's
        // default sans-serif, which would stand in if it could not be made.
        EXPECT_EQ (typeface->getName(), c.family) << c.factory;
        EXPECT_EQ (typeface->getStyle(), c.style) << c.factory;
        EXPECT_FLOAT_EQ (font.getHeight(), 17.5f) << c.factory;
        EXPECT_FLOAT_EQ (font.getExtraKerningFactor(), c.extraKerning) << c.factory;

        // One shared typeface per process.
        EXPECT_EQ (c.make (9.0f).getTypefacePtr(), typeface) << c.factory;
    }

    EXPECT_EQ (makeUiFont (12.0f).getTypefacePtr(), getUiTypeface());
    EXPECT_EQ (makeTitleFont (12.0f).getTypefacePtr(), getTitleTypeface());
}

TEST (Fonts, StringWidthIsTheLaidOutLineIncludingSpaces)
{
    const auto font = makeUiFont (14.0f);
    const auto word = getStringWidth (font, "VOLUME");
    EXPECT_GT (word, 30.0f);
    EXPECT_LT (word, 80.0f);
    // A trailing space counts, which a measurement of the visible ink alone would miss.
    EXPECT_GT (getStringWidth (font, "VOLUME "), word);
    EXPECT_FLOAT_EQ (getStringWidth (font, {}), 0.0f);
    // Kerning grows with the height too, so twice the height gives twice the width, within a
    // pixel.
    EXPECT_NEAR (getStringWidth (makeUiFont (28.0f), "VOLUME"), 2.0f * word, 1.0f);
}

} // namespace
} // namespace brixolan
