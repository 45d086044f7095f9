#pragma once

#include "ParameterLayout.h"

#include <gtest/gtest.h>

namespace brixolan::test
{

// A bare processor that owns a parameter tree built from the real layout, so
// the parameters are seen exactly as a host sees them.
class ParameterTreeProcessor : public juce::AudioProcessor
{
public:
    explicit ParameterTreeProcessor (juce::AudioProcessorValueTreeState::ParameterLayout layout = createParameterLayout())
        : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
          tree (*this, nullptr, "BRIXOLAN", std::move (layout))
    {
    }

    const juce::String getName() const override { return "ParameterTreeProcessor"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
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

    juce::AudioProcessorValueTreeState tree;
};

class ParameterTreeTest : public ::testing::Test
{
protected:
    juce::RangedAudioParameter& parameter (const juce::String& id)
    {
        auto* p = processor.tree.getParameter (id);
        EXPECT_NE (p, nullptr) << id;
        return *p;
    }

    std::atomic<float>& raw (const juce::String& id)
    {
        auto* value = processor.tree.getRawParameterValue (id);
        EXPECT_NE (value, nullptr) << id;
        return *value;
    }

    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    ParameterTreeProcessor processor;
};

} // namespace brixolan::test
