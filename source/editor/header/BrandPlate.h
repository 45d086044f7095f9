#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace brixolan
{

// The engraved copper name plate of the header: brushed metal with a glare,
// bevelled edges and four screws, the product name and the tagline cut into
// it. Purely decorative: no state, no input, no timer.
class BrandPlate : public juce::Component
{
public:
    BrandPlate() = default;

    void paint (juce::Graphics& g) override;

    // The line engraved under the name.
    static constexpr const char* tagline = "POLYPHONIC TUBE SYNTHESIZER";

    // Where the plate and its lettering go in a component of a given size:
    // a 2.5 : 1 plate as large as fits, centred in the area inside a 2 px
    // margin.
    struct Geometry
    {
        juce::Rectangle<float> plate;
        float corner = 0.0f;
        juce::Rectangle<float> textArea, nameBox, taglineBox;
        float depth = 0.0f; // engraving depth of the lettering
    };

    static Geometry getGeometry (float width, float height);
};

// The outline of a line of text set from x = 0 on the baseline y = 0, with
// the tracking as extra font units after every character.
juce::Path createTextPath (const juce::String& text, const juce::Font& font, float tracking);

// The path scaled uniformly to touch the box on its limiting side, centred
// on the box. A path without width or height is returned as it is.
juce::Path fitPathInto (const juce::Path& path, juce::Rectangle<float> box);

// Fills the path as lettering cut into the plate, depth in pixels.
void drawEngravedPath (juce::Graphics& g, const juce::Path& path, float depth);

} // namespace brixolan
