// A long, seeded session of random automation, MIDI, transport and program
// changes through the processor: the output must stay finite and within the
// clipper's ceiling throughout, and once every key, pedal and latch is let go
// no voice may keep sounding.

#include "ProcessorFixture.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace brixolan::test
{
namespace
{

using juce::MidiMessage;

// Hands the processor whatever position the test last stored; an empty one means that the host
// offers none.
struct SoakPlayHead : public juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override { return info; }
    juce::Optional<PositionInfo> info;
};

class ProcessorSoakTest : public ProcessorFixture
{
protected:
    // The soft clipper's largest output, with a little room for rounding.
    static constexpr float ceiling = 1.0049f;

    // Changes up to five parameters by random index; the same one may be hit twice, and the later
    // value stands.
    static void randomiseSomeParameters (BrixolanProcessor& processor, juce::Random& random)
    {
        const auto& all = processor.getParameters();
        const int changes = random.nextInt (6);

        for (int i = 0; i < changes; ++i)
        {
            auto* parameter = all[random.nextInt (all.size())];
            // Range ends are the likeliest to expose a fault: pick them often.
            const int pick = random.nextInt (4);
            // Each end of the range comes up at least one time in four.
            const float value = pick == 0 ? 0.0f : pick == 1 ? 1.0f : random.nextFloat();
            parameter->setValueNotifyingHost (value);
        }
    }

    // Up to seven events on random channels, with note-ons and note-offs drawn independently, so
    // keys may be released that were never pressed and others stay down.
    static juce::MidiBuffer randomMidi (juce::Random& random, int numSamples)
    {
        juce::MidiBuffer midi;
        const int events = random.nextInt (8);

        for (int i = 0; i < events; ++i)
        {
            const int time = random.nextInt (numSamples + 16); // a few past the end
            const int channel = 1 + random.nextInt (16);
            // Out of 20: 8 note-ons, 7 note-offs, 2 pitch bends, and one each for controller 1,
            // controller 64 and a channel mode message, 120 or 123.
            const int kind = random.nextInt (20);

            if (kind < 8)
                midi.addEvent (MidiMessage::noteOn (channel, random.nextInt (128), (juce::uint8) random.nextInt (128)), time);
            else if (kind < 15)
                midi.addEvent (MidiMessage::noteOff (channel, random.nextInt (128)), time);
            else if (kind < 17)
                midi.addEvent (MidiMessage::pitchWheel (channel, random.nextInt (16384)), time);
            else if (kind == 17)
                midi.addEvent (MidiMessage::controllerEvent (channel, 1, random.nextInt (128)), time);
            else if (kind == 18)
                midi.addEvent (MidiMessage::controllerEvent (channel, 64, random.nextInt (128)), time);
            else
                midi.addEvent (MidiMessage::controllerEvent (channel, random.nextBool() ? 120 : 123, 0), time);
        }

        return midi;
    }

    // Out of ten blocks on average, one has no position, one a tempo that is not a number and a
    // negated position, two are stopped and six play.
    static void randomiseTransport (SoakPlayHead& playHead, juce::Random& random, double& ppq)
    {
        const int kind = random.nextInt (10);

        if (kind == 0)
        {
            playHead.info = {};
            return;
        }

        juce::AudioPlayHead::PositionInfo info;
        if (kind == 1)
        {
            info.setBpm (std::numeric_limits<double>::quiet_NaN());
            info.setPpqPosition (-ppq);
        }
        else
        {
            info.setBpm (40.0 + random.nextInt (200));
            info.setPpqPosition (ppq);
            info.setIsPlaying (kind > 3);
        }

        // Advances by a random part of a quarter note whatever the block size, so the position
        // does not agree with the tempo.
        ppq += random.nextDouble();
        playHead.info = info;
    }

    // Returns the block's peak.
    static float expectFiniteAndBounded (const juce::AudioBuffer<float>& buffer, int block)
    {
        float peak = 0.0f;
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                const float x = buffer.getSample (channel, i);
                if (! std::isfinite (x))
                {
                    ADD_FAILURE() << "block " << block << " sample " << i << " is " << x;
                    // One bad sample is enough: a NaN tends to spread, and reporting all that
                    // follow would bury the first.
                    return peak;
                }
                EXPECT_LE (std::abs (x), ceiling) << "block " << block << " sample " << i;
                peak = std::max (peak, std::abs (x));
            }
        return peak;
    }
};

// Joins the soak helpers with a seed, so each seed runs as a test of its own.
class RandomSession : public ProcessorSoakTest, public ::testing::WithParamInterface<int>
{
};

// Drives 1500 random blocks, checks that they made sound, then releases everything and expects
// silence from the voice counter.
TEST_P (RandomSession, StaysFiniteBoundedAndLeavesNoNoteSounding)
{
    // The processor is told 512, while one block in ten is drawn from 1 to 2048 samples.
    auto processor = makeProcessor (512);
    SoakPlayHead playHead;
    processor->setPlayHead (&playHead);

    // All choices come from this one generator, so a failing seed replays the same choices; adding
    // or moving a draw changes every later one.
    juce::Random random (GetParam());
    int soundingBlocks = 0;
    int mostVoices = 0;
    double ppq = 0.0;

    for (int block = 0; block < 1500; ++block)
    {
        // Mostly host-sized blocks, sometimes tiny or larger than announced.
        const int size = random.nextInt (10) == 0 ? 1 + random.nextInt (2048) : 1 + random.nextInt (512);

        randomiseSomeParameters (*processor, random);
        randomiseTransport (playHead, random, ppq);

        // About ten program changes in a session of 1500 blocks.
        if (random.nextInt (150) == 0)
            processor->setCurrentProgram (random.nextInt (processor->getNumPrograms()));

        if (random.nextInt (200) == 0)
        {
            // Saves and restores the state at once, in the middle of playing, as a host may do.
            juce::MemoryBlock state;
            processor->getStateInformation (state);
            processor->setStateInformation (state.getData(), (int) state.getSize());
        }

        // On-screen keys are pressed here and not released until the end of the session.
        if (random.nextInt (40) == 0)
            processor->keyboardState.noteOn (1, random.nextInt (128), random.nextFloat());

        processor->uiPitchBend = random.nextFloat() * 2.0f - 1.0f;
        processor->uiModWheel = random.nextFloat();

        const auto buffer = render (*processor, size, randomMidi (random, size));
        // A block counts as sounding when its peak is above 0.001.
        soundingBlocks += expectFiniteAndBounded (buffer, block) > 1.0e-3f ? 1 : 0;
        mostVoices = std::max (mostVoices, (int) processor->engine.meters.activeVoices.load());

        // Ends the session at the first failing block instead of repeating the fault for the rest.
        if (HasFailure())
            return;
    }

    // The session really played: many blocks sounded, with several voices.
    EXPECT_GT (soundingBlocks, 300);
    // Without these two checks, a processor that stayed silent would pass the limits above.
    EXPECT_GE (mostVoices, 4);

    // Let go of everything: pedal up, latch and arpeggiator off, every key up,
    // on-screen keys too; a short release then ends every voice.
    for (const auto* id : { "arp_latch", "arp_on" })
        setParameter (*processor, id, 0.0f);
    setParameter (*processor, "aenv_release", 1.0f);
    // Channel 0 stands for all channels.
    processor->keyboardState.allNotesOff (0);

    juce::MidiBuffer releaseAll;
    for (int channel = 1; channel <= 16; ++channel)
    {
        // The pedal goes up before the note-offs at the same sample, so that it cannot hold the
        // released notes.
        releaseAll.addEvent (MidiMessage::controllerEvent (channel, 64, 0), 0);
        for (int note = 0; note < 128; ++note)
            releaseAll.addEvent (MidiMessage::noteOff (channel, note), 0);
    }

    render (*processor, 512, releaseAll);

    // 400 blocks of 512 samples at 48 kHz are about 4.3 seconds for the releases to finish.
    for (int i = 0; i < 400; ++i)
        render (*processor, 512);

    EXPECT_EQ (processor->engine.meters.activeVoices.load(), 0);
    // The play head is declared after the processor and destroyed before it, so the processor must
    // let go of the pointer first.
    processor->setPlayHead (nullptr);
}

INSTANTIATE_TEST_SUITE_P (Seeds, RandomSession, ::testing::Values (20261221, 7, 424242, 99));

} // namespace
} // namespace brixolan::test
