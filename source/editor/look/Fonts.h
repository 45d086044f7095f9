#pragma once

#include <juce_graphics/juce_graphics.h>

namespace brixolan
{

// The editor's four embedded typefaces, each created once per process on
// first use and shared by every editor. When the platform cannot create one
// from its embedded data, the platform's default sans-serif stands in.
juce::Typeface::Ptr getUiTypeface();    // Inter SemiBold
juce::Typeface::Ptr getTitleTypeface(); // Inter Bold

// Every text of the editor gets its font from one of these; the argument is
// the font height in pixels.
juce::Font makeUiFont (float height);        // Inter SemiBold, kerning 0.03: ordinary text
juce::Font makeTitleFont (float height);     // Inter Bold, kerning 0.08: section and group titles
juce::Font makeBrandNameFont (float height); // Inter Display Black: the brand plate's name
juce::Font makeTaglineFont (float height);   // Poppins Bold: the brand plate's tagline

// The one place a font is built on a typeface. The framework clamps font
// heights to at least 0.1.
juce::Font makeFont (juce::Typeface::Ptr typeface, float height, float extraKerning);

// The width of a line of text as laid out by a glyph arrangement, trailing
// whitespace included.
float getStringWidth (const juce::Font& font, const juce::String& text);

} // namespace brixolan
