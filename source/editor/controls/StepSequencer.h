#pragma once

#include "BrixolanProcessor.h"
#include "PanelContext.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace brixolan
{

// The arpeggiator's row of 16 step keys, one per step parameter, with an LED
// above each key that lights for the step being played and the step numbers
// below, dimmed beyond the sequence length. The keys change their step
// parameters through their attachments only and never report touches.
class StepSequencer : public juce::Component,
                      public juce::Timer
{
public:
    static constexpr int numSteps = 16;

    StepSequencer (BrixolanProcessor& processor, PanelContext& context);
    ~StepSequencer() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // Follows the engine's playing step and the sequence length; a tick that
    // sees neither change does nothing at all.
    void timerCallback() override;

    juce::TextButton& getKey (int index) { return *buttons[index]; }
    int getPlayingStep() const noexcept { return playingStep; }
    int getSequenceLength() const noexcept { return sequenceLength; }

private:
    BrixolanProcessor& processor;
    juce::OwnedArray<juce::TextButton> buttons;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ButtonAttachment> attachments;
    std::atomic<float>* sequenceLengthValue = nullptr;
    int playingStep = -1;
    int sequenceLength = numSteps;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepSequencer)
};

} // namespace brixolan
