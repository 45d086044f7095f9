#pragma once

#include "sections/SectionPanel.h"

namespace brixolan
{

// A section that also owns one extra component, which one of its groups
// shows as its side component. The extra goes before the groups.
class SectionWithExtra : public SectionPanel
{
public:
    explicit SectionWithExtra (const juce::String& title);
    ~SectionWithExtra() override;

    juce::Component* setExtraComponent (std::unique_ptr<juce::Component> component);
    juce::Component* getExtraComponent() const noexcept { return extra.get(); }

private:
    std::unique_ptr<juce::Component> extra;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SectionWithExtra)
};

} // namespace brixolan
