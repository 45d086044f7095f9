#include "PhysicalImages.h"

#include <cmath>

namespace brixolan
{

void paintParentBehind (juce::Graphics& g, juce::Component& component)
{
    if (auto* parent = component.getParentComponent())
    {
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (-component.getPosition());
        g.reduceClipRegion (component.getBounds());
        parent->paint (g);
    }
}

void ParentBackdrop::draw (juce::Graphics& g, juce::Component& component)
{
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const juce::Point<int> size (juce::roundToInt ((float) component.getWidth() * scale),
                                 juce::roundToInt ((float) component.getHeight() * scale));

    if (image.isNull() || size != pixelSize)
    {
        pixelSize = size;
        image = juce::Image (juce::Image::ARGB, juce::jmax (1, size.x), juce::jmax (1, size.y), true,
                             juce::NativeImageType());
        juce::Graphics ig (image);
        ig.addTransform (juce::AffineTransform::scale (scale));
        paintParentBehind (ig, component);
    }

    juce::Graphics::ScopedSaveState state (g);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    drawPhysicalImage (g, image, {});
}

juce::Image renderPhysicalImage (float scale, juce::Rectangle<float> area,
                                 const std::function<void (juce::Graphics&)>& draw)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, (int) std::ceil (area.getWidth() * scale)),
                       juce::jmax (1, (int) std::ceil (area.getHeight() * scale)), true, juce::NativeImageType());
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::translation (-area.getX(), -area.getY()).scaled (scale));
    draw (g);
    return image;
}

void drawPhysicalImage (juce::Graphics& g, const juce::Image& image, juce::Point<float> topLeft)
{
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    g.drawImageTransformed (image, juce::AffineTransform::scale (1.0f / scale).translated (topLeft));
}

} // namespace brixolan
