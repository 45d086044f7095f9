/*
 * Arranges a titled group as a row: a lead control on the left, ordinary controls in equal cells,
 * and a side component on the right. Preferred widths act as shares of the real width, and each
 * control is then scaled to fit its column or cell and centred there. The group takes over the
 * lead and ordinary controls but only refers to the side component. The setters do not lay
 * anything out themselves; positions come from resized(), so it has to run after the contents
 * change.
 */
#include "sections/ControlGroup.h"

#include "look/Fonts.h"
#include "look/Palette.h"

namespace brixolan
{

namespace
{
    // A preferred length times a scale, rounded to the nearest pixel. The
    // product is taken in double precision: 70 x 1.35f is just above 94.5
    // and must round to 95, which a float product (exactly 94.5, rounded
    // to even) would not.
    int scaled (int length, float scale)
    {
        return juce::roundToInt ((double) length * (double) scale);
    }
} // namespace

ControlGroup::ControlGroup (const juce::String& groupTitle)
    : title (groupTitle)
{
}

ControlGroup::~ControlGroup()
{
    // The side component belongs to someone else; only let go of it.
    if (auto* component = side.getComponent())
        removeChildComponent (component);
}

// A previous lead is destroyed by the assignment, and null leaves the group without one. The
// returned pointer does not own the control.
PanelControl* ControlGroup::setLeadControl (std::unique_ptr<PanelControl> control)
{
    lead = std::move (control);

    if (lead != nullptr)
        addAndMakeVisible (*lead);

    return lead.get();
}

PanelControl* ControlGroup::addControl (std::unique_ptr<PanelControl> control)
{
    if (control == nullptr)
        return nullptr;

    // The control becomes a child while the unique_ptr still holds it; release() then hands it
    // over to controls.
    addAndMakeVisible (*control);
    return controls.add (control.release());
}

void ControlGroup::setSideComponent (juce::Component* component, int width, int height)
{
    side = component;
    // The size only sets the column's share of the width in resized(); the height is not used
    // there.
    sideSize = { width, height };

    if (component != nullptr)
        addAndMakeVisible (*component);
}

// Width and height are maximised separately and may come from different controls: 40 x 70 and 60 x
// 50 give 60 x 70. The lead and the side component do not count.
PreferredSize ControlGroup::getMaxControlSize() const
{
    PreferredSize largest;

    for (auto* control : controls)
    {
        const auto size = control->getPreferredSize();
        largest.width = juce::jmax (largest.width, size.width);
        largest.height = juce::jmax (largest.height, size.height);
    }

    return largest;
}

void ControlGroup::paint (juce::Graphics& g)
{
    if (title.isEmpty())
        return;

    const auto w = (float) getWidth();
    // The strip must match the title height in resized(), or the title would run into the
    // controls.
    const auto strip = (float) juce::jmin (getHeight(), 18);
    const auto font = makeTitleFont (12.0f);

    g.setColour (Palette::amber);
    g.setFont (font);
    g.drawText (title, juce::Rectangle<float> (0.0f, 0.0f, w, strip), juce::Justification::centred, false);

    // Leaves 8 pixels on either side of the title. With w = 200 and a title 60 wide, this is 62,
    // and the lines run from 6 to 62 and from 138 to 194.
    const auto freeWidth = (w - (getStringWidth (font, title) + 16.0f)) * 0.5f;

    // Skips lines of 6 pixels or less, and the negative result of a title wider than the group.
    if (freeWidth > 12.0f)
    {
        g.drawLine (6.0f, strip * 0.5f, freeWidth, strip * 0.5f, 1.0f);
        g.drawLine (w - freeWidth, strip * 0.5f, w - 6.0f, strip * 0.5f, 1.0f);
    }
}

void ControlGroup::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto titleHeight = title.isNotEmpty() ? juce::jmin (h, 18) : 0;
    const auto available = h - titleHeight;
    const auto n = controls.size();
    auto* sideComponent = side.getComponent();

    const auto leadSize = lead != nullptr ? lead->getPreferredSize() : PreferredSize();
    // Each control counts with the widest one's width, as all cells are equal. With controls 60
    // wide at most, three of them, a lead of 70 and a side of 50, the total is 300; a group 450
    // wide then gets columns of 105 and 75 and cells of 90.
    const auto total = getMaxControlSize().width * n + leadSize.width + (sideComponent != nullptr ? sideSize.width : 0);
    const auto totalWidth = (float) juce::jmax (1, total);

    auto leadColumn = 0;

    if (lead != nullptr)
    {
        leadColumn = juce::jmin (w, juce::roundToInt ((float) w * (float) leadSize.width / totalWidth));
        const auto k = juce::jmin (1.5f, (float) leadColumn / (float) leadSize.width,
                                   (float) available / (float) leadSize.height);
        const auto leadWidth = scaled (leadSize.width, k);
        // A narrow column shrinks the width but not the height: a 70 x 80 lead in a column of 35
        // with 100 available becomes 35 x 80.
        const auto leadHeight = juce::jmin (available, scaled (leadSize.height, juce::jmax (1.0f, k)));
        lead->setBounds ((leadColumn - leadWidth) / 2, titleHeight + (available - leadHeight) / 2, leadWidth, leadHeight);
    }

    auto remaining = w - leadColumn;

    if (sideComponent != nullptr)
    {
        // Limited to what the lead left over, so that remaining cannot drop below zero through
        // rounding.
        const auto sideColumn = juce::jmin (remaining, juce::roundToInt ((float) sideSize.width * (float) w / totalWidth));
        remaining -= sideColumn;
        sideComponent->setBounds (leadColumn + remaining + 4, titleHeight + 2, juce::jmax (0, sideColumn - 8),
                                  juce::jmax (0, available - 4));
    }

    // Comes after the lead and side are placed, which need no controls, and before the division by
    // n.
    if (n == 0)
        return;

    // Cell starts are computed from the unrounded width, so rounding errors do not add up: 100
    // pixels for 3 controls start at 0, 33 and 67.
    const auto cellWidth = (float) remaining / (float) n;
    const auto cell = juce::roundToInt (cellWidth);

    for (int i = 0; i < n; ++i)
    {
        auto* control = controls[i];
        const auto preferred = control->getPreferredSize();
        // One factor for both sides keeps the proportions. A 60 x 70 control in a cell of 90 with
        // 100 available gets 1.35, the smallest of 1.35, 1.5 and 1.43, and becomes 81 x 95.
        const auto k = juce::jmin (1.35f, (float) cell / (float) preferred.width, (float) available / (float) preferred.height);
        const auto width = scaled (preferred.width, k);
        const auto height = scaled (preferred.height, k);
        control->setBounds (juce::roundToInt ((float) i * cellWidth + (float) leadColumn) + (cell - width) / 2,
                            titleHeight + (available - height) / 2, width, height);
    }
}

} // namespace brixolan
