#include "ImageTesting.h"
#include "RepaintCounter.h"
#include "header/TubeWindow.h"
#include "look/Palette.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>

namespace brixolan
{
namespace
{

constexpr float twoPi = juce::MathConstants<float>::twoPi;

// A window at the header's size, stepped by hand rather than by its clock.
class TubeWindowTest : public ::testing::Test
{
protected:
    TubeWindowTest()
    {
        window.stopTimer();
        window.setSize (316, 184);
    }

    void setEngineGlow (float value) { processor.engine.meters.tubeGlow.store (value); }

    void tick (int times = 1)
    {
        for (int i = 0; i < times; ++i)
            window.timerCallback();
    }

    BrixolanProcessor processor;
    TubeWindow window { processor };
};

void expectRectangle (juce::Rectangle<float> actual, juce::Rectangle<float> expected, const char* what)
{
    EXPECT_NEAR (actual.getX(), expected.getX(), 1.0e-3f) << what;
    EXPECT_NEAR (actual.getY(), expected.getY(), 1.0e-3f) << what;
    EXPECT_NEAR (actual.getWidth(), expected.getWidth(), 1.0e-3f) << what;
    EXPECT_NEAR (actual.getHeight(), expected.getHeight(), 1.0e-3f) << what;
}

TEST_F (TubeWindowTest, GlowSmoothsTowardsTheEngineAndRecoversFromValuesThatAreNotNumbers)
{
    // From its start at 0.3 the glow takes 21 ticks to come within 1 % of a
    // step to full glow.
    EXPECT_FLOAT_EQ (window.getGlow(), 0.3f);
    setEngineGlow (1.0f);
    auto expected = 0.3f;

    for (int n = 1; n <= 21; ++n)
    {
        tick();
        expected += (1.0f - expected) * 0.2f;
        ASSERT_FLOAT_EQ (window.getGlow(), expected) << "tick " << n;
        EXPECT_EQ (std::abs (1.0f - window.getGlow()) < 0.007f, n >= 21) << "tick " << n;
    }

    // At full glow the brightness is limited to 1; shimmer and flicker can
    // take it down by 0.13 at most.
    for (int n = 0; n < 100; ++n)
    {
        tick();
        ASSERT_LE (window.getBrightness(), 1.0f);
        ASSERT_GE (window.getBrightness(), 0.869f);
    }

    // A silent tube settles at no glow and about half brightness.
    setEngineGlow (0.0f);
    tick (200);
    EXPECT_NEAR (window.getGlow(), 0.0f, 1.0e-6f);
    EXPECT_NEAR (window.getBrightness(), 0.5f, 0.131f);

    for (const auto bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity() })
    {
        setEngineGlow (bad);
        tick (3);
        EXPECT_TRUE (std::isfinite (window.getGlow())) << bad;
        EXPECT_GE (window.getBrightness(), 0.0f) << bad;
        EXPECT_LE (window.getBrightness(), 1.0f) << bad;

        // Once the engine reads sensibly again the glow follows it as before.
        setEngineGlow (0.6f);
        tick (60);
        EXPECT_NEAR (window.getGlow(), 0.6f, 1.0e-4f) << bad;
    }
}

TEST_F (TubeWindowTest, ShimmerStillMovesAfterAHundredMillionTicks)
{
    // The window's phase advances by exactly the step function.
    auto phase = 0.0f;

    for (int n = 0; n < 300; ++n)
    {
        tick();
        phase = TubeWindow::advanceShimmerPhase (phase);
        ASSERT_EQ (window.getPhase(), phase) << "tick " << n;
    }

    // 10^8 ticks are about five weeks of an open window. A phase that grew
    // without bound would stop moving after about 8.6 days.
    phase = 0.0f;

    for (int n = 0; n < 100'000'000; ++n)
        phase = TubeWindow::advanceShimmerPhase (phase);

    EXPECT_GE (phase, 0.0f);
    EXPECT_LT (phase, twoPi);

    for (int n = 0; n < 200; ++n)
    {
        const auto next = TubeWindow::advanceShimmerPhase (phase);
        const auto step = next >= phase ? next - phase : next + twoPi - phase;
        ASSERT_NEAR (step, 0.045f, 1.0e-5f) << "tick " << n;
        phase = next;
    }

    // And the shimmer in the brightness moves with it.
    EXPECT_NE (std::sin (phase), std::sin (TubeWindow::advanceShimmerPhase (phase)));
}

TEST_F (TubeWindowTest, FlickerStaysSmallAndDiffersBetweenWindows)
{
    TubeWindow other (processor);
    other.stopTimer();
    bool differs = false;

    for (int n = 0; n < 5000; ++n)
    {
        tick();
        other.timerCallback();
        ASSERT_LE (std::abs (window.getFlicker()), 0.1f);
        differs = differs || window.getFlicker() != other.getFlicker();
    }

    EXPECT_TRUE (differs);
}

TEST_F (TubeWindowTest, GlassAndGlowCellsAtTheHeaderSize)
{
    expectRectangle (window.getGlassArea(), { 81.56f, 17.3f, 152.88f, 149.4f }, "glass");

    const auto cells = window.getGlowCells();
    ASSERT_EQ (cells.size(), 20);

    // Left span 19.16 .. 74.696 and right span 241.304 .. 296.84, slots of a
    // fifth of each; rows at 23.6 and 95.15, 65.25 high.
    const auto leftPitch = (74.696f - 19.16f) / 5.0f;
    const auto rightPitch = (296.84f - 241.304f) / 5.0f;
    expectRectangle (cells[0], { 19.16f + 0.22f * leftPitch, 23.6f, 0.56f * leftPitch, 65.25f }, "left row 0 cell 0");
    expectRectangle (cells[4], { 19.16f + 4.22f * leftPitch, 23.6f, 0.56f * leftPitch, 65.25f }, "left row 0 cell 4");
    expectRectangle (cells[5], { 19.16f + 0.22f * leftPitch, 95.15f, 0.56f * leftPitch, 65.25f }, "left row 1 cell 0");
    expectRectangle (cells[10], { 241.304f + 0.22f * rightPitch, 23.6f, 0.56f * rightPitch, 65.25f }, "right row 0");
    expectRectangle (cells[19], { 241.304f + 4.22f * rightPitch, 95.15f, 0.56f * rightPitch, 65.25f }, "right row 1");
}

TEST_F (TubeWindowTest, PictureGlowsWithTheEngineAndMostNextToTheGlass)
{
    const auto glass = window.getGlassArea().toNearestInt();
    const auto cells = window.getGlowCells();

    setEngineGlow (1.0f);
    tick (100);
    const auto hot = test::paintComponent (window, juce::Colour (0xff18191c));
    test::savePictureIfAsked (hot, "tube-window");

    setEngineGlow (0.0f);
    tick (100);
    const auto cold = test::paintComponent (window, juce::Colour (0xff18191c));
    test::savePictureIfAsked (cold, "tube-window-cold");

    EXPECT_GT (test::meanBrightness (hot, glass), test::meanBrightness (cold, glass) + 0.02f);

    // In the lower row the cell next to the glass glows more than the
    // outermost one, and more than its neighbour in the upper row.
    const auto brightnessOf = [&] (int index) { return test::meanBrightness (hot, cells[index].toNearestInt()); };
    EXPECT_GT (brightnessOf (9), brightnessOf (5) + 0.05f);
    EXPECT_GT (brightnessOf (9), brightnessOf (4));
    EXPECT_GT (brightnessOf (15), brightnessOf (19) + 0.05f);

    // The housing around the glass is copper, not the glow.
    const auto housing = hot.getPixelAt (40, 10);
    EXPECT_GT (housing.getRed(), housing.getBlue());
}

// The alpha byte of a proportion, 0 at or below 0, 255 at or above 1.
juce::uint8 alphaOf (float v)
{
    return v > 0.0f ? (juce::uint8) juce::roundToInt (juce::jmin (v, 1.0f) * 255.0f) : (juce::uint8) 0;
}

// A picture of the window at a scale, in physical pixels, over a plain
// background; draw paints it in the window's logical coordinates.
juce::Image paintAtScale (const TubeWindow& window, float scale, const std::function<void (juce::Graphics&)>& draw)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) window.getWidth() * scale),
                       juce::roundToInt ((float) window.getHeight() * scale), true);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xff18191c));
    g.addTransform (juce::AffineTransform::scale (scale));
    draw (g);
    return image;
}

// The window as it paints itself.
juce::Image paintWindow (TubeWindow& window, float scale)
{
    return paintAtScale (window, scale, [&] (juce::Graphics& g) { window.paintEntireComponent (g, false); });
}

// The window's picture with every live layer drawn directly at the window's
// brightness: over the window's own cached housing, the glow cells, the two
// valves, the reflection band on the glass and the glass's frame.
juce::Image paintDirectly (TubeWindow& window, float scale)
{
    return paintAtScale (window, scale, [&] (juce::Graphics& g)
    {
        g.drawImageTransformed (window.renderTubeBackground (g), juce::AffineTransform::scale (1.0f / scale));

        const auto b = window.getBrightness();
        const auto glass = window.getGlassArea();

        for (const auto& cell : window.getGlowCells())
        {
            const auto cx = cell.getCentreX();
            const auto d = juce::jmin (std::abs (cx - glass.getRight()), std::abs (cx - glass.getX()))
                         / (glass.getWidth() / 2.0f);
            const auto rowFactor = cell.getY() > glass.getCentreY() - 1.0f ? 0.55f : 0.25f;
            const auto intensity = (1.0f - juce::jlimit (0.0f, 1.0f, d)) * b * rowFactor;
            g.setGradientFill (juce::ColourGradient (Palette::tubeOrange.withAlpha (alphaOf (intensity)), cx,
                                                     cell.getBottom(), Palette::tubeOrange.withAlpha ((juce::uint8) 0),
                                                     cx, cell.getY(), false));
            g.fillRoundedRectangle (cell.reduced (1.0f), cell.getWidth() * 0.4f);
        }

        {
            juce::Graphics::ScopedSaveState state (g);
            g.reduceClipRegion (juce::roundToInt (glass.getX()), juce::roundToInt (glass.getY()),
                                juce::roundToInt (glass.getWidth()), juce::roundToInt (glass.getHeight()));
            auto valves = glass.reduced (glass.getWidth() * 0.05f, glass.getHeight() * 0.02f);
            const auto left = valves.removeFromLeft (valves.getWidth() / 2.0f);
            TubeWindow::drawTubeHousing (g, left, b);
            TubeWindow::drawTubeHousing (g, valves, window.getRightValveBrightness());
            TubeWindow::drawReflectionBand (g, glass);
        }

        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0xcc));
        g.drawRoundedRectangle (glass, 3.0f, 1.5f);
    });
}

// How far two pictures of the same size lie apart within an area of their
// pixels: the largest difference in any colour channel, and how many pixels
// differ by more than a tolerance.
struct PictureDifference
{
    int largest = 0;
    int pixelsBeyondTolerance = 0;
};

PictureDifference compare (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area, int tolerance = 0)
{
    PictureDifference difference;
    area = area.getIntersection (a.getBounds()).getIntersection (b.getBounds());
    const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData pb (b, juce::Image::BitmapData::readOnly);

    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = pa.getPixelColour (x, y);
            const auto q = pb.getPixelColour (x, y);
            const auto d = juce::jmax (std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                       std::abs (p.getBlue() - q.getBlue()));
            difference.largest = juce::jmax (difference.largest, d);
            difference.pixelsBeyondTolerance += d > tolerance ? 1 : 0;
        }
    }

    return difference;
}

juce::Rectangle<int> inPixels (juce::Rectangle<float> area, float scale)
{
    return (area * scale).getSmallestIntegerContainer();
}

TEST_F (TubeWindowTest, ValvesAndCellsLookAsDrawnDirectlyAtEveryBrightness)
{
    // The valves and cells come from cached pictures. At any brightness,
    // also between any steps a cache might keep, they must look as drawn
    // directly at that brightness: drawing into a cache and out again
    // rounds differently from drawing directly, by a few levels at most in
    // a few pixels, but a valve at a neighbouring brightness differs by
    // more, and in many pixels.
    for (const auto scale : { 1.0f, 2.0f })
    {
        for (int i = 0; i <= 40; ++i)
        {
            // The left valve from 0.4 to 1 in steps of 0.015; the right one
            // flickers 0.15 above or below it.
            const auto brightness = 0.4f + 0.015f * (float) i;
            const auto flicker = brightness < 0.7f ? -0.1f : 0.1f;
            window.setAnimationState (2.0f * (brightness - 0.5f - flicker), 0.0f, flicker);
            ASSERT_NEAR (window.getBrightness(), brightness, 1.0e-5f);

            const auto painted = paintWindow (window, scale);
            const auto direct = paintDirectly (window, scale);
            const auto difference = compare (painted, direct, painted.getBounds(), 2);
            const auto context = "scale " + std::to_string (scale) + ", brightness " + std::to_string (brightness)
                               + " and " + std::to_string (window.getRightValveBrightness());

            EXPECT_LE (difference.largest, 6) << context;
            EXPECT_LE (difference.pixelsBeyondTolerance, painted.getWidth() * painted.getHeight() / 200) << context;
        }
    }
}

TEST_F (TubeWindowTest, EveryShimmerStepMovesThePictureWithoutAJump)
{
    // The shimmer and the flicker move the brightness by a few thousandths
    // per tick: each such step shows, and none jumps.
    const auto glass = window.getGlassArea();
    const auto cells = window.getGlowCells();

    for (const auto scale : { 1.0f, 2.0f })
    {
        juce::Image previous;

        // Brightness 0.5 to 0.8 in steps of 0.005.
        for (int i = 0; i <= 60; ++i)
        {
            window.setAnimationState (0.01f * (float) i, 0.0f, 0.0f);
            const auto picture = paintWindow (window, scale);
            const auto context = "scale " + std::to_string (scale) + ", brightness " + std::to_string (window.getBrightness());

            if (previous.isValid())
            {
                EXPECT_GT (compare (picture, previous, inPixels (glass, scale)).largest, 0) << context;
                EXPECT_LE (compare (picture, previous, picture.getBounds()).largest, 4) << context;

                // The cells' glow is fainter than the valves': it moves by
                // at most a level or two.
                for (const auto& cell : cells)
                    EXPECT_LE (compare (picture, previous, inPixels (cell, scale)).largest, 2) << context;
            }

            previous = picture;
        }
    }
}

TEST_F (TubeWindowTest, EveryTickThatMovesTheBrightnessRepaints)
{
    window.setVisible (true);
    test::RepaintCounter repaints (window);

    for (int n = 0; n < 200; ++n)
    {
        const std::pair<float, float> before (window.getBrightness(), window.getRightValveBrightness());
        repaints.reset();
        tick();

        if (std::make_pair (window.getBrightness(), window.getRightValveBrightness()) != before)
            ASSERT_GT (repaints.getCount(), 0) << "tick " << n;
    }
}

TEST_F (TubeWindowTest, BackgroundIsRenderedOncePerPixelSize)
{
    juce::Image target (juce::Image::ARGB, 700, 400, true);
    juce::Graphics g (target);

    const auto first = window.renderTubeBackground (g);
    EXPECT_EQ (first.getBounds(), juce::Rectangle<int> (0, 0, 316, 184));

    // Painting at an unchanged size reuses the very same image.
    window.paintEntireComponent (g, false);
    window.repaint();
    EXPECT_TRUE (window.renderTubeBackground (g) == first);

    // Another size renders a new one; so does a context at twice the scale.
    window.setSize (320, 190);
    const auto resized = window.renderTubeBackground (g);
    EXPECT_FALSE (resized == first);
    EXPECT_EQ (resized.getBounds(), juce::Rectangle<int> (0, 0, 320, 190));
    EXPECT_TRUE (window.renderTubeBackground (g) == resized);

    {
        juce::Graphics::ScopedSaveState state (g);
        g.addTransform (juce::AffineTransform::scale (2.0f));
        const auto sharp = window.renderTubeBackground (g);
        EXPECT_EQ (sharp.getBounds(), juce::Rectangle<int> (0, 0, 640, 380));
        EXPECT_FALSE (sharp == resized);
    }

    // The metal texture is seeded: another window renders the same pixels.
    TubeWindow other (processor);
    other.setSize (320, 190);
    EXPECT_TRUE (test::imagesEqual (other.renderTubeBackground (g), resized));
}

TEST_F (TubeWindowTest, TinyWindowHasNoGlassAndAOnePixelBackground)
{
    for (const auto size : { 0, 3, 4 })
    {
        window.setSize (size, size);
        EXPECT_TRUE (window.getGlassArea().isEmpty()) << size;

        for (const auto& cell : window.getGlowCells())
            EXPECT_TRUE (cell.isEmpty()) << size;

        juce::Image target (juce::Image::ARGB, 8, 8, true);
        juce::Graphics g (target);
        EXPECT_GE (window.renderTubeBackground (g).getWidth(), 1) << size;
        EXPECT_GE (window.renderTubeBackground (g).getHeight(), 1) << size;
        tick();
        window.paintEntireComponent (g, false);
    }
}

} // namespace
} // namespace brixolan
