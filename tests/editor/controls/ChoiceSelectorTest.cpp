#include "DesktopPointer.h"
#include "ImageTesting.h"
#include "PanelFixture.h"
#include "controls/ChoiceSelector.h"
#include "look/Palette.h"

#include <gtest/gtest.h>

namespace brixolan
{
namespace
{

using ChoiceSelectors = test::PanelFixture;

TEST (ChoiceSelectorRows, EveryRowLiesInsideTheListAndIsHitWhereItIsDrawn)
{
    for (int n = 2; n <= 8; ++n)
    {
        for (auto labelled : { true, false })
        {
            for (int height = 2 * n + (labelled ? 16 : 0); height <= 160; ++height)
            {
                const auto layout = ChoiceSelector::getRowLayout (height, n, labelled);
                const auto context = "n " + std::to_string (n) + ", height " + std::to_string (height)
                                   + (labelled ? ", labelled" : "");

                ASSERT_EQ (layout.listHeight, labelled ? height - 16 : height) << context;
                ASSERT_GE (layout.top, 0) << context;
                ASSERT_LE (layout.top + n * layout.rowHeight, layout.listHeight) << context;
                ASSERT_EQ (layout.usedHeight, n * layout.rowHeight) << context;

                // Rows are as large as the list allows: less than one more
                // pixel per row would be left over.
                ASSERT_LT (layout.listHeight - n * layout.rowHeight, n) << context;

                for (int i = 0; i < n; ++i)
                {
                    const auto rowTop = layout.top + i * layout.rowHeight;
                    ASSERT_EQ (ChoiceSelector::getIndexAt (rowTop, height, n, labelled), i) << context;
                    ASSERT_EQ (ChoiceSelector::getIndexAt (rowTop + layout.rowHeight - 1, height, n, labelled), i) << context;
                }

                ASSERT_EQ (ChoiceSelector::getIndexAt (-5, height, n, labelled), 0) << context;
                ASSERT_EQ (ChoiceSelector::getIndexAt (height + 5, height, n, labelled), n - 1) << context;
            }
        }
    }
}

TEST (ChoiceSelectorRows, LiveSizes)
{
    // The filter's mode selector (66 x 56): four rows of 10 in its 40-px list.
    const auto mode = ChoiceSelector::getRowLayout (56, 4, true);
    EXPECT_EQ (mode.listHeight, 40);
    EXPECT_EQ (mode.rowHeight, 10);
    EXPECT_EQ (mode.top, 0);
    EXPECT_EQ (ChoiceSelector::getIndexAt (38, 56, 4, true), 3);

    // Two entries in a 41-px selector: rows of 12 from the top; a press in
    // the caption picks the last.
    const auto octave = ChoiceSelector::getRowLayout (41, 2, true);
    EXPECT_EQ (octave.rowHeight, 12);
    EXPECT_EQ (octave.usedHeight, 24);
    EXPECT_EQ (octave.top, 0);
    EXPECT_EQ (ChoiceSelector::getIndexAt (30, 41, 2, true), 1);

    // The voice-mode selector (75 x 51): three rows of 11 centred in 35.
    const auto voice = ChoiceSelector::getRowLayout (51, 3, true);
    EXPECT_EQ (voice.rowHeight, 11);
    EXPECT_EQ (voice.top, 1);
}

// Pixels of the selected entry's amber text (cream and dim text have much
// more blue) right of the LED column.
int amberTextPixelsBelow (const juce::Image& image, int fromX, int fromY)
{
    int count = 0;

    for (int y = fromY; y < image.getHeight(); ++y)
    {
        for (int x = fromX; x < image.getWidth(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            if (c.getRed() > 120 && c.getGreen() > 70 && c.getBlue() < 60)
                ++count;
        }
    }

    return count;
}

TEST_F (ChoiceSelectors, TheLastEntryIsDrawnInsideItsList)
{
    setPlain ("filter_mode", 3.0f); // "HP 24"
    ChoiceSelector selector (context, "filter_mode", "MODE");
    selector.setSize (66, 56);
    const auto image = test::paintComponent (selector);

    EXPECT_GT (amberTextPixelsBelow (image, 12, 30), 0);          // it is drawn, in its row
    EXPECT_EQ (amberTextPixelsBelow (image, 12, 40), 0);          // and nothing of it over the caption
}

TEST_F (ChoiceSelectors, TheLitEntryFollowsItsParameter)
{
    ChoiceSelector selector (context, "lfo1_dest", "DESTINATION");
    selector.setSize (84, 85);
    const auto n = selector.getChoices().size();
    ASSERT_EQ (n, 5);
    const auto layout = ChoiceSelector::getRowLayout (85, n, true);

    const auto ledBrightness = [&] (const juce::Image& image, int row)
    {
        const auto centreY = layout.top + row * layout.rowHeight + layout.rowHeight / 2;
        return test::meanBrightness (image, { layout.rowHeight / 2 - 2, centreY - 2, 5, 5 });
    };

    for (int index = 0; index < n; ++index)
    {
        setPlain ("lfo1_dest", (float) index);
        EXPECT_EQ (selector.getSelectedIndex(), index);

        const auto image = test::paintComponent (selector);

        for (int row = 0; row < n; ++row)
            if (row != index)
                EXPECT_GT (ledBrightness (image, index), ledBrightness (image, row) + 0.2f) << index << " vs " << row;
    }
}

TEST_F (ChoiceSelectors, APressSelectsTheRowAsOneGestureAndReports)
{
    juce::Component panel;
    panel.setSize (84, 85);
    ChoiceSelector selector (context, "lfo2_shape", "SHAPE");
    selector.setBounds (panel.getLocalBounds());
    panel.addAndMakeVisible (selector);

    const auto layout = ChoiceSelector::getRowLayout (85, 5, true);
    test::DesktopPointer pointer (panel);

    for (int row : { 4, 0, 2, 2 })
    {
        touches.clear();
        pointer.click ({ 40.0f, (float) (layout.top + row * layout.rowHeight + 3) });
        EXPECT_EQ ((int) plain ("lfo2_shape"), row);
        EXPECT_EQ (selector.getSelectedIndex(), row);
        EXPECT_EQ (touches.joinIntoString (","), "lfo2_shape");
    }

    // A drag across the rows changes nothing more.
    pointer.press ({ 40.0f, 5.0f });
    pointer.drag ({ 40.0f, 60.0f });
    pointer.release ({ 40.0f, 60.0f });
    EXPECT_EQ ((int) plain ("lfo2_shape"), 0);
}

} // namespace
} // namespace brixolan
