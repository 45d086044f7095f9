#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace brixolan::test
{

// An animated part that counts its paints and its timer's steps, so that a
// test can wait for a number of steps and see what they painted.
template <typename Part>
struct CountingPaintsAndTicks : public Part
{
    using Part::Part;

    void paint (juce::Graphics& g) override
    {
        ++paints;
        Part::paint (g);
    }

    void timerCallback() override
    {
        ++ticks;
        Part::timerCallback();
    }

    int paints = 0;
    int ticks = 0;
};

} // namespace brixolan::test
