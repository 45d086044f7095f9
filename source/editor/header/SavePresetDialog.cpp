#include "SavePresetDialog.h"

namespace brixolan
{

namespace
{
    juce::TextEditor& addNameField (juce::AlertWindow& window, const juce::String& proposedName)
    {
        window.addTextEditor (SavePresetDialog::nameFieldName, proposedName, "NAME", false);
        auto* field = window.getTextEditor (SavePresetDialog::nameFieldName);
        jassert (field != nullptr);
        return *field;
    }
} // namespace

SavePresetDialog::SavePresetDialog (const juce::String& proposedName, juce::Component* associatedComponent)
    : juce::AlertWindow ("SAVE PRESET", "Name for the user preset:", juce::MessageBoxIconType::NoIcon, associatedComponent),
      nameField (addNameField (*this, proposedName))
{
    addButton ("SAVE", 1, juce::KeyPress (juce::KeyPress::returnKey));
    addButton ("CANCEL", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    // The buttons have the focus order 1; at the same order the field, above
    // them, comes first.
    nameField.setExplicitFocusOrder (1);

    // Until the field has had the focus: see the class comment.
    startTimer (20);
}

SavePresetDialog::~SavePresetDialog()
{
    stopTimer();
}

void SavePresetDialog::timerCallback()
{
    if (nameField.hasKeyboardFocus (false))
        stopTimer();
    else if (isShowing())
        nameField.grabKeyboardFocus();
}

void SavePresetDialog::focusOfChildComponentChanged (FocusChangeType cause)
{
    juce::AlertWindow::focusOfChildComponentChanged (cause);

    // Once there, the focus is the user's to move.
    if (nameField.hasKeyboardFocus (false))
        stopTimer();
}

} // namespace brixolan
