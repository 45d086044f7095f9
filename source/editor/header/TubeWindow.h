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
// parent's surface behind it, which lets the window be opaque), each column
// of glow cells dark and lit, and each valve at 32 steps of brightness, the
// right one with the glass's reflection and frame. A brightness between two
// steps is drawn as the exact mix of the two, so the glow follows the
// shimmer without steps.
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

    // The faint band of light reflected across the glass.
    static void drawReflectionBand (juce::Graphics& g, juce::Rectangle<float> glass);

    // The housing's brushed dark copper; the same texture on every call.
    static void drawMetalTexture (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize, float darkness);

    // The shimmer phase one tick after the given one, kept within one period
    // so that it keeps moving however long the window stays open.
    static float advanceShimmerPhase (float phase) noexcept;

    float getGlow() const noexcept { return glow; }
    float getPhase() const noexcept { return phase; }
    float getFlicker() const noexcept { return flicker; }

    // Glow, shimmer and flicker combined, 0..1: the left valve's brightness
    // and the glow cells'.
    float getBrightness() const noexcept;

    // The right valve's: its flicker runs against the left one's, at half
    // the strength.
    float getRightValveBrightness() const noexcept;

    // Sets glow, shimmer phase and flicker as a tick would leave them, so
    // that a test can show the window at a chosen brightness.
    void setAnimationState (float newGlow, float newPhase, float newFlicker) noexcept;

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
    // were rendered for, each covering whole physical pixels: each column of
    // glow cells over the housing, dark and lit at full brightness; each
    // valve at 32 steps of brightness, the left one over the glass (both
    // opaque), the right one with the glass's reflection and frame in front
    // of it; and the mixes last painted of those around the brightness.
    // Rendered on first use, forgotten when the size changes or the housing
    // is rendered again.
    static constexpr int numValveLevels = 32;
    static constexpr int mixSteps = 256;

    struct ImageMix
    {
        juce::Image image;
        int position = -1;
    };

    juce::Point<int> liveImagesPixelSize;
    std::array<std::array<juce::Image, 2>, 2> cellColumnImages;
    std::array<ImageMix, 2> cellColumnMixes;
    std::array<std::array<juce::Image, numValveLevels>, 2> valveImages;
    std::array<ImageMix, 2> valveMixes;

    void forgetLiveImagesUnlessDrawnAt (float scale);
    void forgetLiveImages();

    // The picture at a position among count pictures, in 1/256 of the step
    // from one to the next: the picture itself where the position falls on
    // one, else the mix of the two around it, kept in mix until another
    // position is asked for.
    static const juce::Image& pictureAt (ImageMix& mix, int position, int count,
                                         const std::function<const juce::Image& (int)>& picture);

    juce::Rectangle<float> getCellColumnArea (int column) const;
    const juce::Image& getCellColumnImage (float scale, int column, bool lit);
    const juce::Image& getCellColumnAt (float scale, int column, float brightness);
    const juce::Image& getValveImage (float scale, int side, int level);
    const juce::Image& getValveImageAt (float scale, int side, float brightness);

    std::pair<float, float> paintedBrightness { -1.0f, -1.0f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TubeWindow)
};

} // namespace brixolan
