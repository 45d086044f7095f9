#pragma once

#include "controls/LabeledFader.h"

namespace brixolan
{

// The oscillators' wave-morph fader: a fader with the five waves it blends
// (sine, triangle, saw, square, pulse from bottom to top) drawn beside its
// travel, the nearest ones brightest.
class MorphFader : public LabeledFader
{
public:
    MorphFader (PanelContext& context, const juce::String& parameterId, const juce::String& label);

    void paint (juce::Graphics& g) override;
    void resized() override;
    PreferredSize getPreferredSize() const override;

    static constexpr int numWaves = 5;

    // Where wave icon i (0 = bottom) sits: centred on the cap's position for
    // that wave, in this component's coordinates.
    juce::Rectangle<float> getWaveIconArea (int index);

    // The icon's colour for the fader's current value.
    juce::Colour getWaveIconColour (int index);
};

// One wave icon in the area: 0 sine, 1 triangle, 2 saw, 3 square, 4 pulse.
void drawWaveIcon (juce::Graphics& g, juce::Rectangle<float> area, int index, juce::Colour colour);

} // namespace brixolan
