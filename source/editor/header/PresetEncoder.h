#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace brixolan
{

// The display's endless preset encoder. Its value counts detents: every
// pixelsPerDetent of drag (right or up is forward) and every notch of a
// mouse wheel changes it by exactly one, so one detent moves one preset.
// A smooth (trackpad) scroll counts a detent per smoothTravelPerDetent of
// travel. The knob turns a twenty-fourth of a circle per detent.
//
// The look-and-feel draws it as the black encoder (component property
// "style" = "encoder").
class PresetEncoder : public juce::Slider
{
public:
    static constexpr int pixelsPerDetent = 12;
    static constexpr float smoothTravelPerDetent = 0.15f;
    static constexpr int detentsPerTurn = 24;

    PresetEncoder();

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

    // The knob's position within one turn, so that each detent shows.
    double valueToProportionOfLength (double value) override;
    double proportionOfLengthToValue (double proportion) override;

private:
    void step (int detents);

    juce::Point<float> dragStart;
    int detentsDragged = 0;
    bool dragging = false;
    float smoothTravel = 0.0f;
    juce::Time lastWheelTime;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetEncoder)
};

} // namespace brixolan
