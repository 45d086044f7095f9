#pragma once

#include "EngineTypes.h"
#include "ParameterCache.h"
#include "PresetManager.h"
#include "SynthEngine.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace brixolan
{

// The audio processor both wrappers host. It owns every piece of
// per-instance state, turns each block and its MIDI into engine calls at the
// events' exact samples, and serves the host's programs and state.
//
// The editor reaches the audio side only through the public members:
// the parameter tree, the preset manager, the keyboard state, the two wheel
// values and the engine's meters.
class BrixolanProcessor : public juce::AudioProcessor
{
public:
    BrixolanProcessor();
    ~BrixolanProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // The parameter tree's type, the root tag of the state blob. Compare with
    // this rather than the live tree's type: a host thread restoring a state
    // replaces the live root while others read it.
    static constexpr const char* stateType = "BRIXOLAN";

    juce::AudioProcessorValueTreeState parameters;
    PresetManager presetManager;
    juce::MidiKeyboardState keyboardState;
    std::atomic<float> uiPitchBend { 0.0f };
    std::atomic<float> uiModWheel { 0.0f };
    SynthEngine engine;

private:
    HostPosition getHostPosition() const;
    void renderSegment (int start, int end, const HostPosition& position, double samplesPerBeat);
    void handleMidiEvent (const juce::MidiMessage& message);
    void restoreState (const juce::XmlElement& xml);

    ParameterCache parameterCache;
    EngineParams paramSnapshot;
    float midiPitchBend = 0.0f;
    float midiModWheel = 0.0f;
    juce::AudioBuffer<float> renderBuffer;

    // The VST3 wrapper builds its program parameter from the program count
    // it sees right after construction and turns any current program at or
    // beyond that count into a program change; remember that count.
    const int initialProgramCount;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrixolanProcessor)
};

} // namespace brixolan
