#pragma once

#include "BrixolanProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace brixolan
{

// The header's window onto the tube stage: two ECC83 valves behind glass in a
// dark copper housing, glow cells beside the glass, the caption "2x ECC83".
// Its brightness follows the engine's tube glow, smoothed, with a slow
// shimmer and a random flicker. The housing is costly to draw and is cached
// per pixel size; the valves and glow are drawn live on every paint.
class TubeWindow : public juce::Component,
                   public juce::Timer
{
public:
    explicit TubeWindow (BrixolanProcessor& processor);
    ~TubeWindow() override;

    void paint (juce::Graphics& g) override;

    // One 33 ms step: smooth the glow, advance the shimmer and the flicker,
    // repaint. Public so that a test can step the window without a clock.
    void timerCallback() override;

    juce::Rectangle<float> getGlassArea() const;
    juce::Array<juce::Rectangle<float>> getGlowCells() const;

    // The cached housing, rendered again only when the pixel size the
    // context draws at differs from the one it was rendered for.
    const juce::Image& renderTubeBackground (juce::Graphics& g);

    // One complete valve into the area, at brightness 0..1.
    static void drawTubeHousing (juce::Graphics& g, juce::Rectangle<float> area, float brightness);

    // The housing's brushed dark copper; the same texture on every call.
    static void drawMetalTexture (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize, float darkness);

    // The shimmer phase one tick after the given one, kept within one period
    // so that it keeps moving however long the window stays open.
    static float advanceShimmerPhase (float phase) noexcept;

    float getGlow() const noexcept { return glow; }
    float getPhase() const noexcept { return phase; }
    float getFlicker() const noexcept { return flicker; }

    // Glow, shimmer and flicker combined, 0..1.
    float getBrightness() const noexcept;

private:
    BrixolanProcessor& processor;
    float glow = 0.3f;
    float flicker = 0.0f;
    float phase = 0.0f;
    juce::Random random;
    juce::Image cachedBackground;
    int cachedWidth = 0;
    int cachedHeight = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TubeWindow)
};

} // namespace brixolan
