/*
 * Checks the brand plate in the header at three levels: the boxes worked out from a size, the
 * picture painted from them, and the helpers that build, fit and engrave the lettering.
 * getGeometry is a function of width and height alone, so its boxes also tell the picture tests
 * where to look for ink. Those tests judge a painted plate by the share of dark pixels in an area
 * and by single pixels on the metal or the background. The lettering helpers are tried on simple
 * shapes whose results can be worked out by hand.
 */
#include "ImageTesting.h"
#include "header/BrandPlate.h"
#include "look/Fonts.h"

#include <gtest/gtest.h>

namespace brixolan
{
namespace
{

// Compares side by side within 0.002, which absorbs float rounding and the three decimals to which
// some expected numbers are written.
void expectRectangle (juce::Rectangle<float> actual, juce::Rectangle<float> expected, const juce::String& what)
{
    EXPECT_NEAR (actual.getX(), expected.getX(), 2.0e-3f) << what;
    EXPECT_NEAR (actual.getY(), expected.getY(), 2.0e-3f) << what;
    EXPECT_NEAR (actual.getWidth(), expected.getWidth(), 2.0e-3f) << what;
    EXPECT_NEAR (actual.getHeight(), expected.getHeight(), 2.0e-3f) << what;
}

// The share of a picture's pixels inside an area that are near the
// engraving's ink.
float inkShare (const juce::Image& picture, juce::Rectangle<int> area)
{
    // Ink is whatever has a perceived brightness below 0.12. The background colour used here,
    // 0xff18191c, comes to about 0.1 and would count too, as would pixels outside the picture,
    // which read as transparent black. The area must therefore lie on the plate.
    int ink = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            ink += picture.getPixelAt (x, y).getPerceivedBrightness() < 0.12f ? 1 : 0;

    // An empty area gives 0 instead of a division by zero.
    return (float) ink / (float) juce::jmax (1, area.getWidth() * area.getHeight());
}

// The plate is the largest 2.5 to 1 rectangle that fits inside a margin of 2, centred. For the
// header, 297 - 4 = 293 wide gives 293 / 2.5 = 117.2 high, at y = (188 - 117.2) / 2 = 35.4. At 400
// by 100 the height of 96 sets the limit, and the width is 240. When the margins use up the whole
// size, the plate shrinks to an empty one at (2, 2).
TEST (BrandPlateGeometry, PlateAndLetteringBoxesForEachShape)
{
    struct Case
    {
        const char* name;
        float width, height;
        juce::Rectangle<float> plate;
    };

    const Case cases[] = {
        { "header", 297.0f, 188.0f, { 2.0f, 35.4f, 293.0f, 117.2f } },
        { "wide, limited by its height", 400.0f, 100.0f, { 80.0f, 2.0f, 240.0f, 96.0f } },
        { "tall, limited by its width", 100.0f, 300.0f, { 2.0f, 130.8f, 96.0f, 38.4f } },
        { "tiny", 4.0f, 4.0f, { 2.0f, 2.0f, 0.0f, 0.0f } },
        { "smaller than its margin", 3.0f, 1.0f, { 2.0f, 2.0f, 0.0f, 0.0f } },
    };

    for (const auto& c : cases)
    {
        const auto geometry = BrandPlate::getGeometry (c.width, c.height);
        const auto& plate = c.plate;
        expectRectangle (geometry.plate, plate, c.name);
        EXPECT_NEAR (geometry.corner, 0.2f * plate.getHeight(), 1.0e-4f) << c.name;

        // The lettering keeps 10% of the plate free at each side and 17% above and below. The name
        // takes the upper 68% of that area; of the remaining 32%, the first 12% is a gap and the
        // rest belongs to the tagline.
        const juce::Rectangle<float> text (plate.getX() + 0.1f * plate.getWidth(), plate.getY() + 0.17f * plate.getHeight(),
                                           0.8f * plate.getWidth(), 0.66f * plate.getHeight());
        expectRectangle (geometry.textArea, text, c.name);
        expectRectangle (geometry.nameBox, text.withHeight (0.68f * text.getHeight()), c.name);
        const auto rest = 0.32f * text.getHeight();
        expectRectangle (geometry.taglineBox,
                         { text.getX(), text.getY() + 0.68f * text.getHeight() + 0.12f * rest, text.getWidth(), 0.88f * rest },
                         c.name);
        // The engraving depth is 1.2% of the plate's height but at least 0.8: the header gets
        // 1.4064, while the tall shape's 38.4 would give 0.46 and is raised to 0.8.
        EXPECT_NEAR (geometry.depth, juce::jmax (0.012f * plate.getHeight(), 0.8f), 1.0e-5f) << c.name;
    }

    // The header's numbers, written out.
    const auto header = BrandPlate::getGeometry (297.0f, 188.0f);
    EXPECT_NEAR (header.corner, 23.44f, 1.0e-3f);
    expectRectangle (header.textArea, { 31.3f, 55.324f, 234.4f, 77.352f }, "text area");
    EXPECT_NEAR (header.nameBox.getHeight(), 52.599f, 1.0e-3f);
    EXPECT_NEAR (header.taglineBox.getY() - header.nameBox.getBottom(), 2.970f, 1.0e-3f);
    EXPECT_NEAR (header.taglineBox.getHeight(), 21.783f, 1.0e-3f);
    // Name, gap and tagline together have to fill the text area exactly, without running past its
    // bottom.
    EXPECT_NEAR (header.taglineBox.getBottom(), header.textArea.getBottom(), 1.0e-3f);
    EXPECT_NEAR (header.depth, 1.4064f, 1.0e-4f);
}

TEST (BrandPlatePicture, LetteringIsEngravedInItsBoxesAndEveryPaintIsTheSame)
{
    BrandPlate plate;
    plate.setSize (297, 188);
    const auto picture = test::paintComponent (plate, juce::Colour (0xff18191c));
    test::savePictureIfAsked (picture, "brand-plate");
    // A second paint of the same plate must match pixel for pixel, so whatever texture the metal
    // has may not change from one paint to the next.
    EXPECT_EQ (test::hashImage (picture), test::hashImage (test::paintComponent (plate, juce::Colour (0xff18191c))));

    const auto geometry = BrandPlate::getGeometry (297.0f, 188.0f);

    // Heavy ink in the name box, lighter in the tagline's, none on the bare
    // metal between the bevel and the lettering.
    const auto nameInk = inkShare (picture, geometry.nameBox.toNearestInt());
    const auto taglineInk = inkShare (picture, geometry.taglineBox.toNearestInt());
    EXPECT_GT (nameInk, 0.25f);
    EXPECT_GT (taglineInk, 0.08f);
    // Rows 46 to 53 lie between the plate's top at 35.4 and the text area's top at 55.3. A single
    // dark pixel there would fail the test.
    EXPECT_EQ (inkShare (picture, { 60, 46, 180, 8 }), 0.0f);

    // Copper on the plate, the background above it (beyond the shadow).
    const auto metal = picture.getPixelAt (148, 50);
    EXPECT_GT (metal.getRed(), metal.getBlue() + 60);
    // Row 10 is some 25 rows above the plate, far enough for the shadow not to tint it.
    EXPECT_EQ (picture.getPixelAt (148, 10).getARGB(), 0xff18191cu);
}

// One plate is resized and painted again, so its picture has to follow the current size.
TEST (BrandPlatePicture, OtherShapesKeepThePlateInsideAndTinyOnesDrawNoLettering)
{
    BrandPlate plate;

    // Wide: centred horizontally, the sides stay bare.
    plate.setSize (400, 100);
    const auto wide = test::paintComponent (plate, juce::Colour (0xff18191c));
    // The plate covers x = 80 to 320 here, so 40 and 360 lie in the middle of the bare sides. In
    // the tall shape it covers y = 130.8 to 169.2, with 40 and 260 well outside.
    EXPECT_EQ (wide.getPixelAt (40, 50).getARGB(), 0xff18191cu);
    EXPECT_EQ (wide.getPixelAt (360, 50).getARGB(), 0xff18191cu);
    EXPECT_GT (inkShare (wide, BrandPlate::getGeometry (400.0f, 100.0f).nameBox.toNearestInt()), 0.2f);

    // Tall: centred vertically, top and bottom stay bare.
    plate.setSize (100, 300);
    const auto tall = test::paintComponent (plate, juce::Colour (0xff18191c));
    EXPECT_EQ (tall.getPixelAt (50, 40).getARGB(), 0xff18191cu);
    EXPECT_EQ (tall.getPixelAt (50, 260).getARGB(), 0xff18191cu);
    EXPECT_GT (inkShare (tall, BrandPlate::getGeometry (100.0f, 300.0f).nameBox.toNearestInt()), 0.1f);

    // Tiny: the lettering collapses onto a point.
    const auto geometry = BrandPlate::getGeometry (4.0f, 4.0f);
    const auto name = fitPathInto (createTextPath ("BRIXOLAN", makeBrandNameFont (100.0f), 4.0f), geometry.nameBox);
    EXPECT_EQ (name.getBounds().getWidth(), 0.0f);
    EXPECT_EQ (name.getBounds().getHeight(), 0.0f);
    plate.setSize (4, 4);
    // Nothing is asked of this picture; painting at a size where the plate is empty just has to
    // get through.
    test::paintComponent (plate);
}

// Tracking is added between characters and does not show after the last one. Raising it from 4 to
// 10 therefore widens the eight letters by 7 * 6 = 42.
TEST (BrandLettering, TrackingSpacesEveryCharacterByTheSameAmount)
{
    const auto font = makeBrandNameFont (100.0f);
    const auto widthWith = [&] (float tracking) { return createTextPath ("BRIXOLAN", font, tracking).getBounds().getWidth(); };

    // Seven gaps between eight letters.
    EXPECT_NEAR (widthWith (10.0f) - widthWith (4.0f), 7.0f * 6.0f, 0.01f);
    // The outline's bounds leave out the blank space at either end that the string width includes,
    // so the outline is only asked to reach 90% of it.
    EXPECT_GT (widthWith (4.0f), getStringWidth (font, "BRIXOLAN") * 0.9f);

    // One character is its own outline whatever the tracking; nothing is
    // nothing.
    const auto single = createTextPath ("B", font, 0.0f).getBounds();
    EXPECT_EQ (createTextPath ("B", font, 25.0f).getBounds(), single);
    EXPECT_GT (single.getWidth(), 20.0f);
    EXPECT_TRUE (createTextPath ({}, font, 4.0f).isEmpty());

    // A character outside 7-bit ASCII is one character too.
    const auto accented = juce::String (juce::CharPointer_UTF8 ("\xc3\x89")); // E with acute
    // This letter takes two bytes in UTF-8. If the bytes were handled as two characters, there
    // would be a gap for the 25 to widen, and the bounds would differ.
    EXPECT_EQ (createTextPath (accented, font, 25.0f).getBounds(), createTextPath (accented, font, 0.0f).getBounds());
}

// The smaller of the two scales is used for both directions, so the shape is kept. For the 50 by
// 20 box in a 100 by 100 target that is min(2, 5) = 2, which gives 100 by 40 with 30 left above
// and below. The path's own offset of (10, 10) drops out.
TEST (BrandLettering, FittingScalesUniformlyOntoTheBoxCentre)
{
    juce::Path box;
    box.addRectangle (10.0f, 10.0f, 50.0f, 20.0f);

    struct Case
    {
        juce::Rectangle<float> target, expected;
    };

    const Case cases[] = {
        { { 0.0f, 0.0f, 100.0f, 100.0f }, { 0.0f, 30.0f, 100.0f, 40.0f } },    // limited by width
        { { 0.0f, 0.0f, 500.0f, 10.0f }, { 237.5f, 0.0f, 25.0f, 10.0f } },    // limited by height
        { { 5.0f, 7.0f, 0.0f, 0.0f }, { 5.0f, 7.0f, 0.0f, 0.0f } },           // an empty box: a point
    };

    for (const auto& c : cases)
        expectRectangle (fitPathInto (box, c.target).getBounds(), c.expected, c.target.toString());

    // A path without height is returned unchanged.
    juce::Path line;
    // A level line has a height of 0, from which no scale can be worked out.
    line.startNewSubPath (1.0f, 2.0f);
    line.lineTo (9.0f, 2.0f);
    EXPECT_EQ (fitPathInto (line, { 0.0f, 0.0f, 100.0f, 100.0f }).getBounds(), line.getBounds());
}

// The square covers 10 to 30 and the depth is 2. Pixel 31 is just past its right and lower edges
// and must be lighter than the grey, while pixel 8, just before its left and upper edges, must
// still be the plain grey.
TEST (BrandLettering, EngravingInksTheShapeWithALightEdgeBelowRight)
{
    juce::Path square;
    square.addRectangle (10.0f, 10.0f, 20.0f, 20.0f);
    const auto grey = juce::Colour (0xff808080);
    const auto picture = test::paintImage (40, 40, [&] (juce::Graphics& g) { drawEngravedPath (g, square, 2.0f); }, grey);

    // The ink's exact colour; its perceived brightness of about 0.04 is well below the 0.12 that
    // inkShare counts as ink.
    EXPECT_EQ (picture.getPixelAt (20, 20).getARGB(), 0xff0e0a06u);
    EXPECT_EQ (picture.getPixelAt (5, 5).getARGB(), grey.getARGB());

    // The light edge shows below and right of the shape, not above or left.
    EXPECT_GT (picture.getPixelAt (20, 31).getPerceivedBrightness(), grey.getPerceivedBrightness() + 0.1f);
    EXPECT_GT (picture.getPixelAt (31, 20).getPerceivedBrightness(), grey.getPerceivedBrightness() + 0.1f);
    EXPECT_EQ (picture.getPixelAt (20, 8).getARGB(), grey.getARGB());
    EXPECT_EQ (picture.getPixelAt (8, 20).getARGB(), grey.getARGB());
}

} // namespace
} // namespace brixolan
