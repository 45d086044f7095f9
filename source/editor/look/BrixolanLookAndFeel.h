#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace brixolan
{

// The hardware look of the framework's widgets: toggling buttons as LED
// keys, other buttons as dark push buttons, rotary sliders as copper knobs
// with an amber scale (or, with the component property "style" set to
// "encoder", the display's black encoder), vertical sliders as copper-capped
// faders, and the editor's colours and fonts for labels, menus, alerts,
// tooltips and text editors.
//
// A toggling button with the component property "hot" set is drawn as the
// playing step: dim when off, brighter than the other lit keys when on.
class BrixolanLookAndFeel : public juce::LookAndFeel_V4
{
public:
    BrixolanLookAndFeel();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isHighlighted, bool isDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isHighlighted, bool isDown) override;

    juce::Font getPopupMenuFont() override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float startAngle, float endAngle, juce::Slider&) override;
    juce::Font getSliderPopupFont (juce::Slider&) override;

    juce::Font getLabelFont (juce::Label&) override;

    // The angle at which a rotary slider's value arc starts: the value 0 of a
    // range that spans it, the start angle otherwise.
    static float getArcOriginAngle (juce::Slider&, float startAngle, float endAngle);

    static inline const juce::Identifier hotProperty { "hot" };
    static inline const juce::Identifier styleProperty { "style" };
};

} // namespace brixolan
