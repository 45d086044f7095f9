#include "LevelMeter.h"

#include "look/DrawingHelpers.h"
#include "look/Fonts.h"
#include "look/Palette.h"

#include <cmath>

namespace brixolan
{

namespace
{
    constexpr float decayPerTick = 0.85f;

    juce::Colour segmentColour (int k)
    {
        if (k <= 11)
            return Palette::ledAmber;

        return k <= 14 ? juce::Colour (0xffffa21c) : juce::Colour (0xffff5a24);
    }

    bool isSegmentLit (float level, int k) noexcept
    {
        return level >= (float) k / 16.0f - 1.0f / 32.0f;
    }
} // namespace

LevelMeter::LevelMeter (BrixolanProcessor& p)
    : processor (p)
{
    startTimer (33);
}

LevelMeter::~LevelMeter()
{
    stopTimer();
}

float LevelMeter::levelToProportion (float peak) noexcept
{
    const auto dB = peak > 0.0f ? juce::jmax (20.0f * std::log10 (peak), -60.0f) : -60.0f;
    return juce::jlimit (0.0f, 1.0f, (dB + 60.0f) / 60.0f);
}

int LevelMeter::countLitSegments (float level) noexcept
{
    int lit = 0;

    for (int k = 1; k <= numSegments; ++k)
        if (isSegmentLit (level, k))
            ++lit;

    return lit;
}

void LevelMeter::timerCallback()
{
    const auto& meters = processor.engine.meters;
    const auto litBefore = std::make_pair (countLitSegments (levelLeft), countLitSegments (levelRight));

    levelLeft = juce::jmax (levelLeft * decayPerTick, levelToProportion (meters.peakLeft.load (std::memory_order_relaxed)));
    levelRight = juce::jmax (levelRight * decayPerTick,
                             levelToProportion (meters.peakRight.load (std::memory_order_relaxed)));

    // The picture depends only on how many segments are lit: a level that
    // moves within one segment costs no repaint.
    if (litBefore != std::make_pair (countLitSegments (levelLeft), countLitSegments (levelRight)))
        repaint();
}

void LevelMeter::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    const auto c = juce::jmin (h, 16.0f);
    g.setColour (Palette::cream);
    g.setFont (makeUiFont (12.0f));
    g.drawText ("OUTPUT", juce::Rectangle<float> (0.0f, h - c, w, c), juce::Justification::centred, true);

    const auto barHeight = h - c;
    const auto pitch = barHeight / (float) numSegments;
    const auto segmentHeight = juce::jmax (0.0f, pitch - 2.0f);
    const auto bw = juce::jmin (w * 0.28f, 13.0f);

    const std::pair<float, float> bars[] = { { w / 2.0f - bw - 3.0f, levelLeft }, { w / 2.0f + 3.0f, levelRight } };

    for (const auto& [x, level] : bars)
    {
        g.setColour (juce::Colour (0xff050506));
        g.fillRoundedRectangle ({ x - 1.5f, 0.0f, bw + 3.0f, barHeight }, 2.0f);

        for (int k = 1; k <= numSegments; ++k)
        {
            const juce::Rectangle<float> segment (x, barHeight - (float) k * pitch + 1.0f, bw, segmentHeight);
            const auto colour = segmentColour (k);

            if (isSegmentLit (level, k))
            {
                drawRectGlow (g, segment, 3.0f, 1.0f, colour, 0.6f);
                g.setColour (colour);
                g.fillRoundedRectangle (segment, 1.0f);
                g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x59));
                g.fillRect (juce::Rectangle<float> (x + 1.0f, segment.getY(), juce::jmax (0.0f, bw - 2.0f), 1.0f));
            }
            else
            {
                g.setColour (colour.withAlpha ((juce::uint8) 0x1f));
                g.fillRoundedRectangle (segment, 1.0f);
            }
        }
    }
}

} // namespace brixolan
