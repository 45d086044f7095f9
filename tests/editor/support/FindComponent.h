#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace brixolan::test
{

// The first component of that type in the tree below root (root included,
// depth first) for which matches is true; null when there is none.
template <typename ComponentType>
ComponentType* findComponent (juce::Component& root, const std::function<bool (ComponentType&)>& matches)
{
    if (auto* c = dynamic_cast<ComponentType*> (&root); c != nullptr && matches (*c))
        return c;

    for (auto* child : root.getChildren())
        if (auto* found = findComponent<ComponentType> (*child, matches))
            return found;

    return nullptr;
}

} // namespace brixolan::test
