/*
 * Shows 16 step keys and follows the engine's playback by polling. The keys write their parameters
 * through attachments, while a timer on the message thread reads the playing step and the sequence
 * length and caches them. paint uses just those cached values, so the LEDs and numbers change when
 * timerCallback sees a difference and asks for a repaint.
 */
#include "controls/StepSequencer.h"

#include "ValueTexts.h"
#include "look/BrixolanLookAndFeel.h"
#include "look/DrawingHelpers.h"
#include "look/Fonts.h"
#include "look/Palette.h"

namespace brixolan
{

StepSequencer::StepSequencer (BrixolanProcessor& processorToUse, PanelContext& context)
    : processor (processorToUse)
{
    auto& tree = context.parameters != nullptr ? *context.parameters : processor.parameters;

    for (int i = 0; i < numSteps; ++i)
    {
        auto* key = buttons.add (new juce::TextButton());
        key->setClickingTogglesState (true);
        key->setTooltip ("Step " + juce::String (i + 1));
        addAndMakeVisible (key);

        // A step without a parameter still gets a key but no attachment, so positions in the two
        // arrays need not match.
        if (tree.getParameter (stepParameterId (i)) != nullptr)
            attachments.add (new juce::AudioProcessorValueTreeState::ButtonAttachment (tree, stepParameterId (i), *key));
    }

    // Null when the parameter does not exist; timerCallback then uses the full 16 steps.
    sequenceLengthValue = processor.parameters.getRawParameterValue ("seq_length");
    startTimer (33);
}

StepSequencer::~StepSequencer()
{
    stopTimer();
    attachments.clear();
}

void StepSequencer::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto ledStrip = juce::jmin (h, 16);
    const auto numberStrip = juce::jmin (h - ledStrip, 16);
    const auto keyArea = h - ledStrip - numberStrip;
    // At 800 x 100 a column is 50 and the strips leave 68, so keys are 44 square, the first at (3,
    // 28). When height is short, the LED strip is served first, then the numbers, then the keys.
    const auto column = juce::roundToInt ((float) w / 16.0f);
    const auto side = juce::jmax (0, juce::jmin (keyArea, column - 6));

    // Each column's left edge is computed from the full width, so rounding does not add up: at
    // width 810 the last column starts at 759, not at 15 * 51 = 765.
    for (int i = 0; i < numSteps; ++i)
        buttons[i]->setBounds (juce::roundToInt ((float) (i * w) / 16.0f) + (column - side) / 2,
                               ledStrip + (keyArea - side) / 2, side, side);
}

void StepSequencer::paint (juce::Graphics& g)
{
    const auto h = getHeight();
    const auto columnWidth = (float) getWidth() / 16.0f;
    const auto ledY = (float) (juce::jmin (h, 16) / 2);
    const auto numberStrip = juce::jmin (h - juce::jmin (h, 16), 16);

    g.setFont (makeUiFont (12.0f));

    for (int i = 0; i < numSteps; ++i)
    {
        drawLed (g, { ((float) i + 0.5f) * columnWidth, ledY }, 3.2f, i == playingStep, 1.0f);

        g.setColour (i < sequenceLength ? Palette::cream : Palette::dimText);
        g.drawText (juce::String (i + 1),
                    juce::Rectangle<float> ((float) i * columnWidth, (float) (h - numberStrip), columnWidth, (float) numberStrip),
                    juce::Justification::centred, true);
    }
}

void StepSequencer::timerCallback()
{
    // Relaxed order is enough, as the step is used on its own and no other data is read on the
    // strength of it.
    const auto step = (int) processor.engine.meters.arpStep.load (std::memory_order_relaxed);
    const auto length = sequenceLengthValue != nullptr ? (int) sequenceLengthValue->load() : numSteps;

    if (step == playingStep && length == sequenceLength)
        return;

    playingStep = step;
    sequenceLength = length;

    for (int i = 0; i < numSteps; ++i)
    {
        auto* key = buttons[i];
        key->setAlpha (i < sequenceLength ? 1.0f : 0.35f);
        key->getProperties().set (BrixolanLookAndFeel::hotProperty, i == playingStep);
        // Setting a property does not redraw a component, so the key needs an explicit repaint.
        key->repaint();
    }

    repaint();
}

} // namespace brixolan
