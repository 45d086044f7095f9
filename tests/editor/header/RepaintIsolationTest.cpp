#include "MessageLoop.h"
#include "header/LevelMeter.h"
#include "header/TubeWindow.h"
#include "look/DrawingHelpers.h"
#include "look/Palette.h"

#include <gtest/gtest.h>

#include <atomic>

namespace brixolan
{
namespace
{

// A surface that counts how often it paints, standing in for the header.
struct CountingSurface : public juce::Component
{
    void paint (juce::Graphics& g) override
    {
        ++paints;
        fillTexturedPanel (g, getLocalBounds().toFloat(), Palette::panel, 6.0f);
    }

    std::atomic<int> paints { 0 };
};

// The animated parts of the header repaint 30 times a second. Drawn with
// their parent's surface behind them and opaque, they repaint on a real
// window, under the editor's scale, without the parent painting again.
TEST (RepaintIsolation, TubeWindowAndMeterRepaintWithoutTheirParent)
{
    BrixolanProcessor processor;

    juce::Component window, scaled;
    CountingSurface surface;
    TubeWindow tube (processor);
    LevelMeter meter (processor);

    window.setSize (1164, 165);
    scaled.setBounds (0, 0, 1552, 220);
    scaled.setTransform (juce::AffineTransform::scale (0.75f));
    surface.setBounds (0, 0, 1552, 220);
    tube.setBounds (337, 18, 316, 184);
    meter.setBounds (1439, 18, 93, 184);

    window.addAndMakeVisible (scaled);
    scaled.addAndMakeVisible (surface);
    surface.addAndMakeVisible (tube);
    surface.addAndMakeVisible (meter);

    EXPECT_TRUE (tube.isOpaque());
    EXPECT_TRUE (meter.isOpaque());

    window.addToDesktop (0);
    window.setVisible (true);
    test::runMessageLoop (300);

    // From now on the meter moves with the engine's peaks (between 9 and 14
    // lit segments) while the tube flickers.
    surface.paints = 0;
    auto& meters = processor.engine.meters;

    for (int i = 0; i < 40; ++i)
    {
        const auto peak = i % 2 == 0 ? 0.5f : 0.05f;
        meters.peakLeft.store (peak);
        meters.peakRight.store (peak);
        meters.tubeGlow.store ((float) (i % 5) * 0.25f);
        test::runMessageLoop (35);
    }

    EXPECT_EQ (surface.paints.load(), 0);
    window.removeFromDesktop();
}

} // namespace
} // namespace brixolan
