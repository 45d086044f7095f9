#pragma once

#include <juce_events/juce_events.h>

namespace juce
{
// The message queue's own dispatch step, which the framework's modal loops
// use; the tests call it to run the message loop without those loops.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace brixolan::test
{

// Runs the message loop on this (the message) thread for a while: timers,
// async updates and posted callbacks are delivered as in a running program.
inline void runMessageLoop (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;

    while (juce::Time::getMillisecondCounterHiRes() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

// Delivers what is pending now, without waiting for more.
inline void dispatchPendingMessages()
{
    for (int i = 0; i < 10000 && juce::dispatchNextMessageOnSystemQueue (true); ++i)
    {
    }
}

} // namespace brixolan::test
