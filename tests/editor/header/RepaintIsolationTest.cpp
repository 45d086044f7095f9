#include "CountingPaintsAndTicks.h"
#include "HeadlessWindow.h"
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
// their parent's surface behind them and opaque, they repaint in a window,
// under the editor's scale, without the parent painting again. The window
// paints when told to, after each step of the parts' timers, so every
// repaint they ask for is painted and nothing else is.
TEST (RepaintIsolation, TubeWindowAndMeterRepaintWithoutTheirParent)
{
    BrixolanProcessor processor;

    test::HeadlessWindow window;
    juce::Component scaled;
    CountingSurface surface;
    test::CountingPaintsAndTicks<TubeWindow> tube (processor);
    test::CountingPaintsAndTicks<LevelMeter> meter (processor);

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
    window.paintPendingRepaints();
    ASSERT_GT (surface.paints.load(), 0) << "the window has painted once";

    // From now on the meter moves with the engine's peaks (between 9 and 14
    // lit segments) while the tube flickers.
    surface.paints = 0;
    tube.paints = meter.paints = 0;
    auto& meters = processor.engine.meters;

    for (int i = 0; i < 40; ++i)
    {
        const auto peak = i % 2 == 0 ? 0.5f : 0.05f;
        meters.peakLeft.store (peak);
        meters.peakRight.store (peak);
        meters.tubeGlow.store ((float) (i % 5) * 0.25f);

        const auto tubeTarget = tube.ticks + 1, meterTarget = meter.ticks + 1;
        ASSERT_TRUE (test::runMessageLoopUntil ([&] { return tube.ticks >= tubeTarget && meter.ticks >= meterTarget; }))
            << "step " << i << ": the tube's timer ticked " << tube.ticks - tubeTarget + 1
            << " times, the meter's " << meter.ticks - meterTarget + 1;
        window.paintPendingRepaints();
    }

    EXPECT_EQ (surface.paints.load(), 0);
    EXPECT_GT (tube.paints, 0);
    EXPECT_GT (meter.paints, 0);
}

} // namespace
} // namespace brixolan
