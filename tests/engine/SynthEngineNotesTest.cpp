/*
 * Plays scripted key presses, releases and stretches of rendering into a synth engine, then
 * inspects its voices, note stack, pedal flags and arpeggiator list directly. Each test sets
 * parameters first, because the voice mode and arpeggiator switch decide where a key goes: to one
 * of sixteen voices, to voice 0 with a stack of held keys, or to the arpeggiator. Events take
 * effect as soon as they are called, so many checks come before further rendering. Rendering is
 * what lets envelopes, glides and arpeggiator steps move on.
 */
#include "SynthEngineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace brixolan
{
namespace
{

using test::EngineRig;
using test::heldVoiceCount;
using test::isHeld;
using test::isSounding;

enum class Act { Press, Release, Render };

struct Step
{
    Act act;
    int value; // note, or samples for Render
};

Step press (int note) { return { Act::Press, note }; }
Step release (int note) { return { Act::Release, note }; }
Step render (int samples) { return { Act::Render, samples }; }

// Steps run strictly in order and each press uses the same velocity of 0.8. Note events take no
// time of their own, so two presses without a render between them give voices of equal age.
void run (EngineRig& rig, const std::vector<Step>& steps)
{
    for (const auto& s : steps)
    {
        switch (s.act)
        {
            case Act::Press:   rig->handleNoteOn (s.value, 0.8f); break;
            case Act::Release: rig->handleNoteOff (s.value); break;
            case Act::Render:  rig.render (s.value); break;
        }
    }
}

// Sixteen keys 40..55, each rendered for 32 samples before the next, so
// voice 0 is the oldest and voice 15 the youngest.
std::vector<Step> sixteenStaggeredKeys()
{
    std::vector<Step> steps;
    for (int i = 0; i < 16; ++i)
    {
        steps.push_back (press (40 + i));
        steps.push_back (render (32));
    }
    return steps;
}

// Sixteen keys 40..55 pressed at once: all voices have the same age.
std::vector<Step> sixteenSimultaneousKeys()
{
    std::vector<Step> steps;
    for (int i = 0; i < 16; ++i)
        steps.push_back (press (40 + i));
    steps.push_back (render (64));
    return steps;
}

// The left list is taken by value, so appending to it leaves the caller's list as it was.
std::vector<Step> operator+ (std::vector<Step> a, const std::vector<Step>& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

struct PolyCase
{
    std::string name;
    std::vector<Step> before;
    int key;
    int expectedVoice;
};

class PolyAllocation : public ::testing::TestWithParam<PolyCase> {};

// Sets the scene, presses one more key and looks at the expected voice before any rendering. An
// age of zero therefore shows that this voice has just been started, and not merely that it
// already held the note.
TEST_P (PolyAllocation, PicksTheVoiceTheRulesName)
{
    const auto& c = GetParam();
    EngineRig rig;
    auto p = test::snappyParams();
    p.aenv_release = 200.0f; // released voices keep sounding for the test
    rig->setParams (p);

    run (rig, c.before);
    rig->handleNoteOn (c.key, 0.8f);

    const auto& v = rig->voices[c.expectedVoice];
    EXPECT_EQ (v.note, c.key);
    EXPECT_FALSE (v.released);
    EXPECT_EQ (v.age, 0u);

    // A repeated key must take over its old voice. If it started a second one, two sounding voices
    // would carry the same note and this count would be 2.
    int voicesWithKey = 0;
    for (const auto& other : rig->voices)
        voicesWithKey += (isSounding (other) && other.note == c.key) ? 1 : 0;
    EXPECT_EQ (voicesWithKey, 1);
}

// With the sixteen-key set-ups, key 40 + i sits on voice i. Releasing 45 and 50 after staggered
// presses frees voices 5 and 10, and the older, 5, is taken. Releasing 43 and 48 after
// simultaneous presses frees voices 3 and 8 at equal age, and the higher index, 8, wins. An idle
// voice is preferred to a released one, and a voice already on the key comes before all of these.
INSTANTIATE_TEST_SUITE_P (SynthEngine, PolyAllocation, ::testing::Values (
    PolyCase { "IdleVoiceFirst", { press (40), press (41), render (32) }, 42, 2 },
    PolyCase { "IdleVoiceBeforeReleasedOne", { press (40), press (41), render (32), release (40), render (32) }, 42, 2 },
    PolyCase { "SeventeenthKeyTakesOldest", sixteenStaggeredKeys(), 70, 0 },
    PolyCase { "EqualAgesTakeHigherIndex", sixteenSimultaneousKeys(), 70, 15 },
    PolyCase { "OldestReleasedBeforeOldest", sixteenStaggeredKeys() + std::vector<Step> { release (45), release (50), render (32) }, 70, 5 },
    PolyCase { "EqualReleasedAgesTakeHigherIndex", sixteenSimultaneousKeys() + std::vector<Step> { release (43), release (48), render (32) }, 70, 8 },
    PolyCase { "RepeatedKeyInReleaseReusesItsVoice", { press (40), press (41), press (42), render (32), release (41), render (32) }, 41, 1 },
    PolyCase { "RepeatedHeldKeyReusesItsVoice", sixteenStaggeredKeys(), 47, 7 }),
    [] (const auto& info) { return info.param.name; });

TEST (SynthEngine, PolyNoteOffReleasesEveryUnreleasedVoiceWithThatNote)
{
    EngineRig rig;
    rig->setParams (test::snappyParams());
    const EngineParams& p = rig->params;

    // Two voices on one note can only come from starting them directly.
    rig->voices[2].start (64, 0.8f, p, false);
    rig->voices[5].start (64, 0.8f, p, false);
    // A voice on a neighbouring note acts as the control: it must still be held after the note-off
    // for 64.
    rig->voices[7].start (65, 0.8f, p, false);
    rig.render (64);

    rig->handleNoteOff (64);

    EXPECT_TRUE (rig->voices[2].released);
    EXPECT_TRUE (rig->voices[5].released);
    EXPECT_EQ (rig->voices[2].ampEnv.stage, toInt (EnvelopeStage::Release));
    EXPECT_EQ (rig->voices[5].ampEnv.stage, toInt (EnvelopeStage::Release));
    EXPECT_TRUE (isHeld (rig->voices[7]));
}

// Mono and legato: voice 0 after each event.
struct MonoStep
{
    Act act;
    int note;
    // Voice 0 keeps its last note number after the final release, so this is set even in steps
    // where nothing is held any more.
    int expectedNote;
    bool retriggered; // envelopes restarted from their attack
    bool gliding;     // pitch on its way to a new target
    bool released;
};

struct MonoCase
{
    std::string name;
    VoiceMode mode;
    std::vector<MonoStep> steps;
};

class MonoSequence : public ::testing::TestWithParam<MonoCase> {};

TEST_P (MonoSequence, VoiceZeroFollowsTheStack)
{
    const auto& c = GetParam();
    EngineRig rig;
    auto p = test::snappyParams();
    p.voice_mode = toInt (c.mode);
    p.glide = 5.0f;
    rig->setParams (p);

    int index = 0;
    // Rendering comes before the event, not after it, so the checks see the state the event itself
    // left, before a single sample moves the envelope or the pitch.
    for (const auto& s : c.steps)
    {
        SCOPED_TRACE ("step " + std::to_string (index++));

        // Long enough for the envelope to sit in its sustain and the glide to land.
        rig.render (4800);

        if (s.act == Act::Press)
            rig->handleNoteOn (s.note, 0.8f);
        else
            rig->handleNoteOff (s.note);

        const auto& v = rig->voices[0];
        EXPECT_EQ (v.note, s.expectedNote);
        // Both sides are compared as booleans, so a restart in a step that should not have one
        // fails just as a missing restart does.
        EXPECT_EQ (v.ampEnv.stage == toInt (EnvelopeStage::Attack), s.retriggered);
        EXPECT_EQ (std::fabs (v.currentPitch - v.targetPitch) > 0.01f, s.gliding);
        EXPECT_EQ (v.released, s.released);
        EXPECT_EQ (v.ampEnv.stage == toInt (EnvelopeStage::Release), s.released);

        // The single-voice modes may use voice 0 only; a key that leaked into normal allocation
        // would show up here.
        for (int i = 1; i < 16; ++i)
            EXPECT_FALSE (isSounding (rig->voices[i]));
    }
}

// In the first two cases the stack grows to 60, 64, 67. Releasing 64 takes it out of the middle,
// so releasing 67 then falls back to 60 and not to 64. The modes differ only when a key is pressed
// while another is held: Mono restarts the envelopes and Legato does not, while both glide. The
// press of 62 after everything is released starts at its own pitch without a glide.
INSTANTIATE_TEST_SUITE_P (SynthEngine, MonoSequence, ::testing::Values (
    MonoCase { "Legato", VoiceMode::Legato, {
        { Act::Press,   60, 60, true,  false, false },
        { Act::Press,   64, 64, false, true,  false },
        { Act::Press,   67, 67, false, true,  false },
        { Act::Release, 64, 67, false, false, false }, // not on top: nothing audible
        { Act::Release, 67, 60, false, true,  false }, // falls back to the older key
        { Act::Release, 60, 60, false, false, true },
        { Act::Press,   62, 62, true,  false, false }, // after the release: a fresh note
    } },
    MonoCase { "Mono", VoiceMode::Mono, {
        { Act::Press,   60, 60, true,  false, false },
        { Act::Press,   64, 64, true,  true,  false },
        { Act::Press,   67, 67, true,  true,  false },
        { Act::Release, 64, 67, false, false, false },
        { Act::Release, 67, 60, false, true,  false }, // the fall-back does not retrigger
        { Act::Release, 60, 60, false, false, true },
        { Act::Press,   62, 62, true,  false, false },
    } },
    MonoCase { "ReleasingAnUnheldKeyChangesNothing", VoiceMode::Legato, {
        { Act::Press,   60, 60, true,  false, false },
        { Act::Release, 61, 60, false, false, false },
        { Act::Release, 60, 60, false, false, true },
    } }),
    [] (const auto& info) { return info.param.name; });

TEST (SynthEngine, MonoThirtyThirdKeySoundsButIsNotStacked)
{
    for (auto mode : { VoiceMode::Mono, VoiceMode::Legato })
    {
        EngineRig rig;
        auto p = test::snappyParams();
        p.voice_mode = toInt (mode);
        rig->setParams (p);

        // Keys 40 to 71 fill the stack's 32 places. Key 90 then takes over voice 0 but finds no
        // place, so the count stays at 32.
        for (int i = 0; i < 32; ++i)
            rig->handleNoteOn (40 + i, 0.8f);

        rig->handleNoteOn (90, 0.8f);
        // Gives the envelope time to leave the attack begun by key 90, so that the check after the
        // fall-back can tell whether a new attack was started.
        rig.render (480);
        EXPECT_EQ (rig->voices[0].note, 90);
        EXPECT_EQ (rig->monoNoteCount, 32);

        // Key 90 is not on the stack, yet its release must still send voice 0 back to the top
        // entry, 71. Releasing 71 then removes a real entry and uncovers 70.
        rig->handleNoteOff (90);
        EXPECT_EQ (rig->voices[0].note, 71);
        EXPECT_TRUE (isHeld (rig->voices[0]));
        EXPECT_NE (rig->voices[0].ampEnv.stage, toInt (EnvelopeStage::Attack));

        rig->handleNoteOff (71);
        EXPECT_EQ (rig->voices[0].note, 70);
        EXPECT_TRUE (isHeld (rig->voices[0]));
    }
}

// Sustain pedal.
TEST (SynthEngine, SustainDefersNoteOffsUntilThePedalLifts)
{
    EngineRig rig;
    rig->setParams (test::snappyParams());
    rig->setSustain (true);
    run (rig, { press (60), press (64), render (256), release (60), release (64), render (256) });

    // With the pedal down the voices do not enter their release; each note-off is only remembered
    // as a flag for its note.
    EXPECT_EQ (heldVoiceCount (*rig), 2);
    EXPECT_TRUE (rig->sustainedNotes[60]);
    EXPECT_TRUE (rig->sustainedNotes[64]);

    rig->setSustain (false);
    // Lifting the pedal carries out the deferred note-offs within the call, with no rendering
    // needed, and clears their flags.
    EXPECT_EQ (heldVoiceCount (*rig), 0);
    EXPECT_FALSE (rig->sustainedNotes[60]);
    EXPECT_FALSE (rig->sustainedNotes[64]);
}

TEST (SynthEngine, SustainReleasesInAscendingNoteOrder)
{
    // In mono mode the order is audible: releasing 67 first would make voice 0
    // fall back to 60 before the stack empties.
    EngineRig rig;
    auto p = test::snappyParams();
    p.voice_mode = toInt (VoiceMode::Mono);
    rig->setParams (p);

    run (rig, { press (64), press (60), press (67), render (256) });
    rig->setSustain (true);
    // The keys are let go in the order 67, 60, 64 on purpose. Replaying that order would move
    // voice 0 to 60, then 64, and end on 64. In ascending order 60 and 64 leave from beneath 67,
    // so voice 0 stays on 67 until it is released.
    run (rig, { release (67), release (60), release (64), render (256) });
    EXPECT_EQ (rig->voices[0].note, 67);
    EXPECT_TRUE (isHeld (rig->voices[0]));

    rig->setSustain (false);
    EXPECT_EQ (rig->voices[0].note, 67);
    EXPECT_TRUE (rig->voices[0].released);
    EXPECT_EQ (rig->monoNoteCount, 0);
}

TEST (SynthEngine, SustainPedalUpKeepsKeysPressedAgain)
{
    for (auto mode : { VoiceMode::Poly, VoiceMode::Mono, VoiceMode::Legato })
    {
        SCOPED_TRACE (toInt (mode));
        EngineRig rig;
        auto p = test::snappyParams();
        p.voice_mode = toInt (mode);
        rig->setParams (p);

        rig->setSustain (true);
        // Leaves both 62 and 60 with a deferred note-off, so that lifting the pedal must end one
        // and spare the other.
        run (rig, { press (62), render (128), release (62), press (60), render (128), release (60), render (128) });
        run (rig, { press (60), render (128) }); // pressed again while its note-off is deferred
        rig->setSustain (false);

        // In poly mode 62 took voice 0 and 60 took voice 1, which the second press of 60 reuses.
        // In the other modes everything plays on voice 0.
        const auto& v = rig->voices[mode == VoiceMode::Poly ? 1 : 0];
        EXPECT_EQ (v.note, 60);
        EXPECT_TRUE (isHeld (v));
        EXPECT_EQ (heldVoiceCount (*rig), 1);

        // With the pedal up this note-off is no longer deferred, so the key pressed again can
        // still be ended normally.
        rig->handleNoteOff (60);
        EXPECT_EQ (heldVoiceCount (*rig), 0);
    }
}

TEST (SynthEngine, AllNotesOffReleasesEverythingAndKeepsThePedal)
{
    EngineRig rig;
    auto p = test::snappyParams();
    rig->setParams (p);
    rig->setSustain (true);
    run (rig, { press (60), press (64), release (64), render (64) });

    // Ends both the key still down and the one whose note-off was waiting for the pedal. The
    // waiting flag has to go too, or lifting the pedal later would replay a note-off for a note
    // that has already ended.
    rig->allNotesOff();
    EXPECT_EQ (heldVoiceCount (*rig), 0);
    EXPECT_FALSE (rig->sustainedNotes[64]);
    EXPECT_TRUE (rig->sustainPedalDown);

    // A later key is still deferred by the pedal.
    run (rig, { press (67), release (67) });
    EXPECT_EQ (heldVoiceCount (*rig), 1);
}

// Settings transitions.
TEST (SynthEngine, VoiceModeChangeReleasesAllAndEmptiesTheStack)
{
    struct Case { VoiceMode from, to; };
    for (auto c : { Case { VoiceMode::Mono, VoiceMode::Legato }, Case { VoiceMode::Legato, VoiceMode::Poly },
                    Case { VoiceMode::Poly, VoiceMode::Mono } })
    {
        SCOPED_TRACE (std::to_string (toInt (c.from)) + " -> " + std::to_string (toInt (c.to)));
        EngineRig rig;
        auto p = test::snappyParams();
        p.voice_mode = toInt (c.from);
        rig->setParams (p);
        run (rig, { press (60), press (64), render (256) });

        // The release happens inside setParams, since nothing is rendered before the checks.
        p.voice_mode = toInt (c.to);
        rig->setParams (p);
        EXPECT_EQ (heldVoiceCount (*rig), 0);
        EXPECT_EQ (rig->monoNoteCount, 0);

        // A new key and its release leave nothing behind: no stale stack entry
        // to fall back to.
        run (rig, { press (67), render (256), release (67) });
        EXPECT_EQ (heldVoiceCount (*rig), 0);
    }
}

EngineParams arpParams (VoiceMode mode, bool latch = false)
{
    auto p = test::snappyParams();
    p.voice_mode = toInt (mode);
    p.arp_on = true;
    p.arp_latch = latch;
    return p;
}

TEST (SynthEngine, ArpeggiatorOnEndsTheKeysNotesAndTheirStack)
{
    for (auto mode : { VoiceMode::Poly, VoiceMode::Mono, VoiceMode::Legato })
    {
        SCOPED_TRACE (toInt (mode));
        EngineRig rig;
        auto p = arpParams (mode);
        p.arp_on = false;
        rig->setParams (p);
        rig->setSustain (true);
        // Leaves three kinds of trace behind: two keys still down, one deferred note-off for 55
        // and, in the single-voice modes, a filled stack.
        run (rig, { press (60), press (64), press (55), release (55), render (256) });

        p.arp_on = true;
        rig->setParams (p);
        EXPECT_EQ (heldVoiceCount (*rig), 0);
        // Keys held before the switch are not handed over to the arpeggiator; its list starts
        // empty.
        EXPECT_EQ (rig->arp.count, 0);

        // The arpeggiator plays a new key; its releases reach the arpeggiator.
        run (rig, { press (67), render (12000), release (60), release (64), render (12000), release (67) });
        rig->setSustain (false);
        // Time for the last releases to fade, since the meter below counts voices that still sound
        // and not just held ones.
        rig.render (12000);

        EXPECT_EQ (heldVoiceCount (*rig), 0);
        EXPECT_EQ (rig->meters.activeVoices.load(), 0);
    }
}

TEST (SynthEngine, KeyHeldBeforeTheArpeggiatorStartsDoesNotStopItsNotes)
{
    EngineRig rig;
    auto p = arpParams (VoiceMode::Poly);
    p.arp_on = false;
    rig->setParams (p);
    run (rig, { press (60), render (256) });

    p.arp_on = true;
    rig->setParams (p);

    // Releasing the key that was down before the switch must not count as
    // releasing the key pressed since.
    run (rig, { press (64), render (256), release (60), render (12000) });
    // The late release of 60 must leave both the list and the held-key count alone. If it lowered
    // the count to zero, the arpeggiator would behave as though 64 had been let go.
    EXPECT_EQ (rig->arp.count, 1);
    EXPECT_EQ (rig->arp.heldKeys, 1);
    EXPECT_EQ (rig->arp.notes[0].note, 64);
    EXPECT_GT (rig->meters.activeVoices.load(), 0);

    run (rig, { release (64), render (48000) });
    EXPECT_EQ (rig->arp.count, 0);
    EXPECT_EQ (rig->meters.activeVoices.load(), 0);
}

TEST (SynthEngine, ArpeggiatorOffReleasesAllAndEmptiesTheStack)
{
    for (auto mode : { VoiceMode::Poly, VoiceMode::Mono, VoiceMode::Legato })
    {
        SCOPED_TRACE (toInt (mode));
        EngineRig rig;
        auto p = arpParams (mode);
        rig->setParams (p);
        run (rig, { press (67), render (1000) }); // the arpeggiator's note is sounding
        // Without a sounding arpeggiator note the checks that follow would pass without proving
        // anything, so the test stops here if there is none.
        ASSERT_EQ (heldVoiceCount (*rig), 1);

        p.arp_on = false;
        rig->setParams (p);
        EXPECT_EQ (heldVoiceCount (*rig), 0);
        EXPECT_EQ (rig->arp.count, 0);
        EXPECT_EQ (rig->monoNoteCount, 0);

        // A later key must not fall back to the arpeggiator's note.
        run (rig, { press (72), render (256), release (72), render (4800) });
        EXPECT_EQ (heldVoiceCount (*rig), 0);
        EXPECT_EQ (rig->meters.activeVoices.load(), 0);
    }
}

TEST (SynthEngine, ArpeggiatorKeysBuildTheListWithLatch)
{
    EngineRig rig;
    auto p = arpParams (VoiceMode::Poly, true);
    rig->setParams (p);

    // A repeated key adds to the held count but not to the list: three presses give three held
    // keys and two entries, kept in the order pressed and not sorted by pitch.
    run (rig, { press (64), press (60), press (64), render (64) });
    EXPECT_EQ (rig->arp.count, 2);
    EXPECT_EQ (rig->arp.heldKeys, 3);
    EXPECT_EQ (rig->arp.notes[0].note, 64);
    EXPECT_EQ (rig->arp.notes[1].note, 60);

    run (rig, { release (64), release (60), release (64), render (64) });
    // Three releases balance the three presses. The held count reaches zero, but latch keeps the
    // two entries.
    EXPECT_EQ (rig->arp.count, 2); // latched
    EXPECT_EQ (rig->arp.heldKeys, 0);

    // The first key after all were up starts a new chord.
    run (rig, { press (67) });
    EXPECT_EQ (rig->arp.count, 1);
    EXPECT_EQ (rig->arp.notes[0].note, 67);
    rig->handleNoteOff (67);

    // Latch off with no key held drops the latched notes at the next block.
    p.arp_latch = false;
    // The list is expected to be empty straight after this call; the rendering that follows only
    // lets the last voice fade.
    rig->setParams (p);
    EXPECT_EQ (rig->arp.count, 0);
    rig.render (12000);
    EXPECT_EQ (rig->meters.activeVoices.load(), 0);
}

TEST (SynthEngine, ArpeggiatorListHoldsAtMost32Notes)
{
    EngineRig rig;
    rig->setParams (arpParams (VoiceMode::Poly));

    // Presses keys 30 to 69. The first 32, up to 61, enter the list; the other eight are still
    // counted as held, because their releases will arrive as well.
    for (int i = 0; i < 40; ++i)
        rig->handleNoteOn (30 + i, 0.5f);

    EXPECT_EQ (rig->arp.count, 32);
    EXPECT_EQ (rig->arp.heldKeys, 40);
    EXPECT_EQ (rig->arp.notes[31].note, 61);

    // Key 35 is entry 5. Removing it moves the later entries down one place, so 36 takes over that
    // index and the playing order is kept.
    rig->handleNoteOff (35);
    EXPECT_EQ (rig->arp.count, 31);
    EXPECT_EQ (rig->arp.notes[5].note, 36);
}

TEST (SynthEngine, ArpeggiatorKeyReleasesBalanceTheirPresses)
{
    // Note numbers beyond the keyboard and a key pressed many times over:
    // every release must still take back its own press, so the list empties
    // and a latched chord starts afresh once every key is up.
    struct Case { const char* name; int note; int presses; };
    // The extreme numbers would fall outside a table with one slot for each of the 128 MIDI notes,
    // and 300 presses are more than an 8-bit counter can hold.
    const Case cases[] = {
        { "below the keyboard", -1, 1 },
        { "above the keyboard", 128, 1 },
        { "far above", 1000000, 2 },
        { "lowest int", INT32_MIN, 1 },
        { "key pressed 300 times", 60, 300 },
    };

    for (const auto& c : cases)
    {
        for (bool latch : { false, true })
        {
            SCOPED_TRACE (std::string (c.name) + (latch ? ", latched" : ""));
            EngineRig rig;
            rig->setParams (arpParams (VoiceMode::Poly, latch));

            for (int i = 0; i < c.presses; ++i)
                rig->handleNoteOn (c.note, 0.7f);
            rig.render (256);
            for (int i = 0; i < c.presses; ++i)
                rig->handleNoteOff (c.note);

            // Only a balanced count reaches exactly zero. If one were left over, the latched list
            // would never see all keys up, and the next key would join the old chord.
            EXPECT_EQ (rig->arp.heldKeys, 0);
            EXPECT_EQ (rig->arp.count, latch ? 1 : 0);

            // With latch on, the old entry is still listed at this point, so a count of 1 shows
            // that 72 replaced it.
            rig->handleNoteOn (72, 0.7f);
            EXPECT_EQ (rig->arp.count, 1);
            EXPECT_EQ (rig->arp.notes[0].note, 72);
        }
    }
}

} // namespace
} // namespace brixolan
