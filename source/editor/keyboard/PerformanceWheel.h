#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace brixolan
{

// A vertical thumb wheel played with the mouse: dragging up raises the
// value. A bipolar wheel (pitch) spans -1..1 and springs back to 0 when
// released; a unipolar one (modulation) spans 0..1 and stays where it is
// left. Every setValue reports the value to onChange.
class PerformanceWheel : public juce::Component
{
public:
    PerformanceWheel (juce::String name, bool bipolar, std::function<void (float)> onChange);

    // Limits v to the wheel's range, stores it, reports it and repaints.
    void setValue (float v);
    float getValue() const noexcept { return value; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    juce::String name;
    bool bipolar;
    std::function<void (float)> onChange;
    float value = 0.0f;
    float dragStartValue = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PerformanceWheel)
};

} // namespace brixolan
