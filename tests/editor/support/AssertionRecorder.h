#pragma once

#include <juce_core/juce_core.h>

namespace brixolan::test
{

// Turns every assertion the framework logs into a failure of the running
// test. Debug builds with JUCE_LOG_ASSERTIONS log them; release builds
// compile assertions out.
class AssertionRecorder : public juce::Logger
{
public:
    AssertionRecorder();
    ~AssertionRecorder() override;

    void logMessage (const juce::String& message) override;
};

} // namespace brixolan::test
