#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace brixolan
{

// The dialog that asks for a user preset's name: "SAVE PRESET" with the text
// field "name" (captioned NAME), pre-filled with the proposed name, and the
// buttons SAVE (result 1, Return) and CANCEL (result 0, Escape).
//
// The name field takes the keyboard focus, with its text selected so that
// what the user types replaces the proposed name. Two things stand in the
// way. An alert window on its own gives the focus to its first button,
// because its buttons come first in its focus order. And a window can take
// the focus only once the window system shows it, which may be well after
// the dialog is opened: a window manager maps a new window when it likes,
// and may or may not give it the focus. So the field comes first in the
// focus order here, which sends whatever focus the window gets (from the
// window system, or when it is brought to the front) to the field; and
// until the field has had the focus once, the dialog keeps asking for it
// while its window is showing.
class SavePresetDialog : public juce::AlertWindow,
                         private juce::Timer
{
public:
    SavePresetDialog (const juce::String& proposedName, juce::Component* associatedComponent);
    ~SavePresetDialog() override;

    static constexpr const char* nameFieldName = "name";

    juce::TextEditor& getNameField() const noexcept { return nameField; }

private:
    void timerCallback() override;
    void focusOfChildComponentChanged (FocusChangeType) override;

    juce::TextEditor& nameField;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SavePresetDialog)
};

} // namespace brixolan
