#pragma once

#include "ImageTesting.h"

namespace brixolan::test
{

// Writes the picture to $BRIXOLAN_PNG_DIR/<name>.png when that variable is
// set, for looking at it by eye; does nothing otherwise.
inline void savePictureIfAsked (const juce::Image& image, const juce::String& name)
{
    if (const auto folder = juce::SystemStats::getEnvironmentVariable ("BRIXOLAN_PNG_DIR", {}); folder.isNotEmpty())
        savePng (image, juce::File (folder).getChildFile (name + ".png"));
}

} // namespace brixolan::test
