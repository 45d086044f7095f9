#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace brixolan::test
{

// How long a test waits for something that should happen soon. Machines that
// run tests are often busy with other work, and sanitizer builds are several
// times slower: a test waits for the condition it needs, never for a fixed
// time, and gives up only after this generous deadline.
inline constexpr std::chrono::milliseconds waitDeadline { 60000 };

// Calls step until condition holds or the deadline passes; true when the
// condition held. step does one unit of work (delivers messages, yields);
// the condition is checked before the first step and after each one.
inline bool pollUntil (const std::function<bool()>& condition,
                       const std::function<void()>& step,
                       std::chrono::milliseconds deadline = waitDeadline)
{
    const auto end = std::chrono::steady_clock::now() + deadline;

    while (! condition())
    {
        if (std::chrono::steady_clock::now() >= end)
            return condition();

        step();
    }

    return true;
}

// Waits on this thread, without a message loop, until condition holds (for
// instance until another thread has done some work); true when it held.
inline bool waitUntil (const std::function<bool()>& condition, std::chrono::milliseconds deadline = waitDeadline)
{
    return pollUntil (condition, [] { std::this_thread::sleep_for (std::chrono::milliseconds (1)); }, deadline);
}

} // namespace brixolan::test
