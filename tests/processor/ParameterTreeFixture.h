/*
 * Gives a test one processor and looks up, by ID, either a parameter object or the atomic holding
 * its plain value.
 */
#pragma once

#include "ParameterTreeProcessor.h"

#include <gtest/gtest.h>

namespace brixolan::test
{

// A test that owns a processor with the real parameter tree.
class ParameterTreeTest : public ::testing::Test
{
protected:
    juce::RangedAudioParameter& parameter (const juce::String& id)
    {
        auto* p = processor.parameters.getParameter (id);
        EXPECT_NE (p, nullptr) << id;
        return *p;
    }

    std::atomic<float>& raw (const juce::String& id)
    {
        auto* value = processor.parameters.getRawParameterValue (id);
        EXPECT_NE (value, nullptr) << id;
        return *value;
    }

    // Declared before the processor, so JUCE is initialised first and shut down last.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    ParameterTreeProcessor processor;
};

} // namespace brixolan::test
