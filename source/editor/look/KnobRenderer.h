#pragma once

#include <juce_graphics/juce_graphics.h>

namespace brixolan
{

// The two knobs of the editor. Angles are radians clockwise from 12 o'clock.

// A new size x size image of the machined copper knob cap.
juce::Image renderKnobImage (int size);

// The copper knob with its drop shadow, drawn from a per-process cache of
// rendered images keyed by pixel size (1.25 times the physical size, 8 to
// 1024 pixels). The cache holds at most 65 images: when a new size is needed
// while it holds more than 64, it is emptied first.
void drawKnobCap (juce::Graphics& g, const juce::Rectangle<float>& bounds);

// The number of knob images cached at present.
int getKnobImageCacheSize();

void drawKnobPointer (juce::Graphics& g, juce::Point<float> centre, float radius, float angle);

// The display's black encoder knob with its pointer; its radius follows the
// width of the bounds.
void drawEncoderKnob (juce::Graphics& g, const juce::Rectangle<float>& bounds, float angle);

} // namespace brixolan
