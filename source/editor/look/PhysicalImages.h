#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace brixolan
{

// Paints what a component's parent paints behind it: its own surface,
// without its other children. A component that draws this first can be
// opaque, and its repaints then leave the parent, and everything behind the
// parent, alone. Only for a parent whose painting behind the component is
// opaque and does not change while the component's size stays.
void paintParentBehind (juce::Graphics& g, juce::Component& component);

// The same, from an image of physical pixels, rendered again only when the
// component's pixel size changes or after forget().
class ParentBackdrop
{
public:
    void draw (juce::Graphics& g, juce::Component& component);
    void forget() { image = {}; }

private:
    juce::Image image;
    juce::Point<int> pixelSize;
};

// Draws an image that holds physical pixels one to one, its top-left corner
// at a point of the component's logical space: with the cheapest resampling
// this is a plain copy to the nearest pixel.
void drawPhysicalImage (juce::Graphics& g, const juce::Image& image, juce::Point<float> topLeft);

} // namespace brixolan
