/*
 * Counts a slider's unfinished drags and, on destruction, ends the matching parameter gestures.
 */
#include "controls/SliderGestureGuard.h"

namespace brixolan
{

SliderGestureGuard::~SliderGestureGuard()
{
    if (watchedSlider == nullptr)
        return;

    // The slider must still exist here, so an owner declares it before the guard.
    watchedSlider->removeListener (this);

    // The parameter outlives the editor and so every control in it.
    for (; openGestures > 0; --openGestures)
        boundParameter->endChangeGesture();
}

void SliderGestureGuard::watch (juce::Slider& slider, juce::RangedAudioParameter& parameter)
{
    jassert (watchedSlider == nullptr);
    watchedSlider = &slider;
    boundParameter = &parameter;
    slider.addListener (this);
}

void SliderGestureGuard::sliderDragStarted (juce::Slider*)
{
    ++openGestures;
}

void SliderGestureGuard::sliderDragEnded (juce::Slider*)
{
    // Clamped so that an end without a counted start cannot make the count negative.
    openGestures = juce::jmax (0, openGestures - 1);
}

} // namespace brixolan
