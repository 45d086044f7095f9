/*
 * Checks the row of step keys: where the keys sit, how they and the step parameters drive each
 * other, and how the row shows the sequence length and the playing step. Length and playing step
 * are picked up in timerCallback, from the seq_length parameter and from the engine's arpStep
 * meter. Most tests therefore change a value, call timerCallback by hand and then look at the keys
 * or at a painted picture. The last one leaves the row to its own timer and runs the message loop
 * instead.
 */
#include "DesktopPointer.h"
#include "ImageTesting.h"
#include "MessageLoop.h"
#include "PanelFixture.h"
#include "RepaintCounter.h"
#include "ValueTexts.h"
#include "controls/StepSequencer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace brixolan
{
namespace
{

// Holds one row of 811 by 108. As 811 / 16 is 50.6875, the columns do not fall on whole pixels,
// and rounding plays a part in every position the tests work out.
class StepRow : public test::PanelFixture
{
protected:
    StepRow()
    {
        steps.setLookAndFeel (&lookAndFeel);
        steps.setSize (811, 108);
        steps.setVisible (true);
    }

    // Lets go of the fixture's look and feel while it still exists, as JUCE requires.
    ~StepRow() override
    {
        steps.setLookAndFeel (nullptr);
    }

    // Reads the mark that the row leaves on a key for the look and feel to draw. A key that was
    // never marked has no such property, and the empty value converts to false.
    bool isHot (int i) { return (bool) steps.getKey (i).getProperties()[BrixolanLookAndFeel::hotProperty]; }

    StepSequencer steps { processor, context };
};

// At 640 wide each column is 40, and the key keeps 3 pixels free on both sides: 34 wide, at 3 + 40
// * i. At 811 the column start is rounded before the 3 is added, so key 1 sits at 51 + 3 = 54.
TEST_F (StepRow, KeysSitInTheirColumns)
{
    steps.setSize (640, 80);

    for (int i = 0; i < StepSequencer::numSteps; ++i)
        EXPECT_EQ (steps.getKey (i).getBounds(), juce::Rectangle<int> (3 + 40 * i, 23, 34, 34)) << i;

    steps.setSize (811, 108);

    for (int i = 0; i < StepSequencer::numSteps; ++i)
        EXPECT_EQ (steps.getKey (i).getBounds(),
                   juce::Rectangle<int> (juce::roundToInt ((float) (i * 811) / 16.0f) + 3, 31, 45, 45)) << i;

    // Tooltips and parameter ids count from 1, key indexes from 0.
    EXPECT_EQ (steps.getKey (0).getTooltip(), "Step 1");
    EXPECT_EQ (steps.getKey (15).getTooltip(), "Step 16");
}

// Goes both ways for the first, a middle and the last key: a click flips the parameter, then
// writing the old value back has to flip the key again. Neither may appear among the reported
// touches.
TEST_F (StepRow, KeysAndStepParametersFollowEachOther)
{
    test::DesktopPointer pointer (steps);

    for (int i : { 0, 7, 15 })
    {
        const auto id = stepParameterId (i);
        const auto before = plain (id) > 0.5f;

        pointer.click (pointer.centreOf (steps.getKey (i)));
        EXPECT_NE (plain (id) > 0.5f, before) << id;
        EXPECT_EQ (steps.getKey (i).getToggleState(), ! before) << id;

        setPlain (id, before ? 1.0f : 0.0f);
        EXPECT_EQ (steps.getKey (i).getToggleState(), before) << id;
    }

    EXPECT_TRUE (touches.isEmpty());
}

TEST_F (StepRow, KeysAndNumbersBeyondTheLengthDim)
{
    // This tick comes before the length changes, so the picture taken next is the fully lit row
    // that the dimmed one is measured against.
    steps.timerCallback();
    const auto full = test::paintComponent (steps);

    setPlain ("seq_length", 8.0f);
    steps.timerCallback();
    EXPECT_EQ (steps.getSequenceLength(), 8);

    // JUCE stores a component's alpha in 8 bits: 0.35 becomes 89 / 255 = 0.349, within the half
    // step allowed here.
    for (int i = 0; i < StepSequencer::numSteps; ++i)
        EXPECT_NEAR (steps.getKey (i).getAlpha(), i < 8 ? 1.0f : 0.35f, 0.5f / 255.0f) << i; // kept as a byte

    const auto dimmed = test::paintComponent (steps);
    const auto numberArea = [] (int i) { return juce::Rectangle<int> ((i * 811) / 16, 92, 50, 16); };

    // Steps 0 and 7 are the ends of the part that plays, 8 and 15 the ends of the part that does
    // not, so a length that is off by one is caught at 7 or 8.
    for (int i : { 0, 7 })
        EXPECT_FLOAT_EQ (test::meanBrightness (dimmed, numberArea (i)), test::meanBrightness (full, numberArea (i))) << i;

    for (int i : { 8, 15 })
        EXPECT_LT (test::meanBrightness (dimmed, numberArea (i)), 0.8f * test::meanBrightness (full, numberArea (i))) << i;

    // A dimmed key still toggles its step.
    test::DesktopPointer pointer (steps);
    const auto before = plain ("step_12") > 0.5f;
    pointer.click (pointer.centreOf (steps.getKey (11)));
    EXPECT_NE (plain ("step_12") > 0.5f, before);
}

TEST_F (StepRow, ThePlayingStepLightsItsLedAndIsHot)
{
    auto& meters = processor.engine.meters;
    // Measures a 5 by 5 square around the LED at the middle of a column: for step 2 that is 2.5 *
    // 50.6875, rounded to 127, so columns 125 to 129.
    const auto ledBrightness = [] (const juce::Image& image, int i)
    {
        const auto x = juce::roundToInt (((float) i + 0.5f) * 811.0f / 16.0f);
        return test::meanBrightness (image, { x - 2, 6, 5, 5 });
    };

    steps.timerCallback();
    EXPECT_EQ (steps.getPlayingStep(), -1);

    for (int i = 0; i < StepSequencer::numSteps; ++i)
        EXPECT_FALSE (isHot (i));

    // Going from 2 to 3 also checks that the step left behind loses both its light and its hot
    // mark.
    for (int step : { 2, 3 })
    {
        meters.arpStep.store (step);
        steps.timerCallback();
        EXPECT_EQ (steps.getPlayingStep(), step);

        const auto image = test::paintComponent (steps);

        for (int i = 0; i < StepSequencer::numSteps; ++i)
        {
            EXPECT_EQ (isHot (i), i == step) << step << ": " << i;

            if (i != step)
                EXPECT_GT (ledBrightness (image, step), ledBrightness (image, i) + 0.2f) << step << ": " << i;
        }
    }

    // An arpeggiator switched off lights nothing.
    meters.arpStep.store (-1);
    steps.timerCallback();

    for (int i = 0; i < StepSequencer::numSteps; ++i)
        EXPECT_FALSE (isHot (i));
}

// A tick that finds a new step or length repaints the row and all its keys; a tick that finds
// nothing new repaints none of them. The second half matters because the timer keeps running while
// the editor is open.
TEST_F (StepRow, OnlyATickThatSeesSomethingNewRepaints)
{
    std::vector<std::unique_ptr<test::RepaintCounter>> keys;

    // Each counter is held by pointer, so it stays at its address while the vector grows.
    for (int i = 0; i < StepSequencer::numSteps; ++i)
        keys.push_back (std::make_unique<test::RepaintCounter> (steps.getKey (i)));

    test::RepaintCounter view (steps);
    const auto allKeysRepainted = [&]
    {
        for (auto& k : keys)
            if (k->getCount() == 0)
                return false;
        return true;
    };
    const auto resetAll = [&]
    {
        view.reset();
        for (auto& k : keys)
            k->reset();
    };
    const auto anyKeyRepainted = [&]
    {
        return std::any_of (keys.begin(), keys.end(), [] (auto& k) { return k->getCount() > 0; });
    };

    // Nothing new at first: arpeggiator off, full length.
    steps.timerCallback();
    EXPECT_EQ (view.getCount(), 0);
    EXPECT_FALSE (anyKeyRepainted());

    struct Change
    {
        const char* name;
        std::function<void()> apply;
    };

    // Each change starts from the values the one before has left, and each differs from them, so
    // the tick always has something to find.
    const std::vector<Change> changes {
        { "step", [&] { processor.engine.meters.arpStep.store (4); } },
        { "next step", [&] { processor.engine.meters.arpStep.store (5); } },
        { "length", [&] { setPlain ("seq_length", 12.0f); } },
        { "both", [&] { processor.engine.meters.arpStep.store (0); setPlain ("seq_length", 3.0f); } },
    };

    for (const auto& change : changes)
    {
        change.apply();
        // Reset after the change, not before it, so that repaints caused by setting the parameter
        // are not credited to the tick.
        resetAll();
        steps.timerCallback();
        EXPECT_GE (view.getCount(), 1) << change.name;
        EXPECT_TRUE (allKeysRepainted()) << change.name;

        resetAll();
        steps.timerCallback();
        steps.timerCallback();
        EXPECT_EQ (view.getCount(), 0) << change.name;
        EXPECT_FALSE (anyKeyRepainted()) << change.name;
    }
}

// No tick is made by hand here, so the test fails if the timer is not running. Step 9 with a
// length of 10 is the last step that still plays.
TEST_F (StepRow, TheTimerFollowsTheEngine)
{
    processor.engine.meters.arpStep.store (9);
    setPlain ("seq_length", 10.0f);
    EXPECT_TRUE (test::runMessageLoopUntil ([&] { return steps.getPlayingStep() == 9 && steps.getSequenceLength() == 10; }))
        << "the row shows step " << steps.getPlayingStep() << " of " << steps.getSequenceLength();
    EXPECT_EQ (steps.getPlayingStep(), 9);
    EXPECT_EQ (steps.getSequenceLength(), 10);
    EXPECT_TRUE (isHot (9));
}

} // namespace
} // namespace brixolan
