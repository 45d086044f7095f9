#include "ImageTesting.h"
#include "RepaintCounter.h"
#include "header/LevelMeter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace brixolan
{
namespace
{

constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

// A meter at the header's size, stepped by hand rather than by its clock.
class LevelMeterTest : public ::testing::Test
{
protected:
    LevelMeterTest()
    {
        meter.stopTimer();
        meter.setSize (93, 184);
    }

    void setPeaks (float left, float right)
    {
        processor.engine.meters.peakLeft.store (left);
        processor.engine.meters.peakRight.store (right);
    }

    void tick (int times = 1)
    {
        for (int i = 0; i < times; ++i)
            meter.timerCallback();
    }

    // The lit segments of one bar of a painted meter, read from the pixel in
    // the middle of each segment, from the bottom up; the lit ones must be
    // the lowest ones.
    static int countLitInPicture (const juce::Image& picture, float barX)
    {
        int lit = 0;

        for (int k = 1; k <= LevelMeter::numSegments; ++k)
        {
            const auto top = 168.0f - (float) k * 10.5f + 1.0f;
            const auto pixel = picture.getPixelAt ((int) (barX + 6.5f), (int) (top + 4.25f));

            if (pixel.getPerceivedBrightness() > 0.5f)
            {
                EXPECT_EQ (lit, k - 1) << "segment " << k << " lit above an unlit one";
                ++lit;
            }
        }

        return lit;
    }

    BrixolanProcessor processor;
    LevelMeter meter { processor };
};

TEST (LevelToProportion, MapsSixtyDecibelsOntoTheMeter)
{
    struct Case
    {
        float peak, proportion;
    };

    const Case cases[] = {
        { 0.0f, 0.0f },
        { -0.5f, 0.0f },                   // a negative peak counts as silence
        { notANumber, 0.0f },
        { -infinity, 0.0f },
        { 1.0e-4f, 0.0f },                 // -80 dB
        { 0.001f, 0.0f },                  // -60 dB
        { 0.01f, 1.0f / 3.0f },            // -40 dB
        { 0.1f, 2.0f / 3.0f },             // -20 dB
        { 0.5f, (20.0f * std::log10 (0.5f) + 60.0f) / 60.0f },
        { 1.0f, 1.0f },
        { 4.0f, 1.0f },
        { infinity, 1.0f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (LevelMeter::levelToProportion (c.peak), c.proportion, 1.0e-5f) << "peak " << c.peak;
}

TEST_F (LevelMeterTest, LitSegmentsFollowTheLevelInCountAndInPicture)
{
    struct Case
    {
        float peakLeft, peakRight;
        int litLeft, litRight;
    };

    // Segment k lights from k / 16 - 1/32 up, so a proportion of 1/32 lights
    // the first one and one just below it lights nothing.
    const auto justBelowFirst = std::pow (10.0f, (60.0f / 32.0f - 60.0f) / 20.0f) * 0.999f;
    const Case cases[] = {
        { 0.0f, 1.0f, 0, 16 },
        { justBelowFirst, notANumber, 0, 0 },
        { 0.1f, 0.01f, 11, 5 },            // 2/3 and 1/3
        { 0.5f, 2.0f, 14, 16 },            // -6 dB: 0.8997
        { infinity, -1.0f, 16, 0 },
    };

    for (const auto& c : cases)
    {
        LevelMeter fresh (processor);
        fresh.stopTimer();
        fresh.setSize (93, 184);
        setPeaks (c.peakLeft, c.peakRight);
        fresh.timerCallback();

        EXPECT_EQ (LevelMeter::countLitSegments (fresh.getLevelLeft()), c.litLeft) << c.peakLeft;
        EXPECT_EQ (LevelMeter::countLitSegments (fresh.getLevelRight()), c.litRight) << c.peakRight;

        const auto picture = test::paintComponent (fresh);
        EXPECT_EQ (countLitInPicture (picture, 30.5f), c.litLeft) << c.peakLeft;
        EXPECT_EQ (countLitInPicture (picture, 49.5f), c.litRight) << c.peakRight;
    }

    const struct
    {
        float level;
        int lit;
    } levels[] = { { 0.0f, 0 },       { 1.0f / 32.0f, 1 }, { std::nextafter (1.0f / 32.0f, 0.0f), 0 },
                   { 0.85f, 14 },     { 0.90625f, 15 },    { std::nextafter (0.90625f, 0.0f), 14 },
                   { 0.96875f, 16 },  { 1.0f, 16 },        { notANumber, 0 } };

    for (const auto& l : levels)
        EXPECT_EQ (LevelMeter::countLitSegments (l.level), l.lit) << l.level;
}

TEST_F (LevelMeterTest, JumpsUpAtOnceAndFallsByFifteenPercentPerTick)
{
    setPeaks (1.0f, 0.1f);
    tick();
    EXPECT_EQ (meter.getLevelLeft(), 1.0f);
    EXPECT_NEAR (meter.getLevelRight(), 2.0f / 3.0f, 1.0e-5f);

    setPeaks (0.0f, 0.0f);
    auto expectedLeft = 1.0f;
    auto expectedRight = meter.getLevelRight();

    for (int n = 1; n <= 40; ++n)
    {
        tick();
        expectedLeft *= 0.85f;
        expectedRight *= 0.85f;
        ASSERT_FLOAT_EQ (meter.getLevelLeft(), expectedLeft) << "tick " << n;
        ASSERT_FLOAT_EQ (meter.getLevelRight(), expectedRight) << "tick " << n;

        if (n == 1)
            EXPECT_EQ (LevelMeter::countLitSegments (meter.getLevelLeft()), 14);
    }

    // A new peak above the falling level takes over at once, one below it
    // does not stop the fall.
    setPeaks (0.1f, 0.001f);
    const auto before = meter.getLevelRight();
    tick();
    EXPECT_NEAR (meter.getLevelLeft(), 2.0f / 3.0f, 1.0e-5f);
    EXPECT_FLOAT_EQ (meter.getLevelRight(), before * 0.85f);
}

TEST_F (LevelMeterTest, RepaintsOnlyWhenALitSegmentCountChanges)
{
    meter.setVisible (true);
    test::RepaintCounter repaints (meter);

    // A steady level: one repaint to show it, then none however long it stays.
    setPeaks (0.5f, 0.1f);
    tick();
    EXPECT_EQ (repaints.getCount(), 1);
    tick (100);
    EXPECT_EQ (repaints.getCount(), 1);

    // A level moving within its segment repaints nothing either.
    setPeaks (0.49f, 0.1f);
    tick (10);
    EXPECT_EQ (repaints.getCount(), 1);

    // Falling to silence repaints once per change of a bar, then stops.
    setPeaks (0.0f, 0.0f);
    int changes = 0;
    auto left = meter.getLevelLeft();
    auto right = meter.getLevelRight();

    for (int i = 0; i < 200; ++i)
    {
        tick();
        changes += (LevelMeter::countLitSegments (left) != LevelMeter::countLitSegments (meter.getLevelLeft()))
                   || (LevelMeter::countLitSegments (right) != LevelMeter::countLitSegments (meter.getLevelRight()));
        left = meter.getLevelLeft();
        right = meter.getLevelRight();
    }

    EXPECT_EQ (LevelMeter::countLitSegments (left), 0);
    EXPECT_GT (changes, 5);
    EXPECT_EQ (repaints.getCount(), 1 + changes);
}

TEST_F (LevelMeterTest, HeaderSizedPictureHasItsWellsCaptionAndSegments)
{
    setPeaks (1.0f, 0.03f);
    tick();
    const auto picture = test::paintComponent (meter, juce::Colour (0xff18191c));
    test::savePictureIfAsked (picture, "level-meter");

    // The right bar's well (48, 0, 16, 168) is near black between its
    // unlit segments; the panel shows beside the wells.
    EXPECT_EQ (picture.getPixelAt (55, 10).getARGB(), 0xff050506u);
    EXPECT_EQ (picture.getPixelAt (63, 10).getARGB(), 0xff050506u);
    EXPECT_EQ (picture.getPixelAt (20, 80).getARGB(), 0xff18191cu);
    EXPECT_EQ (picture.getPixelAt (70, 80).getARGB(), 0xff18191cu);

    // The top segments of a full bar are red, the lowest amber.
    const auto top = picture.getPixelAt (37, 5);
    const auto bottom = picture.getPixelAt (37, 162);
    EXPECT_GT (top.getRed(), 240);
    EXPECT_LT (top.getGreen(), 120);
    EXPECT_GT (bottom.getGreen(), 180);

    // "OUTPUT" in cream in the bottom 16 pixels, nothing below the bars.
    EXPECT_GT (test::meanBrightness (picture, { 20, 170, 53, 12 }), test::meanBrightness (picture, { 0, 170, 10, 12 }));
}

} // namespace
} // namespace brixolan
