/*
 * Extends the fader with a column of wave icons to the left of the slider. resized reserves the
 * column, and paint then asks the slider itself where its cap would stand for each wave, so the
 * icons depend on the slider's current bounds and range. Brightness comes from the slider's value,
 * read in units of one per wave.
 */
#include "controls/MorphFader.h"

#include "look/Palette.h"

#include <cmath>

namespace brixolan
{

MorphFader::MorphFader (PanelContext& contextToUse, const juce::String& id, const juce::String& labelText)
    : LabeledFader (contextToUse, id, labelText, 150)
{
}

PreferredSize MorphFader::getPreferredSize() const
{
    return { 74, 150 };
}

void MorphFader::resized()
{
    // Two fifths of the width go to the icons: at 74 wide the slider starts at 29 and is 45 wide.
    const auto iconColumn = juce::jmin (2 * getWidth() / 5, getWidth());
    slider.setBounds (iconColumn, 2, juce::jmax (0, getWidth() - iconColumn),
                      juce::jmax (0, getHeight() - juce::jmin (getHeight(), 16) - 4));
}

juce::Rectangle<float> MorphFader::getWaveIconArea (int index)
{
    const auto x = (float) slider.getX();
    // The icon ends 4 pixels left of the slider. With the slider at 29, the width is capped at 22
    // and the icon starts at 3.
    const auto iconWidth = juce::jmin (x - 6.0f, 22.0f);

    // The icons follow the cap's centre over the travel the slider really
    // gives it (its track is inset by the thumb's radius), so each icon sits
    // level with the cap when the fader is at that wave.
    const auto value = slider.proportionOfLengthToValue ((double) index / (double) (numWaves - 1));
    // getPositionOfValue is relative to the slider, so its top is added to reach this component's
    // coordinates.
    const auto centre = (float) slider.getY() + slider.getPositionOfValue (value);

    return { x - iconWidth - 4.0f, centre - 5.0f, iconWidth, 10.0f };
}

juce::Colour MorphFader::getWaveIconColour (int index)
{
    // At value 2.25, icon 2 has closeness 0.75 and alpha 0.84, icon 3 has 0.25 and 0.51, and the
    // others stay at 0.35.
    const auto closeness = juce::jlimit (0.0f, 1.0f, 1.0f - std::abs ((float) slider.getValue() - (float) index));
    return Palette::amber.withAlpha (0.35f + 0.65f * closeness);
}

void MorphFader::paint (juce::Graphics& g)
{
    const auto labelHeight = juce::jmin (getHeight(), 16);
    drawControlLabel (g, { 0, getHeight() - labelHeight, getWidth(), labelHeight }, getLabel(), 12.0f);

    // Below this the icon width would be zero or negative.
    if (slider.getX() - 6 <= 0 || slider.getHeight() <= 0)
        return;

    for (int i = 0; i < numWaves; ++i)
        drawWaveIcon (g, getWaveIconArea (i), i, getWaveIconColour (i));
}

void drawWaveIcon (juce::Graphics& g, juce::Rectangle<float> area, int index, juce::Colour colour)
{
    const auto x = area.getX();
    const auto w = area.getWidth();
    const auto mid = area.getY() + area.getHeight() * 0.5f;
    // The wave swings 4.5 pixels either side of the middle in an area 10 high. Since y grows
    // downwards, mid - a is the crest.
    const auto a = 0.45f * area.getHeight();

    juce::Path path;

    switch (index)
    {
        case 0:
            path.startNewSubPath (x, mid);
            for (int k = 1; k <= 20; ++k)
                path.lineTo (x + w * (float) k / 20.0f,
                             mid - a * std::sin (juce::MathConstants<float>::twoPi * (float) k / 20.0f));
            break;

        case 1:
            path.startNewSubPath (x, mid);
            path.lineTo (x + 0.25f * w, mid - a);
            path.lineTo (x + 0.75f * w, mid + a);
            path.lineTo (x + w, mid);
            break;

        case 2:
            path.startNewSubPath (x, mid + a);
            path.lineTo (x + 0.5f * w, mid - a);
            path.lineTo (x + 0.5f * w, mid + a);
            path.lineTo (x + w, mid - a);
            path.lineTo (x + w, mid + a);
            break;

        case 3:
        case 4:
        {
            // The two pulse shapes differ in how long they stay high: 11 of 22 pixels for index 3,
            // 4.4 for index 4.
            const auto edge = x + (index == 3 ? 0.5f : 0.2f) * w;
            path.startNewSubPath (x, mid + a);
            path.lineTo (x, mid - a);
            path.lineTo (edge, mid - a);
            path.lineTo (edge, mid + a);
            path.lineTo (x + w, mid + a);
            path.lineTo (x + w, mid - a);
            break;
        }

        default:
            return;
    }

    g.setColour (colour);
    g.strokePath (path, juce::PathStrokeType (1.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

} // namespace brixolan
