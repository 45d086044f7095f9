#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace brixolan::test
{

// Puts a component in a window of its own and drives it with pointer events
// through that window's peer, the way the platform delivers them: the
// framework's input source then really holds the button down, counts double
// clicks and routes the events to the component under the pointer.
//
// Presses, drags and releases come from a pen source: unlike the mouse, a
// pen's buttons and hit tests go by the positions of its events, not by
// where the desktop's real pointer is (the framework offers no touch source
// on Linux). The wheel is a mouse wheel.
class DesktopPointer
{
public:
    explicit DesktopPointer (juce::Component& componentToDrive)
        : component (componentToDrive)
    {
        component.setVisible (true);
        component.addToDesktop (0);
        peer = component.getPeer();
        jassert (peer != nullptr);
    }

    ~DesktopPointer()
    {
        if (isDown)
            release (lastPosition);

        component.removeFromDesktop();
    }

    // Positions are in the component's own coordinates.
    void press (juce::Point<float> position, juce::ModifierKeys modifiers = {})
    {
        // The pointer comes to the place first: a press goes to what it is over.
        send (position, modifiers);
        send (position, modifiers.withFlags (juce::ModifierKeys::leftButtonModifier));
        isDown = true;
    }

    void drag (juce::Point<float> position)
    {
        send (position, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
    }

    void release (juce::Point<float> position)
    {
        send (position, {});
        isDown = false;
    }

    // A single click, far enough in time from the last one not to pair with it.
    void click (juce::Point<float> position, juce::ModifierKeys modifiers = {})
    {
        time += 1000;
        press (position, modifiers);
        release (position);
    }

    // Two clicks close together.
    void doubleClick (juce::Point<float> position)
    {
        click (position);
        press (position);
        release (position);
    }

    void wheel (juce::Point<float> position, float deltaY)
    {
        juce::MouseWheelDetails details {};
        details.deltaX = 0.0f;
        details.deltaY = deltaY;
        details.isReversed = false;
        details.isSmooth = false;
        details.isInertial = false;
        peer->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, position, nextTime(), details);
    }

    juce::Point<float> centreOf (const juce::Component& child) const
    {
        return component.getLocalPoint (&child, child.getLocalBounds().getCentre()).toFloat();
    }

private:
    void send (juce::Point<float> position, juce::ModifierKeys modifiers)
    {
        // As the platform layer does: the event's keys and buttons become the
        // current modifiers before the event is handled.
        lastPosition = position;
        juce::ModifierKeys::currentModifiers = modifiers;

        // The window may have been closed under the pointer: what the user
        // does after that reaches no window.
        if (! juce::ComponentPeer::isValidPeer (peer))
            return;

        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::pen, position, modifiers,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                nextTime());
    }

    juce::int64 nextTime()
    {
        return time += 20;
    }

    juce::Component& component;
    juce::ComponentPeer* peer = nullptr;
    juce::int64 time = juce::Time::currentTimeMillis();
    juce::Point<float> lastPosition;
    bool isDown = false;
};

} // namespace brixolan::test
