/*
 * Builds processors, prepares them and renders blocks through them for tests. A test makes a
 * processor, sets parameters by plain value, then renders block by block; state such as sounding
 * voices carries over between blocks because the processor belongs to the test.
 */
#pragma once

#include "BrixolanProcessor.h"
#include "ScopedFlushDenormals.h"
#include "ScopedTemporaryHome.h"

#include <gtest/gtest.h>

#include <memory>

namespace brixolan::test
{

// Processors built, prepared and driven the way a host drives them.
class ProcessorFixture : public ::testing::Test
{
protected:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;

    std::unique_ptr<BrixolanProcessor> makeProcessor (int maximumBlockSize = blockSize)
    {
        auto processor = std::make_unique<BrixolanProcessor>();
        // Sets the rate and block size stored in the base class, which prepareToPlay does not do
        // by itself.
        processor->setRateAndBufferSizeDetails (sampleRate, maximumBlockSize);
        processor->prepareToPlay (sampleRate, maximumBlockSize);
        return processor;
    }

    static void setParameter (BrixolanProcessor& processor, const juce::String& id, float plainValue)
    {
        auto* parameter = processor.parameters.getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        // Hosts speak in values from 0 to 1, so the plain value is converted first.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    static float rawValue (BrixolanProcessor& processor, const juce::String& id)
    {
        auto* value = processor.parameters.getRawParameterValue (id);
        EXPECT_NE (value, nullptr) << id;
        // Zero after a reported failure lets the test carry on.
        return value != nullptr ? value->load() : 0.0f;
    }

    // One block of numChannels channels, rendered with denormals flushed.
    static juce::AudioBuffer<float> render (BrixolanProcessor& processor, int numSamples,
                                            juce::MidiBuffer midi = {}, int numChannels = 2)
    {
        juce::AudioBuffer<float> buffer (numChannels, numSamples);
        buffer.clear();
        // Stays in force until the function returns, covering the whole processBlock call.
        ScopedFlushDenormals flushDenormals;
        processor.processBlock (buffer, midi);
        return buffer;
    }

    static juce::MidiBuffer midiAt (std::initializer_list<std::pair<juce::MidiMessage, int>> events)
    {
        juce::MidiBuffer midi;
        for (const auto& [message, samplePosition] : events)
            midi.addEvent (message, samplePosition);
        return midi;
    }

    // Comes first so that the home is redirected before JUCE starts.
    ScopedTemporaryHome home;
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
};

} // namespace brixolan::test
