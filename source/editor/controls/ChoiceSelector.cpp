/*
 * Shows a choice parameter as a column of lamps with names and sets it by mouse press. A press
 * only writes to the parameter; the lit row changes when the attachment's callback reports the new
 * value, the same path that changes from the host take. Painting and hit testing share
 * getRowLayout(), so a press lands on the row drawn under it.
 */
#include "controls/ChoiceSelector.h"

#include "look/DrawingHelpers.h"
#include "look/Fonts.h"
#include "look/Palette.h"

namespace brixolan
{

ChoiceSelector::ChoiceSelector (PanelContext& contextToUse, const juce::String& id, const juce::String& labelText)
    : context (contextToUse), parameterId (id), label (labelText)
{
    // Without a matching choice parameter, the attachment and the choices stay empty: at most the
    // caption is painted and presses do nothing.
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (detail::findParameter (context, parameterId)))
    {
        choices = choice->choices;
        attachment = std::make_unique<juce::ParameterAttachment> (
            *choice,
            [this] (float value)
            {
                selectedIndex = juce::roundToInt (value);
                repaint();
            },
            nullptr);
        // Runs the callback once, so that the first paint already lights the current entry.
        attachment->sendInitialUpdate();
        setTooltip (choice->getName (64));
    }
}

ChoiceSelector::~ChoiceSelector()
{
    // The callback captures this, so it is detached before the members it uses go away.
    attachment.reset();
}

PreferredSize ChoiceSelector::getPreferredSize() const
{
    return { 92, 15 * choices.size() + 18 };
}

ChoiceSelector::RowLayout ChoiceSelector::getRowLayout (int height, int numChoices, bool labelled)
{
    RowLayout layout;
    layout.listHeight = juce::jmax (0, labelled ? height - juce::jmin (height, 16) : height);

    // The rows share the list the selector really has; a fixed minimum row
    // height would push the last entries below the list, over the caption.
    layout.rowHeight = juce::jmax (1, layout.listHeight / juce::jmax (1, numChoices));
    // With more entries than pixels, one-pixel rows would overrun the list, so the used height
    // stops at its end. In the usual case, four labelled entries at height 78 give a list of 62,
    // rows of 15, 60 used and a top margin of 1.
    layout.usedHeight = juce::jmin (juce::jmax (0, numChoices) * layout.rowHeight, layout.listHeight);
    layout.top = (layout.listHeight - layout.usedHeight) / 2;
    return layout;
}

int ChoiceSelector::getIndexAt (int y, int height, int numChoices, bool labelled)
{
    const auto layout = getRowLayout (height, numChoices, labelled);
    // With that layout, y 40 gives 39 / 15 = 2, while y 70, on the caption, gives 4 and is limited
    // to 3: a press on the caption picks the last entry.
    return juce::jlimit (0, juce::jmax (0, numChoices - 1), (y - layout.top) / layout.rowHeight);
}

void ChoiceSelector::mouseDown (const juce::MouseEvent& event)
{
    if (attachment == nullptr || choices.isEmpty())
        return;

    const auto index = getIndexAt (event.getPosition().y, getHeight(), choices.size(), label.isNotEmpty());
    attachment->setValueAsCompleteGesture ((float) index);

    // Every press reports, also one on the entry already selected.
    context.reportTouch (parameterId);
}

void ChoiceSelector::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto labelled = label.isNotEmpty();

    if (labelled)
    {
        const auto labelHeight = juce::jmin (h, 16);
        drawControlLabel (g, { 0, h - labelHeight, w, labelHeight }, label, 11.0f);
    }

    const auto n = choices.size();

    if (n == 0)
        return;

    const auto layout = getRowLayout (h, n, labelled);
    const auto r = layout.rowHeight;
    const auto ledColumn = juce::jmin (w, r);
    const auto ledRadius = juce::jlimit (2.0f, 4.0f, 0.2f * (float) r);
    const auto textX = ledColumn + 2;
    const auto textWidth = juce::jmax (0, w - ledColumn - 4);

    g.setFont (makeUiFont (juce::jmin (0.8f * (float) r, 12.0f)));

    auto rowTop = layout.top;
    auto remaining = layout.usedHeight;

    for (int i = 0; i < n; ++i)
    {
        // Rows past the used height get a height of 0.
        const auto rowHeight = juce::jmin (r, remaining);
        const auto selected = i == selectedIndex;

        drawLed (g, { (float) ledColumn * 0.5f, (float) rowTop + (float) rowHeight * 0.5f }, ledRadius, selected, 1.0f);

        g.setColour (selected ? Palette::amber : Palette::dimText);
        g.drawText (choices[i], textX, rowTop, textWidth, rowHeight, juce::Justification::centredLeft, false);

        rowTop += rowHeight;
        remaining -= rowHeight;
    }
}

} // namespace brixolan
