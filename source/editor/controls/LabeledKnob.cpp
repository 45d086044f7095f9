/*
 * Binds a rotary slider to one parameter through the shared helpers, with the style choosing the
 * preferred size, drag distance and caption font.
 */
#include "controls/LabeledKnob.h"

namespace brixolan
{

LabeledKnob::LabeledKnob (PanelContext& contextToUse, const juce::String& id, const juce::String& labelText,
                          KnobStyle knobStyle)
    : context (contextToUse), parameterId (id), label (labelText), style (knobStyle)
{
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    detail::setUpParameterSlider (slider, context, parameterId);
    // Angles run clockwise from the top: 225 to 495 degrees is a 270 degree sweep from lower left
    // to lower right.
    slider.setRotaryParameters (juce::MathConstants<float>::pi * 1.25f, juce::MathConstants<float>::pi * 2.75f, true);
    // Pixels of drag for the full range, so a larger number gives finer control.
    slider.setMouseDragSensitivity (style == KnobStyle::Large ? 320 : 220);
    addAndMakeVisible (slider);
    attachment = detail::attachSlider (slider, context, parameterId, gestureGuard);
}

LabeledKnob::~LabeledKnob()
{
    attachment.reset();
}

PreferredSize LabeledKnob::getPreferredSize() const
{
    switch (style)
    {
        case KnobStyle::Small: return { 54, 70 };
        case KnobStyle::Large: return { 100, 120 };
        case KnobStyle::Medium:
        default: return { 66, 84 };
    }
}

void LabeledKnob::resized()
{
    // A sixth of the height, but at least 14: 120 gives 20, 84 gives 14. paint repeats this
    // formula and must stay in step with it.
    const auto labelHeight = juce::jmin (getHeight(), juce::jmax (14, getHeight() / 6));
    slider.setBounds (0, 0, getWidth(), getHeight() - labelHeight);
}

void LabeledKnob::paint (juce::Graphics& g)
{
    const auto labelHeight = juce::jmin (getHeight(), juce::jmax (14, getHeight() / 6));
    drawControlLabel (g, { 0, getHeight() - labelHeight, getWidth(), labelHeight }, label,
                      style == KnobStyle::Large ? 14.0f : 12.0f);
}

} // namespace brixolan
