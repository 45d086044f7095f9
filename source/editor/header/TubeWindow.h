#pragma once

#include "BrixolanProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <utility>

namespace brixolan
{

// The header's window onto the tube stage: two ECC83 valves behind glass in a
// dark copper housing, glow cells beside the glass, the caption "2x ECC83".
// Its brightness follows the engine's tube glow, smoothed, with a slow
// shimmer and a random flicker, and it repaints 30 times a second, so all it
// draws comes from images cached per pixel size: the housing (with the
// parent's surface behind it, which lets the window be opaque), the lit glow
// cell, each valve at 32 steps of brightness, and the glass's reflection.
class TubeWindow : public juce::Component,
                   public juce::Timer
{
public:
    explicit TubeWindow (BrixolanProcessor& processor);
    ~TubeWindow() override;

    void paint (juce::Graphics& g) override;
    void parentHierarchyChanged() override;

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

    // What the live layers are drawn from, at the physical pixel size they
    // were rendered for: the lit glow cell at full intensity, each valve
    // over the glass at 32 steps of brightness, and the glass's reflection
    // and frame. Rendered on first use, forgotten when the size changes.
    static constexpr int numValveLevels = 32;
    juce::Point<int> liveImagesPixelSize;
    juce::Image litCellImage;
    std::array<std::array<juce::Image, numValveLevels>, 2> valveImages;
    juce::Image glassOverlayImage;

    void forgetLiveImagesUnlessDrawnAt (float scale);
    const juce::Image& getLitCellImage (float scale);
    const juce::Image& getValveImage (float scale, int side, int level);

    // The step (0 to 31) at which a valve of that brightness is drawn.
    static int getValveLevel (float brightness) noexcept;
    float getRightValveBrightness() const noexcept;
    std::pair<int, int> paintedLevels { -1, -1 };
    const juce::Image& getGlassOverlayImage (float scale);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TubeWindow)
};

} // namespace brixolan
