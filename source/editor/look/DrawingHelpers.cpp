/*
 * Draws the shared parts of the hardware look with vector shapes: textured panels, a dot-matrix
 * display, glows, LEDs, keys, buttons and screws. Text runs from character to glyph lookup to
 * pitch and placement, then to two passes of dots. Lit parts build on the glow functions, which go
 * down before the solid faces that cover their centres. The noise texture, grid tile and glyph
 * table are built once and then shared read-only by later paints. Most functions leave their last
 * colour or gradient set in the graphics context, so callers set their own fill before drawing on.
 */
#include "DrawingHelpers.h"

#include "Palette.h"

#include <cmath>

namespace brixolan
{

namespace
{
    constexpr float twoPi = 6.2831855f;

    // One character code with its seven rows from top to bottom. drawDotMatrixText reads five bits
    // per row, with 0x10 as the leftmost dot.
    struct DefinedGlyph
    {
        int code;
        DotMatrixGlyph rows;
    };

    // Only characters with a shape of their own are listed. Lower case is missing because lookup
    // folds it to capitals, and the space because its blank entry is wanted; other codes left out
    // show as a question mark. A new code has to be below 128, as it is used directly as an array
    // index.
    constexpr DefinedGlyph definedGlyphs[] = {
        { 0x21, { 0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04 } }, // exclamation mark
        { 0x23, { 0x0a, 0x0a, 0x1f, 0x0a, 0x1f, 0x0a, 0x0a } }, // number sign
        { 0x25, { 0x18, 0x19, 0x02, 0x04, 0x08, 0x13, 0x03 } }, // percent sign
        { 0x26, { 0x0c, 0x12, 0x14, 0x08, 0x15, 0x12, 0x0d } }, // ampersand
        { 0x27, { 0x0c, 0x04, 0x08, 0x00, 0x00, 0x00, 0x00 } }, // apostrophe
        { 0x28, { 0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02 } }, // left parenthesis
        { 0x29, { 0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08 } }, // right parenthesis
        { 0x2a, { 0x00, 0x04, 0x15, 0x0e, 0x15, 0x04, 0x00 } }, // asterisk
        { 0x2b, { 0x00, 0x04, 0x04, 0x1f, 0x04, 0x04, 0x00 } }, // plus sign
        { 0x2c, { 0x00, 0x00, 0x00, 0x00, 0x0c, 0x04, 0x08 } }, // comma
        { 0x2d, { 0x00, 0x00, 0x00, 0x1f, 0x00, 0x00, 0x00 } }, // hyphen-minus
        { 0x2e, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x0c, 0x0c } }, // full stop
        { 0x2f, { 0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0x00 } }, // solidus
        { 0x30, { 0x0e, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0e } }, // 0
        { 0x31, { 0x04, 0x0c, 0x04, 0x04, 0x04, 0x04, 0x0e } }, // 1
        { 0x32, { 0x0e, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1f } }, // 2
        { 0x33, { 0x1f, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0e } }, // 3
        { 0x34, { 0x02, 0x06, 0x0a, 0x12, 0x1f, 0x02, 0x02 } }, // 4
        { 0x35, { 0x1f, 0x10, 0x1e, 0x01, 0x01, 0x11, 0x0e } }, // 5
        { 0x36, { 0x06, 0x08, 0x10, 0x1e, 0x11, 0x11, 0x0e } }, // 6
        { 0x37, { 0x1f, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08 } }, // 7
        { 0x38, { 0x0e, 0x11, 0x11, 0x0e, 0x11, 0x11, 0x0e } }, // 8
        { 0x39, { 0x0e, 0x11, 0x11, 0x0f, 0x01, 0x02, 0x0c } }, // 9
        { 0x3a, { 0x00, 0x0c, 0x0c, 0x00, 0x0c, 0x0c, 0x00 } }, // colon
        { 0x3c, { 0x02, 0x04, 0x08, 0x10, 0x08, 0x04, 0x02 } }, // less-than sign
        { 0x3d, { 0x00, 0x00, 0x1f, 0x00, 0x1f, 0x00, 0x00 } }, // equals sign
        { 0x3e, { 0x08, 0x04, 0x02, 0x01, 0x02, 0x04, 0x08 } }, // greater-than sign
        { 0x3f, { 0x0e, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04 } }, // question mark
        { 0x41, { 0x0e, 0x11, 0x11, 0x1f, 0x11, 0x11, 0x11 } }, // A
        { 0x42, { 0x1e, 0x11, 0x11, 0x1e, 0x11, 0x11, 0x1e } }, // B
        { 0x43, { 0x0e, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0e } }, // C
        { 0x44, { 0x1c, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1c } }, // D
        { 0x45, { 0x1f, 0x10, 0x10, 0x1e, 0x10, 0x10, 0x1f } }, // E
        { 0x46, { 0x1f, 0x10, 0x10, 0x1e, 0x10, 0x10, 0x10 } }, // F
        { 0x47, { 0x0e, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0f } }, // G
        { 0x48, { 0x11, 0x11, 0x11, 0x1f, 0x11, 0x11, 0x11 } }, // H
        { 0x49, { 0x0e, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0e } }, // I
        { 0x4a, { 0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0c } }, // J
        { 0x4b, { 0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11 } }, // K
        { 0x4c, { 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1f } }, // L
        { 0x4d, { 0x11, 0x1b, 0x15, 0x15, 0x11, 0x11, 0x11 } }, // M
        { 0x4e, { 0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11 } }, // N
        { 0x4f, { 0x0e, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0e } }, // O
        { 0x50, { 0x1e, 0x11, 0x11, 0x1e, 0x10, 0x10, 0x10 } }, // P
        { 0x51, { 0x0e, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0d } }, // Q
        { 0x52, { 0x1e, 0x11, 0x11, 0x1e, 0x14, 0x12, 0x11 } }, // R
        { 0x53, { 0x0f, 0x10, 0x10, 0x0e, 0x01, 0x01, 0x1e } }, // S
        { 0x54, { 0x1f, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04 } }, // T
        { 0x55, { 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0e } }, // U
        { 0x56, { 0x11, 0x11, 0x11, 0x11, 0x11, 0x0a, 0x04 } }, // V
        { 0x57, { 0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0a } }, // W
        { 0x58, { 0x11, 0x11, 0x0a, 0x04, 0x0a, 0x11, 0x11 } }, // X
        { 0x59, { 0x11, 0x11, 0x11, 0x0a, 0x04, 0x04, 0x04 } }, // Y
        { 0x5a, { 0x1f, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1f } }, // Z
        { 0x5f, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1f } }, // low line
    };

    // Spreads the sparse list over a table with one slot per code, so lookup needs no search. The
    // braces zero every slot first, which is what marks a character as undefined. Should a code be
    // listed twice, the later entry wins.
    constexpr std::array<DotMatrixGlyph, 128> buildDotMatrixFont()
    {
        std::array<DotMatrixGlyph, 128> font {};

        for (const auto& glyph : definedGlyphs)
            font[(size_t) glyph.code] = glyph.rows;

        return font;
    }

    constexpr juce::juce_wchar questionMark = 0x3f;
    constexpr juce::juce_wchar space = 0x20;

    // Cannot tell a space from an undefined character, since both have seven zero rows;
    // getDotMatrixGlyph checks for the space itself.
    bool isBlank (const DotMatrixGlyph& glyph) noexcept
    {
        for (auto row : glyph)
            if (row != 0)
                return false;

        return true;
    }

    void fillCircle (juce::Graphics& g, juce::Point<float> centre, float radius)
    {
        g.fillEllipse (centre.x - radius, centre.y - radius, radius * 2.0f, radius * 2.0f);
    }

    // Only the size is held at 0 or more; the position stays as given. A key 2 pixels wide, for
    // instance, asks for a face of 2 - 3 = -1 and gets an empty one.
    juce::Rectangle<float> nonNegative (float x, float y, float w, float h)
    {
        return { x, y, juce::jmax (0.0f, w), juce::jmax (0.0f, h) };
    }
} // namespace

// getDotMatrixGlyph hands out references into this table, so they stay valid after it returns.
const std::array<DotMatrixGlyph, 128> dotMatrixFont = buildDotMatrixFont();

//==============================================================================
juce::Colour atAlpha (juce::Colour colour, float alpha)
{
    // Replaces the colour's alpha, whereas timesAlpha scales the one it has. The limits let
    // callers pass computed values that stray outside 0 to 1.
    return colour.withAlpha (juce::jlimit (0.0f, 1.0f, alpha));
}

juce::Colour timesAlpha (juce::Colour colour, float multiplier)
{
    // Only negative factors need catching here: withMultipliedAlpha itself stops at fully opaque.
    // An alpha of 100 times 1.5 gives 150.
    return colour.withMultipliedAlpha (juce::jmax (0.0f, multiplier));
}

//==============================================================================
juce::Image makeNoiseTexture()
{
    constexpr int width = 512;
    constexpr int height = 256;

    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    // The fixed seed gives the same grain on every run. The order of the draws matters too: five
    // per row, then one per pixel, so an added or moved draw changes the whole texture.
    juce::Random random (1234);

    for (int y = 0; y < height; ++y)
    {
        // A single offset for the whole row, from -0.3 to 0.3, makes rows differ as a whole and so
        // gives horizontal streaks.
        const auto bias = (random.nextFloat() - 0.5f) * 0.6f;
        const auto phase1 = random.nextFloat() * twoPi;
        const auto phase2 = random.nextFloat() * twoPi;
        // Whole numbers of cycles, 1 to 3 here and 5 to 11 below, bring both waves back to their
        // starting phase after 512 pixels. Fractions would show a seam in the waves where tiles
        // meet side by side.
        const auto f1 = (float) (1 + random.nextInt (3));
        const auto f2 = (float) (5 + random.nextInt (7));

        for (int x = 0; x < width; ++x)
        {
            const auto t = ((float) x * (1.0f / 512.0f)) * twoPi;
            const auto n = random.nextFloat();
            // The four parts can add up to 0.35 + 0.3 + 0.2 + 0.25 = 1.1 either way, hence the
            // limit on the next line, which also keeps the alpha at 15 or less.
            auto v = std::sin (t * f1 + phase1) * 0.35f + bias + std::sin (t * f2 + phase2) * 0.2f + (n - 0.5f) * 0.5f;
            v = juce::jlimit (-1.0f, 1.0f, v);

            // The sign picks white or black and the size picks the strength: -0.4 becomes black at
            // alpha 6. At the maximum of 15 out of 255 the grain only tints what lies below.
            const auto alpha = (juce::uint8) juce::roundToInt (std::abs (v) * 15.0f);
            const auto shade = (juce::uint8) (v > 0.0f ? 0xff : 0x00);
            pixels.setPixelColour (x, y, juce::Colour (shade, shade, shade, alpha));
        }
    }

    return image;
}

const juce::Image& getNoiseTexture()
{
    // Built on the first call and kept until the program ends, so painting never repeats the pixel
    // loop.
    static const juce::Image texture = makeNoiseTexture();
    return texture;
}

void fillTexturedPanel (juce::Graphics& g, const juce::Rectangle<float>& area, juce::Colour colour, float cornerRadius)
{
    // Both passes share this shape, so the grain covers exactly the coloured area, corners
    // included. A radius of 0 or less gives a plain rectangle.
    const auto fillShape = [&]
    {
        if (cornerRadius > 0.0f)
            g.fillRoundedRectangle (area, cornerRadius);
        else
            g.fillRect (area);
    };

    g.setColour (colour);
    fillShape();

    g.saveState();
    // Tiles are anchored at the context's origin and not at the panel, so neighbouring panels
    // painted in one context continue the same grain. Restoring the state afterwards brings back
    // the plain colour as the current fill.
    g.setTiledImageFill (getNoiseTexture(), 0, 0, 1.0f);
    fillShape();
    g.restoreState();
}

//==============================================================================
const juce::Image& getLcdGridImage()
{
    // Three of the nine pixels are tinted, the corner one twice as strongly as its two neighbours,
    // and the rest stay clear. Repeated, this gives a faint lattice with a period of 3 pixels.
    static const juce::Image tile = []
    {
        juce::Image image (juce::Image::ARGB, 3, 3, true);
        image.setPixelAt (0, 0, Palette::lcdAmber.withAlpha ((juce::uint8) 0x14));
        image.setPixelAt (1, 0, Palette::lcdAmber.withAlpha ((juce::uint8) 0x0a));
        image.setPixelAt (0, 1, Palette::lcdAmber.withAlpha ((juce::uint8) 0x0a));
        return image;
    }();

    return tile;
}

void drawLcdGrid (juce::Graphics& g, const juce::Rectangle<float>& area)
{
    g.saveState();
    g.reduceClipRegion (juce::roundToInt (area.getX()), juce::roundToInt (area.getY()),
                        juce::roundToInt (area.getWidth()), juce::roundToInt (area.getHeight()));
    // Starting the tiles at the area's own corner, cut to whole pixels, keeps the lattice in the
    // same place relative to the display wherever it sits.
    g.setTiledImageFill (getLcdGridImage(), (int) area.getX(), (int) area.getY(), 1.0f);
    g.fillRect (area);
    g.restoreState();
}

//==============================================================================
const DotMatrixGlyph& getDotMatrixGlyph (juce::juce_wchar character)
{
    auto code = character;

    // Capitals lie 0x20 below their small letters, so 'a' (0x61) becomes 'A' (0x41).
    if (code >= 'a' && code <= 'z')
        code -= 'a' - 'A';

    // Has to come before the table is indexed. Characters beyond ASCII, such as an accented letter
    // at 0xe9, would otherwise read past its 128 entries; the test for negatives covers platforms
    // where the character type is signed.
    if (code < 0 || code >= 128)
        code = questionMark;

    const auto& glyph = dotMatrixFont[(size_t) code];

    // A blank slot means undefined for everything but the space, so control characters such as a
    // line break show as question marks too.
    if (code != space && isBlank (glyph))
        return dotMatrixFont[(size_t) questionMark];

    return glyph;
}

float getDotMatrixTextWidth (const juce::String& text, float dotPitch)
{
    const auto n = text.length();
    // Each character takes five columns and a gap, with no gap after the last: two characters are
    // 11 pitches wide, or 22 pixels at a pitch of 2. Empty text is handled apart because the
    // formula would give -1.
    return n > 0 ? (float) (6 * n - 1) * dotPitch : 0.0f;
}

void drawDotMatrixText (juce::Graphics& g, const juce::String& text, const juce::Rectangle<float>& area,
                        juce::Colour colour, int justificationFlags, float maxDotPitch)
{
    if (text.isEmpty())
        return;

    // The pitch is the distance between neighbouring dots. Seven rows have to fit the height, and
    // maxDotPitch keeps short text in a tall area from growing too large.
    auto p = juce::jmin (area.getHeight() / 7.0f, maxDotPitch);
    const auto widthAtP = getDotMatrixTextWidth (text, p);

    // Width is proportional to pitch, so one scaling makes the text fit. Ten characters span 59
    // pitches: at 3 they need 177 pixels, and an area of 118 brings the pitch down to 2.
    if (widthAtP > area.getWidth() && widthAtP > 0.0f)
        p *= area.getWidth() / widthAtP;

    // Measured again because the pitch may just have shrunk; the old width would misplace centred
    // and right-aligned text.
    const auto textWidth = getDotMatrixTextWidth (text, p);

    auto x0 = area.getX();

    // Without a matching flag, text sits at the left and, further down, in the vertical middle.
    if ((justificationFlags & juce::Justification::horizontallyCentred) != 0)
        x0 = area.getX() + area.getWidth() * 0.5f - textWidth * 0.5f;
    else if ((justificationFlags & juce::Justification::right) != 0)
        x0 = area.getX() + area.getWidth() - textWidth;

    auto y0 = area.getY() + area.getHeight() * 0.5f - 7.0f * p * 0.5f;

    if ((justificationFlags & juce::Justification::bottom) != 0)
        y0 = area.getY() + area.getHeight() - 7.0f * p;
    else if ((justificationFlags & juce::Justification::top) != 0)
        y0 = area.getY();

    // Walks the lit dots and hands each one's top-left corner to the callback, so that halo and
    // dots share one layout and cannot drift apart.
    const auto forEachDot = [&] (auto&& drawDot)
    {
        auto x = x0;

        for (auto character : text)
        {
            const auto& glyph = getDotMatrixGlyph (character);

            // Shifting 0x10 right by i tests columns from left to right, ending with 0x01 at i =
            // 4.
            for (int j = 0; j < 7; ++j)
                for (int i = 0; i < 5; ++i)
                    if ((glyph[(size_t) j] & (0x10 >> i)) != 0)
                        drawDot (x + (float) i * p, y0 + (float) j * p);

            // Five columns plus one empty one; getDotMatrixTextWidth counts on the same advance.
            x += 6.0f * p;
        }
    };

    // A soft halo first, then the dots over it.
    const auto glowSide = 1.9f * p;
    g.setColour (colour.withAlpha ((juce::uint8) 0x29));
    // The halo is 1.9 pitches wide and centred on its dot, whose middle lies 0.4 pitch from its
    // corner. Halos overlap neighbouring dots, which is why all of them are drawn before the first
    // dot.
    forEachDot ([&] (float x, float y)
    {
        g.fillRoundedRectangle (x + 0.4f * p - 0.95f * p, y + 0.4f * p - 0.95f * p, glowSide, glowSide, 0.4f * glowSide);
    });

    const auto dotSide = 0.8f * p;
    g.setColour (colour);
    forEachDot ([&] (float x, float y) { g.fillRoundedRectangle (x, y, dotSide, dotSide, 0.3f * dotSide); });
}

//==============================================================================
void drawRadialGlow (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour colour, float strength)
{
    // Negated so that a strength that is not a number is turned away along with those too faint to
    // see.
    if (! (strength > 0.001f))
        return;

    // Opacity falls from full strength at the centre to half at 0.3 of the radius, 12% at 0.65 and
    // nothing at the rim. A strength of 0.7 thus passes through 0.35 and 0.084. The filled circle
    // ends where the gradient reaches zero, so no edge shows.
    juce::ColourGradient gradient (timesAlpha (colour, strength), centre,
                                   colour.withAlpha ((juce::uint8) 0), { centre.x + radius, centre.y }, true);
    gradient.addColour (0.3, timesAlpha (colour, strength * 0.5f));
    gradient.addColour (0.65, timesAlpha (colour, strength * 0.12f));
    g.setGradientFill (gradient);
    fillCircle (g, centre, radius);
}

void drawRectGlow (juce::Graphics& g, const juce::Rectangle<float>& rect, float spread, float cornerRadius,
                   juce::Colour colour, float strength)
{
    if (! (strength > 0.001f))
        return;

    // Eight translucent layers go from the largest to the smallest and add up towards the
    // rectangle. The outermost has 0.3 * 0.09 = 0.027 of the strength and the innermost about
    // 0.082. The rectangle itself lies under all eight, so whatever belongs there is drawn
    // afterwards.
    for (int n = 8; n >= 1; --n)
    {
        const auto t = (float) n * 0.125f;
        const auto grow = t * spread;
        g.setColour (timesAlpha (colour, (1.0f - t * 0.7f) * strength * 0.09f));
        g.fillRoundedRectangle (nonNegative (rect.getX() - grow, rect.getY() - grow,
                                             rect.getWidth() + 2.0f * grow, rect.getHeight() + 2.0f * grow),
                                cornerRadius + grow);
    }
}

//==============================================================================
void drawLed (juce::Graphics& g, juce::Point<float> centre, float r, bool lit, float brightness)
{
    const auto cx = centre.x;
    const auto cy = centre.y;
    // The size r is that of the lens alone: the metal rim reaches 1.6 r and the glow of a lit LED
    // 4 r, so callers need that much room around the centre.
    const auto b = 1.6f * r;

    if (lit)
        drawRadialGlow (g, centre, 4.0f * r, Palette::ledAmber, brightness * 0.55f);

    juce::ColourGradient bezel (juce::Colour (0xffeeeeee), cx - b, cy - b, juce::Colour (0xff3e3e40), cx + b, cy + b, false);
    bezel.addColour (0.5, juce::Colour (0xff9a9a9c));
    g.setGradientFill (bezel);
    fillCircle (g, centre, b);

    g.setColour (juce::Colour (0xff0a0a0b));
    fillCircle (g, centre, 1.18f * r);

    if (lit)
    {
        juce::ColourGradient lens (Palette::glowCore, cx - 0.25f * r, cy - 0.3f * r,
                                   juce::Colour (0xffb06e00), cx + r, cy + r, true);
        // Brightness dims this middle stop and the glow, while the hot core stays the same. At 1
        // the stop is pure amber and at 0 black; values outside that range are not limited here.
        lens.addColour (0.45, Palette::ledAmber.interpolatedWith (juce::Colours::black, 1.0f - brightness));
        g.setGradientFill (lens);
    }
    else
    {
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff4b4331), cx - 0.3f * r, cy - 0.3f * r,
                                                 juce::Colour (0xff120f09), cx + r, cy + r, true));
    }

    fillCircle (g, centre, r);

    // A small reflection above and to the left of the centre, weaker on a dark lens.
    g.setColour (atAlpha (juce::Colours::white, lit ? 0.65f : 0.35f));
    g.fillEllipse (cx - 0.55f * r, cy - 0.62f * r, 0.5f * r, 0.36f * r);
}

// The level sets how far the key glows, while lit only picks the whiter core and the stronger
// halo. The well extends 2 pixels beyond the bounds, so the caller has to leave that margin, as
// drawButtonBackground does.
void drawLedKey (juce::Graphics& g, const juce::Rectangle<float>& bounds, float level, bool lit, bool isDown)
{
    const auto x = bounds.getX();
    const auto y = bounds.getY();
    const auto w = bounds.getWidth();
    const auto h = bounds.getHeight();

    // Written so that a level that is not a number draws as dark.
    const auto lv = level > 0.0f ? juce::jmin (1.0f, level) : 0.0f;
    const auto k = juce::jmin (w, h) * 0.12f;

    const auto well = nonNegative (x - 2.0f, y - 2.0f, w + 4.0f, h + 4.0f);
    g.setColour (juce::Colour (0xff050506));
    g.fillRoundedRectangle (well, k + 2.0f);
    g.setColour (juce::Colour (0xff2b2b2f));
    g.drawRoundedRectangle (well, k + 2.0f, 0.8f);

    // Comes after the well, which it also tints, and before the face, which covers its middle.
    if (lv > 0.0f)
        drawRectGlow (g, well, w * 0.22f, k, Palette::ledAmber, lv * (lit ? 1.0f : 0.75f));

    // The face is 1.5 pixels inside the bounds and sinks 0.8 when pressed, while the well stays
    // put.
    const auto face = nonNegative (x + 1.5f, y + 1.5f + (isDown ? 0.8f : 0.0f), w - 3.0f, h - 3.0f);
    const auto fcx = face.getCentreX();
    const auto fcy = face.getCentreY();
    const juce::Colour darkFace (0xff2e2b27);
    const juce::Colour darkerFace (0xff141210);

    if (lv > 0.0f)
    {
        // Every stop fades towards the unlit colours by 1 - lv, so a level of 0.25 is three
        // quarters dark. The gradient runs from the centre to a corner, and so spans the whole
        // face.
        juce::ColourGradient fill ((lit ? Palette::glowCore : juce::Colour (0xffffe39a)).interpolatedWith (darkFace, 1.0f - lv),
                                   fcx, fcy,
                                   juce::Colour (0xffc78a00).interpolatedWith (darkerFace, 1.0f - lv),
                                   face.getX(), face.getY(), true);
        fill.addColour (0.55, Palette::ledAmber.interpolatedWith (darkFace, 1.0f - lv));
        g.setGradientFill (fill);
    }
    else
    {
        g.setGradientFill (juce::ColourGradient (darkFace, fcx, face.getY(), darkerFace, fcx, face.getBottom(), false));
    }

    g.fillRoundedRectangle (face, k);

    const auto fw = face.getWidth();
    const auto fh = face.getHeight();
    const auto inner = nonNegative (face.getX() + 0.13f * fw, face.getY() + 0.13f * fh, 0.74f * fw, 0.74f * fh);

    // Each branch only sets the fill used by the shared call below.
    if (lv > 0.0f)
        g.setGradientFill (juce::ColourGradient (atAlpha (Palette::glowCore, lv * 0.55f), fcx, fcy,
                                                 atAlpha (juce::Colours::white, lv * 0.05f),
                                                 inner.getX(), inner.getY(), true));
    else
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 9));

    g.fillRoundedRectangle (inner, 0.7f * k);

    g.setColour (atAlpha (juce::Colours::white, 0.08f + 0.12f * lv));
    g.drawRoundedRectangle (inner, 0.7f * k, 0.8f);

    g.setColour (atAlpha (juce::Colours::white, 0.22f + 0.2f * lv));
    // The top highlight starts and ends one corner radius in, which keeps it on the straight part
    // of the edge.
    g.drawLine (face.getX() + k, face.getY() + 0.8f, face.getX() + fw - k, face.getY() + 0.8f, 0.9f);

    g.setColour ((lv > 0.0f ? Palette::ledAmber : juce::Colours::black).withAlpha ((juce::uint8) 0xb2));
    g.drawRoundedRectangle (face, k, 1.0f);
}

void drawPushButtonFace (juce::Graphics& g, const juce::Rectangle<float>& bounds, bool isDown, bool isHighlighted)
{
    const auto x = bounds.getX();
    const auto w = bounds.getWidth();
    const auto h = bounds.getHeight();
    const auto k = juce::jmin (h * 0.18f, 5.0f);

    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0xb2));
    // The shadow stays in place while the face drops 1.2 pixels when pressed, so the strip visible
    // below shrinks from 2 pixels to 0.8 and the button seems to sink.
    g.fillRoundedRectangle (x, bounds.getY() + 2.0f, w, h, k);

    const auto top = bounds.getY() + (isDown ? 1.2f : 0.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (isDown ? 0xff2c2c30 : 0xff46464b), x, top,
                                             juce::Colour (isDown ? 0xff1a1a1d : 0xff26262a), x, top + h, false));
    g.fillRoundedRectangle (x, top, w, h, k);

    g.setColour (atAlpha (juce::Colours::white, isHighlighted ? 0.18f : 0.1f));
    g.drawLine (x + k, top + 0.8f, x + w - k, top + 0.8f, 1.0f);

    g.setColour (juce::Colours::black);
    g.drawRoundedRectangle (x, top, w, h, k, 0.8f);
}

void drawScrew (juce::Graphics& g, juce::Point<float> centre, float r, float angle)
{
    const auto cx = centre.x;
    const auto cy = centre.y;

    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x8c));
    // Reaches 0.15 r past the head at the sides and 0.3 r below it, but not above, as if lit from
    // the top.
    g.fillEllipse (cx - 1.15f * r, cy - r, 2.3f * r, 2.3f * r);

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffb9b3ab), cx - 0.6f * r, cy - 0.7f * r,
                                             juce::Colour (0xff2c2925), cx + r, cy + r, true));
    fillCircle (g, centre, r);

    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x99));
    g.drawEllipse (cx - r, cy - r, 2.0f * r, 2.0f * r, 0.6f);

    juce::Path slot;
    // Built around the origin so that the rotation turns it about its own middle; only then is it
    // moved to the screw's centre. An angle of 0 leaves the slot horizontal.
    slot.addRoundedRectangle (-0.8f * r, -0.13f * r, 1.6f * r, 0.26f * r, 0.1f * r);

    g.setColour (juce::Colour (0xff141210));
    g.fillPath (slot, juce::AffineTransform::rotation (angle).translated (cx, cy));

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x2e));
    // The same slot again in faint white, shifted slightly down and right, lights its lower edge.
    g.fillPath (slot, juce::AffineTransform::rotation (angle).translated (cx + 0.4f, cy + 0.2f * r));
}

} // namespace brixolan
