#pragma once

#include "keyboard/BrixolanKeyboard.h"
#include "keyboard/PerformanceWheel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace brixolan
{

class BrixolanProcessor;

// The bottom strip of the editor: a four-octave keyboard over the
// processor's keyboard state, octave buttons with the octave read-out, and
// the PITCH and MOD wheels, which write the processor's wheel values.
//
// The wheels open at the processor's current values. Closing the panel
// (destroying it) returns the pitch bend to the centre and lets go of a key
// still held with the mouse, because neither mouse-up will ever arrive.
class KeyboardPanel : public juce::Component
{
public:
    explicit KeyboardPanel (BrixolanProcessor&);
    ~KeyboardPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // Moves the keyboard window by d octaves (-1 or +1), within 12 .. 72 for
    // its lowest note, and releases the keys the keyboard holds.
    void shiftOctave (int d);

    int getBaseNote() const noexcept { return baseNote; }

    // "OCTAVE  C1 - C5" for the default window.
    juce::String getOctaveCaption() const;

private:
    BrixolanProcessor& processor;
    BrixolanKeyboard keyboard;
    juce::TextButton octaveDownButton;
    juce::TextButton octaveUpButton;
    PerformanceWheel pitchWheel;
    PerformanceWheel modulationWheel;
    int baseNote = 36;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyboardPanel)
};

} // namespace brixolan
