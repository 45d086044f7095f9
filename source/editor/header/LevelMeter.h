#pragma once

#include "BrixolanProcessor.h"
#include "look/PhysicalImages.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace brixolan
{

// The stereo output meter: two bars of 16 LED segments over 0 dB to -60 dB,
// with instant attack and a fall of 15 % per 33 ms tick, captioned "OUTPUT".
// It draws its parent's surface behind itself and is opaque, so its repaints
// stay within the meter, and it draws each bar from a cached image of the
// bar with that many segments lit.
class LevelMeter : public juce::Component,
                   public juce::Timer
{
public:
    static constexpr int numSegments = 16;

    explicit LevelMeter (BrixolanProcessor& processor);
    ~LevelMeter() override;

    void paint (juce::Graphics& g) override;
    void parentHierarchyChanged() override;

    // One 33 ms step of the ballistics. Public so that a test can step the
    // meter without a clock.
    void timerCallback() override;

    // A linear peak on the meter's scale: 0 at -60 dBFS and below (and for
    // silence or not-a-number), 1 at 0 dBFS and above.
    static float levelToProportion (float peak) noexcept;

    // How many segments a displayed level lights: segment k (1 at the
    // bottom) is lit from k / 16 - 1/32 up.
    static int countLitSegments (float level) noexcept;

    float getLevelLeft() const noexcept { return levelLeft; }
    float getLevelRight() const noexcept { return levelRight; }

private:
    BrixolanProcessor& processor;
    float levelLeft = 0.0f;
    float levelRight = 0.0f;
    ParentBackdrop backdrop;

    // Each bar with 0 to 16 lit segments, at the physical pixel size they
    // were rendered for; rendered on first use.
    std::array<std::array<juce::Image, numSegments + 1>, 2> barImages;
    juce::Point<int> barImagesPixelSize;

    void drawBar (juce::Graphics& g, float x, int litSegments) const;

    // Where a bar's picture changes between two numbers of lit segments.
    juce::Rectangle<float> getChangedArea (int bar, int litBefore, int litAfter) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LevelMeter)
};

} // namespace brixolan
