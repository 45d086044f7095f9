/*
 * Supplies the drawing and parameter wiring that the labelled controls share. A knob or fader
 * first calls setUpParameterSlider, which installs the touch reports, and then attachSlider, which
 * creates the attachment, connects the gesture guard and sets the default and tooltip. The caller
 * owns the returned attachment and must release it before the slider goes.
 */
#include "controls/PanelControl.h"

#include "look/Fonts.h"
#include "look/Palette.h"

namespace brixolan
{

void drawControlLabel (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& text, float fontHeight)
{
    g.setColour (Palette::cream);
    g.setFont (makeUiFont (fontHeight));
    g.drawFittedText (text, area, juce::Justification::centred, 1, 0.7f);
}

void enableDefaultOnDoubleClick (juce::Slider& slider, juce::AudioProcessorValueTreeState& parameters,
                                 const juce::String& parameterId)
{
    auto* parameter = parameters.getParameter (parameterId);

    if (parameter == nullptr)
        return;

    // getDefaultValue is normalised, while the slider works in plain units. With a range of 0 to
    // 10 in steps of 1, a default of 0.33 becomes 3.3 and snaps to 3.
    const auto& range = parameter->getNormalisableRange();
    const auto normalised = juce::jlimit (0.0f, 1.0f, parameter->getDefaultValue());
    const auto plain = range.snapToLegalValue (range.convertFrom0to1 (normalised));
    slider.setDoubleClickReturnValue (true, (double) plain, juce::ModifierKeys::altModifier);
}

namespace detail
{
    juce::RangedAudioParameter* findParameter (const PanelContext& context, const juce::String& parameterId)
    {
        return context.parameters != nullptr ? context.parameters->getParameter (parameterId) : nullptr;
    }

    void setUpParameterSlider (juce::Slider& slider, PanelContext& context, const juce::String& parameterId)
    {
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        slider.setPopupDisplayEnabled (true, true, nullptr, 1200);

        // Drags, wheel turns and double-clicks all begin with a drag-start
        // notification; the framework's attachment sends none.
        slider.onDragStart = [&context, parameterId] { context.reportTouch (parameterId); };

        // The context is captured by reference and must outlive the slider; the ID is copied.
        slider.onValueChange = [&context, &slider, parameterId]
        {
            if (slider.isMouseButtonDown())
                context.reportTouch (parameterId);
        };
    }

    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>
        attachSlider (juce::Slider& slider, PanelContext& context, const juce::String& parameterId,
                      SliderGestureGuard& gestureGuard)
    {
        auto* parameter = findParameter (context, parameterId);

        // Without the parameter the control stays unbound; the framework's
        // attachment would only assert and then do nothing either.
        if (parameter == nullptr)
            return {};

        auto attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
            *context.parameters, parameterId, slider);
        gestureGuard.watch (slider, *parameter);
        // Must follow the attachment's creation, because the attachment sets a double-click value
        // of its own, which this call replaces.
        enableDefaultOnDoubleClick (slider, *context.parameters, parameterId);
        slider.setTooltip (parameter->getName (64));
        return attachment;
    }
} // namespace detail

} // namespace brixolan
