#pragma once

#include "BrixolanProcessor.h"
#include "PanelContext.h"
#include "controls/LabeledKnob.h"
#include "header/BrandPlate.h"
#include "header/DisplayPanel.h"
#include "header/LevelMeter.h"
#include "header/TubeWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace brixolan
{

// The strip across the top of the main panel, four groups from left to
// right: the brand plate; the tube window with the tube stage's four knobs;
// the display with its preset browser; the volume knob, the output meter
// and, in the standalone program only, the "AUDIO / MIDI" button that opens
// the audio and MIDI settings.
class HeaderPanel : public juce::Component
{
public:
    HeaderPanel (BrixolanProcessor& processor, PanelContext& context);
    ~HeaderPanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // Stripes 3.5 px wide every 7 px, leaning right at 45 degrees, clipped
    // to the area.
    static void drawHatching (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);

    DisplayPanel display;

private:
    BrixolanProcessor& processor;
    BrandPlate brandPlate;
    TubeWindow tubeWindow;
    LabeledKnob tubeDriveKnob;
    LabeledKnob biasKnob;
    LabeledKnob warmthKnob;
    LabeledKnob tubeMixKnob;
    LabeledKnob volumeKnob;
    LevelMeter levelMeter;
    juce::TextButton audioMidiButton { "AUDIO / MIDI", {} };
    juce::Rectangle<int> brandArea, tubeArea, displayArea, outputArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeaderPanel)
};

} // namespace brixolan
