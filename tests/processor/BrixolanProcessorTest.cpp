// The processor driven through its juce::AudioProcessor interface: MIDI at
// exact samples, the wheels, host timing and the output layouts.

#include "AllocationCounter.h"
#include "ProcessorFixture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace brixolan::test
{
namespace
{

using juce::MidiMessage;

// Lists the notes of voices that still sound and have not been released, so a note in its release
// phase is left out. A note whose note-off the pedal holds back still counts. Sorting makes the
// result independent of which voice took which note. A note held by two voices would appear twice.
std::vector<int> heldNotes (const SynthEngine& engine)
{
    std::vector<int> notes;
    for (const auto& voice : engine.voices)
        if (! voice.ampEnv.isIdle() && ! voice.released)
            notes.push_back (voice.note);
    std::sort (notes.begin(), notes.end());
    return notes;
}

// Stops at the first NaN or infinity; a buffer without samples counts as finite.
bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (channel, i)))
                return false;
    return true;
}

// The largest absolute sample across all channels in start to end, with end excluded. A NaN never
// wins the comparison and so leaves the result as it was, which is why finiteness has a check of
// its own in allFinite.
float peak (const juce::AudioBuffer<float>& buffer, int start, int end)
{
    float result = 0.0f;
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = start; i < end; ++i)
            result = std::max (result, std::abs (buffer.getSample (channel, i)));
    return result;
}

// A play head that reports what each case sets.
struct FakePlayHead : public juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override { return info; }
    // Empty until a test assigns it, so by default the play head reports no position at all. That
    // differs from an assigned PositionInfo whose tempo or beat is unset.
    juce::Optional<PositionInfo> info;
};

class ProcessorTest : public ProcessorFixture
{
protected:
    // Drift off (noise is off by default): the same input then renders the
    // same output, whenever it starts.
    std::unique_ptr<BrixolanProcessor> makeQuietProcessor (int maximumBlockSize = blockSize)
    {
        auto processor = makeProcessor (maximumBlockSize);
        setParameter (*processor, "analog_drift", 0.0f);
        return processor;
    }
};

//==============================================================================
TEST_F (ProcessorTest, ANoteLaterInTheBlockIsTheSameNoteShiftedToItsSample)
{
    constexpr int offset = 100;

    auto early = makeQuietProcessor();
    auto late = makeQuietProcessor();

    const auto atStart = render (*early, blockSize, midiAt ({ { MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0 } }));
    const auto shifted = render (*late, blockSize, midiAt ({ { MidiMessage::noteOn (1, 60, (juce::uint8) 100), offset } }));

    // The tests that compare two renders first make sure there is something to hear, because two
    // silent buffers would match as well. The second check covers the 100 samples before the
    // shifted note.
    ASSERT_GT (peak (atStart, 0, blockSize - offset), 1.0e-3f);
    EXPECT_LT (peak (shifted, 0, offset), 1.0e-6f);

    // Sample i of the early note is compared with sample 100 + i of the late one, so the last 100
    // samples of the early render have no counterpart and are left out.
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < blockSize - offset; ++i)
            ASSERT_NEAR (shifted.getSample (channel, offset + i), atStart.getSample (channel, i), 1.0e-5f)
                << "channel " << channel << ", sample " << i;
}

TEST_F (ProcessorTest, AnEventPastTheBlockEndSoundsFromTheStartOfTheNextBlock)
{
    auto onTime = makeQuietProcessor();
    auto late = makeQuietProcessor();

    // Both processors render a first block, so they have run equally long when the note starts.
    // One of them is handed a note 50 samples beyond the end of that block.
    const auto firstOnTime = render (*onTime, blockSize);
    const auto firstLate = render (*late, blockSize, midiAt ({ { MidiMessage::noteOn (1, 60, (juce::uint8) 100), blockSize + 50 } }));

    const auto secondOnTime = render (*onTime, blockSize, midiAt ({ { MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0 } }));
    // No MIDI is passed here: the note can only come from what the processor kept of the previous
    // block.
    const auto secondLate = render (*late, blockSize);

    EXPECT_EQ (heldNotes (late->engine), std::vector<int> { 60 });
    ASSERT_GT (peak (secondOnTime, 0, blockSize), 1.0e-3f);

    for (int channel = 0; channel < 2; ++channel)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            // The first blocks must be identical too, which shows that the late event did not
            // sound early, for example at the last sample of its own block. The comparison is
            // exact, since both processors then start the note at sample 0 of the second block.
            ASSERT_EQ (firstLate.getSample (channel, i), firstOnTime.getSample (channel, i)) << "sample " << i;
            ASSERT_EQ (secondLate.getSample (channel, i), secondOnTime.getSample (channel, i)) << "sample " << i;
        }
    }
}

TEST_F (ProcessorTest, ABlockLongerThanAnnouncedRendersInFull)
{
    constexpr int longBlock = 4096;

    // One processor is prepared for blockSize samples and then handed 4096, the other is prepared
    // for 4096 from the start. Their output must be identical.
    auto announcedShort = makeQuietProcessor (blockSize);
    auto announcedLong = makeQuietProcessor (longBlock);

    const auto note = midiAt ({ { MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0 } });
    const auto grown = render (*announcedShort, longBlock, note);
    const auto expected = render (*announcedLong, longBlock, note);

    // Looks at the last blockSize samples only, so that a render that fell silent part of the way
    // through would be noticed here.
    ASSERT_GT (peak (expected, longBlock - blockSize, longBlock), 1.0e-3f);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < longBlock; ++i)
            ASSERT_EQ (grown.getSample (channel, i), expected.getSample (channel, i)) << "sample " << i;

    // A shorter block afterwards still renders on the grown buffer.
    const auto later = render (*announcedShort, blockSize);
    // The reference renders this block as well, to keep both processors at the same point of the
    // held note.
    const auto laterExpected = render (*announcedLong, blockSize);
    for (int i = 0; i < blockSize; ++i)
        ASSERT_EQ (later.getSample (0, i), laterExpected.getSample (0, i));
}

// Everything that allocates in the test itself, such as the buffers, the events and the play
// head's position, is set up before the counter starts. The counted scope holds the processBlock
// call and nothing else that does work.
TEST_F (ProcessorTest, RendersABusyBlockWithoutAllocating)
{
    auto processor = makeProcessor();
    setParameter (*processor, "arp_on", 1.0f);
    setParameter (*processor, "delay_on", 1.0f);
    processor->keyboardState.noteOn (1, 72, 0.8f);

    FakePlayHead playHead;
    juce::AudioPlayHead::PositionInfo info;
    info.setBpm (128.0);
    info.setPpqPosition (16.0);
    info.setIsPlaying (true);
    playHead.info = info;
    processor->setPlayHead (&playHead);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    // Reserves space up front, so an event added to this buffer during processBlock would find
    // room without an allocation.
    midi.ensureSize (4096);
    // Sixteen notes, 48 to 63, one on each MIDI channel, at samples 0, 30, 60 and so on up to 450.
    for (int i = 0; i < 16; ++i)
        midi.addEvent (MidiMessage::noteOn (1 + i % 16, 48 + i, (juce::uint8) 100), i * 30);
    // MidiBuffer keeps its events in sample order, so these three land among the notes although
    // they are added last: the wheel at 100 falls between the notes at 90 and 120.
    midi.addEvent (MidiMessage::pitchWheel (1, 12000), 100);
    midi.addEvent (MidiMessage::controllerEvent (1, 1, 90), 200);
    midi.addEvent (MidiMessage::controllerEvent (1, 64, 127), 300);

    std::size_t allocations = 0;
    {
        ScopedFlushDenormals flushDenormals;
        ScopedAllocationCounter counter;
        processor->processBlock (buffer, midi);
        // Read while the counter is alive and checked after its scope, so that nothing the test
        // framework allocates for the check is counted.
        allocations = counter.count();
    }

    EXPECT_EQ (allocations, 0u);
    // The play head is declared after the processor and is therefore destroyed first, so the
    // processor must let go of it before the test ends.
    processor->setPlayHead (nullptr);
}

//==============================================================================
struct MidiCase
{
    const char* name;
    std::vector<MidiMessage> messages;
    // The on-screen wheels, set before the messages are rendered. These and the expectations below
    // default to rest, so a case that lists only messages expects a centred bend, no modulation,
    // the pedal up and no held notes.
    float screenBend = 0.0f;
    float screenMod = 0.0f;
    float expectedBend = 0.0f;
    float expectedMod = 0.0f;
    bool expectedSustain = false;
    std::vector<int> expectedNotes {};
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MidiCase. Failures then show the case's name instead of its raw bytes.
void PrintTo (const MidiCase& c, std::ostream* os) { *os << c.name; }

class MidiTableTest : public ProcessorTest, public ::testing::WithParamInterface<MidiCase>
{
};

TEST_P (MidiTableTest, ReachesTheEngineAsSpecified)
{
    const auto& c = GetParam();
    auto processor = makeProcessor();
    processor->uiPitchBend = c.screenBend;
    processor->uiModWheel = c.screenMod;

    juce::MidiBuffer midi;
    // The position is advanced before each use, so the messages fall at samples 30, 50, 70 and so
    // on. They stay in their listed order, and none sits at the start of the block.
    int samplePosition = 10;
    for (const auto& message : c.messages)
        midi.addEvent (message, samplePosition += 20);

    render (*processor, blockSize, midi);
    render (*processor, blockSize); // the wheel values outlast their block

    // The wheel and the on-screen bend add up and are limited to -1 to 1. A wheel at 12288 gives
    // (12288 - 8192) / 8192 = 0.5, and 0.25 from the screen makes 0.75. The top of the wheel,
    // 16383, gives 8191 / 8192, just short of 1.
    EXPECT_FLOAT_EQ (processor->engine.pitchBend, c.expectedBend);
    // Modulation takes the larger of the two sources instead of their sum: controller value 64 is
    // about 0.504, so 0.8 on the screen wins.
    EXPECT_FLOAT_EQ (processor->engine.modWheel, c.expectedMod);
    EXPECT_EQ (processor->engine.sustainPedalDown, c.expectedSustain);
    EXPECT_EQ (heldNotes (processor->engine), c.expectedNotes);
}

// The cast picks the overload that takes a velocity from 0 to 127. A plain int would be ambiguous
// between that one and the float overload.
const auto noteOn = [] (int channel, int note, int velocity) { return MidiMessage::noteOn (channel, note, (juce::uint8) velocity); };
const auto cc = [] (int channel, int number, int value) { return MidiMessage::controllerEvent (channel, number, value); };
// A 14-bit value from 0 to 16383, with the centre at 8192.
const auto wheel = [] (int channel, int value) { return MidiMessage::pitchWheel (channel, value); };

// After the messages, each row gives screen bend, screen modulation, expected bend, expected
// modulation, pedal and held notes; trailing defaults are left out. The rows also fix that
// channels are not kept apart: a note-off on channel 5 releases a note begun on channel 1. A
// note-off under the pedal leaves the note held, while controller 123 clears it even with the
// pedal down. The names become part of the test names, so they must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P (
    Messages, MidiTableTest,
    ::testing::Values (
        MidiCase { "PitchWheelBottom", { wheel (1, 0) }, 0.0f, 0.0f, -1.0f },
        MidiCase { "PitchWheelTop", { wheel (1, 16383) }, 0.0f, 0.0f, 8191.0f / 8192.0f },
        MidiCase { "PitchWheelBackToCentreOnChannel16", { wheel (1, 0), wheel (16, 8192) }, 0.0f, 0.0f, 0.0f },
        MidiCase { "ScreenBendAddsToTheWheel", { wheel (1, 12288) }, 0.25f, 0.0f, 0.75f },
        MidiCase { "BendLimitedAtTheTop", { wheel (1, 16383) }, 1.0f, 0.0f, 1.0f },
        MidiCase { "BendLimitedAtTheBottom", { wheel (1, 0) }, -0.5f, 0.0f, -1.0f },
        MidiCase { "ModWheelLargerThanScreen", { cc (1, 1, 127) }, 0.0f, 0.2f, 0.0f, 1.0f },
        MidiCase { "ScreenModLargerThanWheel", { cc (1, 1, 64) }, 0.0f, 0.8f, 0.0f, 0.8f },
        MidiCase { "ModWheelOnChannel9", { cc (9, 1, 32) }, 0.0f, 0.0f, 0.0f, 32.0f / 127.0f },
        MidiCase { "PedalAt64Presses", { cc (1, 64, 64) }, 0.0f, 0.0f, 0.0f, 0.0f, true },
        MidiCase { "PedalBelow64Releases", { cc (1, 64, 127), cc (1, 64, 63) } },
        MidiCase { "PedalDefersANoteOff", { cc (1, 64, 127), noteOn (1, 60, 100), MidiMessage::noteOff (1, 60) },
                   0.0f, 0.0f, 0.0f, 0.0f, true, { 60 } },
        MidiCase { "NotesOnAnyChannel", { noteOn (1, 60, 100), noteOn (16, 64, 1), noteOn (7, 67, 127) },
                   0.0f, 0.0f, 0.0f, 0.0f, false, { 60, 64, 67 } },
        MidiCase { "NoteOffOnAnotherChannel", { noteOn (1, 60, 100), noteOn (1, 64, 100), MidiMessage::noteOff (5, 60) },
                   0.0f, 0.0f, 0.0f, 0.0f, false, { 64 } },
        MidiCase { "VelocityZeroIsANoteOff", { noteOn (1, 60, 100), noteOn (1, 64, 100), noteOn (1, 60, 0) },
                   0.0f, 0.0f, 0.0f, 0.0f, false, { 64 } },
        MidiCase { "AllSoundOff", { noteOn (1, 60, 100), noteOn (2, 64, 100), cc (3, 120, 0) } },
        MidiCase { "AllNotesOff", { noteOn (1, 60, 100), noteOn (2, 64, 100), cc (16, 123, 0) } },
        MidiCase { "AllNotesOffKeepsThePedal", { cc (1, 64, 100), noteOn (1, 60, 100), cc (1, 123, 0) },
                   0.0f, 0.0f, 0.0f, 0.0f, true },
        MidiCase { "OtherMessagesIgnored", { noteOn (1, 60, 100), MidiMessage::programChange (1, 5), cc (1, 7, 0),
                                             MidiMessage::channelPressureChange (1, 90),
                                             MidiMessage::aftertouchChange (1, 60, 90) },
                   0.0f, 0.0f, 0.0f, 0.0f, false, { 60 } }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (ProcessorTest, AProgramChangeMessageLoadsNoPreset)
{
    auto processor = makeProcessor();
    // An edited value makes an unwanted load visible: a preset could change the sound while the
    // index and the name stayed as they were.
    setParameter (*processor, "filter_cutoff", 5000.0f);

    render (*processor, blockSize, midiAt ({ { MidiMessage::programChange (1, 3), 0 } }));

    EXPECT_EQ (processor->presetManager.getCurrentIndex(), 0);
    EXPECT_EQ (processor->presetManager.getCurrentName(), "INIT");
    EXPECT_NEAR (rawValue (*processor, "filter_cutoff"), 5000.0f, 0.01f);
}

TEST_F (ProcessorTest, OnScreenKeysReachTheEngineAndHostNotesReachTheKeyboard)
{
    auto processor = makeProcessor();
    processor->keyboardState.noteOn (1, 72, 0.8f);

    // The host's note uses channel 2 and the on-screen one channel 1, so the keyboard check below
    // can only be met by the note that came from the host.
    render (*processor, blockSize, midiAt ({ { MidiMessage::noteOn (2, 48, (juce::uint8) 90), 5 } }));

    EXPECT_EQ (heldNotes (processor->engine), (std::vector<int> { 48, 72 }));
    EXPECT_TRUE (processor->keyboardState.isNoteOn (2, 48));

    // A new prepare drops on-screen events still pending.
    processor->keyboardState.noteOn (1, 74, 0.8f);
    // The list expected below is empty, so the new prepare must also end notes 48 and 72, which
    // were sounding, and not just drop the pending 74.
    processor->prepareToPlay (sampleRate, blockSize);
    render (*processor, blockSize);
    EXPECT_EQ (heldNotes (processor->engine), std::vector<int> {});
}

//==============================================================================
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

struct TimingCase
{
    const char* name;
    bool hasPlayHead = true;
    // Left empty, the tempo or the beat is never set in the position info. The table keeps that
    // apart from a value that is reported but unusable, such as zero or NaN.
    std::optional<double> bpm {};
    std::optional<double> ppq {};
    bool playing = false;
    bool standalone = false;
    int expectedStep = 0; // the arpeggiator's step after one short block
};

void PrintTo (const TimingCase& c, std::ostream* os) { *os << c.name; }

class HostTimingTest : public ProcessorTest, public ::testing::WithParamInterface<TimingCase>
{
protected:
    // The wrapper type is held outside the processor and applies to those created later, so a
    // standalone case would otherwise carry over into the tests after it. TearDown also runs when
    // an ASSERT has ended the test early.
    void TearDown() override { juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined); }
};

// With the arpeggiator at 1/16 a short block holds at most one step time.
// The internal clock starts at step 0; a host position of beat 2.0 is step 8;
// a position before beat 0 reaches no step at all.
TEST_P (HostTimingTest, PicksTheBeatClockAndStaysFinite)
{
    const auto& c = GetParam();

    // Has to come before makeProcessor, because juce::AudioProcessor takes its wrapper type when
    // it is constructed.
    if (c.standalone)
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);

    auto processor = makeProcessor();
    setParameter (*processor, "arp_on", 1.0f);
    setParameter (*processor, "delay_on", 1.0f); // synced to the tempo in force

    FakePlayHead playHead;
    if (c.hasPlayHead)
    {
        juce::AudioPlayHead::PositionInfo info;
        if (c.bpm.has_value())
            info.setBpm (*c.bpm);
        if (c.ppq.has_value())
            info.setPpqPosition (*c.ppq);
        info.setIsPlaying (c.playing);
        playHead.info = info;
        processor->setPlayHead (&playHead);
    }

    const auto first = render (*processor, 64, midiAt ({ { MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0 } }));
    // At 1/16 a beat has four steps, so beat 2.0 gives step 2 * 4 = 8. The expected steps
    // therefore tell which clock was in force: 8 for the host's beat, 0 for the internal clock.
    EXPECT_EQ (processor->engine.meters.arpStep.load(), c.expectedStep);
    EXPECT_TRUE (allFinite (first));

    // Gives a bad tempo or position time to show up later, for instance through the synced delay,
    // and not just in the first 64 samples.
    for (int block = 0; block < 20; ++block)
        ASSERT_TRUE (allFinite (render (*processor, blockSize))) << "block " << block;

    processor->setPlayHead (nullptr);
}

// After the name, each row gives play head, tempo, beat, playing, standalone and expected step.
// The host's beat counts only when the host is playing, the plug-in is not standalone, the tempo
// is finite and above zero, and the position is usable; otherwise step 0 of the internal clock is
// expected. Extreme but finite tempos such as 1e12 and 1e-300 still follow the host, while a
// position of 1e300 falls back although it is finite.
INSTANTIATE_TEST_SUITE_P (
    PlayHeads, HostTimingTest,
    ::testing::Values (
        TimingCase { "NoPlayHead", false },
        TimingCase { "PlayHeadReportsNothing", true },
        TimingCase { "TempoOnly", true, 90.0, {}, true },
        TimingCase { "PositionOnly", true, {}, 2.0, true },
        TimingCase { "TempoAndPositionPlaying", true, 90.0, 2.0, true, false, 8 },
        TimingCase { "TempoAndPositionStopped", true, 90.0, 2.0, false },
        TimingCase { "PositionBeforeTheFirstBeat", true, 90.0, -1.0, true, false, -1 },
        TimingCase { "StandaloneIgnoresTheHost", true, 90.0, 2.0, true, true },
        TimingCase { "NanTempo", true, nan, 2.0, true },
        TimingCase { "ZeroTempo", true, 0.0, 2.0, true },
        TimingCase { "NegativeTempo", true, -120.0, 2.0, true },
        TimingCase { "InfiniteTempo", true, inf, 2.0, true },
        TimingCase { "HugeTempo", true, 1.0e12, 2.0, true, false, 8 },
        TimingCase { "TinyTempo", true, 1.0e-300, 2.0, true, false, 8 },
        TimingCase { "NanPosition", true, 120.0, nan, true },
        TimingCase { "InfinitePosition", true, 120.0, inf, true },
        TimingCase { "NegativeInfinitePosition", true, 120.0, -inf, true },
        TimingCase { "HugePosition", true, 120.0, 1.0e300, true }),
    [] (const auto& info) { return std::string (info.param.name); });

// Each segment of a split block starts at the host's beat of its first
// sample: at 60 BPM and 48 kHz a beat is 48000 samples.
TEST_F (ProcessorTest, SegmentsAfterAnEventContinueTheHostsBeat)
{
    auto processor = makeProcessor();
    setParameter (*processor, "arp_on", 1.0f);

    FakePlayHead playHead;
    juce::AudioPlayHead::PositionInfo info;
    info.setBpm (60.0);
    // The block starts at beat 1.99375. The segment after the event at sample 256 starts at about
    // 1.99908 and reaches beat 2 after 44 more samples. Started from the block's own beat instead,
    // it would need another 300.
    info.setPpqPosition (2.0 - 300.0 / 48000.0); // beat 2 falls on sample 300
    info.setIsPlaying (true);
    playHead.info = info;
    processor->setPlayHead (&playHead);

    // Controller 7 has no effect on the engine, as the OtherMessagesIgnored case shows. It is
    // there to put an event at sample 256, ahead of the beat.
    render (*processor, blockSize, midiAt ({ { MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0 },
                                             { MidiMessage::controllerEvent (1, 7, 100), 256 } }));

    EXPECT_EQ (processor->engine.meters.arpStep.load(), 8);
    processor->setPlayHead (nullptr);
}

//==============================================================================
TEST_F (ProcessorTest, MonoOutputIsHalfTheSumOfLeftAndRight)
{
    auto stereo = makeProcessor();
    auto mono = makeProcessor();
    // Left and right have to differ for this test to mean anything: with equal channels half the
    // sum is just the left channel, and a plain copy would pass. With 0.4 on the left and 0.2 on
    // the right, the mix is 0.3.
    for (auto* processor : { stereo.get(), mono.get() })
        setParameter (*processor, "stereo_width", 1.0f);

    const auto chord = midiAt ({ { MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0 },
                                 { MidiMessage::noteOn (1, 67, (juce::uint8) 100), 0 } });
    const auto expected = render (*stereo, blockSize, chord);
    const auto actual = render (*mono, blockSize, chord, 1);

    ASSERT_GT (peak (expected, 0, blockSize), 1.0e-3f);
    for (int i = 0; i < blockSize; ++i)
        ASSERT_FLOAT_EQ (actual.getSample (0, i), 0.5f * expected.getSample (0, i) + 0.5f * expected.getSample (1, i));
}

TEST_F (ProcessorTest, FurtherOutputChannelsAreCleared)
{
    auto processor = makeProcessor();
    auto reference = makeProcessor();

    const auto note = midiAt ({ { MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0 } });
    const auto expected = render (*reference, blockSize, note);

    // Filled with 0.5 beforehand, so a channel the processor leaves alone, or adds to instead of
    // overwriting, shows up in the checks. render returns a buffer of its own, which is why
    // processBlock is called directly here.
    juce::AudioBuffer<float> buffer (3, blockSize);
    for (int channel = 0; channel < 3; ++channel)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), 0.5f, blockSize);
    // processBlock takes the MIDI buffer by non-const reference, so it gets a copy of the constant
    // one.
    auto midi = note;
    {
        ScopedFlushDenormals flushDenormals;
        processor->processBlock (buffer, midi);
    }

    for (int i = 0; i < blockSize; ++i)
    {
        ASSERT_EQ (buffer.getSample (0, i), expected.getSample (0, i));
        ASSERT_EQ (buffer.getSample (1, i), expected.getSample (1, i));
        ASSERT_EQ (buffer.getSample (2, i), 0.0f);
    }
}

TEST_F (ProcessorTest, AcceptsMonoAndStereoOutputOnly)
{
    auto processor = makeProcessor();

    struct LayoutCase
    {
        const char* name;
        // One entry per bus. An empty list means there is no bus at all, while a disabled set is a
        // bus without channels; as outputs, both are refused.
        juce::Array<juce::AudioChannelSet> inputs, outputs;
        bool supported;
    };

    // The output decides: an added mono input bus does not make a stereo layout unsupported, and
    // everything wider than stereo is turned down.
    const LayoutCase cases[] = {
        { "stereo", {}, { juce::AudioChannelSet::stereo() }, true },
        { "mono", {}, { juce::AudioChannelSet::mono() }, true },
        { "stereo with an input", { juce::AudioChannelSet::mono() }, { juce::AudioChannelSet::stereo() }, true },
        { "disabled output", {}, { juce::AudioChannelSet::disabled() }, false },
        { "no output bus", {}, {}, false },
        { "LCR", {}, { juce::AudioChannelSet::createLCR() }, false },
        { "quadraphonic", {}, { juce::AudioChannelSet::quadraphonic() }, false },
        { "5.1", {}, { juce::AudioChannelSet::create5point1() }, false },
    };

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses = c.inputs;
        layout.outputBuses = c.outputs;
        // This only asks about the layout and does not apply it, so one processor serves all the
        // cases.
        EXPECT_EQ (processor->isBusesLayoutSupported (layout), c.supported) << c.name;
    }
}

TEST_F (ProcessorTest, DescribesItselfToTheHost)
{
    auto processor = makeProcessor();

    EXPECT_EQ (processor->getName(), "BRIXOLAN");
    // The time a host is told to keep rendering after the input ends, so that releases and effects
    // can ring out.
    EXPECT_EQ (processor->getTailLengthSeconds(), 8.0);
    EXPECT_TRUE (processor->acceptsMidi());
    EXPECT_FALSE (processor->producesMidi());
    EXPECT_TRUE (processor->hasEditor());
    EXPECT_EQ (processor->getTotalNumInputChannels(), 0);
    EXPECT_EQ (processor->getTotalNumOutputChannels(), 2);
    EXPECT_EQ (processor->getBus (false, 0)->getName(), "Output");
    // The hosted plug-in test expects the same number in numOwnParameters, so adding or removing a
    // parameter means changing both.
    EXPECT_EQ (processor->getParameters().size(), 109);
}

} // namespace
} // namespace brixolan::test
