/*
 * Draws a copper nameplate with the brand name and tagline cut into it, from vector shapes scaled
 * to the component's size. getGeometry turns that size into the plate, the text boxes and the cut
 * depth, and paint layers the result from back to front: shadow, brushed copper, bevel, screws,
 * lettering. The lettering goes through three steps in order: createTextPath makes the outline,
 * fitPathInto scales and centres it in its box, and drawEngravedPath shades it.
 */
#include "BrandPlate.h"

#include "look/DrawingHelpers.h"
#include "look/Fonts.h"
#include "look/Palette.h"

namespace brixolan
{

namespace
{
    const juce::Colour plateHighlight { 0xfff2c9a4 };
    const juce::Colour plateShadow { 0xff5c2c18 };
    const juce::Colour plateDeepCopper { 0xff7a3a22 };
    const juce::Colour engravingInk { 0xff0e0a06 };
    const juce::Colour engravingRim { 0xff3a2414 };

    // The rectangle with every size clamped at 0.
    juce::Rectangle<float> clamped (float x, float y, float w, float h)
    {
        return { x, y, juce::jmax (0.0f, w), juce::jmax (0.0f, h) };
    }

    // Draws one screw of radius s, its slot turned by slotAngle radians. The shadow is a disc of
    // radius 1.2 s whose centre lies 0.05 s right of and 0.25 s below the screw's.
    void drawScrewHead (juce::Graphics& g, juce::Point<float> centre, float s, float slotAngle)
    {
        const auto sx = centre.x;
        const auto sy = centre.y;

        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x80));
        g.fillEllipse (sx - 1.15f * s, sy - 0.95f * s, 2.4f * s, 2.4f * s);

        // A radial gradient centred up and to the left of the middle, so the head looks lit from
        // there.
        g.setGradientFill (juce::ColourGradient (plateHighlight, sx - 0.6f * s, sy - 0.7f * s,
                                                 plateDeepCopper, sx + s, sy + s, true));
        g.fillEllipse (sx - s, sy - s, 2.0f * s, 2.0f * s);
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x99));
        g.drawEllipse (sx - s, sy - s, 2.0f * s, 2.0f * s, 0.6f);

        juce::Path slot;
        // Built around the origin so that the rotation turns it about its own middle before it is
        // moved to the screw.
        slot.addRoundedRectangle (-0.82f * s, -0.14f * s, 1.64f * s, 0.28f * s, 0.1f * s);
        g.setColour (engravingInk);
        g.fillPath (slot, juce::AffineTransform::rotation (slotAngle).translated (sx, sy));
    }
} // namespace

//==============================================================================
BrandPlate::Geometry BrandPlate::getGeometry (float width, float height)
{
    // Leaves a margin of 2 pixels on each side; a component smaller than that gives an empty
    // plate.
    const auto iw = juce::jmax (0.0f, width - 4.0f);
    const auto ih = juce::jmax (0.0f, height - 4.0f);

    auto pw = iw;
    auto ph = iw / 2.5f;

    // The plate keeps a ratio of 2.5 to 1 and fits the tighter dimension. At 254 x 84 the inner
    // area is 250 x 80; full width would need a height of 100, so the plate becomes 200 x 80 at
    // (27, 2).
    if (ih < iw / 2.5f)
    {
        ph = ih;
        pw = ih * 2.5f;
    }

    Geometry geometry;
    geometry.plate = { iw / 2.0f + 2.0f - pw / 2.0f, ih / 2.0f + 2.0f - ph / 2.0f, pw, ph };
    geometry.corner = 0.2f * ph;

    const auto& plate = geometry.plate;
    geometry.textArea = { plate.getX() + 0.1f * pw, plate.getY() + 0.17f * ph, 0.8f * pw, 0.66f * ph };

    auto text = geometry.textArea;
    geometry.nameBox = text.removeFromTop (text.getHeight() * 0.68f);
    // removeFromTop shrinks text, so this gap is 12 % of what the name left over, not of the whole
    // text area.
    text.removeFromTop (text.getHeight() * 0.12f);
    geometry.taglineBox = text;
    geometry.depth = juce::jmax (0.012f * ph, 0.8f);
    return geometry;
}

void BrandPlate::paint (juce::Graphics& g)
{
    const auto geometry = getGeometry ((float) getWidth(), (float) getHeight());
    const auto plate = geometry.plate;
    const auto px = plate.getX();
    const auto py = plate.getY();
    const auto pw = plate.getWidth();
    const auto ph = plate.getHeight();
    const auto cr = geometry.corner;

    drawRectGlow (g, plate.translated (0.0f, 0.03f * ph), 0.06f * ph, cr, juce::Colours::black, 1.2f);

    if (! plate.isEmpty())
    {
        juce::ColourGradient copper (plateHighlight, px, py, plateShadow, px, py + ph, false);
        copper.addColour (0.45, Palette::copperMid);
        copper.addColour (0.8, plateDeepCopper);
        g.setGradientFill (copper);
        g.fillRoundedRectangle (plate, cr);

        // Confines the brush lines and the sheen to the rounded outline. The clip ends with this
        // block, so the bevel strokes below are not cut by it.
        juce::Graphics::ScopedSaveState state (g);
        juce::Path outline;
        outline.addRoundedRectangle (plate, cr);
        g.reduceClipRegion (outline);

        // Brushed finish: a generator seeded anew on every paint, so the
        // pattern never changes.
        juce::Random random (11);

        for (int i = 0;; ++i)
        {
            // Computed from the index, so no rounding error builds up. A plate 80 high gets 115
            // lines, the last at 79.8.
            const auto y = py + 0.7f * (float) i;

            if (! (y < py + ph))
                break;

            // Five random numbers are drawn per line in a fixed order; adding, removing or
            // reordering a draw changes the whole pattern.
            const auto colour = random.nextBool() ? juce::Colours::white : juce::Colours::black;
            const auto alpha = 0.02f + 0.06f * random.nextFloat();
            // The line starts in the left quarter and ends in the right quarter, so it always
            // spans at least the middle half.
            const auto x1 = px + 0.25f * pw * random.nextFloat();
            const auto x2 = px + pw - 0.25f * pw * random.nextFloat();
            const auto thickness = 0.5f + 0.5f * random.nextFloat();

            g.setColour (colour.withAlpha (alpha));
            g.drawLine (x1, y, x2, y, thickness);
        }

        // The sheen fades from about 16 % white at the top to nothing at 45 % of the height.
        g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha ((juce::uint8) 0x29), px, py,
                                                 juce::Colour (0x00ffffff), px, py + 0.45f * ph, false));
        g.fillRect (plate);
    }

    // Bevel.
    const auto b = juce::jmax (0.035f * ph, 1.5f);
    // Inset by 2.6 b on each side, hence 5.2 b off each size. The clamping keeps a tiny plate from
    // producing negative sizes, since b never falls below 1.5.
    const auto deepBevel = clamped (px + 2.6f * b, py + 2.6f * b, pw - 5.2f * b, ph - 5.2f * b);
    const auto deepCorner = juce::jmax (0.0f, cr - 2.08f * b);

    g.setColour (plateHighlight.withAlpha ((juce::uint8) 0xe6));
    // The inset is half the stroke width, so the stroke's outer side meets the plate's edge.
    g.drawRoundedRectangle (clamped (px + 0.6f, py + 0.6f, pw - 1.2f, ph - 1.2f), cr, 1.2f);
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x8c));
    g.drawRoundedRectangle (clamped (px + b, py + b, pw - 2.0f * b, ph - 2.0f * b), juce::jmax (0.0f, cr - b), 1.0f);
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x73));
    g.drawRoundedRectangle (deepBevel, deepCorner, 0.8f);
    g.setColour (plateHighlight.withAlpha ((juce::uint8) 0x73));
    // The same outline shifted slightly down and right puts a light line beside the dark one,
    // which reads as a groove.
    g.drawRoundedRectangle (deepBevel.translated (0.6f, 0.7f), deepCorner, 0.6f);
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0xcc));
    g.drawRoundedRectangle (plate, cr, 1.0f);

    // Screws, each a little turned.
    const auto s = juce::jmax (0.055f * ph, 2.5f);
    // Distance of a screw's centre from the plate's corner, along both axes. For a plate 80 high,
    // cr is 16 and s is 4.4, so f is 11.68; the loop picks the sign that moves each screw inwards.
    const auto f = 0.62f * cr + 0.4f * s;
    const auto centre = plate.getCentre();
    const std::pair<juce::Point<float>, float> screws[] = { { plate.getTopLeft(), 0.7f },
                                                            { plate.getTopRight(), -0.5f },
                                                            { plate.getBottomLeft(), -0.6f },
                                                            { plate.getBottomRight(), 0.8f } };

    for (const auto& [corner, angle] : screws)
        drawScrewHead (g, { corner.x + (corner.x < centre.x ? f : -f), corner.y + (corner.y < centre.y ? f : -f) }, s,
                       angle);

    // Lettering.
    drawEngravedPath (g, fitPathInto (createTextPath ("BRIXOLAN", makeBrandNameFont (100.0f), 4.0f), geometry.nameBox),
                      1.4f * geometry.depth);
    // Font size and tracking set only the proportions here, because fitPathInto scales the outline
    // to its box. The tagline is cut at half the name's depth.
    drawEngravedPath (g, fitPathInto (createTextPath (tagline, makeTaglineFont (17.0f), 3.0f), geometry.taglineBox),
                      0.7f * geometry.depth);
}

//==============================================================================
juce::Path createTextPath (const juce::String& text, const juce::Font& font, float tracking)
{
    juce::GlyphArrangement arrangement;

    // Without tracking the line is laid out as a whole, so the font's kerning applies; the other
    // branch places characters singly and has none between them.
    if (! (tracking > 0.0f))
    {
        arrangement.addLineOfText (font, text, 0.0f, 0.0f);
    }
    else
    {
        // Character by character, so the tracking goes in after each one; a
        // character advances by its own glyph box, whitespace included.
        auto pen = 0.0f;

        for (auto p = text.getCharPointer(); ! p.isEmpty();)
        {
            const auto character = juce::String::charToString (p.getAndAdvance());
            arrangement.addLineOfText (font, character, pen, 0.0f);
            // With tracking 4 and advances of 60 and 50, the pen goes 0, 64, 118. The tracking
            // after the last character moves only the pen, not the outline.
            pen += getStringWidth (font, character) + tracking;
        }
    }

    juce::Path path;
    arrangement.createPath (path);
    return path;
}

juce::Path fitPathInto (const juce::Path& path, juce::Rectangle<float> box)
{
    const auto bounds = path.getBounds();

    // An empty or blank text has no extent and would cause a division by zero below. Written as a
    // negation, the test also catches NaN.
    if (! (bounds.getWidth() > 0.0f && bounds.getHeight() > 0.0f))
        return path;

    // The smaller ratio keeps the shape undistorted and inside the box: 400 x 80 into 160 x 36
    // gives ratios of 0.45 and 0.4, so the result is 160 x 32.
    const auto k = juce::jmin (box.getHeight() / bounds.getHeight(), box.getWidth() / bounds.getWidth());
    auto fitted = path;
    // The path's centre goes to the origin before scaling; scaling first about the origin would
    // shift it as well.
    fitted.applyTransform (juce::AffineTransform::translation (-bounds.getCentreX(), -bounds.getCentreY())
                               .scaled (k)
                               .translated (box.getCentreX(), box.getCentreY()));
    return fitted;
}

void drawEngravedPath (juce::Graphics& g, const juce::Path& path, float depth)
{
    // A light edge where the cut catches the light, below and right.
    g.setColour (plateHighlight.withAlpha ((juce::uint8) 0xd9));
    // Drawn before the ink, which covers all of it but the sliver that sticks out past the
    // letters.
    g.fillPath (path, juce::AffineTransform::translation (0.9f * depth, depth));

    g.setColour (engravingInk);
    g.fillPath (path);

    juce::Graphics::ScopedSaveState state (g);
    // Keeps the shifted stroke and the shifted second fill inside the letters, so the light edge
    // outside them survives.
    g.reduceClipRegion (path);
    g.setColour (engravingRim.withAlpha ((juce::uint8) 0x8c));
    g.strokePath (path, juce::PathStrokeType (1.6f * depth, juce::PathStrokeType::mitered, juce::PathStrokeType::butt),
                  juce::AffineTransform::translation (0.8f * depth, 0.8f * depth));
    g.setColour (engravingInk);
    g.fillPath (path, juce::AffineTransform::translation (-0.5f * depth, -0.5f * depth));
}

} // namespace brixolan
