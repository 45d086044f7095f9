#include "PerformanceWheel.h"

#include "look/Fonts.h"
#include "look/Palette.h"

#include <cmath>

namespace brixolan
{

PerformanceWheel::PerformanceWheel (juce::String nameToUse, bool isBipolar, std::function<void (float)> onChangeToUse)
    : name (std::move (nameToUse)), bipolar (isBipolar), onChange (std::move (onChangeToUse))
{
    setName (name); // the caption names the component too
}

void PerformanceWheel::setValue (float v)
{
    const auto lo = bipolar ? -1.0f : 0.0f;

    // Written so that a value that is not a number lands on the bottom.
    value = v >= lo ? juce::jmin (v, 1.0f) : lo;

    if (onChange)
        onChange (value);

    repaint();
}

void PerformanceWheel::mouseDown (const juce::MouseEvent&)
{
    dragStartValue = value;
}

void PerformanceWheel::mouseDrag (const juce::MouseEvent& e)
{
    // max (height - 20, 40) pixels cover the whole range of either wheel.
    const auto travel = (float) juce::jmax (getHeight() - 20, 40);
    const auto span = bipolar ? 2.0f : 1.0f;
    setValue (dragStartValue - (float) e.getDistanceFromDragStartY() / travel * span);
}

void PerformanceWheel::mouseUp (const juce::MouseEvent&)
{
    // The pitch wheel springs back; a click that never moved it sends
    // nothing.
    if (bipolar && value != 0.0f)
        setValue (0.0f);
}

void PerformanceWheel::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto labelH = juce::jmin (h, 16);
    const auto slotH = h - labelH;

    g.setColour (Palette::cream);
    g.setFont (makeUiFont (12.0f));
    g.drawText (name, juce::Rectangle<int> (0, h - labelH, w, labelH), juce::Justification::centred, true);

    const auto wheelW = (float) juce::jmin (34, w);
    const auto x0 = ((float) w - wheelW) / 2.0f;
    const auto y0 = 0.0f;

    // The well the wheel sits in.
    const juce::Rectangle<float> well (x0 - 2.0f, y0 - 2.0f, juce::jmax (wheelW + 4.0f, 0.0f),
                                       juce::jmax ((float) slotH + 4.0f, 0.0f));
    g.setColour (juce::Colour (0xff030304));
    g.fillRoundedRectangle (well, 5.0f);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x14));
    g.drawRoundedRectangle (well, 5.0f, 0.8f);

    // The wheel: a copper cylinder lit across its middle.
    const auto ix = x0 + 4.0f;
    const auto iy = y0 + 4.0f;
    const auto iw = juce::jmax (wheelW - 8.0f, 0.0f);
    const auto ih = juce::jmax ((float) slotH - 8.0f, 0.0f);
    juce::ColourGradient body (Palette::copperDark, ix, iy, Palette::copperDark, ix, iy + ih, false);
    body.addColour (0.5, Palette::copperLight);
    g.setGradientFill (body);
    g.fillRoundedRectangle (ix, iy, iw, ih, 3.0f);

    // Sixteen ridges over the half turn that faces the user, rolling with
    // the value.
    const auto pos = bipolar ? (value + 1.0f) / 2.0f : value;
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x59));

    for (int i = 0; i < 16; ++i)
    {
        const auto c = std::cos (std::fmod (((float) i * 0.0625f + pos * 6.0f * 0.0625f) * 3.1415927f, 3.1415927f));

        if (ix + iw - 1.0f > ix + 1.0f)
            g.fillRect (ix + 1.0f, (float) (int) (iy + ih / 2.0f - c * ih / 2.0f), iw - 2.0f, 1.0f);
    }

    const auto my = bipolar ? iy + ih / 2.0f - 0.42f * ih * value
                            : iy + ih - 0.9f * ih * value - 2.0f;
    g.setColour (Palette::amber);
    g.fillRect (ix, my - 1.5f, iw, 3.0f);
}

} // namespace brixolan
