#pragma once

#include "PanelContext.h"
#include "controls/SliderGestureGuard.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace brixolan
{

// A size in logical pixels of the main panel.
struct PreferredSize
{
    int width = 0;
    int height = 0;

    bool operator== (const PreferredSize& other) const noexcept { return width == other.width && height == other.height; }
    bool operator!= (const PreferredSize& other) const noexcept { return ! operator== (other); }
};

// The base of the labelled controls: a component that tells the section
// layout the size it would like to have. A group scales each control from
// that size to fit its cell.
class PanelControl : public juce::Component
{
public:
    virtual PreferredSize getPreferredSize() const = 0;
};

// The caption under a control: cream, centred, one line, squeezed down to
// 70 % of its width before it is cut.
void drawControlLabel (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& text, float fontHeight);

// A double-click, or a click with Alt held, returns the slider to the
// parameter's default. Does nothing when the tree lacks the parameter.
void enableDefaultOnDoubleClick (juce::Slider& slider, juce::AudioProcessorValueTreeState& parameters,
                                 const juce::String& parameterId);

namespace detail
{
    // The parameter of that ID, or null (also when there is no tree).
    juce::RangedAudioParameter* findParameter (const PanelContext& context, const juce::String& parameterId);

    // What knobs and faders share: a value bubble while dragging and on
    // hover, and a touch report when the user starts a drag, turns the
    // wheel, double-clicks, or moves the value with a button held down.
    // Changes from the host or a preset arrive without any of these and so
    // report nothing.
    void setUpParameterSlider (juce::Slider& slider, PanelContext& context, const juce::String& parameterId);

    // Binds the slider to its parameter (nothing when the tree lacks it),
    // with the parameter's default on double-click and its name as tooltip,
    // and has the guard end a drag's gesture that the control's deletion
    // would leave open.
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>
        attachSlider (juce::Slider& slider, PanelContext& context, const juce::String& parameterId,
                      SliderGestureGuard& gestureGuard);
} // namespace detail

} // namespace brixolan
