#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace brixolan
{

// Ends, when it goes away, the parameter gesture that a drag of its slider
// has begun and not ended.
//
// The framework's slider attachment begins a gesture when the slider starts
// a drag and ends it when the drag ends. Only a mouse drag stays open: a wheel
// turn, a double-click or Alt-click and an accessibility client's change are
// drags begun and ended at once. A control deleted in mid-drag (its
// editor closed while the user holds a knob) destroys the attachment before
// the slider, so the drag's end reaches nobody and a host recording
// automation in touch mode keeps the parameter held. The guard counts the
// drags its slider starts and ends, and on destruction ends each gesture
// still open on the parameter, as the attachment would have: once, and only
// for gestures the attachment began.
class SliderGestureGuard : private juce::Slider::Listener
{
public:
    SliderGestureGuard() = default;
    ~SliderGestureGuard() override;

    // Watches the slider's drags for the parameter its attachment is bound
    // to. Call it right after creating the attachment, so that it sees
    // exactly the drags the attachment turns into gestures.
    void watch (juce::Slider& slider, juce::RangedAudioParameter& parameter);

    // The gestures the slider's drags have begun and not ended.
    int getNumOpenGestures() const noexcept { return openGestures; }

private:
    void sliderValueChanged (juce::Slider*) override {}
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;

    juce::Slider* watchedSlider = nullptr;
    juce::RangedAudioParameter* boundParameter = nullptr;
    int openGestures = 0;

    JUCE_DECLARE_NON_COPYABLE (SliderGestureGuard)
};

} // namespace brixolan
