#pragma once

#include "controls/PanelControl.h"

namespace brixolan
{

// The knob size classes. Any value other than Small and Large behaves as
// Medium.
enum class KnobStyle : int
{
    Small = 0,
    Medium = 1,
    Large = 2
};

// A rotary knob bound to one parameter, with its caption underneath.
class LabeledKnob : public PanelControl
{
public:
    LabeledKnob (PanelContext& context, const juce::String& parameterId, const juce::String& label, KnobStyle style);
    ~LabeledKnob() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    PreferredSize getPreferredSize() const override;

    juce::Slider& getSlider() noexcept { return slider; }
    const juce::String& getParameterId() const noexcept { return parameterId; }
    const juce::String& getLabel() const noexcept { return label; }
    KnobStyle getStyle() const noexcept { return style; }

private:
    juce::Slider slider;
    PanelContext& context;
    juce::String parameterId;
    juce::String label;
    KnobStyle style;
    // Destroyed after the attachment: it ends the gesture of a drag the
    // user had not finished when the control went away.
    SliderGestureGuard gestureGuard;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LabeledKnob)
};

} // namespace brixolan
