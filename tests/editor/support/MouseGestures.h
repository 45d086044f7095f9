#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace brixolan::test
{

// Mouse events of the main mouse source, handed straight to a component's
// handlers as the framework would deliver them: a press, drags measured
// from where it began, and the release.
class MouseGesture
{
public:
    MouseGesture (juce::Component& target, juce::Point<float> start)
        : component (target), downPosition (start)
    {
        component.mouseDown (makeEvent (start, true));
    }

    void dragTo (juce::Point<float> position)
    {
        lastPosition = position;
        component.mouseDrag (makeEvent (position, true));
    }

    void dragBy (float dy) { dragTo (downPosition.translated (0.0f, dy)); }

    void release() { component.mouseUp (makeEvent (lastPosition, false)); }

private:
    juce::MouseEvent makeEvent (juce::Point<float> position, bool buttonDown) const
    {
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(), position,
                 buttonDown ? juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys(),
                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                 juce::MouseInputSource::defaultTiltY, &component, &component, now, downPosition, now, 1,
                 position != downPosition };
    }

    juce::Component& component;
    juce::Point<float> downPosition;
    juce::Point<float> lastPosition = downPosition;
};

} // namespace brixolan::test
