#include "ImageTesting.h"
#include "keyboard/BrixolanKeyboard.h"

#include <gtest/gtest.h>

#include <vector>

namespace brixolan
{
namespace
{

// The keyboard as the panel shows it: 29 white keys from note 36.
class KeyboardDrawingTest : public ::testing::Test
{
protected:
    KeyboardDrawingTest()
    {
        keyboard.setAvailableRange (36, 84);
        keyboard.setScrollButtonsVisible (false);
        layOut (1338.0f / 29.0f);
    }

    void layOut (float keyWidth)
    {
        keyboard.setSize ((int) std::ceil (29.0f * keyWidth), 222);
        keyboard.setKeyWidth (keyWidth);
    }

    juce::Image paint() { return test::paintComponent (keyboard); }

    // The bounding box of the pixels in which two images differ.
    static juce::Rectangle<int> differingArea (const juce::Image& a, const juce::Image& b)
    {
        juce::Rectangle<int> area;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    area = area.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : area.getUnion ({ x, y, 1, 1 });

        return area;
    }

    // How far the mean colour of an area leans to amber (red over blue).
    static float amberLean (const juce::Image& image, juce::Rectangle<int> area)
    {
        double sum = 0.0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                sum += image.getPixelAt (x, y).getFloatRed() - image.getPixelAt (x, y).getFloatBlue();

        return (float) (sum / (double) (area.getWidth() * area.getHeight()));
    }

    juce::MidiKeyboardState state;
    BrixolanKeyboard keyboard { state, juce::MidiKeyboardComponent::horizontalKeyboard };
};

TEST_F (KeyboardDrawingTest, IvoryAndEbonyKeysGlowAmberWhileDown)
{
    struct Case
    {
        int note;
        bool black;
    };

    const Case cases[] = { { 36, false }, { 62, false }, { 84, false }, { 61, true }, { 78, true } };

    const auto idle = paint();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.note);
        const auto key = keyboard.getRectangleForKey (c.note).getSmallestIntegerContainer();
        // The glowing front of a white key, or a black key's face.
        const auto probe = c.black ? key.reduced (key.getWidth() / 4, key.getHeight() / 4)
                                   : key.reduced (key.getWidth() / 4, 0).withTrimmedTop (key.getHeight() * 3 / 4)
                                        .withTrimmedBottom (key.getHeight() / 10);

        const auto idleBrightness = test::meanBrightness (idle, probe);
        EXPECT_TRUE (c.black ? idleBrightness < 0.2f : idleBrightness > 0.75f) << idleBrightness;

        state.noteOn (1, c.note, 0.8f);
        const auto pressed = paint();
        state.noteOff (1, c.note, 0.0f);

        EXPECT_GT (amberLean (pressed, probe), amberLean (idle, probe) + 0.1f);

        if (c.black)
            EXPECT_GT (test::meanBrightness (pressed, probe), idleBrightness + 0.05f);

        // Only the pressed key changes (a white key's black neighbours are
        // drawn over it unchanged).
        const auto changed = differingArea (idle, pressed);
        EXPECT_FALSE (changed.isEmpty());
        EXPECT_TRUE (key.expanded (1).contains (changed)) << changed.toString() << " outside " << key.toString();
    }

    EXPECT_TRUE (test::imagesEqual (paint(), idle));
}

// Whether a white key shows text: some pixels of the strip above its front
// lip are much darker than the key there.
bool showsText (const juce::Image& image, juce::Rectangle<float> key)
{
    const auto strip = key.toNearestInt().reduced (3, 0).withTrimmedTop ((int) (key.getHeight() * 0.8f))
                          .withTrimmedBottom ((int) (key.getHeight() * 0.055f) + 3);
    int dark = 0;

    for (int y = strip.getY(); y < strip.getBottom(); ++y)
        for (int x = strip.getX(); x < strip.getRight(); ++x)
            if (image.getPixelAt (x, y).getPerceivedBrightness() < 0.7f)
                ++dark;

    return dark > 3;
}

TEST_F (KeyboardDrawingTest, CKeysWiderThanFourteenPixelsCarryTheirName)
{
    struct Case
    {
        float keyWidth; // the key itself is 1.2 pixels narrower
        bool named;
    };

    const Case cases[] = { { 1338.0f / 29.0f, true }, { 15.3f, true }, { 15.1f, false }, { 12.0f, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.keyWidth);
        layOut (c.keyWidth);
        const auto image = paint();

        for (int note = 36; note <= 84; ++note)
        {
            if (juce::MidiMessage::isMidiNoteBlack (note))
                continue;

            SCOPED_TRACE (note);
            EXPECT_EQ (showsText (image, keyboard.getRectangleForKey (note)), c.named && note % 12 == 0);
        }
    }
}

TEST (BrixolanKeyboard, NoteNamesCountMiddleCAsOctaveThree)
{
    const std::vector<std::pair<int, juce::String>> names {
        { 60, "C3" }, { 36, "C1" }, { 84, "C5" }, { 12, "C-1" }, { 61, "C#3" }, { 120, "C8" }
    };

    for (const auto& [note, name] : names)
        EXPECT_EQ (BrixolanKeyboard::getNoteName (note), name) << note;
}

} // namespace
} // namespace brixolan
