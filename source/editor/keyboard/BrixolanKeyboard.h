#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

namespace brixolan
{

// The on-screen keyboard: the framework's keyboard over the processor's
// keyboard state, with ivory and ebony keys that glow amber while down.
class BrixolanKeyboard : public juce::MidiKeyboardComponent
{
public:
    BrixolanKeyboard (juce::MidiKeyboardState& state, Orientation orientation);

    // The framework's keyboard only detaches itself when destroyed, leaving
    // a key held with the mouse sounding; this one lets go of it.
    ~BrixolanKeyboard() override;

    // Ends the notes this keyboard itself holds (mouse or touch), and only
    // those: notes the host or a MIDI device holds in the same state go on.
    void releaseHeldKeys();

    void drawWhiteNote (int midiNoteNumber, juce::Graphics&, juce::Rectangle<float> area, bool isDown, bool isOver,
                        juce::Colour lineColour, juce::Colour textColour) override;
    void drawBlackNote (int midiNoteNumber, juce::Graphics&, juce::Rectangle<float> area, bool isDown, bool isOver,
                        juce::Colour noteFillColour) override;

    // A note's name as the keyboard and its panel show it: sharps, with the
    // octave number, middle C (60) being C3.
    static juce::String getNoteName (int midiNoteNumber);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrixolanKeyboard)
};

} // namespace brixolan
