#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>

namespace brixolan
{

// The editor's hardware look as free drawing functions. Decorative
// randomness is seeded, so every paint, run and deliverable looks the same.
// Each function leaves the graphics context's saved states balanced; the
// current fill may change.

// A colour with its alpha replaced by a, clamped to 0..1.
juce::Colour atAlpha (juce::Colour colour, float alpha);

// A colour with its alpha multiplied by m (never above opaque).
juce::Colour timesAlpha (juce::Colour colour, float multiplier);

// Grained metal: the colour, then the shared noise texture tiled over it.
void fillTexturedPanel (juce::Graphics& g, const juce::Rectangle<float>& area, juce::Colour colour, float cornerRadius);

// The 512 x 256 grain texture (alpha at most 15/255), built once.
const juce::Image& getNoiseTexture();
juce::Image makeNoiseTexture();

// The 3 x 3 tile of the display glass's dot lattice, built once.
const juce::Image& getLcdGridImage();
void drawLcdGrid (juce::Graphics& g, const juce::Rectangle<float>& area);

// 5 x 7 dot glyphs of the 7-bit character codes, one byte per row from the
// top; bit 4 is the leftmost dot. All rows 0 means undefined (the space is
// defined as blank).
using DotMatrixGlyph = std::array<std::uint8_t, 7>;
extern const std::array<DotMatrixGlyph, 128> dotMatrixFont;

// The glyph drawn for a code point: lower case as upper case, anything
// undefined or beyond 7 bits as the question mark.
const DotMatrixGlyph& getDotMatrixGlyph (juce::juce_wchar character);

// Dot-matrix text: characters of 5 x 7 dots on a pitch of at most
// maxDotPitch, advanced by 6 dots, shrunk to fit the area's width.
void drawDotMatrixText (juce::Graphics& g, const juce::String& text, const juce::Rectangle<float>& area,
                        juce::Colour colour, int justificationFlags, float maxDotPitch);
float getDotMatrixTextWidth (const juce::String& text, float dotPitch);

void drawLed (juce::Graphics& g, juce::Point<float> centre, float radius, bool lit, float brightness);
void drawRadialGlow (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour colour, float strength);
void drawRectGlow (juce::Graphics& g, const juce::Rectangle<float>& rect, float spread, float cornerRadius,
                   juce::Colour colour, float strength);

// A lit push key; level 0..1 (outside: clamped, not a number: dark).
void drawLedKey (juce::Graphics& g, const juce::Rectangle<float>& bounds, float level, bool lit, bool isDown);
void drawPushButtonFace (juce::Graphics& g, const juce::Rectangle<float>& bounds, bool isDown, bool isHighlighted);
void drawScrew (juce::Graphics& g, juce::Point<float> centre, float radius, float angle);

} // namespace brixolan
