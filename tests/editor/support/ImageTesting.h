#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>

namespace brixolan::test
{

// A fingerprint of every pixel of an image (FNV-1a over the ARGB values).
inline std::uint64_t hashImage (const juce::Image& image)
{
    std::uint64_t hash = 0xcbf29ce484222325ull;
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < image.getHeight(); ++y)
    {
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto argb = pixels.getPixelColour (x, y).getARGB();

            for (int shift = 0; shift < 32; shift += 8)
            {
                hash ^= (argb >> shift) & 0xffu;
                hash *= 0x100000001b3ull;
            }
        }
    }

    return hash;
}

// Paints with a drawing function into a new image of that size over a plain
// background.
inline juce::Image paintImage (int width, int height, const std::function<void (juce::Graphics&)>& draw,
                               juce::Colour background = juce::Colours::black)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    g.fillAll (background);
    draw (g);
    return image;
}

// A component and its children painted as a window would paint them.
inline juce::Image paintComponent (juce::Component& component, juce::Colour background = juce::Colours::black)
{
    return paintImage (component.getWidth(), component.getHeight(),
                       [&] (juce::Graphics& g) { component.paintEntireComponent (g, false); },
                       background);
}

// The mean perceived brightness (0..1) of a rectangle of an image.
inline float meanBrightness (const juce::Image& image, juce::Rectangle<int> area)
{
    area = area.getIntersection (image.getBounds());
    double sum = 0.0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            sum += image.getPixelAt (x, y).getPerceivedBrightness();

    return area.isEmpty() ? 0.0f : (float) (sum / (double) (area.getWidth() * area.getHeight()));
}

inline bool imagesEqual (const juce::Image& a, const juce::Image& b)
{
    return a.getBounds() == b.getBounds() && hashImage (a) == hashImage (b);
}

// Saves an image as PNG (for looking at a test's picture by eye).
inline void savePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat().writeImageToStream (image, stream);
}

// Writes the picture to $BRIXOLAN_PNG_DIR/<name>.png when that variable is
// set, for looking at it by eye; does nothing otherwise.
inline void savePictureIfAsked (const juce::Image& image, const juce::String& name)
{
    if (const auto folder = juce::SystemStats::getEnvironmentVariable ("BRIXOLAN_PNG_DIR", {}); folder.isNotEmpty())
        savePng (image, juce::File (folder).getChildFile (name + ".png"));
}

} // namespace brixolan::test
