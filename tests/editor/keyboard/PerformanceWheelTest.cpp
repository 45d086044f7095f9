/*
 * Drives a PerformanceWheel in its bipolar and unipolar modes through setValue, simulated drags
 * and painting, then compares the reports, the held value and the drawn marker with tables of
 * cases. RecordingWheel's callback appends every report to a list, so a test can check the order
 * and number of reports as well as the final value. Each table row builds its own wheel, so no
 * state carries over between rows.
 */
#include "ImageTesting.h"
#include "MouseGestures.h"
#include "keyboard/PerformanceWheel.h"
#include "look/Palette.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace brixolan
{
namespace
{

// A wheel at the keyboard panel's size (83 x 164: 144 pixels of travel),
// recording every value it reports.
struct RecordingWheel
{
    explicit RecordingWheel (bool bipolar)
        : wheel (bipolar ? "PITCH" : "MOD", bipolar, [this] (float v) { sent.push_back (v); })
    {
        wheel.setSize (83, 164);
    }

    // Declared before the wheel so that it exists before the callback can run and outlives the
    // wheel. The callback captures this, so a copied or moved RecordingWheel would still write to
    // the old object.
    std::vector<float> sent;
    PerformanceWheel wheel;
};

TEST (PerformanceWheel, ValuesAreLimitedToTheRangeAndEveryCallReports)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();

    struct Case
    {
        bool bipolar;
        float requested, expected;
    };

    // NaN has to land on the lower end of the range, -1 for bipolar and 0 for unipolar. An
    // expected NaN could not be checked with EXPECT_EQ, as NaN never equals itself.
    const Case cases[] = {
        { true, 0.3f, 0.3f }, { true, 2.0f, 1.0f }, { true, -3.0f, -1.0f }, { true, nan, -1.0f },
        { false, 0.3f, 0.3f }, { false, 1.5f, 1.0f }, { false, -0.5f, 0.0f }, { false, nan, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << (c.bipolar ? "bipolar " : "unipolar ") << c.requested);
        RecordingWheel w (c.bipolar);

        w.wheel.setValue (c.requested);
        w.wheel.setValue (c.requested); // unchanged: still reported

        EXPECT_EQ (w.wheel.getValue(), c.expected);
        EXPECT_EQ (w.sent, (std::vector<float> { c.expected, c.expected }));
    }
}

TEST (PerformanceWheel, DragsMoveFromTheDragStartAndOnlyPitchSpringsBack)
{
    struct Case
    {
        const char* name;
        bool bipolar;
        float startValue;
        std::vector<float> drags;  // vertical distances from the press, in order
        std::vector<float> sent;   // what the wheel reports, release included
        float valueAfterRelease;
    };

    // Upward distances are negative. Unipolar moves 1/144 per pixel: from 0.25, -36 gives 0.5, and
    // -144 gives 1.25, limited to 1. Bipolar moves 1/72 per pixel, so -18 gives 0.25. A release at
    // the centre adds no second 0.
    const Case cases[] = {
        // Half the travel covers pitch from the centre to either end.
        { "pitch: a full travel up", true, 0.0f, { -144.0f }, { 1.0f, 0.0f }, 0.0f },
        { "pitch: half down, then back", true, 0.0f, { 72.0f, 36.0f }, { -1.0f, -0.5f, 0.0f }, 0.0f },
        { "pitch: far beyond the bottom", true, 0.0f, { 400.0f }, { -1.0f, 0.0f }, 0.0f },
        { "pitch: dragged back to the centre", true, 0.0f, { -18.0f, 0.0f }, { 0.25f, 0.0f }, 0.0f },
        { "pitch: a plain click", true, 0.0f, {}, {}, 0.0f },
        { "mod: half up, and it holds", false, 0.0f, { -72.0f }, { 0.5f }, 0.5f },
        { "mod: below the bottom", false, 0.25f, { 100.0f }, { 0.0f }, 0.0f },
        { "mod: from where it was", false, 0.25f, { -36.0f, -144.0f }, { 0.5f, 1.0f }, 1.0f },
        { "mod: a plain click", false, 0.75f, {}, {}, 0.75f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        RecordingWheel w (c.bipolar);
        w.wheel.setValue (c.startValue);
        // Setting the start value is itself reported, so it is dropped to leave only what the
        // gesture sends.
        w.sent.clear();

        test::MouseGesture gesture (w.wheel, { 41.0f, 80.0f });

        for (auto dy : c.drags)
            gesture.dragBy (dy);

        gesture.release();

        ASSERT_EQ (w.sent.size(), c.sent.size());

        for (size_t i = 0; i < c.sent.size(); ++i)
            EXPECT_NEAR (w.sent[i], c.sent[i], 1.0e-6f) << "report " << i;

        EXPECT_NEAR (w.wheel.getValue(), c.valueAfterRelease, 1.0e-6f);
    }
}

// The row of the amber position marker: the centre of the rows where most
// of the wheel's middle column is amber.
float markerRow (const juce::Image& image)
{
    // An image without a marker gives -1, which is further than the tolerance from every expected
    // row.
    std::vector<int> rows;

    for (int y = 0; y < image.getHeight(); ++y)
    {
        const auto pixel = image.getPixelAt (41, y);

        if (pixel.getRed() > 200 && pixel.getGreen() > 140 && pixel.getBlue() < 60)
            rows.push_back (y);
    }

    if (rows.empty())
        return -1.0f;

    return (float) (rows.front() + rows.back()) / 2.0f;
}

TEST (PerformanceWheel, TheMarkerShowsTheValue)
{
    // At 83 x 164 the wheel's body spans rows 4 .. 144.
    struct Case
    {
        bool bipolar;
        float value, row;
    };

    // Bipolar values move the marker 58.8 rows per unit around row 74, so 0.5 gives 74 - 29.4 =
    // 44.6. Unipolar values cover 126 rows upwards from 142, so 0.5 gives 79.
    const Case cases[] = {
        { true, 0.0f, 74.0f },  { true, 1.0f, 15.2f }, { true, -1.0f, 132.8f }, { true, 0.5f, 44.6f },
        { false, 0.0f, 142.0f }, { false, 1.0f, 16.0f }, { false, 0.5f, 79.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << (c.bipolar ? "bipolar " : "unipolar ") << c.value);
        RecordingWheel w (c.bipolar);
        w.wheel.setValue (c.value);

        EXPECT_NEAR (markerRow (test::paintComponent (w.wheel)), c.row, 1.0f);
    }
}

} // namespace
} // namespace brixolan
