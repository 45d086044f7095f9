/*
 * Binds a toggling key to an on/off parameter and uses the click count that Key raises around the
 * base class call to report touches for user clicks but not for attachment updates.
 */
#include "controls/LedButton.h"

namespace brixolan
{

void LedButton::Key::internalClickCallback (const juce::ModifierKeys& modifiers)
{
    // The base class runs onClick inside this call, so the handler sees a count above zero. The
    // setter restores the previous count on return, which keeps nested clicks correct.
    const juce::ScopedValueSetter<int> userClick (userClicks, userClicks + 1);
    juce::TextButton::internalClickCallback (modifiers);
}

LedButton::LedButton (PanelContext& contextToUse, const juce::String& id, const juce::String& labelText)
    : context (contextToUse), parameterId (id), label (labelText)
{
    button.setClickingTogglesState (true);

    // Runs after the click has toggled the key and the attachment has
    // written the new value, so the display shows the new state.
    button.onClick = [this]
    {
        if (button.isDeliveringUserClick())
            context.reportTouch (parameterId);
    };

    addAndMakeVisible (button);

    if (auto* parameter = detail::findParameter (context, parameterId))
    {
        attachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
            *context.parameters, parameterId, button);
        button.setTooltip (parameter->getName (64));
    }
}

LedButton::~LedButton()
{
    attachment.reset();
}

PreferredSize LedButton::getPreferredSize() const
{
    return { 58, 44 };
}

void LedButton::resized()
{
    // At the preferred 58 x 44 the caption leaves 28, so the key is 38 x 26 at (10, 1). Smaller
    // components shrink it, down to 0.
    const auto available = getHeight() - juce::jmin (getHeight(), 16);
    const auto keyWidth = juce::jlimit (0, 38, getWidth() - 6);
    const auto keyHeight = juce::jlimit (0, 26, available);
    button.setBounds ((getWidth() - keyWidth) / 2, (available - keyHeight) / 2, keyWidth, keyHeight);
}

void LedButton::paint (juce::Graphics& g)
{
    const auto labelHeight = juce::jmin (getHeight(), 16);
    drawControlLabel (g, { 0, getHeight() - labelHeight, getWidth(), labelHeight }, label, 11.0f);
}

} // namespace brixolan
