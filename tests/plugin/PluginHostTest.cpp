// Loads the built BRIXOLAN.vst3 bundle through JUCE's own VST3 hosting, as a
// host would, and checks what a host sees and hears.

#include "EmbeddedWindowPointer.h"
#include "GestureLog.h"
#include "MessageLoop.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cmath>
#include <atomic>
#include <chrono>
#include <map>
#include <thread>
#include <memory>
#include <vector>

namespace
{

// One group of parameters as the host should list it. The pointers refer to string literals, so
// rows can be copied freely; a null name marks a sequencer step whose text expectedName builds.
struct ExpectedGroup
{
    const char* name;
    std::vector<const char*> parameterNames;
};

// Builds the expected layout in host order, so both the groups and the names inside them are
// position-sensitive. The 15 groups spell out 93 names, and the 16 step placeholders bring the
// total to 109, the value of numOwnParameters.
std::vector<ExpectedGroup> expectedGroups()
{
    std::vector<ExpectedGroup> groups {
        { "Master & Tube", { "Volume", "Tube Drive", "Tube Bias", "Tube Warmth", "Tube Mix", "Bend Range" } },
        { "Oscillator 1", { "Osc 1 Wave Morph", "Osc 1 Pulse Width", "Osc 1 Octave", "Osc 1 Semitone", "Osc 1 Fine", "Osc 1 Level" } },
        { "Oscillator 2", { "Osc 2 Wave Morph", "Osc 2 Pulse Width", "Osc 2 Octave", "Osc 2 Semitone", "Osc 2 Fine", "Osc 2 Level" } },
        { "Sub & Noise", { "Sub Level", "Sub Shape", "Sub Octave", "Noise Level" } },
        { "Deep Bass & Pad", { "Unison Voices", "Unison Detune", "Stereo Width", "Analog Drift", "Glide", "Voice Mode",
                               "Velocity Sensitivity" } },
        { "Ladder Filter", { "Cutoff", "Resonance", "Filter Drive", "Env Amount", "Key Track", "Filter Mode" } },
        { "Filter Envelope", { "Filter Attack", "Filter Decay", "Filter Sustain", "Filter Release" } },
        { "Amp Envelope", { "Amp Attack", "Amp Decay", "Amp Sustain", "Amp Release" } },
        { "LFO 1", { "LFO 1 Rate", "LFO 1 Amount", "LFO 1 Shape", "LFO 1 Destination" } },
        { "LFO 2", { "LFO 2 Rate", "LFO 2 Amount", "LFO 2 Shape", "LFO 2 Destination" } },
        { "Overdrive & Fuzz", { "Overdrive On", "Overdrive Drive", "Overdrive Tone", "Overdrive Level", "Fuzz On",
                                "Fuzz Amount", "Fuzz Tone", "Fuzz Level" } },
        { "Equalizer", { "EQ On", "EQ Low", "EQ Mid", "EQ Mid Freq", "EQ High" } },
        { "Compressor", { "Compressor On", "Comp Threshold", "Comp Ratio", "Comp Attack", "Comp Release", "Comp Makeup" } },
        { "Chorus, Delay & Reverb", { "Chorus On", "Chorus Rate", "Chorus Depth", "Chorus Mix", "Delay On", "Delay Sync",
                                      "Delay Time", "Delay Division", "Delay Feedback", "Delay Mix", "Reverb On",
                                      "Reverb Size", "Reverb Damping", "Reverb Mix" } },
        { "Arpeggiator / Sequencer", { "Arp On", "Arp Mode", "Arp Rate", "Arp Octaves", "Arp Gate", "Arp Swing", "Arp Latch",
                                       "Sequence Length", "Tempo (Standalone)" } },
    };

    // The steps go into whichever group is last, so the arpeggiator group has to stay at the end
    // of the list. Its nine written names hold indices 0 to 8, which puts the placeholders at 9 to
    // 24.
    for (int step = 1; step <= 16; ++step)
        groups.back().parameterNames.push_back (nullptr); // "Step N", filled in below

    return groups;
}

// Resolves a table entry to the text the host should show. The index counts within the group, not
// over the whole parameter list.
juce::String expectedName (const ExpectedGroup& group, size_t index)
{
    if (group.parameterNames[index] != nullptr)
        return group.parameterNames[index];

    // Nine named entries precede the steps, so index 9 gives "Step 1" and index 24 gives "Step
    // 16". Adding a name before the steps means changing the 8 as well.
    return "Step " + juce::String ((int) index - 8);
}

// The 11 programs occupy indices 0 to 10. The list is complete only while no user presets are
// found, which is why the test main points HOME at an empty folder.
const juce::StringArray factoryProgramNames { "INIT", "COBALT PAD", "DEEP SUB BASS", "TUBE REESE", "ACID MORPH 303",
                                              "FUZZ LEAD", "AMBER STRINGS", "PULSE KEYS", "WOBBLE MONSTER",
                                              "GLASS SEQUENCE", "NOISE DRONE" };

// Has to equal the number of entries in expectedGroups. It is also the cut-off ownParameters uses
// to leave out what the wrapper adds after the plug-in's own list.
constexpr int numOwnParameters = 109;
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// Scans the bundle once for the suite and lets each test create its own instances from the shared
// description, so parameter changes in one test do not carry over to another.
class HostedPluginTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        juce::OwnedArray<juce::PluginDescription> types;
        juce::VST3PluginFormat format;
        format.findAllTypesForFile (types, BRIXOLAN_VST3_BUNDLE);
        ASSERT_EQ (types.size(), 1) << "no plug-in found in " << BRIXOLAN_VST3_BUNDLE;
        // Copied because the array owns the scanned descriptions and deletes them when this
        // function returns.
        description = std::make_unique<juce::PluginDescription> (*types[0]);
    }

    // Released here, while the JUCE initialiser in main is still alive, instead of during static
    // destruction after it.
    static void TearDownTestSuite() { description.reset(); }

    // Creates a separate plug-in instance on each call. ASSERT macros need a function returning
    // void, so a failure is only recorded here with the host's error text, and each caller asserts
    // on the pointer before using it.
    std::unique_ptr<juce::AudioPluginInstance> createInstance()
    {
        juce::VST3PluginFormat format;
        juce::String error;
        auto instance = format.createInstanceFromDescription (*description, sampleRate, blockSize, error);
        EXPECT_NE (instance, nullptr) << error;
        return instance;
    }

    // The plug-in's own parameters are the first ones the host lists; the
    // wrapper's extras (program, bypass, MIDI controllers) follow.
    static juce::Array<juce::AudioProcessorParameter*> ownParameters (juce::AudioPluginInstance& instance)
    {
        juce::Array<juce::AudioProcessorParameter*> result;
        const auto& all = instance.getParameters();
        // Taking the smaller count keeps a plug-in with too few parameters from being read past
        // its end; the size check in the ordering test then reports the shortfall.
        for (int i = 0; i < juce::jmin (numOwnParameters, all.size()); ++i)
            result.add (all[i]);
        return result;
    }

    // Takes a snapshot of the normalised values in host order, so two instances can be compared
    // index by index.
    static std::vector<float> parameterValues (juce::AudioPluginInstance& instance)
    {
        std::vector<float> values;
        for (auto* parameter : ownParameters (instance))
            values.push_back (parameter->getValue());
        return values;
    }

    // Wraps the change in a gesture, as a host expects of a user edit. The value is normalised,
    // from 0 to 1, not in the parameter's own unit.
    static void setParameter (juce::AudioProcessorParameter& parameter, float normalised)
    {
        parameter.beginChangeGesture();
        parameter.setValueNotifyingHost (normalised);
        parameter.endChangeGesture();
    }

    // Searches by the full display name and returns null when nothing matches, so callers assert
    // on the result. The 1024 is a length limit large enough that the names are not shortened
    // before the comparison.
    static juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance, const juce::String& name)
    {
        for (auto* parameter : ownParameters (instance))
            if (parameter->getName (1024) == name)
                return parameter;

        return nullptr;
    }

    inline static std::unique_ptr<juce::PluginDescription> description;
};

TEST_F (HostedPluginTest, LoadsAsAnInstrumentWithItsNameVendorAndVersion)
{
    EXPECT_EQ (description->name, "BRIXOLAN");
    EXPECT_EQ (description->manufacturerName, "Tovrick Audio Zerodadadod");
    EXPECT_EQ (description->version, "1.0.5");
    EXPECT_EQ (description->pluginFormatName, "VST3");
    EXPECT_TRUE (description->isInstrument);
    EXPECT_EQ (description->category, "Instrument|Synth");

    // The class identifier carries the manufacturer code 'Kmzr' and the
    // plug-in code 'Kmz1'; the host keys its projects on this hash of it.
    juce::uint32 classIdHash = 0;
    // Folds the four words in order as hash * 31 + word, starting from 0, so the first round
    // yields 0xABCDEF01 itself. The arithmetic is unsigned because it is meant to wrap at 32 bits;
    // only the final value is cast to the signed type of uniqueId.
    for (juce::uint32 part : { 0xABCDEF01u, 0x9182FAEBu, 0x4B6D7A72u, 0x4B6D7A31u })
        classIdHash = classIdHash * 31 + part;
    EXPECT_EQ (description->uniqueId, (int) classIdHash);
    EXPECT_EQ (description->numInputChannels, 0);
    EXPECT_EQ (description->numOutputChannels, 2);

    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);
    EXPECT_EQ (instance->getName(), "BRIXOLAN");
    EXPECT_TRUE (instance->acceptsMidi());
    EXPECT_FALSE (instance->producesMidi());
    EXPECT_EQ (instance->getTotalNumInputChannels(), 0);
    EXPECT_EQ (instance->getTotalNumOutputChannels(), 2);
}

TEST_F (HostedPluginTest, ShowsTheParametersInOrderWithTheirGroups)
{
    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);

    const auto parameters = ownParameters (*instance);
    // Fatal on a mismatch, because the loop below indexes this array by the expected table.
    ASSERT_EQ (parameters.size(), numOwnParameters);

    std::map<juce::AudioProcessorParameter*, juce::String> groupOf;
    // The groups are walked recursively but each one's parameters are not, so a parameter is
    // recorded under the group that directly holds it. One outside any group later looks up as an
    // empty name and fails the comparison.
    for (auto* group : instance->getParameterTree().getSubgroups (true))
        for (auto* parameter : group->getParameters (false))
            groupOf[parameter] = group->getName();

    int index = 0;
    for (const auto& group : expectedGroups())
    {
        // Two counters run together: i restarts in each group while index continues over the whole
        // list. "Osc 1 Wave Morph", for example, is i = 0 and index 6.
        for (size_t i = 0; i < group.parameterNames.size(); ++i, ++index)
        {
            auto* parameter = parameters[index];
            EXPECT_EQ (parameter->getName (1024), expectedName (group, i)) << "parameter " << index;
            EXPECT_EQ (groupOf[parameter], group.name) << "parameter " << index;
        }
    }
    // Without this, a table that lost some rows would pass while the last parameters went
    // unchecked.
    EXPECT_EQ (index, numOwnParameters);
}

TEST_F (HostedPluginTest, OffersTheFactoryPresetsAsPrograms)
{
    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);

    ASSERT_EQ (instance->getNumPrograms(), factoryProgramNames.size());
    for (int i = 0; i < factoryProgramNames.size(); ++i)
        EXPECT_EQ (instance->getProgramName (i), factoryProgramNames[i]);
}

TEST_F (HostedPluginTest, AMidiChordRendersFiniteStereoAudio)
{
    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);

    // The layout of no inputs and two outputs is set before prepareToPlay, so the instance is
    // prepared for the buffer it will receive.
    instance->setPlayConfigDetails (0, 2, sampleRate, blockSize);
    instance->prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    double energy[2] = { 0.0, 0.0 };
    bool finite = true;

    // 40 blocks of 512 samples are 20480 samples, about 0.43 seconds. The chord starts at sample
    // 10 of the first block and gets no note-off, so it is held throughout.
    for (int block = 0; block < 40; ++block)
    {
        juce::MidiBuffer midi;
        if (block == 0)
            for (int note : { 60, 64, 67 })
                midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 10);

        // Cleared each time so that a block the plug-in failed to write counts as silence, not as
        // a repeat of the previous one.
        buffer.clear();
        instance->processBlock (buffer, midi);

        for (int channel = 0; channel < 2; ++channel)
        {
            for (int i = 0; i < blockSize; ++i)
            {
                const auto sample = buffer.getSample (channel, i);
                finite = finite && std::isfinite (sample);
                // Squares cannot cancel each other as positive and negative samples would. The
                // cast makes the product and the sum double precision.
                energy[channel] += (double) sample * sample;
            }
        }
    }

    instance->releaseResources();

    EXPECT_TRUE (finite);
    // Spread over 20480 samples, this sum corresponds to an RMS level of roughly 0.0002, so the
    // check asks for audible output rather than a particular loudness. Each channel has to pass by
    // itself.
    EXPECT_GT (energy[0], 1.0e-3);
    EXPECT_GT (energy[1], 1.0e-3);
}

TEST_F (HostedPluginTest, StateFromOneInstanceReproducesEveryParameterInAnother)
{
    auto source = createInstance();
    ASSERT_NE (source, nullptr);

    // One parameter of each kind, plus a step switch at the end of the list.
    for (const auto& [name, normalised] : { std::pair { "Cutoff", 0.8f },
                                            std::pair { "Osc 1 Semitone", 0.75f },
                                            std::pair { "Overdrive On", 1.0f },
                                            std::pair { "Voice Mode", 1.0f },
                                            std::pair { "Step 16", 0.0f } })
    {
        auto* parameter = findParameter (*source, name);
        ASSERT_NE (parameter, nullptr) << name;
        setParameter (*parameter, normalised);
    }

    juce::MemoryBlock state;
    source->getStateInformation (state);

    auto target = createInstance();
    ASSERT_NE (target, nullptr);
    // The fresh instance has to differ from the edited one beforehand; otherwise the comparison
    // after the restore would prove nothing.
    ASSERT_NE (parameterValues (*target), parameterValues (*source));

    target->setStateInformation (state.getData(), (int) state.getSize());

    const auto expected = parameterValues (*source);
    const auto restored = parameterValues (*target);
    ASSERT_EQ (restored.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR (restored[i], expected[i], 1.0e-6f) << "parameter " << i;
}

// A saved project restored after automation moved every parameter: the host
// must read back exactly what was saved, also for a switch it had left
// between on and off (a raw 0.47) and for every choice.
TEST_F (HostedPluginTest, RestoringAStatePutsEveryParameterBackWhereverTheHostHadMovedIt)
{
    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);

    const auto setAllAtRandom = [&instance] (int seed)
    {
        juce::Random random (seed);
        for (auto* parameter : ownParameters (*instance))
            setParameter (*parameter, random.nextFloat());
    };

    setAllAtRandom (18);
    juce::MemoryBlock state;
    instance->getStateInformation (state);

    // The host's own view after an edit is the value it sent, not the one
    // the plug-in kept (a whole semitone, a switch off); what the state holds
    // is what a fresh instance shows once it has restored it.
    auto reference = createInstance();
    ASSERT_NE (reference, nullptr);
    reference->setStateInformation (state.getData(), (int) state.getSize());
    const auto saved = parameterValues (*reference);
    ASSERT_EQ (saved.size(), (size_t) numOwnParameters);

    for (int seed : { 1802, 4711, 31337 })
    {
        setAllAtRandom (seed);
        instance->setStateInformation (state.getData(), (int) state.getSize());

        const auto restored = parameterValues (*instance);
        const auto parameters = ownParameters (*instance);
        for (size_t i = 0; i < saved.size(); ++i)
            EXPECT_NEAR (restored[i], saved[i], 1.0e-6f) << parameters[(int) i]->getName (64) << ", seed " << seed;
    }
}

// Rewrites the "presetIndex" of the plug-in's own state inside a hosted state.
juce::MemoryBlock withPresetIndex (const juce::MemoryBlock& hostedState, int presetIndex)
{
    auto hosted = juce::AudioProcessor::getXmlFromBinary (hostedState.getData(), (int) hostedState.getSize());
    if (hosted == nullptr)
        return {};

    auto* component = hosted->getChildByName ("IComponent");
    if (component == nullptr)
        return {};

    juce::MemoryBlock componentState;
    // This is JUCE's own base64 form, which carries the size in front, so the text has to be
    // written back with toBase64Encoding.
    componentState.fromBase64Encoding (component->getAllSubText());

    // The plug-in's blob comes first; the wrapper appends its private data.
    const auto* bytes = static_cast<const char*> (componentState.getData());
    // The blob is a 4-byte marker, a 4-byte little-endian text length, the text and a terminating
    // zero. That makes 9 bytes beyond the text: a length of 300 means 309 bytes in all.
    const auto ownSize = 9 + (size_t) juce::ByteOrder::littleEndianInt (bytes + 4);
    auto own = juce::AudioProcessor::getXmlFromBinary (bytes, (int) ownSize);
    if (own == nullptr)
        return {};

    own->setAttribute ("presetIndex", presetIndex);
    juce::MemoryBlock rewritten;
    juce::AudioProcessor::copyXmlToBinary (*own, rewritten);
    // The wrapper's tail is copied unchanged from behind the old blob. The new blob may have
    // another length, since "999" is longer than "0", but copyXmlToBinary has already written a
    // matching length field.
    rewritten.append (bytes + ownSize, componentState.getSize() - ownSize);

    // The old text has to go first, or reading the element back would join the old and new
    // encodings.
    component->deleteAllTextElements();
    component->addTextElement (rewritten.toBase64Encoding());

    juce::MemoryBlock result;
    juce::AudioProcessor::copyXmlToBinary (*hosted, result);
    return result;
}

// A project saved while a user preset was current, reopened where that
// preset does not exist: the restored sound must survive the wrapper's
// program handling.
TEST_F (HostedPluginTest, RestoredSoundSurvivesAPresetIndexThatNoLongerExists)
{
    auto source = createInstance();
    ASSERT_NE (source, nullptr);
    auto* cutoff = findParameter (*source, "Cutoff");
    auto* resonance = findParameter (*source, "Resonance");
    ASSERT_NE (cutoff, nullptr);
    ASSERT_NE (resonance, nullptr);
    setParameter (*cutoff, 0.9f);
    setParameter (*resonance, 0.7f);

    juce::MemoryBlock state;
    source->getStateInformation (state);

    // With 11 factory programs, 11 is the first index past the end; 14 and 999 lie further out,
    // and -3 lies below the range.
    for (int presetIndex : { 11, 14, 999, -3 })
    {
        const auto stale = withPresetIndex (state, presetIndex);
        ASSERT_GT (stale.getSize(), 0u);

        // A new instance for each index, so a restore that worked earlier cannot hide one that
        // fails.
        auto target = createInstance();
        ASSERT_NE (target, nullptr);
        target->setStateInformation (stale.getData(), (int) stale.getSize());

        // The whole list is compared exactly, not just the two edited values, so falling back to
        // any program's settings would show up.
        EXPECT_EQ (parameterValues (*target), parameterValues (*source)) << "preset index " << presetIndex;
        EXPECT_GE (target->getCurrentProgram(), 0);
        EXPECT_LT (target->getCurrentProgram(), target->getNumPrograms());
    }
}

// The plug-in's own state inside a hosted state: the blob the plug-in wrote,
// ahead of the wrapper's private data; null when there is none.
std::unique_ptr<juce::XmlElement> ownStateIn (const juce::MemoryBlock& hostedState)
{
    auto hosted = juce::AudioProcessor::getXmlFromBinary (hostedState.getData(), (int) hostedState.getSize());
    auto* component = hosted != nullptr ? hosted->getChildByName ("IComponent") : nullptr;

    if (component == nullptr)
        return {};

    juce::MemoryBlock componentState;
    componentState.fromBase64Encoding (component->getAllSubText());

    if (componentState.getSize() < 8)
        return {};

    const auto* bytes = static_cast<const char*> (componentState.getData());
    const auto ownSize = 9 + (size_t) juce::ByteOrder::littleEndianInt (bytes + 4);
    return ownSize <= componentState.getSize() ? juce::AudioProcessor::getXmlFromBinary (bytes, (int) ownSize) : nullptr;
}

// A host's audio thread: renders blocks through the instance, with a note
// every 50 blocks, back to back until it is stopped, offering the core to the
// other threads between blocks, and notes whether every sample came out
// finite.
class HostAudioThread
{
public:
    HostAudioThread (juce::AudioPluginInstance& instance, int blockSize)
        : thread ([this, &instance, blockSize] { run (instance, blockSize); })
    {
    }

    ~HostAudioThread() { stop(); }

    void stop()
    {
        shouldStop = true;

        if (thread.joinable())
            thread.join();
    }

    int getNumBlocks() const noexcept { return blocks.load(); }
    bool allFinite() const noexcept { return finite.load(); }

private:
    void run (juce::AudioPluginInstance& instance, int blockSize)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);

        while (! shouldStop)
        {
            juce::MidiBuffer midi;

            if (blocks % 50 == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 48 + blocks % 24, 0.8f), 0);

            buffer.clear();
            instance.processBlock (buffer, midi);

            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < blockSize; ++i)
                    if (! std::isfinite (buffer.getSample (channel, i)))
                        finite = false;

            ++blocks;
            std::this_thread::yield();
        }
    }

    std::atomic<bool> shouldStop { false };
    std::atomic<int> blocks { 0 };
    std::atomic<bool> finite { true };
    std::thread thread; // last: it starts once the rest exists
};

// A busy host: it changes programs on a thread of its own and renders on the
// audio thread while the message thread restores and saves states. Every
// state saved names the program whose index it carries, and the audio stays
// finite. Under ThreadSanitizer this runs the wrapper's threads against ours.
TEST_F (HostedPluginTest, ProgramsChangeOnAHostThreadWhileStatesAreRestoredSavedAndRendered)
{
    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);
    instance->setPlayConfigDetails (0, 2, sampleRate, blockSize);
    instance->prepareToPlay (sampleRate, blockSize);

    std::vector<juce::MemoryBlock> states;

    for (const auto program : { 3, 8 })
    {
        instance->setCurrentProgram (program);
        states.emplace_back();
        instance->getStateInformation (states.back());
    }

    std::atomic<bool> stop { false };
    std::atomic<int> programChanges { 0 };
    HostAudioThread audio (*instance, blockSize);

    std::thread programs ([&]
    {
        for (int round = 0; ! stop; ++round)
        {
            instance->setCurrentProgram (round % factoryProgramNames.size());
            ++programChanges;
            std::this_thread::yield();
        }
    });

    std::vector<juce::MemoryBlock> saved;

    for (int round = 0; round < 100 || programChanges < 100 || audio.getNumBlocks() < 100; ++round)
    {
        const auto& state = states[(size_t) round % states.size()];
        instance->setStateInformation (state.getData(), (int) state.getSize());
        saved.emplace_back();
        instance->getStateInformation (saved.back());
        brixolan::test::dispatchPendingMessages();
    }

    stop = true;
    audio.stop();
    programs.join();

    int numMismatched = 0;
    juce::String example;

    for (const auto& hostedState : saved)
    {
        const auto own = ownStateIn (hostedState);
        const auto index = own != nullptr ? own->getIntAttribute ("presetIndex", -1) : -1;
        const auto name = own != nullptr ? own->getStringAttribute ("presetName") : juce::String ("no state");

        if (! juce::isPositiveAndBelow (index, factoryProgramNames.size()) || factoryProgramNames[index] != name)
        {
            ++numMismatched;
            example = name + " at index " + juce::String (index);
        }
    }

    EXPECT_EQ (numMismatched, 0) << "of " << saved.size() << " states, e.g. " << example;
    EXPECT_TRUE (audio.allFinite());
    instance->releaseResources();
}

// A host opens, resizes and closes the plug-in's own window again and again
// while it keeps rendering audio on its audio thread.
TEST_F (HostedPluginTest, EditorOpensResizesAndClosesWhileAudioRenders)
{
    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);
    EXPECT_TRUE (instance->hasEditor());

    instance->setPlayConfigDetails (0, 2, sampleRate, blockSize);
    instance->prepareToPlay (sampleRate, blockSize);

    // It stops however the test ends, before what it uses goes.
    HostAudioThread audio (*instance, blockSize);

    for (int round = 0; round < 20; ++round)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr) << "round " << round;

        // The instrument's own window, at its initial size.
        EXPECT_EQ (editor->getWidth(), 1200) << "round " << round;
        EXPECT_EQ (editor->getHeight(), 990) << "round " << round;

        editor->addToDesktop (0);
        editor->setVisible (true);

        // At each size the window stays while the audio thread renders a
        // block or two, with the message loop running meanwhile.
        for (const auto size : { juce::Point<int> (1200, 990), juce::Point<int> (800, 660), juce::Point<int> (2400, 1980),
                                 juce::Point<int> (1000, 825) })
        {
            editor->setSize (size.x, size.y);
            const auto blocksBefore = audio.getNumBlocks();
            ASSERT_TRUE (brixolan::test::runMessageLoopUntil ([&] { return audio.getNumBlocks() >= blocksBefore + 2; }))
                << "round " << round << ": " << audio.getNumBlocks() - blocksBefore << " blocks rendered at "
                << size.x << " x " << size.y;
        }

        // The framework's window embedding answers a resize of the plug-in's
        // window with a call it posts without guarding: what is pending runs
        // while the host's window still exists, as it does in a host where
        // windows stay open for longer than a test's moment. (Once the window
        // is gone, the embedding no longer answers the window system.)
        brixolan::test::dispatchPendingMessages();
        editor.reset();
        brixolan::test::dispatchPendingMessages();
    }

    audio.stop();

    EXPECT_TRUE (audio.allFinite());
    instance->releaseResources();
}

// A host recording automation in touch mode holds a parameter from the
// plug-in's begin of an edit to its end. The user holds a knob down in the
// plug-in's window and the host closes the window: the plug-in must end the
// edit it began, once, or the host keeps the parameter held.
TEST_F (HostedPluginTest, ClosingTheWindowWhileAKnobIsHeldEndsItsEdit)
{
    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);
    brixolan::test::GestureLog log (*instance);

    std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    ASSERT_EQ (editor->getWidth(), 1200);
    editor->setTopLeftPosition (0, 0);
    editor->addToDesktop (0);
    editor->setVisible (true);
    ASSERT_NE (editor->getPeer(), nullptr);

    // The centre of the VOLUME knob in the window at its initial size.
    const juce::Point<int> volumeKnob { 1036, 83 };
    brixolan::test::EmbeddedWindowPointer pointer (editor->getPeer()->getNativeHandle());

    ASSERT_TRUE (brixolan::test::runMessageLoopUntil ([&] { return pointer.hasEmbeddedWindowAt (volumeKnob); }))
        << "the plug-in's window never appeared in the host's";
    ASSERT_TRUE (pointer.pressAt (volumeKnob));
    ASSERT_TRUE (brixolan::test::runMessageLoopUntil ([&] { return log.numBegins() > 0; }))
        << "the press began no edit: " << log.describe();
    ASSERT_EQ (log.held().size(), 1) << log.describe();
    const auto heldName = log.held()[0];
    EXPECT_EQ (heldName, "Volume") << "the press did not reach the VOLUME knob";

    // The host closes the plug-in's window with the button still down.
    editor.reset();

    EXPECT_TRUE (log.held().isEmpty()) << heldName << " is still held: " << log.describe();
    EXPECT_TRUE (log.unmatchedEnds().isEmpty()) << log.describe();

    brixolan::test::dispatchPendingMessages();
    EXPECT_TRUE (log.held().isEmpty()) << log.describe();
    EXPECT_TRUE (log.unmatchedEnds().isEmpty()) << log.describe();
}

} // namespace
