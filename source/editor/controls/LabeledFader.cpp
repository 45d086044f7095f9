/*
 * Binds a vertical slider to one parameter through the shared helpers and splits the height
 * between the slider and a caption strip of at most 16 pixels.
 */
#include "controls/LabeledFader.h"

namespace brixolan
{

LabeledFader::LabeledFader (PanelContext& contextToUse, const juce::String& id, const juce::String& labelText,
                            int preferredHeight)
    : context (contextToUse), parameterId (id), label (labelText), height (preferredHeight)
{
    slider.setSliderStyle (juce::Slider::LinearVertical);
    detail::setUpParameterSlider (slider, context, parameterId);
    addAndMakeVisible (slider);
    attachment = detail::attachSlider (slider, context, parameterId, gestureGuard);
}

LabeledFader::~LabeledFader()
{
    attachment.reset();
}

PreferredSize LabeledFader::getPreferredSize() const
{
    return { 46, height };
}

void LabeledFader::resized()
{
    // At height 150 the caption takes 16 and the margins 4, so the slider is 130 high and ends at
    // 132, 2 pixels above the caption.
    slider.setBounds (0, 2, juce::jmax (0, getWidth()), juce::jmax (0, getHeight() - juce::jmin (getHeight(), 16) - 4));
}

void LabeledFader::paint (juce::Graphics& g)
{
    const auto labelHeight = juce::jmin (getHeight(), 16);
    drawControlLabel (g, { 0, getHeight() - labelHeight, getWidth(), labelHeight }, label, 12.0f);
}

} // namespace brixolan
