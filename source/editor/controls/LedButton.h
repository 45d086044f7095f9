#pragma once

#include "controls/PanelControl.h"

namespace brixolan
{

// An LED push key for an on/off parameter, with its caption underneath.
//
// It reports a touch only for what the user does to it (a click, a key
// press). The framework's button attachment flips the key with a click
// notification of its own whenever the parameter changes elsewhere (host
// automation, preset loads, state restores); those must not pull the
// display's parameter overlay up.
class LedButton : public PanelControl
{
public:
    // The key: a toggling text button that knows whether the click it is
    // delivering was the user's.
    class Key : public juce::TextButton
    {
    public:
        bool isDeliveringUserClick() const noexcept { return userClicks > 0; }

    protected:
        // The one path of mouse clicks, key presses and triggerClick; a
        // state set by the attachment does not pass here.
        void internalClickCallback (const juce::ModifierKeys& modifiers) override;

    private:
        int userClicks = 0;
    };

    LedButton (PanelContext& context, const juce::String& parameterId, const juce::String& label);
    ~LedButton() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    PreferredSize getPreferredSize() const override;

    juce::TextButton& getButton() noexcept { return button; }
    const juce::String& getParameterId() const noexcept { return parameterId; }
    const juce::String& getLabel() const noexcept { return label; }

private:
    Key button;
    PanelContext& context;
    juce::String parameterId;
    juce::String label;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LedButton)
};

} // namespace brixolan
