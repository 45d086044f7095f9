#pragma once

#include <juce_graphics/juce_graphics.h>

namespace brixolan::test
{

// Presses the mouse on a window that another part of the process (a hosted
// plug-in, with its own copy of the framework and its own connection to the
// X server) has embedded in one of the host's windows. The press goes through
// the X server as an event for the innermost window at that place, so the
// plug-in receives it as it receives a user's press.
class EmbeddedWindowPointer
{
public:
    // hostWindow: the native handle of the host's window (its peer's).
    explicit EmbeddedWindowPointer (void* hostWindow);
    ~EmbeddedWindowPointer();

    // True once a window inside the host's lies at the position, given in
    // the host window's pixels (the embedded window is mapped a moment after
    // the plug-in creates it).
    bool hasEmbeddedWindowAt (juce::Point<int> position);

    // Presses the left button there, without releasing it; false when no
    // embedded window lies there.
    bool pressAt (juce::Point<int> position);

private:
    struct Target;
    bool findEmbeddedWindowAt (juce::Point<int> position, Target& target);

    void* display = nullptr;
    unsigned long host = 0;

    JUCE_DECLARE_NON_COPYABLE (EmbeddedWindowPointer)
};

} // namespace brixolan::test
