/*
 * Animates and draws a pair of glowing valves in a metal housing. A 33 ms timer smooths the
 * engine's glow, adds shimmer and flicker, and asks for a repaint only when one of the two
 * resulting brightnesses has changed. Painting puts together cached images: the still housing,
 * which is rendered first because the other images copy its pixels, then the glow cells and the
 * valves. Those exist at a few fixed brightnesses, and a brightness in between is a mix of its two
 * neighbours. The layout is derived from the component's size on each call, and the cached images
 * are dropped when the size in physical pixels or the parent changes.
 */
#include "TubeWindow.h"

#include "look/DrawingHelpers.h"
#include "look/Fonts.h"
#include "look/Palette.h"
#include "look/PhysicalImages.h"

#include <cmath>

namespace brixolan
{

namespace
{
    constexpr float twoPi = juce::MathConstants<float>::twoPi;
    // Radians per timer tick: 2 pi / 0.045 is about 140 ticks, so one shimmer period lasts about
    // 4.6 seconds at 33 ms a tick.
    constexpr float phaseStep = 0.045f;
    // The share of the remaining distance covered per tick: from 0 towards a steady 1 the glow
    // goes 0.2, 0.36, 0.488 and so on, without overshooting.
    constexpr float glowSmoothing = 0.2f;

    // The alpha byte of a proportion: 0 at or below 0 (and for not-a-number),
    // 255 at or above 1, else rounded to the nearest byte.
    juce::uint8 alphaByte (float v) noexcept
    {
        // The negated comparison is what catches not-a-number, for which v <= 0 would be false;
        // the conversion to an integer below must not see it.
        if (! (v > 0.0f))
            return 0;

        if (v >= 1.0f)
            return 255;

        return (juce::uint8) juce::roundToInt (v * 255.0f);
    }

    // Replaces the colour's own alpha instead of multiplying it, so a translucent colour passed in
    // loses its translucency.
    juce::Colour withAlphaOf (juce::Colour colour, float proportion) noexcept
    {
        return colour.withAlpha (alphaByte (proportion));
    }

    // The housing's plate in local coordinates: a margin of 2 units on each side, left free for
    // the shadow. A component less than 4 units wide or high gives an empty area, never a negative
    // size.
    juce::Rectangle<float> innerArea (const juce::Component& component)
    {
        return { 2.0f, 2.0f, (float) juce::jmax (0, component.getWidth() - 4),
                 (float) juce::jmax (0, component.getHeight() - 4) };
    }

    // Position and size are rounded separately, so the right edge is not always the rounded right
    // edge: x 0.4 with width 10.4 gives 0 and 10, although 10.8 would round to 11. The clip
    // regions made from it can therefore differ from the exact area by a pixel.
    juce::Rectangle<int> roundedEach (juce::Rectangle<float> r)
    {
        return { juce::roundToInt (r.getX()), juce::roundToInt (r.getY()),
                 juce::roundToInt (r.getWidth()), juce::roundToInt (r.getHeight()) };
    }

    // The engine's glow as a smoothing target. A reading that is not a
    // number would otherwise stay in the smoothed value for good: count it
    // as a dark tube, and an infinite one as full glow.
    float glowTarget (float engineGlow) noexcept
    {
        // A finite reading passes unclamped, even outside 0 to 1; the limit is applied later, in
        // getBrightness().
        if (std::isfinite (engineGlow))
            return engineGlow;

        // Not-a-number compares false and so lands on 0 together with minus infinity.
        return engineGlow > 0.0f ? 1.0f : 0.0f;
    }

    void fillGradientRect (juce::Graphics& g, juce::Rectangle<float> area, const juce::ColourGradient& gradient)
    {
        // An empty area would also leave the gradient's two end points on top of each other in
        // some of the callers, so nothing is set up for it.
        if (area.isEmpty())
            return;

        g.setGradientFill (gradient);
        g.fillRect (area);
    }

    // Both end points share the same y, so the colours run strictly from left to right; which y it
    // is makes no difference to the result.
    juce::ColourGradient horizontalGradient (juce::Colour c1, float x1, juce::Colour c2, float x2, float y)
    {
        return { c1, x1, y, c2, x2, y, false };
    }

    // The lit part of a glow cell: inside its socket's rim.
    juce::Rectangle<float> litCellArea (juce::Rectangle<float> cell)
    {
        // One unit off each side. A cell 2 units wide or less has no lit part, which callers test
        // with isEmpty().
        return { cell.getX() + 1.0f, cell.getY() + 1.0f, juce::jmax (0.0f, cell.getWidth() - 2.0f),
                 juce::jmax (0.0f, cell.getHeight() - 2.0f) };
    }
} // namespace

//==============================================================================
TubeWindow::TubeWindow (BrixolanProcessor& p)
    : processor (p)
{
    // About 30 ticks a second, from construction on, whether or not the window is on screen yet.
    startTimer (33);
}

void TubeWindow::parentHierarchyChanged()
{
    // Opaque only over a parent whose surface it can draw itself.
    setOpaque (getParentComponent() != nullptr);
    // The image has the old parent's surface baked in and was made for the old opacity. Clearing
    // it makes the next paint render it again, and that in turn drops the cell and valve images
    // copied from it.
    cachedBackground = {};
}

TubeWindow::~TubeWindow()
{
    // No tick may arrive once the members it works on begin to go.
    stopTimer();
}

float TubeWindow::advanceShimmerPhase (float current) noexcept
{
    // One subtraction is enough for a phase already within the period: 6.26 + 0.045 = 6.305
    // becomes about 0.022.
    auto next = current + phaseStep;

    if (next >= twoPi)
        next -= twoPi;

    // Anything outside one period (not a number included) starts over.
    return (next >= 0.0f && next < twoPi) ? next : 0.0f;
}

void TubeWindow::timerCallback()
{
    // A relaxed read will do: the value stands alone, and no other data is read on the strength of
    // it.
    const auto engineGlow = processor.engine.meters.tubeGlow.load (std::memory_order_relaxed);
    glow = glow + (glowTarget (engineGlow) - glow) * glowSmoothing;
    phase = advanceShimmerPhase (phase);
    // Fresh noise of at most 0.025 either way on top of three quarters of the last value. The sum
    // settles within 0.025 / (1 - 0.75) = 0.1, so the flicker wanders without running away.
    flicker = (random.nextFloat() - 0.5f) * 0.05f + flicker * 0.75f;

    // Shimmer and flicker move the brightness on nearly every tick, and the
    // window follows it continuously; only a tick that leaves both valves
    // as they were costs no repaint.
    const std::pair<float, float> brightness (getBrightness(), getRightValveBrightness());

    // An exact comparison is meant here: the values can repeat when both are held at a limit.
    // Since glowTarget() keeps not-a-number out of the glow, the comparison cannot fail for good
    // on that account.
    if (brightness == paintedBrightness)
        return;

    // Kept only for comparing with later ticks. paint() works out the brightness anew from glow,
    // phase and flicker.
    paintedBrightness = brightness;

    // Only the glass and the cells beside it change, and they are repainted
    // as one rectangle: every rectangle costs the window system a copy of
    // its own, which at 30 repaints a second weighs more than the few pixels
    // between them. It lies well inside the window, also once the editor's
    // scale rounds it out to whole pixels, so nothing behind the opaque
    // window repaints.
    auto changing = getGlassArea().expanded (1.0f);

    for (const auto& cell : getGlowCells())
        if (! cell.isEmpty())
            changing = changing.getUnion (cell);

    if (! changing.isEmpty())
        repaint (changing.getSmallestIntegerContainer());
}

// Sets the three inputs of the brightness as given, without a range check or a repaint. The next
// paint uses them, and the next tick carries on from them.
void TubeWindow::setAnimationState (float newGlow, float newPhase, float newFlicker) noexcept
{
    glow = newGlow;
    phase = newPhase;
    flicker = newFlicker;
}

float TubeWindow::getRightValveBrightness() const noexcept
{
    // Taking off one and a half times the flicker leaves minus half of it, so the right valve dims
    // while the left one flares. With glow 0.6, phase 0 and flicker 0.04 the left is at 0.84 and
    // the right at 0.78, either side of a steady 0.8. The left value is already limited when the
    // flicker comes off.
    return juce::jlimit (0.0f, 1.0f, getBrightness() - 1.5f * flicker);
}

float TubeWindow::getBrightness() const noexcept
{
    // A glow of 0 still gives about 0.5, so the valves look heated without a signal, and the glow
    // drives only the upper half. The shimmer adds up to 0.03 either way. The limit guards the
    // image lookups, whose index is derived from this value.
    return juce::jlimit (0.0f, 1.0f, glow * 0.5f + 0.5f + flicker + 0.03f * std::sin (phase));
}

//==============================================================================
juce::Rectangle<float> TubeWindow::getGlassArea() const
{
    // Shares of the inner area, mirrored about its centre: 49 % of its width and 83 % of its
    // height. A window of 204 x 104 has an inner area of 200 x 100 and its glass from x 53 to 151
    // and from y 10.5 to 93.5.
    const auto inner = innerArea (*this);
    const auto iw = inner.getWidth();
    const auto ih = inner.getHeight();
    const auto x = 2.0f + 0.255f * iw;
    const auto y = 2.0f + 0.085f * ih;
    const auto right = 2.0f + iw - 0.255f * iw;
    const auto bottom = 2.0f + ih - 0.085f * ih;
    return { x, y, right - x, bottom - y };
}

juce::Array<juce::Rectangle<float>> TubeWindow::getGlowCells() const
{
    const auto inner = innerArea (*this);
    const auto iw = inner.getWidth();
    const auto ih = inner.getHeight();
    const auto glass = getGlassArea();

    // The two rows and the gap of 3.5 % between them fill the height from 12 % to 88 %. For an
    // inner height of 100 a row is 36.25 high, with the tops at 14 and 53.75.
    const auto rowHeight = (0.76f * ih - 0.035f * ih) / 2.0f;
    const float rowTops[] = { 2.0f + 0.12f * ih, 2.0f + 0.12f * ih + rowHeight + 0.035f * ih };

    // The stretches left and right of the glass, each 5.5 % of the width in from the outer edge
    // and 2.2 % clear of the glass.
    const float spans[][2] = { { 2.0f + 0.055f * iw, glass.getX() - 0.022f * iw },
                               { glass.getRight() + 0.022f * iw, 2.0f + iw - 0.055f * iw } };

    juce::Array<juce::Rectangle<float>> cells;

    // The order matters to the callers: all ten cells left of the glass come first, then the ten
    // on its right, which is how the column functions split the array in half. Cells are added
    // even when they are empty, so the count stays at 20.
    for (const auto& span : spans)
    {
        // Each cell takes 56 % of its pitch with 22 % free on both sides, so it sits in the
        // middle. With an inner width of 200 the left stretch runs from 13 to 48.6, the pitch is
        // 7.12 and a cell is about 4 wide.
        const auto pitch = (span[1] - span[0]) / 5.0f;

        for (const auto top : rowTops)
            for (int k = 0; k < 5; ++k)
                cells.add ({ span[0] + 0.22f * pitch + (float) k * pitch, top, 0.56f * pitch, rowHeight });
    }

    return cells;
}

//==============================================================================
void TubeWindow::paint (juce::Graphics& g)
{
    // Everything is drawn from images that hold physical pixels: drawn one to
    // one with the cheapest resampling, they are plain copies to the nearest
    // pixel, which keeps 30 repaints a second cheap. Each image covers whole
    // physical pixels, so wherever the window's origin lies on a physical
    // pixel its pixels land exactly where drawing directly would put them.
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // Only the position of the area is used; the extent comes from the image. The area passed must
    // therefore be the one the image was rendered for.
    const auto drawPhysical = [&] (const juce::Image& image, juce::Rectangle<float> area)
    {
        drawPhysicalImage (g, image, toWholePhysicalPixels (area, scale).getPosition());
    };

    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    // This has to come before any cell or valve image is fetched: they copy pixels from the cached
    // background, and rendering it anew discards them.
    const auto& background = renderTubeBackground (g);
    forgetLiveImagesUnlessDrawnAt (scale);

    const auto glass = getGlassArea();
    const auto b = getBrightness();
    const auto inPixels = [scale] (juce::Rectangle<float> area)
    {
        // The area scaled up from whole physical pixels is a whole number but for the float error,
        // which the rounding removes.
        return (toWholePhysicalPixels (area, scale) * scale).toNearestInt();
    };

    const juce::Rectangle<float> columns[] = { getCellColumnArea (0), getCellColumnArea (1) };

    // The housing, but for the glass and the two columns of glow cells: the
    // images drawn there bring the housing's pixels along.
    juce::RectangleList<int> housing (background.getBounds());

    // An empty area has no image drawn over it below, so the housing must keep its pixels there.
    for (const auto& area : { glass, columns[0], columns[1] })
        if (! area.isEmpty())
            housing.subtract (inPixels (area));

    // The parts are in physical pixels, while drawing positions are in the component's units,
    // hence the division by the scale.
    for (const auto& part : housing)
        drawPhysicalImage (g, background.getClippedImage (part), part.toFloat().getPosition() / scale);

    for (int column = 0; column < 2; ++column)
        if (! columns[column].isEmpty())
            drawPhysical (getCellColumnAt (scale, column, b), columns[column]);

    if (! glass.isEmpty())
    {
        // The left valve's image is opaque and fills the glass, so it must come first; the right
        // valve's image lets it show through and adds the reflection and the frame on top.
        drawPhysical (getValveImageAt (scale, 0, b), glass);
        drawPhysical (getValveImageAt (scale, 1, getRightValveBrightness()), glass.expanded (2.0f));
    }
}

//==============================================================================
void TubeWindow::forgetLiveImagesUnlessDrawnAt (float scale)
{
    // The same rounding as in renderTubeBackground(), so both caches agree on when the size has
    // changed. A 200 x 100 window moved from scale 1 to 1.5 goes to 300 x 150 and starts over.
    const juce::Point<int> pixelSize (juce::roundToInt ((float) getWidth() * scale),
                                      juce::roundToInt ((float) getHeight() * scale));

    if (pixelSize == liveImagesPixelSize)
        return;

    liveImagesPixelSize = pixelSize;
    forgetLiveImages();
}

void TubeWindow::forgetLiveImages()
{
    for (auto& images : cellColumnImages)
        for (auto& image : images)
            image = {};

    for (auto& images : valveImages)
        for (auto& image : images)
            image = {};

    // The mixes have to go along with their sources: pictureAt() recognises a mix by its position
    // alone and would otherwise hand out one of the old size or background.
    cellColumnMixes = {};
    valveMixes = {};
}

// Finds the picture at a position on a scale where neighbouring pictures lie mixSteps apart. The
// position must be within 0 to (count - 1) * mixSteps, and count must be at least 2. The reference
// returned is to a cached image, and a later call with the same mix and another position may
// change what it shows.
const juce::Image& TubeWindow::pictureAt (ImageMix& mix, int position, int count,
                                          const std::function<const juce::Image& (int)>& picture)
{
    // Held at the last pair, so that the topmost position does not ask for a picture beyond the
    // end. With two pictures and position mixSteps the index is 0 and the weight mixSteps, which
    // returns picture 1.
    const auto index = juce::jmin (position / mixSteps, count - 2);
    const auto weight = position - index * mixSteps;

    // At either end of a pair the stored picture is returned as it is, and the neighbour need not
    // be rendered at all.
    if (weight == 0)
        return picture (index);

    if (weight == mixSteps)
        return picture (index + 1);

    // One mix is kept per slot. Painting again at an unchanged position, as when something else
    // uncovers the window, costs no new mixing.
    if (mix.image.isNull() || mix.position != position)
    {
        const auto& lower = picture (index);
        const auto& upper = picture (index + 1);
        mixImages (mix.image, lower, upper, (float) weight / (float) mixSteps);
        mix.position = position;
    }

    return mix.image;
}

// The rectangle around the lit parts of one side's cells: column 0 is left of the glass, column 1
// right of it. It is empty when the cells are too narrow to have a lit part, and paint() then
// skips the column.
juce::Rectangle<float> TubeWindow::getCellColumnArea (int column) const
{
    const auto cells = getGlowCells();
    const auto perColumn = cells.size() / 2;
    juce::Rectangle<float> area;

    for (int i = column * perColumn; i < (column + 1) * perColumn; ++i)
        if (const auto lit = litCellArea (cells.getReference (i)); ! lit.isEmpty())
            area = area.isEmpty() ? lit : area.getUnion (lit);

    return area;
}

// Rendered on first use and kept until forgetLiveImages(). The background must already be rendered
// at the same scale.
const juce::Image& TubeWindow::getCellColumnImage (float scale, int column, bool lit)
{
    auto& image = cellColumnImages[(size_t) column][lit ? 1 : 0];

    if (image.isNull())
    {
        const auto glass = getGlassArea();
        const auto halfWidth = glass.getWidth() / 2.0f;
        const auto cells = getGlowCells();
        const auto perColumn = cells.size() / 2;

        // The cells lie on the housing's metal, so the image is opaque.
        image = renderPhysicalImage (scale, toWholePhysicalPixels (getCellColumnArea (column), scale),
                                     [&] (juce::Graphics& ig)
        {
            ig.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
            // The whole background is drawn at the window's origin, and the image's own bounds cut
            // out the column. The metal and sockets between the cells thus come along.
            drawPhysicalImage (ig, cachedBackground, {});

            if (! lit)
                return;

            // Those next to the glass catch the most light, the lower row
            // more than the upper one; a cell half a glass width or more
            // from both edges of the glass stays dark.
            for (int i = column * perColumn; i < (column + 1) * perColumn; ++i)
            {
                const auto& cell = cells.getReference (i);
                const auto cx = cell.getCentreX();
                // Distance to the nearer edge of the glass, in half glass widths. With the glass
                // from 53 to 151 the innermost left cell, centred at 45.04, is 0.16 away and gets
                // 0.84 * 0.55 = 0.46 in the lower row; the outermost, at 16.56, gets 0.14. A glass
                // without width counts as far away.
                const auto distance = halfWidth > 0.0f
                                        ? juce::jmin (std::abs (cx - glass.getRight()), std::abs (cx - glass.getX()))
                                              / halfWidth
                                        : 1.0f;
                // The lower row starts just below the middle of the glass (53.75 against 52 in the
                // example of a 200 x 100 inner area); the one unit of slack keeps it on the right
                // side of the test in small windows.
                const auto rowFactor = cell.getY() > glass.getCentreY() - 1.0f ? 0.55f : 0.25f;
                const auto intensity = (1.0f - juce::jlimit (0.0f, 1.0f, distance)) * rowFactor;

                // The light rises from the cell's bottom and fades to nothing at its top. Both
                // ends use the same orange, so only the alpha changes along the way.
                ig.setGradientFill (juce::ColourGradient (withAlphaOf (Palette::tubeOrange, intensity), cx,
                                                          cell.getBottom(), Palette::tubeOrange.withAlpha ((juce::uint8) 0),
                                                          cx, cell.getY(), false));
                ig.fillRoundedRectangle (litCellArea (cell), cell.getWidth() * 0.4f);
            }
        }, juce::Image::RGB);
    }

    return image;
}

const juce::Image& TubeWindow::getCellColumnAt (float scale, int column, float brightness)
{
    // A cell's light is in proportion to the brightness, so the column at a
    // brightness is the mix of the dark and the fully lit column.
    const auto position = juce::roundToInt (juce::jlimit (0.0f, 1.0f, brightness) * (float) mixSteps);
    // Picture 0 is the dark column and picture 1 the lit one. The lambda has to name its reference
    // return type: left to deduction it would return a copy, and pictureAt() a reference to
    // something already gone.
    return pictureAt (cellColumnMixes[(size_t) column], position, 2,
                      [&] (int lit) -> const juce::Image& { return getCellColumnImage (scale, column, lit == 1); });
}

// One valve at one of the fixed brightness levels, level 0 being 0 and the last level 1. As with
// the cells, the background must have been rendered before.
const juce::Image& TubeWindow::getValveImage (float scale, int side, int level)
{
    auto& image = valveImages[(size_t) side][(size_t) level];

    if (image.isNull())
    {
        const auto glass = getGlassArea();
        auto valves = glass.reduced (glass.getWidth() * 0.05f, glass.getHeight() * 0.02f);
        // removeFromLeft() also shrinks the rectangle it is called on, so from here on "valves" is
        // the right half alone, and the right valve is drawn into it.
        const auto leftValve = valves.removeFromLeft (valves.getWidth() / 2.0f);
        const auto brightness = (float) level / (float) (numValveLevels - 1);

        if (side == 0)
        {
            // The left valve over the glass as the housing shows it: no
            // pixel of it is transparent.
            image = renderPhysicalImage (scale, toWholePhysicalPixels (glass, scale), [&] (juce::Graphics& ig)
            {
                ig.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
                drawPhysicalImage (ig, cachedBackground, {});
                // Set after the housing is copied, so the copy fills the image to its edge, while
                // the valve's halo, which reaches beyond its own area, is kept off the metal.
                ig.reduceClipRegion (roundedEach (glass));
                drawTubeHousing (ig, leftValve, brightness);
            }, juce::Image::RGB);
        }
        else
        {
            // The right valve, then what lies in front of both: the
            // reflection band on the glass and the glass's frame.
            image = renderPhysicalImage (scale, toWholePhysicalPixels (glass.expanded (2.0f), scale),
                                         [&] (juce::Graphics& ig)
            {
                {
                    // The clip is for the valve and the band only; it has to end before the frame,
                    // half of whose stroke lies outside the glass. That is also why this image is
                    // 2 units larger on each side.
                    juce::Graphics::ScopedSaveState state (ig);
                    ig.reduceClipRegion (roundedEach (glass));
                    drawTubeHousing (ig, valves, brightness);
                    drawReflectionBand (ig, glass);
                }

                ig.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0xcc));
                ig.drawRoundedRectangle (glass, 3.0f, 1.5f);
            });
        }
    }

    return image;
}

const juce::Image& TubeWindow::getValveImageAt (float scale, int side, float brightness)
{
    // The mix of two steps' premultiplied pixels is exact, and the valve's
    // drawing changes smoothly with its brightness, so the mix matches the
    // valve drawn at the brightness in between to within the drawing's own
    // rounding.
    const auto position = juce::roundToInt (juce::jlimit (0.0f, 1.0f, brightness)
                                            * (float) ((numValveLevels - 1) * mixSteps));
    // Brightness 1 gives the last position, for which pictureAt() returns the top level itself.
    return pictureAt (valveMixes[(size_t) side], position, numValveLevels,
                      [&] (int level) -> const juce::Image& { return getValveImage (scale, side, level); });
}

//==============================================================================
const juce::Image& TubeWindow::renderTubeBackground (juce::Graphics& g)
{
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto pixelWidth = juce::roundToInt ((float) getWidth() * scale);
    const auto pixelHeight = juce::roundToInt ((float) getHeight() * scale);

    // The sizes compared are the rounded ones before the minimum of 1 is applied. A window without
    // area gets a 1 x 1 image and still matches its stored size of 0, so it is not rendered again
    // on every paint.
    if (cachedBackground.isValid() && pixelWidth == cachedWidth && pixelHeight == cachedHeight)
        return cachedBackground;

    cachedWidth = pixelWidth;
    cachedHeight = pixelHeight;

    // The left valve's images hold some of the housing's pixels.
    forgetLiveImages();
    // Over its parent's surface every pixel is opaque.
    cachedBackground = juce::Image (isOpaque() ? juce::Image::RGB : juce::Image::ARGB, juce::jmax (1, pixelWidth),
                                    juce::jmax (1, pixelHeight), true, juce::NativeImageType());

    juce::Graphics ig (cachedBackground);
    // From here on drawing is in the component's units, the same ones the layout functions return,
    // and the image still gets full physical resolution.
    ig.addTransform (juce::AffineTransform::scale (scale));

    // The parent's own surface behind the window is part of the cached
    // image, so the window can be opaque: its repaints, 30 a second, then
    // leave the header and the rack behind it alone.
    paintParentBehind (ig, *this);

    const auto inner = innerArea (*this);
    // The black glow is the housing's shadow. It goes down before the plate, which then covers all
    // but its rim.
    drawRectGlow (ig, inner, 4.0f, 6.0f, juce::Colours::black, 1.0f);
    drawMetalTexture (ig, inner, 6.0f, 0.45f);

    // Sockets of the glow cells.
    for (const auto& cell : getGlowCells())
    {
        const auto corner = cell.getWidth() / 2.0f;
        ig.setColour (juce::Colour (0xff0b0807));
        ig.fillRoundedRectangle (cell, corner);
        ig.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0xcc));
        ig.drawRoundedRectangle (cell, corner, 1.0f);
        ig.setColour (Palette::copperLight.withAlpha ((juce::uint8) 0x40));
        // A thin copper highlight just below the socket, along the middle half of its width.
        ig.drawLine (cell.getX() + cell.getWidth() / 4.0f, cell.getBottom() + 0.6f,
                     cell.getRight() - cell.getWidth() / 4.0f, cell.getBottom() + 0.6f, 0.7f);
    }

    // Corner screws.
    const auto screwRadius = juce::jmax (inner.getHeight() * 0.035f, 3.0f);
    const auto centre = inner.getCentre();

    for (const auto corner : { inner.getTopLeft(), inner.getTopRight(), inner.getBottomLeft(), inner.getBottomRight() })
    {
        // The screws move from each corner towards the centre. At an inner height of 100 the
        // radius is 3.5 and the inset 9.1, so the left screws sit at x 11.1.
        const auto inset = 2.6f * screwRadius;
        const juce::Point<float> screw (corner.x + (corner.x < centre.x ? inset : -inset),
                                        corner.y + (corner.y < centre.y ? inset : -inset));
        drawScrew (ig, screw, screwRadius, corner.x < centre.x ? 0.5f : -0.4f);
    }

    // The glass recess.
    const auto glass = getGlassArea();
    ig.setColour (juce::Colours::black);
    ig.fillRoundedRectangle (glass.expanded (2.0f), 4.0f);

    if (! glass.isEmpty())
    {
        // A radial gradient whose radius is the distance from centre to corner, so the darkest
        // tone is reached right at the corners. Without the test for an empty glass both of its
        // points could coincide.
        ig.setGradientFill (juce::ColourGradient (juce::Colour (0xff1e1611), glass.getCentre(),
                                                  juce::Colour (0xff070605), glass.getTopLeft(), true));
        ig.fillRoundedRectangle (glass, 3.0f);
    }

    ig.setColour (Palette::copperLight.withAlpha ((juce::uint8) 0x59));
    ig.drawRoundedRectangle (glass.expanded (2.5f), 4.5f, 0.8f);

    // The caption under the glass never changes either.
    const auto captionTop = glass.getBottom() + 1.0f;
    // What is left between the glass and the lower edge of the housing. An inner height of 100
    // leaves 7.5 units; the height is held at 0 if the glass leaves no room.
    const juce::Rectangle<float> caption (glass.getX(), captionTop, glass.getWidth(),
                                          juce::jmax (0.0f, inner.getBottom() - captionTop));
    ig.setColour (Palette::tubeBack.withAlpha ((juce::uint8) 0xd9));
    ig.setFont (makeTitleFont (juce::jmax (inner.getHeight() * 0.05f, 8.0f)));
    ig.drawText ("2x ECC83", caption, juce::Justification::centred, true);

    return cachedBackground;
}

//==============================================================================
void TubeWindow::drawReflectionBand (juce::Graphics& g, juce::Rectangle<float> glass)
{
    const auto gw = glass.getWidth();
    juce::Path band;
    // A slanted stripe 24 % of the glass wide that moves left by 30 % on its way down. Its lower
    // left corner lies 12 % outside the glass, so the caller has to clip to the glass first.
    band.startNewSubPath (glass.getX() + 0.18f * gw, glass.getY());
    band.lineTo (glass.getX() + 0.42f * gw, glass.getY());
    band.lineTo (glass.getX() + 0.12f * gw, glass.getBottom());
    band.lineTo (glass.getX() - 0.12f * gw, glass.getBottom());
    band.closeSubPath();
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x0b));
    g.fillPath (band);
}

void TubeWindow::drawMetalTexture (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize, float darkness)
{
    if (area.isEmpty())
        return;

    // Darkness 0 keeps the palette's copper and 1 turns light and mid to black. The dark tone
    // takes only half of it, so at 0.45 it is mixed 22.5 % towards black and the shades move
    // closer together.
    const auto light = Palette::copperLight.interpolatedWith (juce::Colours::black, darkness);
    const auto mid = Palette::copperMid.interpolatedWith (juce::Colours::black, darkness);
    const auto dark = Palette::copperDark.interpolatedWith (juce::Colours::black, darkness * 0.5f);

    juce::ColourGradient plate (light, area.getTopLeft(), dark, area.getBottomRight(), false);
    plate.addColour (0.4, mid);
    plate.addColour (0.75, mid.darker (0.2f));
    g.setGradientFill (plate);
    g.fillRoundedRectangle (area, cornerSize);

    // This state lasts to the end of the function, so the clip also cuts off the part of the
    // closing outline that lies outside the area.
    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (roundedEach (area));

    // A fresh generator with a fixed seed: the same texture on every render.
    juce::Random random (42);
    const auto lineCount = 2 * (int) area.getHeight();

    for (int i = 0; i < lineCount; ++i)
    {
        // The five numbers are drawn in separate statements because the order in which the
        // operands of one expression are evaluated is not fixed. Adding, dropping or reordering a
        // draw changes every line and scratch after it.
        const auto r1 = random.nextFloat();
        const auto white = random.nextBool();
        const auto r3 = random.nextFloat();
        const auto r4 = random.nextFloat();
        const auto r5 = random.nextFloat();

        // Cut to a whole unit, so that each brushed line covers one row instead of spreading
        // thinly over two.
        const auto row = (float) (int) (area.getY() + r1 * area.getHeight());
        // Each end is drawn in by up to 30 % of the width, so a line keeps at least 40 % of it.
        const auto right = area.getRight() - 0.3f * area.getWidth() * r4;
        const auto left = area.getX() + 0.3f * area.getWidth() * r5;

        if (left < right)
        {
            g.setColour (withAlphaOf (white ? juce::Colours::white : juce::Colours::black, 0.025f + 0.04f * r3));
            g.fillRect (juce::Rectangle<float> (left, row, right - left, 1.0f));
        }
    }

    for (int i = 0; i < 26; ++i)
    {
        const auto x = area.getX() + area.getWidth() * random.nextFloat();
        const auto y = area.getY() + area.getHeight() * random.nextFloat();
        const auto length = 6.0f + 0.08f * area.getWidth() * random.nextFloat();
        // Between -0.6 and 0.6 radians, about 34 degrees either way: the scratches run roughly
        // along the brushed lines.
        const auto angle = 1.2f * random.nextFloat() - 0.6f;
        const auto alpha = 0.05f + 0.05f * random.nextFloat();

        g.setColour (withAlphaOf (juce::Colours::white, alpha));
        g.drawLine (x, y, x + length * std::cos (angle), y + length * std::sin (angle), 0.5f);
    }

    g.setColour (Palette::copperLight.withAlpha ((juce::uint8) 0x73));
    g.drawRoundedRectangle (area.reduced (0.8f), cornerSize, 0.9f);
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0xb2));
    g.drawRoundedRectangle (area, cornerSize, 1.2f);
}

//==============================================================================
void TubeWindow::drawTubeHousing (juce::Graphics& g, juce::Rectangle<float> area, float b)
{
    const auto x = area.getX();
    const auto y = area.getY();
    const auto w = area.getWidth();
    const auto h = area.getHeight();

    // The bulb's width follows whichever side is tighter, so that it keeps a slim shape: in an
    // area of 44 x 80 that is 0.44 * 80 = 35.2, not 0.82 * 44 = 36.1. Nearly every measure below
    // is a share of this width or of the bulb's height.
    const auto bw = juce::jmin (0.82f * w, 0.44f * h);

    // Written as a negation so that not-a-number sizes are turned away as well as empty ones.
    if (! (bw > 0.0f && h > 0.0f))
        return;

    const auto bx = x + (w - bw) / 2.0f;
    const auto top = y + 0.02f * h;
    const auto bodyHeight = 0.96f * h;
    const auto baseHeight = 0.045f * bodyHeight;
    const juce::Rectangle<float> base (bx - 0.05f * bw, top + bodyHeight - baseHeight, 1.1f * bw, baseHeight);

    // The bulb ends where the base begins, so the two meet without a gap.
    const auto bulbBottom = top + bodyHeight - baseHeight;
    const auto bulbTop = top + 0.06f * (bodyHeight - baseHeight);
    const auto bh = bulbBottom - bulbTop;
    const auto bulbRight = bx + bw;
    const auto cx = bx + bw / 2.0f;
    // The upper and lower mica positions, at 30 % and 72 % of the bulb. The plates and the cathode
    // hang between them, and a heater glows at each.
    const auto yA = bulbTop + 0.3f * bh;
    const auto yB = bulbTop + 0.72f * bh;

    juce::Path envelope;
    envelope.addRoundedRectangle (bx, bulbTop, bw, bh, 0.36f * bw, 0.42f * bw);
    // The tip on top of the bulb. It starts 5.5 % of the bulb's height above it and is 9 % high,
    // so the two shapes overlap and fill as one.
    envelope.addRoundedRectangle (cx - 0.07f * bw, bulbTop - 0.055f * bh, 0.14f * bw, 0.09f * bh, 0.07f * bw, 0.07f * bw);

    const auto orange = Palette::tubeOrange;

    // Drawn before the clip is set, so this halo spreads past the bulb onto the glass behind it.
    drawRadialGlow (g, { cx, bulbTop + 0.55f * bh }, 1.25f * bw, orange, 0.3f * b);

    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (envelope);

        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x09));
        g.fillPath (envelope);

        // The light is strongest at the bottom: alpha 0.45 down there and 0.1 at the upper mica at
        // full brightness, 0.1 and 0.02 at none.
        g.setGradientFill (juce::ColourGradient (withAlphaOf (orange, 0.35f * b + 0.1f), cx, bulbBottom,
                                                 withAlphaOf (orange, 0.08f * b + 0.02f), cx, yA, false));
        g.fillPath (envelope);

        // The flash of the getter at the top of the bulb.
        fillGradientRect (g, { bx, bulbTop - 0.06f * bh, bw, 0.16f * bh },
                          juce::ColourGradient (juce::Colour (0x99b9b4ac), cx - 0.2f * bw, bulbTop,
                                                juce::Colour (0x00222222), cx, bulbTop + 0.14f * bh, false));

        // Support rods.
        g.setColour (juce::Colour (0xff8f8a82));

        for (const auto k : { -0.36f, -0.12f, 0.12f, 0.36f })
            g.drawLine (cx + k * bw, yA - 0.05f * bh, cx + k * bw, yB + 0.12f * bh, juce::jmax (0.012f * bw, 0.6f));

        // Anode plates.
        const auto pw = 0.62f * bw;
        const auto px = cx - pw / 2.0f;
        const auto pt = yA + 0.02f * bh;
        const auto ph = yB - yA - 0.04f * bh;

        // Two plates, each 30 % of the whole width, with the 40 % between them left for the darker
        // gap and the grid wires drawn next.
        for (const auto plateX : { px, px + 0.7f * pw })
        {
            const auto plateWidth = 0.3f * pw;
            auto gradient = horizontalGradient (juce::Colour (0xff9a958d), plateX, juce::Colour (0xff3c3936),
                                                plateX + plateWidth, pt);
            gradient.addColour (0.35, juce::Colour (0xff6e6a64));
            fillGradientRect (g, { plateX, pt, plateWidth, ph }, gradient);

            g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x59));

            for (int n = 1; n <= 3; ++n)
                g.drawVerticalLine ((int) (plateX + (float) n * plateWidth / 4.0f), pt, pt + ph);
        }

        g.setColour (juce::Colour (0xff4a4744));
        g.fillRect (juce::Rectangle<float> (px + 0.3f * pw, pt, 0.4f * pw, ph));

        // Grid wires across the gap.
        g.setColour (juce::Colour (0xcc8a857e));
        // The lower limit of 1.2 units keeps the wires apart in a small window and bounds the
        // number of passes of the loop, which advances by this amount.
        const auto wirePitch = juce::jmax (0.012f * bh, 1.2f);

        for (auto v = pt + 1.0f; v < pt + ph; v += wirePitch)
            g.drawHorizontalLine ((int) v, px + 0.3f * pw, px + 0.7f * pw);

        // A wash over plates and wires together, so it has to follow them; it ties the metal's
        // colour to the brightness.
        g.setColour (withAlphaOf (orange, 0.12f * b + 0.05f));
        g.fillRect (juce::Rectangle<float> (px, pt, pw, ph));

        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x40));
        g.drawVerticalLine ((int) px, pt, pt + ph);

        // Micas.
        for (const auto v : { yA, yB })
        {
            const juce::Rectangle<float> mica (cx - 0.42f * bw, v - 0.008f * bh, 0.84f * bw, juce::jmax (0.016f * bh, 1.5f));
            g.setColour (juce::Colour (0xd9d8d1c4));
            g.fillRoundedRectangle (mica, 1.0f);
            // The same shape again in orange: at brightness 0 its alpha is 0 and the plain mica
            // remains.
            g.setColour (withAlphaOf (orange, 0.55f * b));
            g.fillRoundedRectangle (mica, 1.0f);
        }

        // Lead wires down to the base.
        g.setColour (juce::Colour (0xffa09a90).interpolatedWith (orange, 0.6f * b).withAlpha ((juce::uint8) 0xd9));

        for (int i = 0; i < 7; ++i)
        {
            // Seven wires evenly spread from -0.33 to 0.33 of the bulb's width, the fourth in the
            // middle. They draw together on the way down, from 0.9 to 0.65 of that offset.
            const auto t = (0.11f * (float) i - 0.33f) * bw;
            g.drawLine (cx + 0.9f * t, yB + 0.01f * bh, cx + 0.65f * t, bulbBottom, juce::jmax (0.011f * bw, 0.6f));
        }

        // Cathode.
        const auto cw = juce::jmax (0.05f * bw, 1.2f);
        const juce::Rectangle<float> cathode (cx - cw / 2.0f, yA, cw, yB - yA);
        drawRectGlow (g, cathode, 0.08f * bw, 1.0f, orange, 0.35f * b);
        g.setColour (withAlphaOf (orange, 0.22f * b + 0.12f));
        g.fillRect (cathode);

        // Heaters.
        const auto hw = 0.18f * bw;
        const auto hh = 0.04f * bh;

        for (const auto v : { yA, yB })
        {
            // The heater's top edge, chosen so that its centre lies 2.2 % of the bulb's height
            // above the mica line.
            const auto ht = v - 0.022f * bh - hh / 2.0f;
            drawRadialGlow (g, { cx, ht + hh / 2.0f }, 0.65f * bw, orange, b);
            // This alpha does not depend on the brightness: the heater stays visible when its halo
            // has faded out. The core on top does vary, from 0.35 to fully opaque.
            g.setColour (orange.withAlpha ((juce::uint8) 0xe6));
            g.fillRoundedRectangle ({ cx - hw / 2.0f - 1.0f, ht - 1.0f, hw + 2.0f, hh + 2.0f }, 1.5f);
            g.setColour (withAlphaOf (Palette::glowCore, juce::jlimit (0.0f, 1.0f, 0.65f * b + 0.35f)));
            g.fillRoundedRectangle ({ cx - hw / 2.0f + 0.18f * hw, ht + 0.2f * hh, 0.64f * hw, 0.6f * hh }, 1.0f);
        }

        drawRadialGlow (g, { cx, bulbBottom - 0.05f * bh }, 0.7f * bw, orange, 0.75f * b);
    }

    {
        // The reflections on the bulb's surface come after everything inside it, under the same
        // clip.
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (envelope);

        fillGradientRect (g, { bx + 0.06f * bw, bulbTop + 0.25f * bw, 0.18f * bw, 0.78f * bh },
                          horizontalGradient (juce::Colours::white.withAlpha ((juce::uint8) 0x6b), bx + 0.08f * bw,
                                              juce::Colours::white.withAlpha ((juce::uint8) 0), bx + 0.26f * bw,
                                              bulbTop));

        fillGradientRect (g, { bulbRight - 0.12f * bw, bulbTop + 0.3f * bw, 0.12f * bw, 0.7f * bh },
                          horizontalGradient (juce::Colours::white.withAlpha ((juce::uint8) 0), bulbRight - 0.16f * bw,
                                              orange.interpolatedWith (juce::Colours::white, 0.5f)
                                                  .withAlpha ((juce::uint8) 0x47),
                                              bulbRight - 1.0f, bulbTop));

        juce::Path arc;
        // Angles count clockwise from the top, so the arc spans the bulb's upper left shoulder,
        // from about 72 to 9 degrees left of the top.
        arc.addCentredArc (cx, bulbTop + 0.38f * bw, 0.33f * bw, 0.3f * bw, 0.0f, -1.25f, -0.15f, true);
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x73));
        g.strokePath (arc, juce::PathStrokeType (juce::jmax (0.035f * bw, 1.0f), juce::PathStrokeType::curved,
                                                 juce::PathStrokeType::rounded));
    }

    // Outside the clipped blocks, so the outline keeps its full width; inside, its outer half
    // would be cut away.
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x38));
    g.strokePath (envelope, juce::PathStrokeType (0.9f));

    if (base.isEmpty())
        return;

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffe9e4d8), base.getX(), base.getY(),
                                             juce::Colour (0xffa29b8c), base.getX(), base.getBottom(), false));
    g.fillRoundedRectangle (base, 1.5f);
    // Light from the bulb on the upper 40 % of the base, gone at brightness 0.
    g.setColour (withAlphaOf (orange, 0.35f * b));
    g.fillRoundedRectangle (base.withHeight (juce::jmax (0.0f, 0.4f * baseHeight)), 1.5f);
}

} // namespace brixolan
