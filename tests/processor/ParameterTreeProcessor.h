/*
 * Provides a silent stand-alone processor whose only working part is its parameter tree. The
 * layout passed to the constructor is moved into the tree, which registers its parameters with the
 * processor; the remaining overrides are there to satisfy the abstract base class.
 */
#pragma once

#include "ParameterLayout.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace brixolan::test
{

// The smallest processor that can own a parameter tree, by default built
// from the real layout, so the parameters are seen exactly as a host sees
// them.
class ParameterTreeProcessor : public juce::AudioProcessor
{
public:
    // The base class is built before the tree, which needs a usable processor to register with.
    // The null argument means that no undo manager records changes.
    explicit ParameterTreeProcessor (juce::AudioProcessorValueTreeState::ParameterLayout layout = createParameterLayout())
        : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
          parameters (*this, nullptr, "BRIXOLAN", std::move (layout))
    {
    }

    const juce::String getName() const override { return "ParameterTreeProcessor"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override { buffer.clear(); }
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    // Public, so that tests can hand the tree to other objects. Its "BRIXOLAN" type is also the
    // root tag of saved preset files.
    juce::AudioProcessorValueTreeState parameters;
};

} // namespace brixolan::test
