/*
 * Copies every message logged through it to stderr and fails the running test when one reports an
 * assertion.
 */
#include "AssertionRecorder.h"

#include <gtest/gtest.h>

#include <iostream>

namespace brixolan::test
{

AssertionRecorder::AssertionRecorder()
{
    juce::Logger::setCurrentLogger (this);
}

AssertionRecorder::~AssertionRecorder()
{
    // The framework keeps only a raw pointer, which must not outlive this object.
    juce::Logger::setCurrentLogger (nullptr);
}

void AssertionRecorder::logMessage (const juce::String& message)
{
    std::cerr << message << std::endl;

    if (message.startsWith ("JUCE Assertion failure"))
        ADD_FAILURE() << message;
}

} // namespace brixolan::test
