#include "BrixolanProcessor.h"
#include "HeadlessWindow.h"
#include "ImageTesting.h"
#include "MessageLoop.h"
#include "MouseGestures.h"
#include "keyboard/KeyboardPanel.h"
#include "look/BrixolanLookAndFeel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace brixolan
{
namespace
{

using juce::MidiMessage;

// The panel's child of a type (and matching a test); the panel always has
// it, so a missing one ends the run with a message.
template <typename ComponentType>
ComponentType& findChild (juce::Component& parent, std::function<bool (ComponentType&)> matches = {})
{
    for (auto* child : parent.getChildren())
        if (auto* typed = dynamic_cast<ComponentType*> (child))
            if (! matches || matches (*typed))
                return *typed;

    ADD_FAILURE() << "no such child of the panel";
    std::abort();
}

std::vector<int> heldNotes (const SynthEngine& engine)
{
    std::vector<int> notes;

    for (const auto& voice : engine.voices)
        if (! voice.ampEnv.isIdle() && ! voice.released)
            notes.push_back (voice.note);

    std::sort (notes.begin(), notes.end());
    return notes;
}

// A prepared processor and the keyboard panel at its size in the editor
// (1552 x 238), opened and closed as the editor opens and closes.
class KeyboardPanelTest : public ::testing::Test
{
protected:
    static constexpr int blockSize = 256;

    KeyboardPanelTest()
    {
        processor.setRateAndBufferSizeDetails (48000.0, blockSize);
        processor.prepareToPlay (48000.0, blockSize);
        openPanel();
    }

    ~KeyboardPanelTest() override
    {
        window.reset();
        panel.reset();
    }

    void openPanel()
    {
        window.reset();
        panel = std::make_unique<KeyboardPanel> (processor);
        panel->setBounds (0, 0, 1552, 238);

        // In a window: the keyboard hit-tests each click up to its window
        // before it plays the key.
        window = std::make_unique<test::HeadlessWindow> (*panel);
    }

    void render (juce::MidiBuffer midi = {})
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        buffer.clear();
        processor.processBlock (buffer, midi);
    }

    // Notes arriving from the host: they reach the shared keyboard state too.
    void renderHostNotes (std::initializer_list<MidiMessage> messages)
    {
        juce::MidiBuffer midi;

        for (const auto& message : messages)
            midi.addEvent (message, 0);

        render (midi);
    }

    juce::TextButton& button (const juce::String& text)
    {
        return findChild<juce::TextButton> (*panel, [&] (auto& candidate) { return candidate.getButtonText() == text; });
    }

    PerformanceWheel& wheel (const juce::String& name)
    {
        return findChild<PerformanceWheel> (*panel, [&] (auto& candidate) { return candidate.getName() == name; });
    }

    BrixolanKeyboard& keyboard() { return findChild<BrixolanKeyboard> (*panel); }

    void click (const juce::String& text)
    {
        button (text).triggerClick();
        test::dispatchPendingMessages();
    }

    // Presses a key with the mouse (white keys below the black ones) and
    // keeps holding it.
    std::unique_ptr<test::MouseGesture> holdKey (int note)
    {
        auto& k = keyboard();
        const auto key = k.getRectangleForKey (note);
        const juce::Point<float> point (key.getCentreX(), juce::MidiMessage::isMidiNoteBlack (note) ? key.getCentreY()
                                                                                                  : key.getBottom() - 10.0f);
        return std::make_unique<test::MouseGesture> (k, point);
    }

    BrixolanProcessor processor;
    std::unique_ptr<KeyboardPanel> panel;
    std::unique_ptr<test::HeadlessWindow> window;
};

TEST_F (KeyboardPanelTest, LayoutFillsTheStripAndTheKeyboardShowsTwentyNineWhiteKeys)
{
    struct Case
    {
        int width, height;
        juce::Rectangle<int> down, up, pitch, mod, keys;
        float keyWidth;
    };

    const Case cases[] = {
        { 1552, 238, { 14, 26, 83, 32 }, { 109, 26, 83, 32 }, { 14, 66, 83, 164 }, { 109, 66, 83, 164 },
          { 206, 8, 1338, 222 }, 1338.0f / 29.0f },
        { 900, 238, { 14, 26, 83, 32 }, { 109, 26, 83, 32 }, { 14, 66, 83, 164 }, { 109, 66, 83, 164 },
          { 206, 8, 686, 222 }, 686.0f / 29.0f },
        // Too small for a keyboard: everything empty, and the keys keep the
        // last width the framework's keyboard accepted.
        { 20, 20, { 14, 14, 0, 0 }, { 16, 14, 0, 0 }, { 14, 12, 0, 0 }, { 16, 12, 0, 0 }, { 20, 8, 0, 4 }, 686.0f / 29.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.width << " x " << c.height);
        panel->setSize (c.width, c.height);

        EXPECT_EQ (button ("-").getBounds(), c.down);
        EXPECT_EQ (button ("+").getBounds(), c.up);
        EXPECT_EQ (wheel ("PITCH").getBounds(), c.pitch);
        EXPECT_EQ (wheel ("MOD").getBounds(), c.mod);
        EXPECT_EQ (keyboard().getBounds(), c.keys);
        EXPECT_FLOAT_EQ (keyboard().getKeyWidth(), c.keyWidth);
        EXPECT_EQ (keyboard().getRangeStart(), 36);
        EXPECT_EQ (keyboard().getRangeEnd(), 84);

        if (! c.keys.isEmpty())
        {
            EXPECT_FLOAT_EQ (keyboard().getRectangleForKey (36).getX(), 0.0f);
            EXPECT_NEAR (keyboard().getRectangleForKey (84).getRight(), (float) c.keys.getWidth(), 1.0e-3f);
        }

        EXPECT_FALSE (test::paintComponent (*panel).isNull()); // paints at any size without complaint
    }
}

TEST_F (KeyboardPanelTest, OctaveButtonsMoveTheWindowBetweenTheirLimits)
{
    struct Case
    {
        const char* presses;
        int baseNote;
        const char* caption;
    };

    const Case cases[] = {
        { "", 36, "OCTAVE  C1 - C5" },
        { "+", 48, "OCTAVE  C2 - C6" },
        { "+++", 72, "OCTAVE  C4 - C8" },
        { "++++++", 72, "OCTAVE  C4 - C8" },
        { "-", 24, "OCTAVE  C0 - C4" },
        { "-----", 12, "OCTAVE  C-1 - C3" },
        { "+-", 36, "OCTAVE  C1 - C5" },
        { "---+++", 48, "OCTAVE  C2 - C6" },
    };

    const auto home = test::paintComponent (*panel);
    const juce::Rectangle<int> caption (8, 8, 190, 16); // with the LED at its right end
    const juce::Rectangle<int> led (190, 13, 6, 6);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.presses);
        openPanel();

        for (const char* p = c.presses; *p != 0; ++p)
            click (juce::String::charToString (*p));

        EXPECT_EQ (panel->getBaseNote(), c.baseNote);
        EXPECT_EQ (panel->getOctaveCaption(), c.caption);
        EXPECT_EQ (keyboard().getRangeStart(), c.baseNote);
        EXPECT_EQ (keyboard().getRangeEnd(), c.baseNote + 48);
        EXPECT_EQ (keyboard().getLowestVisibleKey(), c.baseNote);

        const auto image = test::paintComponent (*panel);
        const auto shifted = c.baseNote != 36;
        EXPECT_EQ (test::hashImage (image.getClippedImage (caption)) != test::hashImage (home.getClippedImage (caption)), shifted);

        if (shifted)
            EXPECT_GT (test::meanBrightness (image, led), test::meanBrightness (home, led) + 0.15f);
    }
}

TEST_F (KeyboardPanelTest, OctaveButtonsEndTheKeyboardsNotesButNotTheHosts)
{
    struct Case
    {
        const char* before; // presses before the key is held
        const char* button;
    };

    // "-" at the lowest window moves nothing but still lets go of the key.
    const Case cases[] = { { "", "+" }, { "", "-" }, { "--", "-" }, { "+++", "+" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.before << " then " << c.button);
        openPanel();

        for (const char* p = c.before; *p != 0; ++p)
            click (juce::String::charToString (*p));

        renderHostNotes ({ MidiMessage::noteOn (1, 50, (juce::uint8) 100), MidiMessage::noteOn (2, 55, (juce::uint8) 100) });
        const auto onScreen = panel->getBaseNote() + 47; // the top B, above the host notes
        auto gesture = holdKey (onScreen);
        render();

        ASSERT_TRUE (processor.keyboardState.isNoteOn (1, onScreen));
        EXPECT_EQ (heldNotes (processor.engine), (std::vector<int> { 50, 55, onScreen }));

        click (c.button);
        render();

        EXPECT_FALSE (processor.keyboardState.isNoteOn (1, onScreen));
        EXPECT_TRUE (processor.keyboardState.isNoteOn (1, 50));
        EXPECT_TRUE (processor.keyboardState.isNoteOn (2, 55));
        EXPECT_EQ (heldNotes (processor.engine), (std::vector<int> { 50, 55 }));

        // The late mouse-up has nothing left to end.
        gesture->release();
        render();
        EXPECT_EQ (heldNotes (processor.engine), (std::vector<int> { 50, 55 }));

        renderHostNotes ({ MidiMessage::noteOff (1, 50), MidiMessage::noteOff (2, 55) });
        EXPECT_EQ (heldNotes (processor.engine), std::vector<int> {});
    }
}

TEST_F (KeyboardPanelTest, WheelsWriteTheProcessorsValuesAndOnlyPitchSpringsBack)
{
    struct Case
    {
        const char* wheel;
        float dy;
        float whileDragged, afterRelease;
    };

    // 164-pixel wheels: 144 pixels cover the range, from -1 to 1 for PITCH.
    const Case cases[] = {
        { "PITCH", -144.0f, 1.0f, 0.0f }, { "PITCH", 36.0f, -0.5f, 0.0f }, { "PITCH", 500.0f, -1.0f, 0.0f },
        { "MOD", -72.0f, 0.5f, 0.5f },     { "MOD", -500.0f, 1.0f, 1.0f },  { "MOD", 72.0f, 0.5f, 0.5f },
        { "MOD", 500.0f, 0.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.wheel << " " << c.dy);
        auto& w = wheel (c.wheel);
        auto& target = juce::String (c.wheel) == "PITCH" ? processor.uiPitchBend : processor.uiModWheel;

        test::MouseGesture gesture (w, w.getLocalBounds().getCentre().toFloat());
        gesture.dragBy (c.dy);
        EXPECT_FLOAT_EQ (w.getValue(), c.whileDragged);
        EXPECT_FLOAT_EQ (target.load(), c.whileDragged);

        gesture.release();
        EXPECT_FLOAT_EQ (w.getValue(), c.afterRelease);
        EXPECT_FLOAT_EQ (target.load(), c.afterRelease);
    }

    EXPECT_EQ (processor.uiPitchBend.load(), 0.0f);
}

TEST_F (KeyboardPanelTest, AReopenedPanelStartsAtTheProcessorsWheelValues)
{
    // MOD left at 0.5 by the last panel: the next one shows it, and its
    // first drag goes on from there instead of jumping.
    {
        test::MouseGesture gesture (wheel ("MOD"), { 41.0f, 80.0f });
        gesture.dragBy (-72.0f);
        gesture.release();
    }

    openPanel();
    EXPECT_FLOAT_EQ (wheel ("MOD").getValue(), 0.5f);
    EXPECT_FLOAT_EQ (wheel ("PITCH").getValue(), 0.0f);
    EXPECT_FLOAT_EQ (processor.uiModWheel.load(), 0.5f);

    const auto reopened = test::paintComponent (*panel);
    {
        test::MouseGesture gesture (wheel ("MOD"), { 41.0f, 80.0f });
        gesture.dragBy (-36.0f);
        EXPECT_FLOAT_EQ (processor.uiModWheel.load(), 0.75f);
        gesture.dragBy (0.0f);
        gesture.release();
    }

    // The reopened panel drew the wheel where it was left.
    EXPECT_TRUE (test::imagesEqual (test::paintComponent (*panel), reopened));
}

TEST_F (KeyboardPanelTest, ClosingLeavesNoBendAndNoHeldKeyButTheHostsNotes)
{
    struct Case
    {
        const char* name;
        bool bending, holdingKey;
    };

    const Case cases[] = {
        { "during a pitch drag", true, false },
        { "with a key held", false, true },
        { "both", true, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        openPanel();
        renderHostNotes ({ MidiMessage::noteOn (1, 50, (juce::uint8) 100) });

        std::unique_ptr<test::MouseGesture> bend, key;

        if (c.bending)
        {
            bend = std::make_unique<test::MouseGesture> (wheel ("PITCH"), juce::Point<float> (41.0f, 80.0f));
            bend->dragBy (-36.0f);
        }

        if (c.holdingKey)
            key = holdKey (64);

        render();
        EXPECT_EQ (processor.engine.pitchBend, c.bending ? 0.5f : 0.0f);
        EXPECT_EQ (heldNotes (processor.engine), (c.holdingKey ? std::vector<int> { 50, 64 } : std::vector<int> { 50 }));

        // The window closes; no mouse-up follows.
        bend.reset();
        key.reset();
        panel.reset();
        render();

        EXPECT_EQ (processor.uiPitchBend.load(), 0.0f);
        EXPECT_EQ (processor.engine.pitchBend, 0.0f);
        EXPECT_FALSE (processor.keyboardState.isNoteOn (1, 64));
        EXPECT_EQ (heldNotes (processor.engine), std::vector<int> { 50 });

        renderHostNotes ({ MidiMessage::noteOff (1, 50) });
    }
}

TEST_F (KeyboardPanelTest, PaintsTheStripOverItsDarkPanel)
{
    BrixolanLookAndFeel lookAndFeel; // the editor's, which the buttons draw with
    panel->setLookAndFeel (&lookAndFeel);

    processor.keyboardState.noteOn (1, 60, 0.8f);
    processor.keyboardState.noteOn (1, 63, 0.8f);
    wheel ("PITCH").setValue (0.6f);
    wheel ("MOD").setValue (0.35f);
    click ("+");

    const auto image = test::paintComponent (*panel, juce::Colours::transparentBlack);

    // Outside the rounded panel nothing is drawn; between the wheels and the
    // keys the panel shows its darkened background with faint grain.
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
    const auto surface = image.getPixelAt (199, 120);
    EXPECT_NEAR (surface.getRed(), 0x0e, 3);
    EXPECT_NEAR (surface.getGreen(), 0x0f, 3);
    EXPECT_NEAR (surface.getBlue(), 0x10, 3);
    EXPECT_GT (test::meanBrightness (image, { 206, 200, 1338, 10 }), 0.7f);
    EXPECT_TRUE (test::imagesEqual (test::paintComponent (*panel, juce::Colours::transparentBlack), image));

    // For looking at it: BRIXOLAN_PNG_DIR=<folder> brixolan_editor_tests
    if (const auto folder = juce::SystemStats::getEnvironmentVariable ("BRIXOLAN_PNG_DIR", {}); folder.isNotEmpty())
    {
        test::savePng (image, juce::File (folder).getChildFile ("keyboard-panel.png"));

        juce::Image zoomed (juce::Image::ARGB, 1500, 714, true);
        {
            juce::Graphics g (zoomed);
            g.addTransform (juce::AffineTransform::scale (3.0f));
            panel->paintEntireComponent (g, false);
        }
        test::savePng (zoomed, juce::File (folder).getChildFile ("keyboard-panel-left-x3.png"));
    }

    processor.keyboardState.allNotesOff (0);
    panel->setLookAndFeel (nullptr);
}

} // namespace
} // namespace brixolan
