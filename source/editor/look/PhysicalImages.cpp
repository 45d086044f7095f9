/*
 * Renders drawings into images at the context's physical scale and paints them back with that
 * scale cancelled, so that one image pixel lands on one screen pixel. ParentBackdrop applies this
 * to a parent's surface, renderPhysicalImage to any drawing callback, and mixImages blends two
 * finished images of equal layout. An image suits only the scale it was rendered for, so a change
 * of scale calls for a new one.
 */
#include "PhysicalImages.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace brixolan
{

void paintParentBehind (juce::Graphics& g, juce::Component& component)
{
    // Without a parent nothing is drawn. The origin moves first, because the component's bounds,
    // used for the clip, are in the parent's coordinates: for a component at (30, 12) the parent's
    // origin lies at (-30, -12).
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

    // The rounded size is compared, not the image's own, which is at least 1 x 1; an empty
    // component would otherwise render again on every call.
    if (image.isNull() || size != pixelSize)
    {
        pixelSize = size;
        image = juce::Image (juce::Image::ARGB, juce::jmax (1, size.x), juce::jmax (1, size.y), true,
                             juce::NativeImageType());
        juce::Graphics ig (image);
        // The parent paints in logical units, so 100 x 40 at scale 1.5 fills all 150 x 60 pixels.
        ig.addTransform (juce::AffineTransform::scale (scale));
        paintParentBehind (ig, component);
    }

    juce::Graphics::ScopedSaveState state (g);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    drawPhysicalImage (g, image, {});
}

juce::Rectangle<float> toWholePhysicalPixels (juce::Rectangle<float> area, float scale)
{
    // Written as a negation so that a scale that is not a number is caught along with zero and
    // negative ones, before the division.
    if (! (scale > 0.0f))
        return area;

    // At scale 2, an extent from 10.3 to 15.3 becomes 20.6 to 30.6, widens to 20 to 31 and returns
    // as 10 to 15.5.
    return (area * scale).getSmallestIntegerContainer().toFloat() / scale;
}

juce::Image renderPhysicalImage (float scale, juce::Rectangle<float> area,
                                 const std::function<void (juce::Graphics&)>& draw, juce::Image::PixelFormat format)
{
    juce::Image image (format, juce::jmax (1, (int) std::ceil (area.getWidth() * scale)),
                       juce::jmax (1, (int) std::ceil (area.getHeight() * scale)), true, juce::NativeImageType());
    juce::Graphics g (image);
    // The area's corner moves to the origin in logical units before the scaling; the other order
    // would shift by unscaled pixels.
    g.addTransform (juce::AffineTransform::translation (-area.getX(), -area.getY()).scaled (scale));
    draw (g);
    return image;
}

void mixImages (juce::Image& destination, const juce::Image& from, const juce::Image& to, float proportion)
{
    jassert (from.getBounds() == to.getBounds() && from.getFormat() == to.getFormat());

    // The new image need not be cleared, since the loops below write all the pixel bytes of each
    // line.
    if (destination.isNull() || destination.getBounds() != from.getBounds() || destination.getFormat() != from.getFormat())
        destination = juce::Image (from.getFormat(), from.getWidth(), from.getHeight(), false, juce::NativeImageType());

    const juce::Image::BitmapData source (from, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData target (to, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData mix (destination, juce::Image::BitmapData::writeOnly);

    // The mix treats every byte of a line alike, so the layout of the
    // channels does not matter as long as all three images share it.
    jassert (source.pixelStride == target.pixelStride && source.pixelStride == mix.pixelStride);

    // 0.25 gives 64. At 0 and 256 the formula returns the first or the second image's bytes
    // unchanged.
    const auto weight = (std::uint64_t) juce::jlimit (0, 256, juce::roundToInt (proportion * 256.0f));
    const auto bytesPerLine = (size_t) from.getWidth() * (size_t) source.pixelStride;

    // Eight bytes at a time, every other byte in a 16-bit lane of its own: a
    // lane never holds more than 255 x 256 + 128, so none spills into the
    // next.
    constexpr std::uint64_t evenBytes = 0x00ff00ff00ff00ffull;
    constexpr std::uint64_t half = 0x0080008000800080ull;

    for (int y = 0; y < from.getHeight(); ++y)
    {
        const auto* a = source.getLinePointer (y);
        const auto* b = target.getLinePointer (y);
        auto* out = mix.getLinePointer (y);
        size_t i = 0;

        for (; i + 8 <= bytesPerLine; i += 8)
        {
            std::uint64_t wa, wb;
            std::memcpy (&wa, a + i, 8);
            std::memcpy (&wb, b + i, 8);

            // Bytes 100 and 200 at weight 64 give 19200 + 12800 + 128 = 32128, and the shift
            // leaves 125. The mask then drops the low bits that came down from the lane above.
            const auto even = (((wa & evenBytes) * (256 - weight) + (wb & evenBytes) * weight + half) >> 8) & evenBytes;
            // The odd bytes are shifted down before the products, so their results already end in
            // the odd positions and need no shift back.
            const auto odd = (((wa >> 8) & evenBytes) * (256 - weight) + ((wb >> 8) & evenBytes) * weight + half)
                           & ~evenBytes;
            const auto result = even | odd;
            std::memcpy (out + i, &result, 8);
        }

        // Bytes left over when a line is no multiple of eight, by the same formula so that no edge
        // shows: 15 bytes leave 7.
        for (; i < bytesPerLine; ++i)
            out[i] = (juce::uint8) ((a[i] * (256u - (unsigned int) weight) + b[i] * (unsigned int) weight + 128u) >> 8);
    }
}

void drawPhysicalImage (juce::Graphics& g, const juce::Image& image, juce::Point<float> topLeft)
{
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // The scaling comes first, so topLeft stays in logical units and is not divided by the scale.
    g.drawImageTransformed (image, juce::AffineTransform::scale (1.0f / scale).translated (topLeft));
}

} // namespace brixolan
