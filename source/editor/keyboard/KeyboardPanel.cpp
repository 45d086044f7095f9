#include "KeyboardPanel.h"

#include "BrixolanProcessor.h"
#include "look/DrawingHelpers.h"
#include "look/Fonts.h"
#include "look/Palette.h"

namespace brixolan
{

namespace
{
    constexpr int homeBaseNote = 36;
    constexpr int keyboardSpan = 48; // four octaves and the top C
    constexpr int whiteKeysShown = 29;

    // The control column left of the keyboard; paint and resized share it.
    struct ControlColumn
    {
        explicit ControlColumn (juce::Rectangle<int> bounds)
            : iw (juce::jmax (bounds.getWidth() - 16, 0)),
              ih (juce::jmax (bounds.getHeight() - 16, 0)),
              leftW (juce::jmin (iw, 190)),
              half (leftW / 2),
              topH (juce::jmin (ih, 52)),
              labelH (juce::jmin (topH, 16))
        {
        }

        int iw, ih, leftW, half, topH, labelH;
    };
} // namespace

KeyboardPanel::KeyboardPanel (BrixolanProcessor& processorToUse)
    : processor (processorToUse),
      keyboard (processorToUse.keyboardState, juce::MidiKeyboardComponent::horizontalKeyboard),
      octaveDownButton ("-"),
      octaveUpButton ("+"),
      pitchWheel ("PITCH", true, [this] (float v) { processor.uiPitchBend.store (v); }),
      modulationWheel ("MOD", false, [this] (float v) { processor.uiModWheel.store (v); })
{
    // The processor keeps the wheel values while no editor is open: start
    // from them, so MOD shows the modulation that is playing and the first
    // drag does not jump.
    pitchWheel.setValue (processor.uiPitchBend.load());
    modulationWheel.setValue (processor.uiModWheel.load());

    keyboard.setAvailableRange (homeBaseNote, homeBaseNote + keyboardSpan);
    keyboard.setLowestVisibleKey (homeBaseNote);
    keyboard.setScrollButtonsVisible (false);
    keyboard.setMidiChannel (1);
    keyboard.setVelocity (0.85f, true);
    keyboard.setKeyPressBaseOctave (4);
    keyboard.setWantsKeyboardFocus (false);

    keyboard.setColour (juce::MidiKeyboardComponent::whiteNoteColourId, juce::Colour (0xfff4f1ea));
    keyboard.setColour (juce::MidiKeyboardComponent::blackNoteColourId, juce::Colour (0xff121214));
    keyboard.setColour (juce::MidiKeyboardComponent::keySeparatorLineColourId, juce::Colour (0xff9d978a));
    keyboard.setColour (juce::MidiKeyboardComponent::keyDownOverlayColourId, Palette::amber.withAlpha ((juce::uint8) 0xa6));
    keyboard.setColour (juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId, Palette::amber.withAlpha ((juce::uint8) 0x26));
    keyboard.setColour (juce::MidiKeyboardComponent::shadowColourId, juce::Colours::black.withAlpha ((juce::uint8) 0x80));
    keyboard.setColour (juce::KeyboardComponentBase::upDownButtonBackgroundColourId, Palette::panel);
    keyboard.setColour (juce::KeyboardComponentBase::upDownButtonArrowColourId, Palette::amber);
    keyboard.setColour (juce::MidiKeyboardComponent::textLabelColourId, juce::Colour (0xff6d675a));

    addAndMakeVisible (keyboard);

    octaveDownButton.onClick = [this] { shiftOctave (-1); };
    octaveUpButton.onClick = [this] { shiftOctave (+1); };
    octaveDownButton.setTooltip ("OCTAVE DOWN");
    octaveUpButton.setTooltip ("OCTAVE UP");

    addAndMakeVisible (octaveDownButton);
    addAndMakeVisible (octaveUpButton);
    addAndMakeVisible (pitchWheel);
    addAndMakeVisible (modulationWheel);
}

KeyboardPanel::~KeyboardPanel()
{
    // A pitch drag in progress gets no mouse-up once the window closes.
    processor.uiPitchBend.store (0.0f);
}

juce::String KeyboardPanel::getOctaveCaption() const
{
    return "OCTAVE  " + BrixolanKeyboard::getNoteName (baseNote) + " - "
           + BrixolanKeyboard::getNoteName (baseNote + keyboardSpan);
}

void KeyboardPanel::shiftOctave (int d)
{
    baseNote = juce::jlimit (12, 73, baseNote + 12 * d) / 12 * 12;

    // Only the keys this keyboard holds: the shared state also carries the
    // notes of the host and of MIDI devices, which must go on sounding.
    keyboard.releaseHeldKeys();

    keyboard.setAvailableRange (baseNote, baseNote + keyboardSpan);
    keyboard.setLowestVisibleKey (baseNote);
    repaint();
}

void KeyboardPanel::resized()
{
    const ControlColumn c (getLocalBounds());
    const auto buttonH = juce::jmax (c.topH - c.labelH - 4, 0);
    const auto leftColumnW = juce::jmax (c.half - 12, 0);
    const auto rightColumnW = juce::jmax (c.leftW - 12 - c.half, 0);

    octaveDownButton.setBounds (14, c.labelH + 10, leftColumnW, buttonH);
    octaveUpButton.setBounds (c.half + 14, c.labelH + 10, rightColumnW, buttonH);

    const auto gap = juce::jmin (c.ih - c.topH, 6);
    const auto wheelH = juce::jmax (c.ih - c.topH - gap, 0);
    const auto wheelTop = c.topH + gap + 8;
    pitchWheel.setBounds (14, wheelTop, leftColumnW, wheelH);
    modulationWheel.setBounds (c.half + 14, wheelTop, rightColumnW, wheelH);

    keyboard.setBounds (c.leftW + 16, 8, juce::jmax (c.iw - c.leftW - 8, 0), c.ih);

    // The framework's keyboard cannot take a key width of 0; a keyboard
    // without width keeps its last one.
    if (keyboard.getWidth() > 0)
        keyboard.setKeyWidth ((float) keyboard.getWidth() / (float) whiteKeysShown);

    keyboard.setLowestVisibleKey (baseNote);
}

void KeyboardPanel::paint (juce::Graphics& g)
{
    const juce::Rectangle<float> r (2.0f, 2.0f, (float) juce::jmax (getWidth() - 4, 0), (float) juce::jmax (getHeight() - 4, 0));

    // The background, darkened by a sixth: 0xff0e0f10.
    fillTexturedPanel (g, r, Palette::background.darker (0.2f), 6.0f);
    g.setColour (juce::Colours::black);
    g.drawRoundedRectangle (r, 6.0f, 1.0f);

    const ControlColumn c (getLocalBounds());
    g.setColour (Palette::cream);
    g.setFont (makeUiFont (12.0f));
    g.drawText (getOctaveCaption(), juce::Rectangle<int> (8, 8, c.leftW, c.labelH), juce::Justification::centred, true);

    // Lit while the keyboard is shifted from its home octave.
    drawLed (g, { 8.0f + (float) c.leftW - 5.0f, 8.0f + (float) c.labelH / 2.0f }, 2.6f, baseNote != homeBaseNote, 1.0f);
}

} // namespace brixolan
