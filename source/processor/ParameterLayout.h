#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace brixolan
{

// The 109 host-automatable parameters in their 15 groups. Called once per
// processor, in the initialiser of its parameter tree, which takes ownership.
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

// A continuous range whose centre value sits at normalised position 0.5.
juce::NormalisableRange<float> skewedRange (float start, float end, float centre);

} // namespace brixolan
