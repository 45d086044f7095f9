/*
 * Hashes the pixels of four decorations into one text; three come as images, while the panel is
 * first painted into one here.
 */
#include "DeterminismProbe.h"

#include "ImageTesting.h"
#include "look/DrawingHelpers.h"
#include "look/KnobRenderer.h"
#include "look/Palette.h"

namespace brixolan::test
{

juce::String describeImageHashes()
{
    const auto texturedPanel = paintImage (300, 120, [] (juce::Graphics& g)
    {
        fillTexturedPanel (g, { 3.5f, 2.0f, 290.0f, 110.0f }, Palette::panel, 6.0f);
    });

    juce::String text;
    // The cast keeps all 64 bits, so a hash with its top bit set still prints as plain hex digits,
    // without a minus sign.
    text << "image noise " << juce::String::toHexString ((juce::int64) hashImage (makeNoiseTexture())) << "\n"
         << "image lcd " << juce::String::toHexString ((juce::int64) hashImage (getLcdGridImage())) << "\n"
         << "image knob " << juce::String::toHexString ((juce::int64) hashImage (renderKnobImage (96))) << "\n"
         << "image panel " << juce::String::toHexString ((juce::int64) hashImage (texturedPanel));
    return text;
}

} // namespace brixolan::test
