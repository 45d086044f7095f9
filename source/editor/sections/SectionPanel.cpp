/*
 * Keeps the groups in one flat list and works out the rows from their row numbers whenever it lays
 * out. Layout sets the group bounds, and painting reads them back through getDividers, so the
 * lines follow the last layout. Adding a group does not lay out by itself: groups are added first
 * and the panel sized afterwards, or resized must run again.
 */
#include "sections/SectionPanel.h"

#include "look/DrawingHelpers.h"
#include "look/Fonts.h"
#include "look/Palette.h"

namespace brixolan
{

SectionPanel::SectionPanel (const juce::String& sectionTitle)
    : title (sectionTitle)
{
}

SectionPanel::~SectionPanel() = default;

std::unique_ptr<SectionPanel> makeSection (const juce::String& title)
{
    return std::make_unique<SectionPanel> (title);
}

ControlGroup* SectionPanel::addGroup (const juce::String& groupTitle, float weight, int row)
{
    auto group = std::make_unique<ControlGroup> (groupTitle);
    // Taken before the move below leaves the unique_ptr empty.
    auto* added = group.get();
    groups.push_back ({ std::move (group), weight, row });
    addAndMakeVisible (*added);
    return added;
}

// Leaves 10 pixels at each side, 34 above for the title plate and 6 below: a 300 x 200 panel gives
// 280 x 160. Tiny panels give zero, not negative, sizes.
juce::Rectangle<int> SectionPanel::getContentArea() const
{
    return { 10, 34, juce::jmax (0, getWidth() - 20), juce::jmax (0, getHeight() - 40) };
}

// At least 1 even without groups, so resized never divides by zero. An unused row number below the
// largest still takes up height.
int SectionPanel::getNumRows() const
{
    auto largestRow = 0;

    for (const auto& entry : groups)
        largestRow = juce::jmax (largestRow, entry.row);

    return 1 + largestRow;
}

void SectionPanel::resized()
{
    const auto content = getContentArea();
    const auto numRows = getNumRows();
    const auto rowHeight = (float) content.getHeight() / (float) numRows;
    const auto contentWidth = (float) content.getWidth();

    for (int row = 0; row < numRows; ++row)
    {
        // The 34 here and the 10 for x repeat the origin of getContentArea and must change with
        // it.
        const auto rowTop = 34.0f + (float) row * rowHeight;
        auto totalWeight = 0.0f;

        for (const auto& entry : groups)
            if (entry.row == row)
                totalWeight += entry.weight;

        auto x = 10.0f;

        for (const auto& entry : groups)
        {
            if (entry.row != row)
                continue;

            // With 280 pixels and weights 0.8 and 1.2 the shares are 112 and 168; after the
            // margins the groups span 14 to 118 and 126 to 286. The lower bound avoids dividing by
            // a zero total.
            const auto width = contentWidth * entry.weight / juce::jmax (totalWeight, 0.001f);
            entry.group->setBounds (juce::roundToInt (x) + 4, juce::roundToInt (rowTop) + 2,
                                    juce::jmax (0, juce::roundToInt (width) - 8),
                                    juce::jmax (0, juce::roundToInt (rowHeight) - 4));
            // Advances by the unrounded share, so rounding errors do not add up along the row.
            x += width;
        }
    }
}

std::vector<juce::Line<float>> SectionPanel::getDividers() const
{
    std::vector<juce::Line<float>> dividers;

    for (size_t i = 1; i < groups.size(); ++i)
    {
        if (groups[i - 1].row != groups[i].row)
            continue;

        const auto previous = groups[i - 1].group->getBounds();
        const auto current = groups[i].group->getBounds();
        // The middle of the gap: edges at 118 and 126 put the line at 122.
        const auto x = (float) (previous.getRight() + current.getX()) * 0.5f;
        dividers.emplace_back (x, (float) current.getY() + 4.0f, x, (float) current.getBottom() - 4.0f);
    }

    return dividers;
}

void SectionPanel::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    // The top edge at 15 is the vertical centre of the title plate, which runs from 1 to 29.
    const juce::Rectangle<float> inner (1.0f, 15.0f, juce::jmax (0.0f, w - 2.0f), juce::jmax (0.0f, h - 16.0f));

    fillTexturedPanel (g, inner, Palette::panel, 6.0f);

    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x99));
    g.drawRoundedRectangle (inner.expanded (1.5f), 7.5f, 1.0f);

    g.setColour (Palette::amber);
    g.drawRoundedRectangle (inner, 6.0f, 1.6f);

    // The title plate sits centred on the frame's top edge and hides it.
    const auto font = makeTitleFont (20.0f);
    const auto plateWidth = getStringWidth (font, title) + 28.0f;
    const auto plateLeft = (w - 2.0f) * 0.5f + 1.0f - plateWidth * 0.5f;
    const juce::Rectangle<float> plate (plateLeft, 1.0f, plateWidth, 28.0f);

    // Must come after the frame, since this fill covers the border behind the title.
    g.setColour (Palette::background);
    g.fillRect (plate);
    g.setColour (Palette::amber);
    g.setFont (font);
    g.drawText (title, plate, juce::Justification::centred, false);

    // Each bar stops 6 pixels short of the plate and 15 short of the panel's side; a wide title
    // makes the length negative and the bar is skipped.
    const auto leftBar = plateLeft - 21.0f;
    const auto rightBar = w - 21.0f - plateLeft - plateWidth;

    if (leftBar > 0.0f)
        g.fillRect (15.0f, 12.5f, leftBar, 5.0f);

    if (rightBar > 0.0f)
        g.fillRect (plateLeft + plateWidth + 6.0f, 12.5f, rightBar, 5.0f);

    g.setColour (Palette::amberFaint);

    for (const auto& divider : getDividers())
        g.drawLine (divider, 1.0f);
}

} // namespace brixolan
