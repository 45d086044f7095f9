#pragma once

#include "controls/PanelControl.h"

namespace brixolan
{

// One titled cluster of labelled controls inside a section: an optional
// lead control at the left, the controls side by side in equal cells, each
// scaled from its preferred size to fit, and an optional side component at
// the right that the group shows but does not own.
class ControlGroup : public juce::Component
{
public:
    explicit ControlGroup (const juce::String& title);
    ~ControlGroup() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // Takes the control as the lead, replacing (and deleting) any earlier one.
    PanelControl* setLeadControl (std::unique_ptr<PanelControl> control);
    PanelControl* addControl (std::unique_ptr<PanelControl> control);

    // The group shows the component at the right but never deletes it.
    void setSideComponent (juce::Component* component, int width, int height);

    // The largest preferred width and height over the controls (the lead
    // and side component not counted).
    PreferredSize getMaxControlSize() const;

    const juce::String& getTitle() const noexcept { return title; }
    PanelControl* getLeadControl() const noexcept { return lead.get(); }
    int getNumControls() const noexcept { return controls.size(); }
    PanelControl* getControl (int index) const noexcept { return controls[index]; }
    juce::Component* getSideComponent() const noexcept { return side.getComponent(); }
    PreferredSize getSideSize() const noexcept { return sideSize; }

private:
    juce::String title;
    std::unique_ptr<PanelControl> lead;
    juce::OwnedArray<PanelControl> controls;
    juce::Component::SafePointer<juce::Component> side;
    PreferredSize sideSize;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlGroup)
};

} // namespace brixolan
