#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace brixolan
{

// Images that hold physical pixels, for the parts of the editor that repaint
// many times a second: drawn one to one they are plain copies, and what they
// hold is drawn once.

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

// The smallest area made of whole physical pixels at the given scale that
// holds the area, in the same logical space. An image rendered for it and
// drawn at its top-left corner puts every pixel exactly where drawing
// directly would, wherever the space's origin lies on a physical pixel.
juce::Rectangle<float> toWholePhysicalPixels (juce::Rectangle<float> area, float scale);

// Renders an area of logical space into a new image of physical pixels at
// the given scale: draw gets a context in the same logical coordinates. An
// RGB image (for a drawing that covers every pixel) is drawn by plain copies,
// without blending.
juce::Image renderPhysicalImage (float scale, juce::Rectangle<float> area,
                                 const std::function<void (juce::Graphics&)>& draw,
                                 juce::Image::PixelFormat format = juce::Image::ARGB);

// Writes into destination the mix of two images of the same size and format
// that lies the proportion 0..1 of the way from the first to the second (in
// steps of 1/256), pixel by pixel and channel by channel. On premultiplied
// pixels this mix is exact: drawn over any background it gives the same mix
// of the two images drawn over that background. The destination is replaced
// by a new image only when it is null or of another size or format.
void mixImages (juce::Image& destination, const juce::Image& from, const juce::Image& to, float proportion);

} // namespace brixolan
