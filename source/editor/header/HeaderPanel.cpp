/*
 * Lays out and paints the header strip and owns the controls that sit on it. Construction makes
 * the child components visible, and resized() then divides the width into four group rectangles,
 * keeps them as members and places the children inside them. paint() draws the panel, outlines,
 * label strips and screws from those stored rectangles, so a change to the layout moves the drawn
 * frames along with the controls. Children paint after their parent and therefore appear on top of
 * this decoration.
 */
#include "HeaderPanel.h"

#include "look/DrawingHelpers.h"
#include "look/Palette.h"

#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

namespace brixolan
{

namespace
{
    // A group's label strip: a solid bar over its left 62 %, then hatching
    // after a 6 px gap.
    void drawLabelStrip (juce::Graphics& g, juce::Rectangle<float> strip)
    {
        // For a strip 200 px wide the bar takes 124 px and leaves 76; after the gap the hatching
        // starts at 130 and is 70 px wide. When less than 6 px is left over, the hatching width is
        // held at zero instead of turning negative.
        const auto solid = juce::jmin (strip.getWidth(), strip.getWidth() * 0.62f);
        const auto rest = strip.getWidth() - solid;

        g.setColour (Palette::amber);
        g.fillRect (strip.withWidth (solid));
        HeaderPanel::drawHatching (g, { strip.getX() + solid + 6.0f, strip.getY(), juce::jmax (0.0f, rest - 6.0f),
                                        strip.getHeight() },
                                   Palette::amber);
    }

    // Insets the strip 16 px from each side, clear of the outline's rounded corners. An area at
    // least 8 px high gives a strip 5 px high; lower ones shrink it, down to zero.
    juce::Rectangle<float> topStrip (juce::Rectangle<float> area)
    {
        return { area.getX() + 16.0f, area.getY() + 1.5f, juce::jmax (0.0f, area.getWidth() - 32.0f),
                 juce::jmax (0.0f, juce::jmin (area.getHeight(), 8.0f) - 3.0f) };
    }

    juce::Rectangle<float> bottomStrip (juce::Rectangle<float> area)
    {
        // The strip sits in a band of up to 8 px along the lower edge, with 1.5 px free above and
        // below it.
        const auto band = juce::jmin (area.getHeight(), 8.0f);
        return { area.getX() + 16.0f, area.getBottom() - band + 1.5f, juce::jmax (0.0f, area.getWidth() - 32.0f),
                 juce::jmax (0.0f, band - 3.0f) };
    }
} // namespace

// Members are built in the order the class declares them, display first, so the initialisers use
// the parameter p: the processor reference is not yet bound when display is constructed.
HeaderPanel::HeaderPanel (BrixolanProcessor& p, PanelContext& context)
    : display (p, context),
      processor (p),
      tubeWindow (p),
      tubeDriveKnob (context, "tube_drive", "TUBE DRIVE", KnobStyle::Small),
      biasKnob (context, "tube_bias", "BIAS", KnobStyle::Small),
      warmthKnob (context, "tube_warmth", "WARMTH", KnobStyle::Small),
      tubeMixKnob (context, "tube_mix", "TUBE MIX", KnobStyle::Small),
      volumeKnob (context, "master_volume", "VOLUME", KnobStyle::Large),
      levelMeter (p)
{
    for (auto* child : std::initializer_list<juce::Component*> { &brandPlate, &tubeWindow, &tubeDriveKnob, &biasKnob,
                                                                 &warmthKnob, &tubeMixKnob, &display, &volumeKnob,
                                                                 &levelMeter })
        addAndMakeVisible (child);

    // Only the standalone program has audio and MIDI devices of its own to
    // set up; inside a host the button never appears.
    if (processor.wrapperType == juce::AudioProcessor::wrapperType_Standalone)
    {
        addAndMakeVisible (audioMidiButton);
        audioMidiButton.onClick = []
        {
            // There is no holder when the standalone wrapper has not created one; the click then
            // does nothing.
            if (auto* holder = juce::StandalonePluginHolder::getInstance())
                holder->showAudioSettingsDialog();
        };
    }
}

HeaderPanel::~HeaderPanel() = default;

void HeaderPanel::resized()
{
    // Integer layout; the group widths are proportions of the inner width.
    auto inner = juce::Rectangle<int> (14, 12, juce::jmax (0, getWidth() - 28), juce::jmax (0, getHeight() - 24));
    // Taken before any group is cut off, so that each share refers to the full inner width. A
    // header 1028 px wide has 1000 px inside: 200 for the brand, 310 for the tube, 290 for the
    // display, and the 164 left after three 12 px gaps for the output.
    const auto innerWidth = (float) inner.getWidth();

    brandArea = inner.removeFromLeft (juce::roundToInt (innerWidth * 0.2f));
    inner.removeFromLeft (12);
    tubeArea = inner.removeFromLeft (juce::roundToInt (innerWidth * 0.31f));
    inner.removeFromLeft (12);
    displayArea = inner.removeFromLeft (juce::roundToInt (innerWidth * 0.29f));
    inner.removeFromLeft (12);
    outputArea = inner;

    brandPlate.setBounds (brandArea.reduced (4));

    auto tube = tubeArea.reduced (6);
    auto knobs = tube.removeFromRight (juce::roundToInt ((float) tube.getWidth() * 0.3f));
    tube.removeFromRight (6);
    tubeWindow.setBounds (tube);

    // Whole-number division: an odd pixel stays empty at the right or bottom of the two-by-two
    // knob grid.
    const auto cellWidth = knobs.getWidth() / 2;
    const auto cellHeight = knobs.getHeight() / 2;
    tubeDriveKnob.setBounds (knobs.getX(), knobs.getY(), cellWidth, cellHeight);
    biasKnob.setBounds (knobs.getX() + cellWidth, knobs.getY(), cellWidth, cellHeight);
    warmthKnob.setBounds (knobs.getX(), knobs.getY() + cellHeight, cellWidth, cellHeight);
    tubeMixKnob.setBounds (knobs.getX() + cellWidth, knobs.getY() + cellHeight, cellWidth, cellHeight);

    display.setBounds (displayArea);

    auto output = outputArea.reduced (6);

    // A component starts out invisible, so this holds only if the constructor added the button.
    // Its strip is cut off before the meter and the knob are placed, which lets it span the whole
    // group and leaves them the height above.
    if (audioMidiButton.isVisible())
    {
        auto strip = output.removeFromBottom (24);
        audioMidiButton.setBounds (strip.reduced (4, 0));
    }

    levelMeter.setBounds (output.removeFromRight (juce::roundToInt ((float) output.getWidth() * 0.36f)));

    // Limits the knob to 20 px more than its width and centres it vertically: in a space 100 wide
    // and 160 high it is 120 high, with 20 px above and below.
    const auto knobHeight = juce::jmin (output.getHeight(), output.getWidth() + 20);
    volumeKnob.setBounds (output.getX(), output.getY() + (output.getHeight() - knobHeight) / 2, output.getWidth(),
                          knobHeight);
}

void HeaderPanel::paint (juce::Graphics& g)
{
    const juce::Rectangle<float> panel (2.0f, 2.0f, (float) juce::jmax (0, getWidth() - 4),
                                        (float) juce::jmax (0, getHeight() - 4));

    fillTexturedPanel (g, panel, Palette::panel, 6.0f);
    g.setColour (juce::Colours::black);
    g.drawRoundedRectangle (panel, 6.0f, 1.0f);

    for (const auto& area : { brandArea, outputArea })
    {
        g.setColour (Palette::amber);
        g.drawRoundedRectangle (area.toFloat(), 6.0f, 1.6f);
        drawLabelStrip (g, topStrip (area.toFloat()));
    }

    drawLabelStrip (g, bottomStrip (brandArea.toFloat()));

    // The tube and display groups share one outline and have no strips.
    const auto left = (float) tubeArea.getX() - 4.0f;
    // The outline reaches 4 px beyond the two groups at either side, which still fits in the 12 px
    // gaps to their neighbours.
    const auto right = (float) displayArea.getRight() + 4.0f;
    g.setColour (Palette::amber);
    g.drawRoundedRectangle ({ left, (float) tubeArea.getY() - 2.0f, juce::jmax (0.0f, right - left),
                              juce::jmax (0.0f, (float) tubeArea.getHeight() + 4.0f) },
                            6.0f, 1.6f);

    const auto centre = panel.getCentre();

    // Each screw centre lies 9 px inward from its corner; comparing the corner with the panel's
    // centre gives the direction.
    for (const auto corner : { panel.getTopLeft(), panel.getTopRight(), panel.getBottomLeft(), panel.getBottomRight() })
        drawScrew (g, { corner.x + (corner.x < centre.x ? 9.0f : -9.0f), corner.y + (corner.y < centre.y ? 9.0f : -9.0f) },
                   4.0f, 0.6f);
}

void HeaderPanel::drawHatching (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    // Restores the caller's clip region and colour on return, so drawing can continue unaffected
    // after the hatching.
    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (juce::Rectangle<int> (juce::roundToInt (area.getX()), juce::roundToInt (area.getY()),
                                              juce::roundToInt (area.getWidth()), juce::roundToInt (area.getHeight())));
    g.setColour (colour);

    const auto top = area.getY();
    const auto bottom = area.getBottom();
    const auto h = area.getHeight();

    // Starts one height left of the area, because a stripe's top lies that far right of its foot.
    // With x = 100 and a height of 5, the first foot is at 95 and its top begins at 100, so the
    // upper left corner is not left bare. The clip cuts off what sticks out at both ends.
    for (auto x0 = area.getX() - h; x0 < area.getRight(); x0 += 7.0f)
    {
        juce::Path stripe;
        stripe.startNewSubPath (x0, bottom);
        stripe.lineTo (x0 + 3.5f, bottom);
        stripe.lineTo (x0 + 3.5f + h, top);
        stripe.lineTo (x0 + h, top);
        stripe.closeSubPath();
        g.fillPath (stripe);
    }
}

} // namespace brixolan
