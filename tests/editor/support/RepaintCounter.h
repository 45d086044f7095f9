#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace brixolan::test
{

// Counts the repaints asked of a visible component. It installs a probe as
// the component's cached image (the component owns and deletes it), which
// sees every repaint call before a window would. While it is installed the
// component paints nothing, so use it only to count.
class RepaintCounter
{
public:
    explicit RepaintCounter (juce::Component& componentToWatch)
        : component (componentToWatch)
    {
        component.setCachedComponentImage (new Probe (count));
        count = 0;
    }

    ~RepaintCounter()
    {
        component.setCachedComponentImage (nullptr);
    }

    int getCount() const noexcept { return count; }
    void reset() noexcept { count = 0; }

private:
    struct Probe : public juce::CachedComponentImage
    {
        explicit Probe (int& counter) : count (counter) {}

        void paint (juce::Graphics&) override {}
        bool invalidateAll() override { ++count; return false; }
        bool invalidate (const juce::Rectangle<int>&) override { ++count; return false; }
        void releaseResources() override {}

        int& count;
    };

    juce::Component& component;
    int count = 0;

    JUCE_DECLARE_NON_COPYABLE (RepaintCounter)
};

} // namespace brixolan::test
