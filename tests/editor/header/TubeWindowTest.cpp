#include "ImageTesting.h"
#include "header/TubeWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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
