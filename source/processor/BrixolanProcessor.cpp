#include "BrixolanProcessor.h"

#include "BrixolanEditor.h"

#include "FactoryPresets.h"
#include "ParameterLayout.h"
#include "StateBlob.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace brixolan
{

namespace
{
    // Host tempo and position are outside input. A tempo is used only when it
    // is finite and positive, and is held to a range in which the beat
    // arithmetic stays finite and the arpeggiator's step walk stays short; a
    // position only when it is finite and of a size a transport can reach.
    constexpr double minHostTempo = 1.0;
    constexpr double maxHostTempo = 1000.0;
    constexpr double maxHostPosition = 1.0e9;

    bool isUsableTempo (double bpm) noexcept { return std::isfinite (bpm) && bpm > 0.0; }
    bool isUsablePosition (double ppq) noexcept { return std::isfinite (ppq) && std::abs (ppq) <= maxHostPosition; }

    constexpr const char* presetNameProperty = "presetName";
    constexpr const char* presetIndexProperty = "presetIndex";
    constexpr const char* parameterType = "PARAM";
    constexpr const char* idProperty = "id";
    constexpr const char* valueProperty = "value";

    // The stored index as an integer, 0 when it is missing or not a number.
    int presetIndexFrom (const juce::var& stored)
    {
        if (stored.isInt() || stored.isInt64() || stored.isBool())
            return (int) stored;

        const auto text = stored.toString().trim();
        int index = 0;
        const auto* begin = text.toRawUTF8();
        const auto result = std::from_chars (begin, begin + std::strlen (begin), index);
        return result.ec == std::errc() ? index : 0;
    }
}

BrixolanProcessor::BrixolanProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, stateType, createParameterLayout()),
      presetManager (parameters),
      parameterCache (parameters),
      initialProgramCount (getNumPrograms())
{
}

BrixolanProcessor::~BrixolanProcessor() = default;

const juce::String BrixolanProcessor::getName() const
{
    return "BRIXOLAN";
}

void BrixolanProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    engine.prepare (sampleRate);
    renderBuffer.setSize (2, juce::jmax (1, maximumExpectedSamplesPerBlock), false, true, true);
    keyboardState.reset();
}

void BrixolanProcessor::releaseResources()
{
}

void BrixolanProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;

    const auto numSamples = buffer.getNumSamples();

    keyboardState.processNextMidiBuffer (midi, 0, numSamples, true);

    parameterCache.fillEngineParams (paramSnapshot);
    engine.setParams (paramSnapshot);

    if (renderBuffer.getNumSamples() < numSamples)
        renderBuffer.setSize (2, numSamples, false, false, true);

    const auto position = getHostPosition();

    // The beat position advances at the tempo the engine plays at.
    const auto engineTempo = position.valid ? position.bpm : (double) paramSnapshot.arp_tempo;
    const auto samplesPerBeat = engine.sampleRate * 60.0 / juce::jmax (engineTempo, minHostTempo);

    int segmentStart = 0;

    for (const auto metadata : midi)
    {
        const auto eventTime = juce::jlimit (0, numSamples, metadata.samplePosition);

        if (segmentStart < eventTime)
            renderSegment (segmentStart, eventTime, position, samplesPerBeat);

        segmentStart = juce::jmax (segmentStart, eventTime);

        // Only channel messages act; longer ones (system exclusive) are
        // skipped before they are copied.
        if (metadata.numBytes <= 3)
            handleMidiEvent (metadata.getMessage());
    }

    if (segmentStart < numSamples)
        renderSegment (segmentStart, numSamples, position, samplesPerBeat);

    const auto numChannels = buffer.getNumChannels();

    if (numChannels >= 2)
    {
        buffer.copyFrom (0, 0, renderBuffer, 0, 0, numSamples);
        buffer.copyFrom (1, 0, renderBuffer, 1, 0, numSamples);

        for (int channel = 2; channel < numChannels; ++channel)
            buffer.clear (channel, 0, numSamples);
    }
    else if (numChannels == 1)
    {
        buffer.copyFrom (0, 0, renderBuffer.getReadPointer (0), numSamples, 0.5f);
        buffer.addFrom (0, 0, renderBuffer, 1, 0, numSamples, 0.5f);
    }
}

HostPosition BrixolanProcessor::getHostPosition() const
{
    HostPosition position;
    position.bpm = paramSnapshot.arp_tempo;
    position.ppqPosition = 0.0;
    position.isPlaying = false;
    position.valid = false;

    // The standalone program has no transport to follow.
    if (wrapperType == wrapperType_Standalone)
        return position;

    if (auto* playHead = getPlayHead())
    {
        if (const auto info = playHead->getPosition())
        {
            if (const auto bpm = info->getBpm(); bpm.hasValue() && isUsableTempo (*bpm))
            {
                position.bpm = juce::jlimit (minHostTempo, maxHostTempo, *bpm);
                position.valid = true;
            }

            if (const auto ppq = info->getPpqPosition(); ppq.hasValue() && isUsablePosition (*ppq))
                position.ppqPosition = *ppq;
            else
                position.valid = false;

            position.isPlaying = info->getIsPlaying();
        }
    }

    return position;
}

void BrixolanProcessor::renderSegment (int start, int end, const HostPosition& position, double samplesPerBeat)
{
    if (start >= end)
        return;

    engine.pitchBend = juce::jlimit (-1.0f, 1.0f, uiPitchBend.load() + midiPitchBend);
    engine.modWheel = juce::jmax (uiModWheel.load(), midiModWheel);

    auto segmentPosition = position;
    segmentPosition.ppqPosition = position.ppqPosition + start / samplesPerBeat;

    engine.process (renderBuffer.getWritePointer (0, start),
                    renderBuffer.getWritePointer (1, start),
                    end - start,
                    segmentPosition);
}

void BrixolanProcessor::handleMidiEvent (const juce::MidiMessage& message)
{
    if (message.isNoteOn())
    {
        engine.handleNoteOn (message.getNoteNumber(), message.getFloatVelocity());
    }
    else if (message.isNoteOff())
    {
        engine.handleNoteOff (message.getNoteNumber());
    }
    else if (message.isPitchWheel())
    {
        midiPitchBend = (float) (message.getPitchWheelValue() - 8192) / 8192.0f;
    }
    else if (message.isController())
    {
        switch (message.getControllerNumber())
        {
            case 1:   midiModWheel = (float) message.getControllerValue() / 127.0f; break;
            case 64:  engine.setSustain (message.getControllerValue() >= 64); break;
            case 120:
            case 123: engine.allNotesOff(); break;
            default:  break;
        }
    }
}

double BrixolanProcessor::getTailLengthSeconds() const
{
    return 8.0;
}

bool BrixolanProcessor::acceptsMidi() const
{
    return true;
}

bool BrixolanProcessor::producesMidi() const
{
    return false;
}

juce::AudioProcessorEditor* BrixolanProcessor::createEditor()
{
    return new BrixolanEditor (*this);
}

bool BrixolanProcessor::hasEditor() const
{
    return true;
}

//==============================================================================
int BrixolanProcessor::getNumPrograms()
{
    const auto count = presetManager.getNumPresets();
    return juce::jmax (1, count);
}

int BrixolanProcessor::getCurrentProgram()
{
    // A restored state may name a preset that does not exist here (another
    // machine's user presets). Report only programs the host knows, so the
    // host never turns the stale index into a program change that would
    // overwrite the restored sound; the preset manager keeps the stored
    // name and index for the display.
    const auto index = presetManager.getCurrentIndex();
    const auto knownPrograms = juce::jmin (getNumPrograms(), initialProgramCount);
    return juce::isPositiveAndBelow (index, knownPrograms) ? index : 0;
}

void BrixolanProcessor::setCurrentProgram (int index)
{
    presetManager.loadPreset (index);
}

const juce::String BrixolanProcessor::getProgramName (int index)
{
    if (! juce::isPositiveAndBelow (index, getNumPrograms()))
        return {};

    // Hosts reject nameless programs: a user file named only by white space
    // before its extension is named by its program number.
    const auto name = presetManager.getPresetName (index);
    return name.trim().isNotEmpty() ? name : "PRESET " + juce::String (index + 1);
}

void BrixolanProcessor::changeProgramName (int, const juce::String&)
{
}

void BrixolanProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto state = parameters.copyState();

    // The name and the index are taken together: a program change or a load
    // in between would save one preset's name with another's index.
    const auto current = presetManager.getCurrentPreset();
    state.setProperty (presetNameProperty, current.name, nullptr);
    state.setProperty (presetIndexProperty, current.index, nullptr);
    StateBlob::write (state, destData);
}

void BrixolanProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = StateBlob::read (data, sizeInBytes);

    if (xml != nullptr && xml->getTagName().equalsIgnoreCase (stateType))
        restoreState (*xml);
}

void BrixolanProcessor::restoreState (const juce::XmlElement& xml)
{
    // Rebuilt under the tree's own type, so a blob that spelled the root in
    // another letter case does not rename the live tree.
    juce::ValueTree state (stateType);
    state.copyPropertiesAndChildrenFrom (juce::ValueTree::fromXml (xml), nullptr);

    // The framework gives a parameter without a child its default, and takes
    // a "nan" or "inf" value as it reads. Either would change a sound the
    // blob does not describe: such parameters keep their current values.
    const auto& allParameters = getParameters();
    std::vector<bool> stored ((size_t) allParameters.size(), false);

    // The normalised value the blob states for each switch; as for the
    // framework, a later child of the same ID wins.
    std::vector<std::optional<float>> statedSwitches ((size_t) allParameters.size());

    for (auto child : state)
    {
        auto* parameter = parameters.getParameter (child.getProperty (idProperty).toString());

        if (parameter == nullptr)
            continue;

        const auto index = (size_t) parameter->getParameterIndex();
        stored[index] = true;
        statedSwitches[index].reset();

        if (child.hasProperty (valueProperty) && ! std::isfinite ((double) child.getProperty (valueProperty)))
        {
            child.setProperty (valueProperty, parameters.getRawParameterValue (parameter->paramID)->load(), nullptr);
            continue;
        }

        if (dynamic_cast<juce::AudioParameterBool*> (parameter) != nullptr)
        {
            const auto defaultValue = parameter->convertFrom0to1 (parameter->getDefaultValue());
            statedSwitches[index] = parameter->convertTo0to1 ((float) child.getProperty (valueProperty, defaultValue));
        }
    }

    for (auto* parameter : allParameters)
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);

        if (ranged == nullptr || stored[(size_t) ranged->getParameterIndex()])
            continue;

        juce::ValueTree child (parameterType);
        child.setProperty (idProperty, ranged->paramID, nullptr);
        child.setProperty (valueProperty, parameters.getRawParameterValue (ranged->paramID)->load(), nullptr);
        state.appendChild (child, nullptr);
    }

    presetManager.setCurrentPreset (presetIndexFrom (state.getProperty (presetIndexProperty, 0)),
                                    state.getProperty (presetNameProperty, "INIT").toString());

    parameters.replaceState (state);

    // The tree sets only values that differ from the current plain ones. A
    // switch keeps the raw value a host gave it, so one the host left at 0.47
    // is already "off" to the tree and would go on reporting 0.47: snap each
    // stated switch that does not report its stored value. Every other kind
    // of parameter reports the normalised form of its plain value.
    for (size_t i = 0; i < statedSwitches.size(); ++i)
        if (statedSwitches[i].has_value() && allParameters[(int) i]->getValue() != *statedSwitches[i])
            allParameters[(int) i]->setValueNotifyingHost (*statedSwitches[i]);
}

//==============================================================================
bool BrixolanProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    if (layouts.outputBuses.isEmpty())
        return false;

    const auto output = layouts.getMainOutputChannelSet();
    return output == juce::AudioChannelSet::mono() || output == juce::AudioChannelSet::stereo();
}

} // namespace brixolan

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new brixolan::BrixolanProcessor();
}
