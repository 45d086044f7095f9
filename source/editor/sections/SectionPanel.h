#pragma once

#include "sections/ControlGroup.h"

#include <memory>
#include <vector>

namespace brixolan
{

// One group of a section: its share of its row's width relative to the
// row's other groups, and its row (0 = top).
struct GroupEntry
{
    std::unique_ptr<ControlGroup> group;
    float weight = 1.0f;
    int row = 0;
};

// One hardware-style panel with a title plate, holding control groups in
// rows that share its height equally; within a row the groups share the
// width by weight, in the order they were added, with a faint divider
// between neighbours.
class SectionPanel : public juce::Component
{
public:
    explicit SectionPanel (const juce::String& title);
    ~SectionPanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // A new group; the section keeps it.
    ControlGroup* addGroup (const juce::String& title, float weight, int row);

    juce::Rectangle<int> getContentArea() const;
    int getNumRows() const;

    // The vertical lines between neighbouring groups of a row, as laid out.
    std::vector<juce::Line<float>> getDividers() const;

    const juce::String& getTitle() const noexcept { return title; }
    const std::vector<GroupEntry>& getGroups() const noexcept { return groups; }
    ControlGroup& getGroup (int index) const { return *groups[(size_t) index].group; }
    int getNumGroups() const noexcept { return (int) groups.size(); }

private:
    std::vector<GroupEntry> groups;
    juce::String title;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SectionPanel)
};

std::unique_ptr<SectionPanel> makeSection (const juce::String& title);

} // namespace brixolan
