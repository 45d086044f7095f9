#pragma once

#include "controls/PanelControl.h"

namespace brixolan
{

// A column of a choice parameter's names, each with an LED, the selected one
// lit; a press on a row selects it. Its caption sits underneath.
class ChoiceSelector : public PanelControl,
                       public juce::SettableTooltipClient
{
public:
    ChoiceSelector (PanelContext& context, const juce::String& parameterId, const juce::String& label);
    ~ChoiceSelector() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    PreferredSize getPreferredSize() const override;

    // Where the rows go in a selector of that size: the list is what the
    // caption leaves, and its height is shared by the entries, so every row
    // lies inside the list.
    struct RowLayout
    {
        int listHeight = 0; // the list area, from the top
        int rowHeight = 1;
        int top = 0;        // of the first row: the used rows are centred in the list
        int usedHeight = 0;
    };

    static RowLayout getRowLayout (int height, int numChoices, bool labelled);

    // The entry a press at that height selects: the row under it, the first
    // above the list, the last below it.
    static int getIndexAt (int y, int height, int numChoices, bool labelled);

    const juce::String& getParameterId() const noexcept { return parameterId; }
    const juce::String& getLabel() const noexcept { return label; }
    const juce::StringArray& getChoices() const noexcept { return choices; }
    int getSelectedIndex() const noexcept { return selectedIndex; }

private:
    PanelContext& context;
    juce::String parameterId;
    juce::String label;
    juce::StringArray choices;
    int selectedIndex = 0;
    std::unique_ptr<juce::ParameterAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChoiceSelector)
};

} // namespace brixolan
