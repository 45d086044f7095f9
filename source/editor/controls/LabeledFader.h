#pragma once

#include "controls/PanelControl.h"

namespace brixolan
{

// A vertical fader bound to one parameter, with its caption underneath.
class LabeledFader : public PanelControl
{
public:
    LabeledFader (PanelContext& context, const juce::String& parameterId, const juce::String& label, int height);
    ~LabeledFader() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    PreferredSize getPreferredSize() const override;

    juce::Slider& getSlider() noexcept { return slider; }
    const juce::Slider& getSlider() const noexcept { return slider; }
    const juce::String& getParameterId() const noexcept { return parameterId; }
    const juce::String& getLabel() const noexcept { return label; }

protected:
    juce::Slider slider;

private:
    PanelContext& context;
    juce::String parameterId;
    juce::String label;
    int height;
    // Destroyed after the attachment: it ends the gesture of a drag the
    // user had not finished when the control went away.
    SliderGestureGuard gestureGuard;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LabeledFader)
};

} // namespace brixolan
