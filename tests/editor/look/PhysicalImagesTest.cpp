/*
 * Checks the mixing of two images and the widening of an area to whole physical pixels. A mix is
 * judged by what it shows: it and both its sources are drawn over opaque backgrounds, and each
 * shown pixel must lie between the two shown source pixels in the given proportion. The widened
 * area must hold the original with less than one physical pixel to spare at each side.
 */
#include "ImageTesting.h"
#include "look/PhysicalImages.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brixolan
{
namespace
{

// An image of noise: every pixel another colour, and for ARGB another alpha.
juce::Image noise (juce::Image::PixelFormat format, int width, int height, juce::int64 seed)
{
    juce::Image image (format, width, height, true, juce::NativeImageType());
    // The seed fixes the sequence, so a failing picture comes out the same on the next run.
    juce::Random random (seed);

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelAt (x, y, juce::Colour ((juce::uint8) random.nextInt (256), (juce::uint8) random.nextInt (256),
                                                  (juce::uint8) random.nextInt (256),
                                                  (juce::uint8) (format == juce::Image::ARGB ? random.nextInt (256) : 255)));

    return image;
}

// The image drawn over an opaque background.
juce::Image shownOver (const juce::Image& image, juce::Colour background)
{
    return test::paintImage (image.getWidth(), image.getHeight(),
                             [&] (juce::Graphics& g) { g.drawImageAt (image, 0, 0); }, background);
}

TEST (PhysicalImages, AMixShowsTheMixOfWhatBothImagesShow)
{
    // Widths whose lines end on every byte of a word, in both formats.
    for (const auto format : { juce::Image::ARGB, juce::Image::RGB })
    {
        // At three bytes a pixel these widths leave 3, 2, 1, 3 and 1 bytes after the last whole
        // four-byte word; at four bytes a pixel none are left over.
        for (const auto width : { 1, 2, 3, 5, 11 })
        {
            const auto from = noise (format, width, 4, width);
            const auto to = noise (format, width, 4, 100 + width);
            // Null for the first proportion and then reused, so mixImages() has to cope both with
            // no image and with one that already fits.
            juce::Image mix;

            for (const auto proportion : { 0.0f, 0.25f, 0.5f, 0.8f, 1.0f })
            {
                mixImages (mix, from, to, proportion);
                ASSERT_EQ (mix.getBounds(), from.getBounds());
                EXPECT_EQ (mix.getFormat(), format);

                // At the two ends the pixels must match exactly; the tolerance below is for the
                // steps between.
                if (proportion == 0.0f)
                    EXPECT_TRUE (test::imagesEqual (mix, from)) << width;

                if (proportion == 1.0f)
                    EXPECT_TRUE (test::imagesEqual (mix, to)) << width;

                // Drawing each over the background rounds by a level at most.
                for (const auto background : { juce::Colours::black, juce::Colour (0xff3080c0), juce::Colours::white })
                {
                    const auto shown = shownOver (mix, background);
                    const auto shownFrom = shownOver (from, background);
                    const auto shownTo = shownOver (to, background);

                    for (int y = 0; y < mix.getHeight(); ++y)
                    {
                        for (int x = 0; x < width; ++x)
                        {
                            const auto p = shown.getPixelAt (x, y);
                            const auto a = shownFrom.getPixelAt (x, y);
                            const auto b = shownTo.getPixelAt (x, y);
                            // With 200 in one image and 100 in the other, a proportion of 0.25
                            // expects 175 and accepts 173 to 177.
                            const auto expect = [&] (int ca, int cb)
                            {
                                return (float) ca + ((float) cb - (float) ca) * proportion;
                            };

                            EXPECT_NEAR (p.getRed(), expect (a.getRed(), b.getRed()), 2.0f) << width << " " << x;
                            EXPECT_NEAR (p.getGreen(), expect (a.getGreen(), b.getGreen()), 2.0f) << width << " " << x;
                            EXPECT_NEAR (p.getBlue(), expect (a.getBlue(), b.getBlue()), 2.0f) << width << " " << x;
                        }
                    }
                }
            }
        }
    }
}

TEST (PhysicalImages, WholePhysicalPixelsHoldTheAreaAndNoMore)
{
    // No edge falls on a whole number. At scale 1.5 the left edge is at 122.34 physical pixels and
    // the right at 351.66, so the result has to run from 122 to 352.
    const juce::Rectangle<float> area (81.56f, 17.3f, 152.88f, 149.4f);

    for (const auto scale : { 0.75f, 1.0f, 1.5f, 2.0f })
    {
        const auto whole = toWholePhysicalPixels (area, scale);
        EXPECT_TRUE (whole.contains (area)) << scale;

        // Every edge on a physical pixel, each less than a pixel out.
        for (const auto edge : { whole.getX(), whole.getY(), whole.getRight(), whole.getBottom() })
            EXPECT_NEAR (edge * scale, std::round (edge * scale), 1.0e-3f) << scale;

        // No lower limit is needed on these differences, because contains() has already ruled out
        // an edge that lies inside the area.
        EXPECT_LT ((area.getX() - whole.getX()) * scale, 1.0f) << scale;
        EXPECT_LT ((area.getY() - whole.getY()) * scale, 1.0f) << scale;
        EXPECT_LT ((whole.getRight() - area.getRight()) * scale, 1.0f) << scale;
        EXPECT_LT ((whole.getBottom() - area.getBottom()) * scale, 1.0f) << scale;
    }
}

} // namespace
} // namespace brixolan
