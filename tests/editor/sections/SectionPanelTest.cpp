/*
 * Checks the building blocks of the panel apart from its real contents: how a section divides its
 * area among rows and groups, what sections and groups paint, how a group fits in its controls,
 * and which object owns which. Expected bounds and pixel positions are written out as numbers, so
 * a changed margin or gap shows up here. The tests that build knobs and faders use the shared
 * fixture for its context and parameters; the others need neither.
 */
#include "ImageTesting.h"
#include "PanelFixture.h"
#include "controls/LabeledKnob.h"
#include "controls/MorphFader.h"
#include "look/Fonts.h"
#include "sections/SectionWithExtra.h"

#include <gtest/gtest.h>

namespace brixolan
{
namespace
{

using SectionFramework = test::PanelFixture;

struct Group
{
    // The share of the row's width, relative to the other groups in the row.
    float weight;
    // Counted from 0. A row that is skipped still takes up its height.
    int row;
};

std::unique_ptr<SectionPanel> sectionWith (const std::vector<Group>& groups, int width, int height)
{
    auto section = makeSection ("TEST");

    for (const auto& g : groups)
        section->addGroup ("G", g.weight, g.row);

    // Sizing comes last, so the layout it sets off finds all the groups in place.
    section->setSize (width, height);
    return section;
}

TEST (SectionLayout, RowsShareTheHeightAndGroupsTheWidthByWeight)
{
    struct Case
    {
        const char* name;
        std::vector<Group> groups;
        int width, height;
        std::vector<juce::Rectangle<int>> expected;
        int rows;
    };

    // The content area starts at (10, 34) and is 20 narrower and 40 lower than the section. Within
    // its share a group leaves 4 free at each side and 2 above and below. At width 600 the area is
    // 580 wide and a weight of 1.4 out of 3 gets 270.67, so the first group is 262.67 wide,
    // rounded to 263, and the second starts at 10 + 270.67 + 4, rounded to 285.
    const std::vector<Case> cases {
        { "two rows", { { 1.0f, 0 }, { 1.0f, 1 } }, 650, 330, { { 14, 36, 622, 141 }, { 14, 181, 622, 141 } }, 2 },
        { "weights 1.4 and 1.6", { { 1.4f, 0 }, { 1.6f, 0 } }, 600, 150, { { 14, 36, 263, 106 }, { 285, 36, 301, 106 } }, 1 },
        { "oscillator rows", { { 1.0f, 0 }, { 1.0f, 1 }, { 0.62f, 0 }, { 0.62f, 1 } }, 650, 330,
          { { 14, 36, 381, 141 }, { 14, 181, 381, 141 }, { 403, 36, 233, 141 }, { 403, 181, 233, 141 } }, 2 },
        { "rows 0 and 2", { { 1.0f, 0 }, { 1.0f, 2 } }, 300, 220, { { 14, 36, 272, 56 }, { 14, 156, 272, 56 } }, 3 },
        { "all weights 0", { { 0.0f, 0 }, { 0.0f, 0 } }, 300, 150, { { 14, 36, 0, 106 }, { 14, 36, 0, 106 } }, 1 },
        { "too small", { { 1.0f, 0 } }, 10, 30, { { 14, 36, 0, 0 } }, 1 },
    };

    for (const auto& c : cases)
    {
        auto section = sectionWith (c.groups, c.width, c.height);
        // The number is the highest row plus one: rows 0 and 2 make three, each 180 / 3 = 60 high
        // before the gaps.
        EXPECT_EQ (section->getNumRows(), c.rows) << c.name;

        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ (section->getGroup ((int) i).getBounds(), c.expected[i]) << c.name << ", group " << i;
    }

    EXPECT_EQ (makeSection ("EMPTY")->getNumRows(), 1);
    auto empty = makeSection ("EMPTY");
    empty->setSize (650, 330);
    EXPECT_EQ (empty->getContentArea(), juce::Rectangle<int> (10, 34, 630, 290));
    // Smaller than the margins of 20 and 40: the size stops at 0 instead of going negative, and
    // the origin stays.
    empty->setSize (15, 20);
    EXPECT_EQ (empty->getContentArea(), juce::Rectangle<int> (10, 34, 0, 0));
}

TEST (SectionLayout, DividersOnlyBetweenNeighboursOfARow)
{
    auto pair = sectionWith ({ { 1.4f, 0 }, { 1.6f, 0 } }, 600, 150);
    const auto dividers = pair->getDividers();
    ASSERT_EQ (dividers.size(), 1u);
    // Halfway between the groups, which end at 277 and start at 285, and 4 short of their top at
    // 36 and bottom at 142.
    EXPECT_EQ (dividers[0], juce::Line<float> (281.0f, 40.0f, 281.0f, 138.0f));

    // The groups alternate between two rows, so no two added one after the other share a row, and
    // there is no divider although each row holds two.
    EXPECT_TRUE (sectionWith ({ { 1.0f, 0 }, { 1.0f, 1 }, { 1.0f, 0 }, { 1.0f, 1 } }, 600, 300)->getDividers().empty());
    EXPECT_EQ (sectionWith ({ { 4.0f, 0 }, { 6.5f, 0 }, { 4.0f, 0 } }, 1072, 150)->getDividers().size(), 2u);

    // The divider is painted, faintly, over the panel.
    const auto image = test::paintComponent (*pair);
    const auto column = [&] (int x) { return test::meanBrightness (image, { x, 50, 1, 80 }); };
    // A line at x = 281.0 lies on the border of pixel columns 280 and 281, so the brighter one is
    // taken. Column 275 is plain background to compare with.
    EXPECT_GT (juce::jmax (column (280), column (281)), column (275) + 0.03f);
}

TEST (SectionPainting, FrameTitlePlateAndBars)
{
    auto section = makeSection ("TEST");
    section->setSize (470, 150);
    const auto image = test::paintComponent (*section);
    const auto isAmber = [&] (int x, int y)
    {
        const auto c = image.getPixelAt (x, y);
        return c.getRed() > 150 && c.getGreen() > 100 && c.getBlue() < 60;
    };
    // One amber pixel anywhere in the area is enough, so a strip three pixels wide finds the frame
    // without fixing its exact position.
    const auto frameAt = [&] (juce::Rectangle<int> area)
    {
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (isAmber (x, y))
                    return true;
        return false;
    };

    const auto plateWidth = getStringWidth (makeTitleFont (20.0f), "TEST") + 28.0f;
    // 468 / 2 + 1 = 235 is the middle of the 470 wide section, and the plate is centred on it.
    const auto plateLeft = juce::roundToInt (468.0f / 2.0f + 1.0f - plateWidth / 2.0f);

    EXPECT_TRUE (isAmber (20, 13));                                    // left bar
    EXPECT_TRUE (isAmber (450, 13));                                   // right bar
    EXPECT_FALSE (isAmber (460, 13));                                  // which ends 15 from the edge
    EXPECT_FALSE (isAmber (plateLeft - 3, 13));                        // gap before the plate
    EXPECT_FALSE (isAmber (plateLeft + 2, 15));                        // the plate hides the frame
    EXPECT_TRUE (frameAt ({ 0, 80, 3, 1 }));                           // frame, left edge
    EXPECT_TRUE (frameAt ({ 467, 80, 3, 1 }));                         // frame, right edge
    EXPECT_TRUE (frameAt ({ 235, 147, 1, 3 }));                        // frame, bottom edge
    EXPECT_FALSE (frameAt ({ 5, 32, 460, 110 }));                      // and nothing inside
    EXPECT_GT (test::meanBrightness (image, { plateLeft, 4, (int) plateWidth, 20 }), 0.1f); // the title
}

TEST (GroupPainting, SideLinesOnlyWhenTheTitleLeavesRoom)
{
    const auto font = makeTitleFont (12.0f);
    const juce::String title ("DYNAMICS");
    const auto width = (int) std::floor (getStringWidth (font, title));

    // The limit lies between the last two cases: a title with 21 free at each side still gets its
    // lines, one with 20 does not.
    for (const auto& [groupWidth, lines] : { std::pair { width + 80, true }, std::pair { width + 42, true },
                                             std::pair { width + 40, false } })
    {
        ControlGroup group (title);
        group.setSize (groupWidth, 60);
        const auto image = test::paintComponent (group);
        // Four pixels near the left edge, where a line would run and the centred title does not
        // reach.
        EXPECT_EQ (test::meanBrightness (image, { 7, 9, 4, 1 }) > 0.2f, lines) << groupWidth;
    }

    ControlGroup untitled ("");
    untitled.setSize (200, 60);
    const auto image = test::paintComponent (untitled);
    EXPECT_EQ (test::meanBrightness (image, image.getBounds()), 0.0f);
}

TEST_F (SectionFramework, LeadAndControlsScaleIntoTheirCells)
{
    ControlGroup group ("OSC 1");
    group.setLeadControl (std::make_unique<MorphFader> (context, "osc1_morph", "WAVE MORPH"));

    for (const auto* id : { "osc1_octave", "osc1_semi", "osc1_fine", "osc1_pw", "osc1_level" })
        group.addControl (std::make_unique<LabeledKnob> (context, id, "K", KnobStyle::Small));

    EXPECT_EQ (group.getMaxControlSize(), (PreferredSize { 54, 70 }));
    group.setSize (381, 141);

    EXPECT_EQ (group.getLeadControl()->getBounds(), juce::Rectangle<int> (10, 18, 61, 123));

    // The lead leaves 381 - 82 = 299 for five cells of 59.8. A 54 x 70 knob scaled to that width
    // is 59.8 x 77.5, rounded to 60 x 78, and centred in the height of 123 it sits (123 - 78) / 2
    // = 22 below y = 18.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (group.getControl (i)->getBounds(),
                   juce::Rectangle<int> (juce::roundToInt ((float) i * 59.8f + 82.0f), 40, 60, 78)) << i;

    // A second lead replaces the first.
    group.setLeadControl (std::make_unique<MorphFader> (context, "osc2_morph", "WAVE MORPH"));
    // Five knobs and one lead; a seventh child would be the old lead left behind.
    EXPECT_EQ (group.getNumChildComponents(), 6);
}

TEST_F (SectionFramework, ASideComponentTakesItsShareAtTheRight)
{
    juce::Component side;
    ControlGroup group ("");
    group.setSideComponent (&side, 640, 80);
    group.setSize (819, 112);
    // Alone in an untitled group, it gets the full size less 4 at each side and 2 above and below.
    EXPECT_EQ (side.getBounds(), juce::Rectangle<int> (4, 2, 811, 108));
    EXPECT_TRUE (side.isVisible());

    // With controls beside it, it keeps its share by preferred width.
    ControlGroup shared ("");
    shared.addControl (std::make_unique<LabeledKnob> (context, "arp_gate", "GATE", KnobStyle::Small));
    shared.setSideComponent (&side, 108, 80);
    shared.setSize (324, 100);
    // The knob prefers a width of 54 and the side 108, so the side gets about two thirds.
    EXPECT_EQ (side.getBounds(), juce::Rectangle<int> (112, 2, 208, 96));
    EXPECT_EQ (shared.getControl (0)->getBounds(), juce::Rectangle<int> (17, 2, 73, 95)); // 70 x 1.35 rounds up
}

TEST_F (SectionFramework, GroupsOwnTheirControlsButNotTheirSide)
{
    juce::Component side;
    // A SafePointer turns null when its component is deleted, which shows after the inner scope
    // what the group destroyed.
    juce::Component::SafePointer<juce::Component> control, lead;
    {
        ControlGroup group ("G");
        control = group.addControl (std::make_unique<LabeledKnob> (context, "arp_gate", "GATE", KnobStyle::Small));
        lead = group.setLeadControl (std::make_unique<MorphFader> (context, "osc1_morph", "M"));
        group.setSideComponent (&side, 100, 80);
        EXPECT_EQ (side.getParentComponent(), &group);
    }
    EXPECT_EQ (control.getComponent(), nullptr);
    EXPECT_EQ (lead.getComponent(), nullptr);
    // The group has gone and the side remains, without a pointer to its former parent.
    EXPECT_EQ (side.getParentComponent(), nullptr);
}

TEST (SectionWithExtraLifetime, TheExtraGoesFirstAndLeavesALivingGroup)
{
    struct Probe : public juce::Component
    {
        explicit Probe (bool& flag) : parentAliveAtDestruction (flag) {}
        // While a base class destructor runs, the object no longer counts as the derived class.
        // The cast therefore succeeds only if the group is still whole, and fails if it is already
        // being taken apart or there is no parent.
        ~Probe() override { parentAliveAtDestruction = dynamic_cast<ControlGroup*> (getParentComponent()) != nullptr; }
        bool& parentAliveAtDestruction;
    };

    // Starts false, so the test also fails if the probe is never destroyed. It is declared outside
    // the scope because the probe writes to it in its destructor.
    bool parentAlive = false;
    {
        SectionWithExtra section ("S");
        auto* group = section.addGroup ("", 1.0f, 0);
        auto* probe = section.setExtraComponent (std::make_unique<Probe> (parentAlive));
        group->setSideComponent (probe, 640, 80);
        section.setSize (1552, 156);
        // The section owns the probe but the group is its parent, which is why the order of
        // destruction matters.
        EXPECT_EQ (probe->getParentComponent(), group);
    }
    EXPECT_TRUE (parentAlive);
}

} // namespace
} // namespace brixolan
