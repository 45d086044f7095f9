#pragma once

#include "BrixolanProcessor.h"
#include "PanelContext.h"
#include "look/BrixolanLookAndFeel.h"

#include <gtest/gtest.h>

namespace brixolan::test
{

// A processor with its parameter tree, the panel context an editor would
// give its controls, and a log of the touches the controls report.
class PanelFixture : public ::testing::Test
{
protected:
    PanelFixture()
    {
        context.parameters = &processor.parameters;
        context.onParameterTouched = [this] (const juce::String& id) { touches.add (id); };
    }

    juce::RangedAudioParameter& parameter (const juce::String& id)
    {
        auto* found = processor.parameters.getParameter (id);
        jassert (found != nullptr);
        return *found;
    }

    // A change as a host makes it: through the parameter, notifying the host.
    void setPlain (const juce::String& id, float plainValue)
    {
        auto& p = parameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (plainValue));
    }

    float plain (const juce::String& id)
    {
        return processor.parameters.getRawParameterValue (id)->load();
    }

    BrixolanLookAndFeel lookAndFeel;
    BrixolanProcessor processor;
    PanelContext context;
    juce::StringArray touches;
};

} // namespace brixolan::test
