#include "sections/SectionWithExtra.h"

namespace brixolan
{

SectionWithExtra::SectionWithExtra (const juce::String& title)
    : SectionPanel (title)
{
}

SectionWithExtra::~SectionWithExtra()
{
    // Leaves the group that shows it before the groups go.
    extra.reset();
}

juce::Component* SectionWithExtra::setExtraComponent (std::unique_ptr<juce::Component> component)
{
    extra = std::move (component);
    return extra.get();
}

} // namespace brixolan
