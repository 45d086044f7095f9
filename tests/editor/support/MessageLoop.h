#pragma once

#include "WaitFor.h"

#include <juce_events/juce_events.h>

namespace juce
{
// The message queue's own dispatch step, which the framework's modal loops
// use; the tests call it to run the message loop without those loops.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace brixolan::test
{

// Delivers one pending message (a timer, an async update, a posted
// callback, a window event), or sleeps a moment when none is pending.
inline void dispatchOneMessageOrYield()
{
    if (! juce::dispatchNextMessageOnSystemQueue (true))
        juce::Thread::sleep (1);
}

// Runs the message loop on this (the message) thread until condition holds,
// delivering timers, async updates and posted callbacks as a running program
// does; false when the deadline passed first. Use it in an ASSERT or EXPECT
// with a message that tells what was seen.
inline bool runMessageLoopUntil (const std::function<bool()>& condition,
                                 std::chrono::milliseconds deadline = waitDeadline)
{
    return pollUntil (condition, dispatchOneMessageOrYield, deadline);
}

// Runs the message loop for a while. Only for letting time pass where the
// passing of time is itself what a test exercises (a stress run, a soak):
// never to wait for something to happen, which runMessageLoopUntil does.
inline void runMessageLoop (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;

    while (juce::Time::getMillisecondCounterHiRes() < end)
        dispatchOneMessageOrYield();
}

// Delivers what is pending now, without waiting for more.
inline void dispatchPendingMessages()
{
    for (int i = 0; i < 10000 && juce::dispatchNextMessageOnSystemQueue (true); ++i)
    {
    }
}

} // namespace brixolan::test
