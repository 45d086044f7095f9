/*
 * Hosts the main panel at its fixed logical size and fits it to the window with a single scaling
 * transform, so the panel is laid out in logical pixels at any window size. Building keeps a
 * strict order: the parameter tree goes into the shared context, then the panel is made, then the
 * limits and size are set, because the resized() call they cause uses the panel.
 */
#include "BrixolanEditor.h"

#include "BrixolanProcessor.h"
#include "look/Palette.h"

#include <cmath>

namespace brixolan
{

BrixolanEditor::BrixolanEditor (BrixolanProcessor& processor)
    : juce::AudioProcessorEditor (processor),
      pluginProcessor (processor),
      tooltipWindow (this, 600)
{
    context.parameters = &pluginProcessor.parameters;

    setLookAndFeel (&lookAndFeel);
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);

    mainPanel = std::make_unique<MainPanel> (pluginProcessor, context);

    context.onParameterTouched = [this] (const juce::String& parameterId)
    {
        if (mainPanel != nullptr)
            mainPanel->header.display.showParameter (parameterId);
    };

    addAndMakeVisible (*mainPanel);

    setResizable (true, true);
    setResizeLimits (800, 660, 2400, 1980);

    if (auto* constrainer = getConstrainer())
        constrainer->setFixedAspectRatio ((double) (1200.0f / 990.0f));

    setSize (initialWidth, initialHeight);
}

BrixolanEditor::~BrixolanEditor()
{
    // Another editor may still be open: the default goes back to the
    // framework's own, never to that editor's, which it sets on itself.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    // The look is a member and is destroyed before the component base, which must no longer point
    // at it by then.
    setLookAndFeel (nullptr);
}

void BrixolanEditor::paint (juce::Graphics& g)
{
    g.fillAll (Palette::background);
}

void BrixolanEditor::resized()
{
    // The smaller ratio keeps the whole panel visible: 1200 x 990 gives 0.75 both ways, the size
    // limits 0.5 and 1.5.
    const auto scale = juce::jmin ((float) getHeight() / (float) MainPanel::logicalHeight,
                                   (float) getWidth() / (float) MainPanel::logicalWidth);

    if (scale > 0.0f && std::isfinite (scale))
        panelScale = scale;

    mainPanel->setBounds (0, 0, MainPanel::logicalWidth, MainPanel::logicalHeight);
    mainPanel->setTransform (juce::AffineTransform::scale (panelScale));
}

} // namespace brixolan
