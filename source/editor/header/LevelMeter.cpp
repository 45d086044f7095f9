#include "LevelMeter.h"

#include "look/DrawingHelpers.h"
#include "look/Fonts.h"
#include "look/Palette.h"
#include "look/PhysicalImages.h"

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
    // moves within one segment costs no repaint, and a change repaints only
    // the segments that changed (with their glow). Unless the top segment
    // changes, that stays inside the meter, so nothing behind it repaints.
    const auto litAfter = std::make_pair (countLitSegments (levelLeft), countLitSegments (levelRight));

    if (litBefore == litAfter)
        return;

    const auto changed = getChangedArea (0, litBefore.first, litAfter.first)
                             .getUnion (getChangedArea (1, litBefore.second, litAfter.second));
    repaint (changed.getSmallestIntegerContainer());
}

juce::Rectangle<float> LevelMeter::getChangedArea (int bar, int litBefore, int litAfter) const
{
    if (litBefore == litAfter)
        return {};

    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto barHeight = h - juce::jmin (h, 16.0f);
    const auto pitch = barHeight / (float) numSegments;
    const auto bw = juce::jmin (w * 0.28f, 13.0f);
    const auto x = bar == 0 ? w / 2.0f - bw - 3.0f : w / 2.0f + 3.0f;

    // Segments lowest + 1 .. highest, and the 3 px their glows reach.
    const auto lowest = juce::jmin (litBefore, litAfter);
    const auto highest = juce::jmax (litBefore, litAfter);
    const auto top = barHeight - (float) highest * pitch + 1.0f - 3.0f;
    const auto bottom = barHeight - (float) lowest * pitch - 1.0f + 3.0f;

    return juce::Rectangle<float> (x - 3.0f, top, bw + 6.0f, bottom - top).getIntersection (getLocalBounds().toFloat());
}

void LevelMeter::parentHierarchyChanged()
{
    // Opaque over a parent whose surface it draws itself: its repaints then
    // leave the header behind it alone.
    setOpaque (getParentComponent() != nullptr);
    backdrop.forget();
}

void LevelMeter::paint (juce::Graphics& g)
{
    backdrop.draw (g, *this);

    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto c = juce::jmin (h, 16.0f);

    g.setColour (Palette::cream);
    g.setFont (makeUiFont (12.0f));
    g.drawText ("OUTPUT", juce::Rectangle<float> (0.0f, h - c, w, c), juce::Justification::centred, true);

    // A bar looks the same for the same number of lit segments: each is
    // drawn from an image of its bar with that many lit.
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const juce::Point<int> pixelSize (juce::roundToInt (w * scale), juce::roundToInt (h * scale));

    if (pixelSize != barImagesPixelSize)
    {
        barImagesPixelSize = pixelSize;

        for (auto& images : barImages)
            for (auto& image : images)
                image = {};
    }

    const auto bw = juce::jmin (w * 0.28f, 13.0f);
    const float barX[] = { w / 2.0f - bw - 3.0f, w / 2.0f + 3.0f };
    const int litCounts[] = { countLitSegments (levelLeft), countLitSegments (levelRight) };

    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);

    for (size_t bar = 0; bar < 2; ++bar)
    {
        // The bar with its wells and the glows around its segments, cut to
        // the meter's bounds.
        const auto area = juce::Rectangle<float> (barX[bar] - 3.0f, -3.0f, bw + 6.0f, h - c + 6.0f)
                              .getIntersection (getLocalBounds().toFloat());
        auto& image = barImages[bar][(size_t) litCounts[bar]];

        if (area.isEmpty())
            continue;

        if (image.isNull())
            image = renderPhysicalImage (scale, area, [&] (juce::Graphics& ig) { drawBar (ig, barX[bar], litCounts[bar]); });

        drawPhysicalImage (g, image, area.getPosition());
    }
}

void LevelMeter::drawBar (juce::Graphics& g, float x, int litSegments) const
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto barHeight = h - juce::jmin (h, 16.0f);
    const auto pitch = barHeight / (float) numSegments;
    const auto segmentHeight = juce::jmax (0.0f, pitch - 2.0f);
    const auto bw = juce::jmin (w * 0.28f, 13.0f);

    g.setColour (juce::Colour (0xff050506));
    g.fillRoundedRectangle ({ x - 1.5f, 0.0f, bw + 3.0f, barHeight }, 2.0f);

    for (int k = 1; k <= numSegments; ++k)
    {
        const juce::Rectangle<float> segment (x, barHeight - (float) k * pitch + 1.0f, bw, segmentHeight);
        const auto colour = segmentColour (k);

        if (k <= litSegments)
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

} // namespace brixolan
