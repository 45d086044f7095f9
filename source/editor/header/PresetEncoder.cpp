#include "PresetEncoder.h"

#include "look/BrixolanLookAndFeel.h"

#include <cmath>

namespace brixolan
{

PresetEncoder::PresetEncoder()
    : juce::Slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox)
{
    // A range far beyond any turning, in whole detents: the value never
    // meets an end in practice, and the browser acts on its changes.
    setRange (-1000000.0, 1000000.0, 1.0);
    setValue (0.0, juce::dontSendNotification);
    setRotaryParameters (0.0f, juce::MathConstants<float>::twoPi, false);
    getProperties().set (BrixolanLookAndFeel::styleProperty, "encoder");
}

void PresetEncoder::step (int detents)
{
    if (detents != 0)
        setValue (getValue() + detents, juce::sendNotificationSync);
}

void PresetEncoder::mouseDown (const juce::MouseEvent& e)
{
    dragging = isEnabled() && ! e.mods.isPopupMenu();
    dragStart = e.position;
    detentsDragged = 0;
}

void PresetEncoder::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging || ! isEnabled())
        return;

    // Truncation toward zero: a detent counts once its whole distance has
    // been dragged, in either direction, and dragging back takes it back.
    const auto travel = (e.position.x - dragStart.x) + (dragStart.y - e.position.y);
    const auto detents = (int) (travel / (float) pixelsPerDetent);
    const auto change = detents - detentsDragged;
    detentsDragged = detents;
    step (change);
}

void PresetEncoder::mouseUp (const juce::MouseEvent&)
{
    dragging = false;
}

void PresetEncoder::mouseDoubleClick (const juce::MouseEvent&)
{
}

void PresetEncoder::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (! isEnabled() || ! isScrollWheelEnabled())
    {
        juce::Component::mouseWheelMove (e, wheel);
        return;
    }

    // Some platforms deliver one notch twice with the same time stamp.
    if (e.eventTime == lastWheelTime || e.mods.isAnyMouseButtonDown())
        return;

    lastWheelTime = e.eventTime;

    auto amount = std::abs (wheel.deltaX) > std::abs (wheel.deltaY) ? -wheel.deltaX : wheel.deltaY;

    if (wheel.isReversed)
        amount = -amount;

    if (! std::isfinite (amount) || amount == 0.0f)
        return;

    // A notch is one detent however far the platform says it went.
    if (! wheel.isSmooth)
    {
        step (amount > 0.0f ? 1 : -1);
        return;
    }

    smoothTravel += amount;
    const auto detents = (int) (smoothTravel / smoothTravelPerDetent);
    smoothTravel -= (float) detents * smoothTravelPerDetent;
    step (detents);
}

double PresetEncoder::valueToProportionOfLength (double value)
{
    const auto turns = value / detentsPerTurn;
    return turns - std::floor (turns);
}

double PresetEncoder::proportionOfLengthToValue (double proportion)
{
    return std::floor (getValue() / detentsPerTurn) * detentsPerTurn + proportion * detentsPerTurn;
}

} // namespace brixolan
