#include "ImageTesting.h"
#include "look/KnobRenderer.h"

#include <gtest/gtest.h>

namespace brixolan
{
namespace
{

using test::paintImage;

void drawKnobOfWidth (float width)
{
    paintImage (4, 4, [&] (juce::Graphics& g) { drawKnobCap (g, { 0.0f, 0.0f, width, width }); });
}

TEST (KnobImages, RenderingIsDeterministicAndRound)
{
    const auto a = renderKnobImage (64);
    const auto b = renderKnobImage (64);
    EXPECT_TRUE (test::imagesEqual (a, b));
    EXPECT_EQ (a.getBounds(), juce::Rectangle<int> (0, 0, 64, 64));

    // Opaque copper in the middle, nothing in the corners.
    EXPECT_EQ (a.getPixelAt (32, 32).getAlpha(), 255);
    EXPECT_GT (a.getPixelAt (32, 32).getRed(), a.getPixelAt (32, 32).getBlue());
    EXPECT_EQ (a.getPixelAt (1, 1).getAlpha(), 0);
    EXPECT_EQ (a.getPixelAt (62, 62).getAlpha(), 0);
}

TEST (KnobImages, CacheIsKeyedByPixelSizeAndBounded)
{
    // A width w at scale 1 asks for the image of round(1.25 w) pixels,
    // clamped to 8 .. 1024: widths with one pixel size share an image.
    drawKnobOfWidth (40.0f);
    const auto afterFirst = getKnobImageCacheSize();
    drawKnobOfWidth (40.2f);
    drawKnobOfWidth (1.0f);
    drawKnobOfWidth (2.0f);
    const auto afterTiny = getKnobImageCacheSize();
    EXPECT_LE (afterTiny - afterFirst, 1);
    drawKnobOfWidth (3000.0f);
    drawKnobOfWidth (5000.0f);

    // Distinct sizes fill the cache up to 65 images; the next new size
    // empties it first.
    int size = 100;

    while (getKnobImageCacheSize() != 1)
        drawKnobOfWidth ((float) size++ / 1.25f);

    for (int i = 0; i < 64; ++i)
        drawKnobOfWidth ((float) size++ / 1.25f);

    EXPECT_EQ (getKnobImageCacheSize(), 65);
    drawKnobOfWidth ((float) size++ / 1.25f);
    EXPECT_EQ (getKnobImageCacheSize(), 1);
}

// Renders 1,000 images of up to 1024 pixels: left out of the slow
// sanitizer run.
TEST (KnobImages, AThousandSizesStayWithinTheBound)
{
    for (int i = 0; i < 1000; ++i)
    {
        drawKnobOfWidth ((float) (8 + (i * 7) % 1017) / 1.25f);
        ASSERT_LE (getKnobImageCacheSize(), 65);
    }
}

TEST (EncoderKnob, TakesItsRadiusFromTheWidth)
{
    const auto image = paintImage (120, 60, [] (juce::Graphics& g) { drawEncoderKnob (g, { 10.0f, 10.0f, 100.0f, 40.0f }, 0.0f); });

    // A 100 x 40 ellipse: its body reaches the sides of the rectangle.
    EXPECT_GT (image.getPixelAt (14, 30).getBrightness(), 0.0f);
    EXPECT_EQ (image.getPixelAt (5, 30), juce::Colours::black);

    // The pointer points up from the centre, from 0.8 r to 0.45 r (r = 50),
    // above the flat ellipse.
    EXPECT_GT (image.getPixelAt (59, 2).getBrightness(), 0.6f);
    EXPECT_LT (image.getPixelAt (59, 30).getBrightness(), 0.4f);
}

} // namespace
} // namespace brixolan
