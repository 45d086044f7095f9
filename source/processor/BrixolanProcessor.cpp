#include "BrixolanProcessor.h"

namespace brixolan
{

BrixolanProcessor::BrixolanProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
}

BrixolanProcessor::~BrixolanProcessor() = default;

void BrixolanProcessor::prepareToPlay (double, int) {}
void BrixolanProcessor::releaseResources() {}

bool BrixolanProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();
    return layouts.inputBuses.isEmpty()
        && (out == juce::AudioChannelSet::mono() || out == juce::AudioChannelSet::stereo());
}

void BrixolanProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    buffer.clear();
}

juce::AudioProcessorEditor* BrixolanProcessor::createEditor() { return new juce::GenericAudioProcessorEditor (*this); }
bool BrixolanProcessor::hasEditor() const { return true; }

const juce::String BrixolanProcessor::getName() const { return "BRIXOLAN"; }
bool BrixolanProcessor::acceptsMidi() const { return true; }
bool BrixolanProcessor::producesMidi() const { return false; }
bool BrixolanProcessor::isMidiEffect() const { return false; }
double BrixolanProcessor::getTailLengthSeconds() const { return 8.0; }

int BrixolanProcessor::getNumPrograms() { return 1; }
int BrixolanProcessor::getCurrentProgram() { return 0; }
void BrixolanProcessor::setCurrentProgram (int) {}
const juce::String BrixolanProcessor::getProgramName (int) { return "INIT"; }
void BrixolanProcessor::changeProgramName (int, const juce::String&) {}

void BrixolanProcessor::getStateInformation (juce::MemoryBlock&) {}
void BrixolanProcessor::setStateInformation (const void*, int) {}

} // namespace brixolan

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new brixolan::BrixolanProcessor();
}
