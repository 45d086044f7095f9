#include "Fonts.h"

#include "BinaryData.h"

namespace brixolan
{

namespace
{
    juce::Typeface::Ptr createTypeface (const char* data, int size)
    {
        auto typeface = juce::Typeface::createSystemTypefaceFor (data, (size_t) size);

        // A face the platform could not read comes back without a name.
        if (typeface != nullptr && typeface->getName().isNotEmpty())
        {
            // Load one glyph now, so the framework's bookkeeping of glyphs is
            // set up before this typeface and torn down after it at exit
            // (debug builds otherwise report the cached glyphs as leaked).
            typeface->getStringWidth ("0");
            return typeface;
        }

        return juce::Font (juce::Font::getDefaultSansSerifFontName(), 14.0f, juce::Font::plain).getTypefacePtr();
    }
} // namespace

juce::Typeface::Ptr getUiTypeface()
{
    static const juce::Typeface::Ptr typeface = createTypeface (BinaryData::InterSemiBold_otf,
                                                                BinaryData::InterSemiBold_otfSize);
    return typeface;
}

juce::Typeface::Ptr getTitleTypeface()
{
    static const juce::Typeface::Ptr typeface = createTypeface (BinaryData::InterBold_otf,
                                                                BinaryData::InterBold_otfSize);
    return typeface;
}

juce::Font makeFont (juce::Typeface::Ptr typeface, float height, float extraKerning)
{
    auto font = juce::Font (typeface).withHeight (height);
    return extraKerning != 0.0f ? font.withExtraKerningFactor (extraKerning) : font;
}

juce::Font makeUiFont (float height)
{
    return makeFont (getUiTypeface(), height, 0.03f);
}

juce::Font makeTitleFont (float height)
{
    return makeFont (getTitleTypeface(), height, 0.08f);
}

juce::Font makeBrandNameFont (float height)
{
    static const juce::Typeface::Ptr typeface = createTypeface (BinaryData::InterDisplayBlack_otf,
                                                                BinaryData::InterDisplayBlack_otfSize);
    return makeFont (typeface, height, 0.0f);
}

juce::Font makeTaglineFont (float height)
{
    static const juce::Typeface::Ptr typeface = createTypeface (BinaryData::PoppinsBold_ttf,
                                                                BinaryData::PoppinsBold_ttfSize);
    return makeFont (typeface, height, 0.0f);
}

float getStringWidth (const juce::Font& font, const juce::String& text)
{
    juce::GlyphArrangement arrangement;
    arrangement.addLineOfText (font, text, 0.0f, 0.0f);
    return arrangement.getBoundingBox (0, -1, true).getWidth();
}

} // namespace brixolan
