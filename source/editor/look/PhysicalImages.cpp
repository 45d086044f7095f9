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

juce::Rectangle<float> toWholePhysicalPixels (juce::Rectangle<float> area, float scale)
{
    if (! (scale > 0.0f))
        return area;

    return (area * scale).getSmallestIntegerContainer().toFloat() / scale;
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

void mixImages (juce::Image& destination, const juce::Image& from, const juce::Image& to, float proportion)
{
    jassert (from.getBounds() == to.getBounds());
    jassert (from.getFormat() == juce::Image::ARGB && to.getFormat() == juce::Image::ARGB);

    if (destination.isNull() || destination.getBounds() != from.getBounds())
        destination = juce::Image (juce::Image::ARGB, from.getWidth(), from.getHeight(), false, juce::NativeImageType());

    const juce::Image::BitmapData source (from, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData target (to, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData mix (destination, juce::Image::BitmapData::writeOnly);

    // All three hold whole 4-byte pixels; the mix treats every byte alike,
    // so the order of the channels does not matter.
    jassert (source.pixelStride == 4 && target.pixelStride == 4 && mix.pixelStride == 4);

    const auto weight = (unsigned int) juce::jlimit (0, 256, juce::roundToInt (proportion * 256.0f));
    const auto bytesPerLine = (size_t) from.getWidth() * 4;

    for (int y = 0; y < from.getHeight(); ++y)
    {
        const auto* a = source.getLinePointer (y);
        const auto* b = target.getLinePointer (y);
        auto* out = mix.getLinePointer (y);

        for (size_t i = 0; i < bytesPerLine; ++i)
            out[i] = (juce::uint8) ((a[i] * (256u - weight) + b[i] * weight + 128u) >> 8);
    }
}

void drawPhysicalImage (juce::Graphics& g, const juce::Image& image, juce::Point<float> topLeft)
{
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    g.drawImageTransformed (image, juce::AffineTransform::scale (1.0f / scale).translated (topLeft));
}

} // namespace brixolan
