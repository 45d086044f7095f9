/*
 * Draws the editor's knobs and caches the costly part. renderKnobImage paints the copper cap into
 * an image for one pixel size, and drawKnobCap scales that image into place over a shadow it draws
 * afresh. The cap's pointer is a separate call, so turning the knob needs no new image; it has to
 * come after drawKnobCap, which would otherwise cover it. The encoder knob is drawn directly on
 * each call, pointer included. No lock guards the shared cache, so calls that use it must not
 * overlap on different threads.
 */
#include "KnobRenderer.h"

#include "DrawingHelpers.h"
#include "Palette.h"

#include <cmath>
#include <map>

namespace brixolan
{

namespace
{
    constexpr float pi = juce::MathConstants<float>::pi;
    constexpr float twoPi = juce::MathConstants<float>::twoPi;

    // The function-local static is built on first use, so the cache does not depend on the order
    // of static initialisation.
    std::map<int, juce::Image>& getKnobImageCache()
    {
        static std::map<int, juce::Image> cache;
        return cache;
    }

    void outlineCircle (juce::Graphics& g, float cx, float cy, float radius, float thickness)
    {
        g.drawEllipse (cx - radius, cy - radius, radius * 2.0f, radius * 2.0f, thickness);
    }

    void fillCircle (juce::Graphics& g, float cx, float cy, float radius)
    {
        g.fillEllipse (cx - radius, cy - radius, radius * 2.0f, radius * 2.0f);
    }

    // A line along the angle from one radius to another around a centre.
    void radialLine (juce::Graphics& g, float cx, float cy, float angle, float from, float to, float thickness)
    {
        // Angle 0 points up and angles grow clockwise because y grows downwards: 0 ends at (cx, cy
        // - to), pi / 2 at (cx + to, cy).
        const auto s = std::sin (angle);
        const auto c = std::cos (angle);
        g.drawLine (cx + from * s, cy - from * c, cx + to * s, cy - to * c, thickness);
    }
} // namespace

// Paints from the bottom layer up, each step covering part of the one before, so their order
// matters. Lengths are fractions of the half size b; the minimum thicknesses keep fine lines
// visible in small images.
juce::Image renderKnobImage (int size)
{
    // Cleared to transparent, so the corners outside the disc let the shadow show through.
    juce::Image image (juce::Image::ARGB, size, size, true);
    juce::Graphics g (image);

    const auto fsize = (float) size;
    const auto b = fsize * 0.5f;

    // Body
    juce::ColourGradient body (Palette::copperLight, 0.0f, 0.0f, Palette::copperDark, fsize, fsize, false);
    body.addColour (0.45, Palette::copperMid);
    g.setGradientFill (body);
    fillCircle (g, b, b, 0.995f * b);

    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x80));
    outlineCircle (g, b, b, 0.98f * b, juce::jmax (0.02f * b, 0.6f));

    g.setColour (Palette::copperLight.withAlpha ((juce::uint8) 0x99));
    outlineCircle (g, b, b, 0.93f * b, juce::jmax (0.012f * b, 0.5f));

    // The dark skirt with its ticks
    g.setColour (juce::Colour (0xff121214));
    fillCircle (g, b, b, 0.86f * b);

    // Size 100 gives b = 50 and 80 ticks; small images still get 24, and sizes from 120 up stay at
    // 96.
    const auto numTicks = juce::jlimit (24, 96, (int) (1.6f * b));

    for (int i = 0; i < numTicks; ++i)
    {
        const auto theta = (float) i * twoPi / (float) numTicks;
        const auto shade = (std::cos (theta + 0.75f * pi) * 0.5f + 0.5f) * 0.6f;
        g.setColour (juce::Colour (0xff2e2e33).interpolatedWith (juce::Colour (0xff5a5a60), shade));
        radialLine (g, b, b, theta, 0.8f * b, 0.86f * b, juce::jmax (0.025f * b, 0.6f));
    }

    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0xcc));
    outlineCircle (g, b, b, 0.75f * b, juce::jmax (0.03f * b, 0.8f));

    // Conic sheen on the cap: brightest towards the upper left and lower right.
    const auto r0 = 0.72f * b;

    // 240 wedges of 1.5 degrees stand in for a conic gradient. Each reaches 0.01 radians into the
    // next, which hides the seams between antialiased edges.
    for (int j = 0; j < 240; ++j)
    {
        const auto a0 = (float) j * twoPi / 240.0f;
        const auto a1 = (float) (j + 1) * twoPi / 240.0f + 0.01f;
        // The cosine of the doubled angle peaks twice a turn, at -45 and 135 degrees. t runs from
        // 0.18 to 0.9, so the blend stops short of pure copperDark and copperLight.
        const auto t = std::pow (std::cos (2.0f * ((a0 + a1) * 0.5f + pi / 4.0f)) * 0.5f + 0.5f, 1.6f) * 0.72f + 0.18f;
        const auto colour = t < 0.5f ? Palette::copperDark.interpolatedWith (Palette::copperMid, 2.0f * t)
                                     : Palette::copperMid.interpolatedWith (Palette::copperLight, 2.0f * (t - 0.5f));
        juce::Path segment;
        segment.addPieSegment (b - r0, b - r0, 2.0f * r0, 2.0f * r0, a0, a1, 0.0f);
        g.setColour (colour);
        g.fillPath (segment);
    }

    // Machining rings
    juce::Random random (7);
    // Size 100 gives r0 = 36 and the minimum step of 0.7, about 50 rings; larger images level off
    // near 60.
    const auto step = juce::jmax (r0 / 60.0f, 0.7f);

    for (auto r = r0; r > 1.0f; r -= step)
    {
        // The tone is drawn before the opacity (0.02 to 0.07); swapping the two random calls would
        // change the pattern.
        const auto shade = random.nextBool() ? juce::Colours::white : juce::Colours::black;
        g.setColour (atAlpha (shade, random.nextFloat() * 0.05f + 0.02f));
        outlineCircle (g, b, b, r, 0.6f);
    }

    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha ((juce::uint8) 0x1a), b - 0.3f * r0, b - 0.4f * r0,
                                             juce::Colours::transparentBlack, b + r0, b + r0, true));
    fillCircle (g, b, b, r0);

    g.setColour (Palette::copperLight.withAlpha ((juce::uint8) 0xcc));
    outlineCircle (g, b, b, r0 - 0.5f, juce::jmax (0.02f * b, 0.6f));

    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x73));
    outlineCircle (g, b, b, r0 + 0.4f, 0.7f);

    return image;
}

int getKnobImageCacheSize()
{
    return (int) getKnobImageCache().size();
}

void drawKnobCap (juce::Graphics& g, const juce::Rectangle<float>& bounds)
{
    auto& cache = getKnobImageCache();

    // Only the width picks the image. The image is square and stretched to the bounds, so the cap
    // is round only in square bounds.
    const auto w = bounds.getWidth();
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // A knob 48 wide at scale 2 gets an image of 120 pixels, which is then shrunk to 96 when
    // drawn.
    const auto size = juce::jlimit (8, 1024, juce::roundToInt (w * scale * 1.25f));

    auto found = cache.find (size);

    if (found == cache.end())
    {
        if (cache.size() > 64)
            cache.clear();

        // found takes the new entry's iterator here, so nothing from before a clear is used below.
        found = cache.emplace (size, renderKnobImage (size)).first;
    }

    // The shadow goes under the cap, moved down by 0.18 of the radius, so that only its outer part
    // shows.
    drawRadialGlow (g, { bounds.getCentreX(), bounds.getCentreY() + 0.18f * w * 0.5f }, 1.25f * w * 0.5f,
                    juce::Colours::black, 0.75f);

    // The resampling quality belongs to the saved state, so the caller's own setting comes back
    // afterwards.
    g.saveState();
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.drawImage (found->second, bounds, juce::RectanglePlacement::stretchToFit);
    g.restoreState();
}

void drawKnobPointer (juce::Graphics& g, juce::Point<float> centre, float r, float angle)
{
    const auto w = juce::jmax (r * 0.14f, 1.6f);

    juce::Path pointer;
    // The bar is built pointing up around the origin, so the rotation below swings it about the
    // knob's centre before the translation moves it there. For r = 40 it spans 37.2 to 18 from the
    // centre.
    pointer.addRoundedRectangle (-w * 0.5f, -0.93f * r, w, 0.48f * r, w * 0.5f);

    // A light copy, slightly down and to the right, is left as a thin bright edge once the dark
    // pointer covers it.
    g.setColour (Palette::copperLight.withAlpha ((juce::uint8) 0x8c));
    g.fillPath (pointer, juce::AffineTransform::rotation (angle).translated (centre.x + 0.5f, centre.y + 0.7f));

    g.setColour (juce::Colour (0xff0d0d0e));
    g.fillPath (pointer, juce::AffineTransform::rotation (angle).translated (centre.x, centre.y));
}

void drawEncoderKnob (juce::Graphics& g, const juce::Rectangle<float>& bounds, float angle)
{
    const auto r = bounds.getWidth() * 0.5f;
    const auto cx = bounds.getCentreX();
    const auto cy = bounds.getCentreY();

    drawRadialGlow (g, { cx, cy + 0.2f * r }, 1.3f * r, juce::Colours::black, 0.7f);

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff4a4a50), cx - 0.4f * r, cy - 0.5f * r,
                                             juce::Colour (0xff0b0b0c), cx + r, cy + r, true));
    g.fillEllipse (bounds);

    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x99));

    // The 40 notches lie 9 degrees apart and ignore the angle; only the pointer turns.
    for (int i = 0; i < 40; ++i)
        radialLine (g, cx, cy, (float) i * twoPi / 40.0f, 0.86f * r, r, 0.8f);

    // The limits at 0 matter for very flat bounds: 200 x 20 gives an inset of 14, and 20 - 28
    // would be negative.
    const auto inset = 0.14f * r;
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x14));
    g.drawEllipse (bounds.getX() + inset, bounds.getY() + inset,
                   juce::jmax (0.0f, bounds.getWidth() - 2.0f * inset),
                   juce::jmax (0.0f, bounds.getHeight() - 2.0f * inset), 1.0f);

    juce::Path pointer;
    pointer.addRoundedRectangle (-1.0f, -0.8f * r, 2.0f, 0.35f * r, 1.0f);
    g.setColour (juce::Colour (0xffd8d2c4));
    g.fillPath (pointer, juce::AffineTransform::rotation (angle).translated (cx, cy));
}

} // namespace brixolan
