/*
 * Plays notes through whole engine instances and checks the audio, meters and modulation that
 * result. The rendering tests set parameters, send notes and then process, usually through
 * EngineRig, whose render call appends to rig.left and rig.right, so a sample index counts from
 * the last clear of those vectors. The range tables and the Pick modes feed snapshot, which builds
 * the settings for the extremes test, while perform supplies the passage that the restart test
 * plays twice. Comparisons are bit exact where two runs make the same calls, and within a small
 * tolerance where the block splits differ.
 */
#include "AllocationCounter.h"
#include "SynthEngineTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace brixolan
{
namespace
{

using test::EngineRig;

// Scans the half-open range from `from` up to but not including `to`; an empty range gives 0. A
// NaN sample is passed over, because the comparison inside std::max is false for it, so a
// finiteness check has to be made separately.
float largestMagnitude (const std::vector<float>& x, size_t from, size_t to)
{
    float m = 0.0f;
    for (size_t i = from; i < to; ++i)
        m = std::max (m, std::fabs (x[i]));
    return m;
}

TEST (SynthEngineRender, ArpeggiatorEventsSoundAtTheirExactOffsets)
{
    // At 175.78125 BPM a beat is 16384 samples, so block positions are exact
    // in binary. The host plays from beat 3/128 (sample 384); the first 1/16
    // step (beat 0.25) falls on sample 3712 and the later ones every 4096
    // samples, none on a block boundary of 512.
    auto p = test::snappyParams();
    p.arp_on = true;
    p.arp_gate = 0.6f;
    p.eq_on = false;
    // Beat 0.25 is song sample 4096, and playback starts at 384, which leaves 3712. That is 128
    // samples into the eighth block, and as 4096 is eight whole blocks, later steps land at the
    // same offset of 128.
    const int firstOn = 3712, stepSamples = 4096;
    // The cast applies before the subtraction: 2457.6 is cut to 2457, and the gate becomes 2449
    // samples.
    const int gateSamples = static_cast<int> (0.6f * 4096.0) - 8; // note-off 8 samples early

    EngineRig arpRig;
    arpRig.position = { 175.78125, 3.0 / 128.0, true, true };
    arpRig->setParams (p);
    arpRig->handleNoteOn (60, 0.9f);

    // 16000 samples: notes start at 3712, 7808 and 11904, and a fourth would start just past the
    // end. The last block is 128 samples long.
    const int total = firstOn + stepSamples * 3;
    for (int done = 0; done < total; done += 512)
    {
        arpRig.render (std::min (512, total - done));
        // render does not move the position, so the host's clock is advanced by hand. One block is
        // 1/32 beat, which binary holds exactly, so no rounding error builds up over the run.
        arpRig.position.ppqPosition += 512.0 / 16384.0;
    }

    // Nothing before the first step, sound on its very sample.
    EXPECT_EQ (largestMagnitude (arpRig.left, 0, firstOn), 0.0f);
    EXPECT_EQ (largestMagnitude (arpRig.right, 0, firstOn), 0.0f);
    EXPECT_NE (arpRig.left[firstOn], 0.0f);

    // The same notes played directly at those samples give the same audio.
    auto direct = p;
    direct.arp_on = false;
    EngineRig directRig;
    directRig->setParams (direct);

    // Sample time and on/off flag. The list comes out sorted because the gate of 2449 is shorter
    // than the step of 4096, so each note-off precedes the next note-on; the loop below relies on
    // that order.
    std::vector<std::pair<int, bool>> events;
    for (int on = firstOn; on < total; on += stepSamples)
    {
        events.push_back ({ on, true });
        events.push_back ({ on + gateSamples, false });
    }

    int done = 0;
    for (const auto& [at, isOn] : events)
    {
        if (at > total)
            break;
        // Rendering stops right at the event, so the note call takes effect with the first sample
        // of the next render, which has index `at` in the output.
        directRig.render (at - done);
        done = at;
        if (isOn)
            directRig->handleNoteOn (60, 0.9f);
        else
            directRig->handleNoteOff (60);
    }
    // The last note-off is at 14353, so this adds the remaining 1647 samples and brings both rigs
    // to the same length.
    directRig.render (total - done);

    ASSERT_EQ (directRig.left.size(), arpRig.left.size());
    // The two rigs cut their process calls at different samples, and the largest difference over
    // both channels is what gets judged.
    float worst = 0.0f;
    for (size_t i = 0; i < arpRig.left.size(); ++i)
    {
        worst = std::max (worst, std::fabs (arpRig.left[i] - directRig.left[i]));
        worst = std::max (worst, std::fabs (arpRig.right[i] - directRig.right[i]));
    }
    EXPECT_LT (worst, 1.0e-5f);
    EXPECT_GT (largestMagnitude (arpRig.left, 0, arpRig.left.size()), 0.01f);
}

// A fixed performance: chords, pedal, wheels, with noise and drift audible.
void perform (EngineRig& rig)
{
    auto p = EngineParams();
    p.noise_level = 0.4f;
    p.analog_drift = 1.0f;
    p.unison_voices = 3;
    p.lfo1_amount = 0.5f;
    p.lfo1_dest = toInt (LfoDestination::Pitch);
    rig->setParams (p);
    // Parameters and both wheels are written at the start of each call, so the second pass does
    // not depend on prepare to restore them.
    rig->pitchBend = 0.25f;
    rig->modWheel = 0.3f;

    for (int note : { 48, 55, 60, 64 })
        rig->handleNoteOn (note, 0.7f);
    rig.renderBlocks (4000, 512);
    // The pedal goes down before key 55 is let go, so that note-off arrives while sustain is on,
    // and 67 is struck on top of it. The pedal comes up again 3000 samples later.
    rig->setSustain (true);
    rig->handleNoteOff (55);
    rig->handleNoteOn (67, 1.0f);
    // Ten blocks of 300 here, against blocks of 512 before and after, so the block size changes in
    // mid-performance.
    rig.renderBlocks (3000, 300);
    rig->setSustain (false);
    rig.renderBlocks (3000, 512);
}

TEST (SynthEngineRender, PrepareRestartsTheSoundIdentically)
{
    EngineRig rig;
    perform (rig);
    const auto firstLeft = rig.left;
    const auto firstRight = rig.right;

    // Keys 48, 60, 64 and 67 are still down at this point, and noise, drift and the LFO are in
    // mid-course. The second pass can match only if prepare returns all of this to its starting
    // state.
    rig->prepare (48000.0);
    // Output is appended, so without clearing, the comparison below would find the first pass
    // still at the front and compare it with itself.
    rig.left.clear();
    rig.right.clear();
    perform (rig);

    // A bitwise comparison, stricter than ==, since it also tells 0.0 from -0.0. Both passes
    // render 10000 samples, so the size of the first fits the second.
    EXPECT_EQ (std::memcmp (firstLeft.data(), rig.left.data(), firstLeft.size() * sizeof (float)), 0);
    EXPECT_EQ (std::memcmp (firstRight.data(), rig.right.data(), firstRight.size() * sizeof (float)), 0);

    // Not trivially so: the performance is audible.
    EXPECT_GT (largestMagnitude (firstLeft, 0, firstLeft.size()), 0.01f);
}

// Starts from the defaults, then raises the voice, filter and LFO settings and turns on seven
// effect switches, so that the allocation test runs a heavy load. The arpeggiator is left alone
// because the test switches it on midway.
EngineParams everythingOn()
{
    EngineParams p;
    p.unison_voices = 7;
    p.sub_level = 1.0f;
    p.noise_level = 1.0f;
    p.filter_drive = 1.0f;
    p.filter_reso = 1.0f;
    p.lfo1_amount = 1.0f;
    p.lfo2_amount = 1.0f;
    p.od_on = p.fuzz_on = p.eq_on = p.comp_on = p.chorus_on = p.delay_on = p.reverb_on = true;
    return p;
}

TEST (SynthEngineRender, ProcessAndNoteInputAllocateNothing)
{
    EngineRig rig;
    // The rig and these buffers are built before counting starts. The test calls process itself,
    // as EngineRig::render would grow its vectors and those allocations would be counted.
    std::vector<float> left (2048), right (2048);
    auto p = everythingOn();
    test::ScopedFlushDenormals ftz;

    // Counting starts here, so whatever follows in this scope must work in memory that already
    // exists, including the parameter changes.
    test::ScopedAllocationCounter counter;
    rig->setParams (p);
    // Twenty keys, 40 to 59, are pressed within one block at seven unison voices.
    for (int n = 40; n < 60; ++n)
        rig->handleNoteOn (n, 0.6f);
    rig->process (left.data(), right.data(), 2048, rig.position);
    rig->setSustain (true);
    rig->handleNoteOff (45);
    rig->setSustain (false);
    // The arpeggiator and legato mode are switched on with keys still down, so the change of mode
    // itself is counted too.
    p.arp_on = true;
    p.voice_mode = toInt (VoiceMode::Legato);
    rig->setParams (p);
    rig->handleNoteOn (60, 1.0f);
    rig->process (left.data(), right.data(), 2048, rig.position);
    rig->allNotesOff();
    rig->process (left.data(), right.data(), 100, rig.position);

    EXPECT_EQ (counter.count(), 0u);
}

// Every field's range (the parameters' own ranges); the choices one beyond.
struct FloatRange { float EngineParams::* field; float lo, hi; };
// Each row pairs a pointer to member with its bounds, which lets snapshot write the field through
// p.*r.field without naming it. Both bounds are inclusive.
struct IntRange { int32_t EngineParams::* field; int32_t lo, hi; };

// A float parameter without a row here keeps its default in all the snapshots. Random draws are
// made row by row, so adding or moving a row also changes the settings of the random cases.
const FloatRange floatRanges[] = {
    { &EngineParams::osc1_morph, 0, 4 }, { &EngineParams::osc1_pw, 0.05f, 0.95f },
    { &EngineParams::osc1_fine, -100, 100 }, { &EngineParams::osc1_level, 0, 1 },
    { &EngineParams::osc2_morph, 0, 4 }, { &EngineParams::osc2_pw, 0.05f, 0.95f },
    { &EngineParams::osc2_fine, -100, 100 }, { &EngineParams::osc2_level, 0, 1 },
    { &EngineParams::sub_level, 0, 1 }, { &EngineParams::sub_shape, 0, 1 },
    { &EngineParams::noise_level, 0, 1 }, { &EngineParams::unison_detune, 0, 1 },
    { &EngineParams::stereo_width, 0, 1 }, { &EngineParams::analog_drift, 0, 1 },
    { &EngineParams::glide, 0, 2000 }, { &EngineParams::filter_cutoff, 20, 20000 },
    { &EngineParams::filter_reso, 0, 1 }, { &EngineParams::filter_drive, 0, 1 },
    { &EngineParams::filter_env, -1, 1 }, { &EngineParams::filter_key, 0, 1 },
    { &EngineParams::fenv_attack, 0.5f, 10000 }, { &EngineParams::fenv_decay, 0.5f, 10000 },
    { &EngineParams::fenv_sustain, 0, 1 }, { &EngineParams::fenv_release, 0.5f, 10000 },
    { &EngineParams::aenv_attack, 0.5f, 10000 }, { &EngineParams::aenv_decay, 0.5f, 10000 },
    { &EngineParams::aenv_sustain, 0, 1 }, { &EngineParams::aenv_release, 0.5f, 10000 },
    { &EngineParams::velocity, 0, 1 }, { &EngineParams::lfo1_rate, 0.02f, 30 },
    { &EngineParams::lfo1_amount, 0, 1 }, { &EngineParams::lfo2_rate, 0.02f, 30 },
    { &EngineParams::lfo2_amount, 0, 1 }, { &EngineParams::tube_drive, 0, 1 },
    { &EngineParams::tube_bias, 0, 1 }, { &EngineParams::tube_warmth, 0, 1 },
    { &EngineParams::tube_mix, 0, 1 }, { &EngineParams::od_drive, 0, 1 },
    { &EngineParams::od_tone, 0, 1 }, { &EngineParams::od_level, 0, 1 },
    { &EngineParams::fuzz_amount, 0, 1 }, { &EngineParams::fuzz_tone, 0, 1 },
    { &EngineParams::fuzz_level, 0, 1 }, { &EngineParams::eq_low, -15, 15 },
    { &EngineParams::eq_mid, -15, 15 }, { &EngineParams::eq_mid_freq, 200, 8000 },
    { &EngineParams::eq_high, -15, 15 }, { &EngineParams::comp_threshold, -60, 0 },
    { &EngineParams::comp_ratio, 1, 20 }, { &EngineParams::comp_attack, 0.1f, 100 },
    { &EngineParams::comp_release, 10, 1000 }, { &EngineParams::comp_makeup, 0, 24 },
    { &EngineParams::chorus_rate, 0, 1 }, { &EngineParams::chorus_depth, 0, 1 },
    { &EngineParams::chorus_mix, 0, 1 }, { &EngineParams::delay_time, 1, 2000 },
    { &EngineParams::delay_feedback, 0, 0.95f }, { &EngineParams::delay_mix, 0, 1 },
    { &EngineParams::reverb_size, 0, 1 }, { &EngineParams::reverb_damp, 0, 1 },
    { &EngineParams::reverb_mix, 0, 1 }, { &EngineParams::arp_gate, 0.05f, 1 },
    { &EngineParams::arp_swing, 0, 0.75f }, { &EngineParams::arp_tempo, 40, 240 },
    { &EngineParams::master_volume, -60, 6 }, { &EngineParams::bend_range, 1, 24 },
};

const IntRange intRanges[] = {
    { &EngineParams::osc1_octave, -2, 2 }, { &EngineParams::osc1_semi, -12, 12 },
    { &EngineParams::osc2_octave, -2, 2 }, { &EngineParams::osc2_semi, -12, 12 },
    { &EngineParams::sub_octave, -2, -1 }, { &EngineParams::unison_voices, 1, 7 },
    { &EngineParams::voice_mode, 0, 2 }, { &EngineParams::filter_mode, 0, 3 },
    { &EngineParams::lfo1_shape, 0, 4 }, { &EngineParams::lfo1_dest, 0, 4 },
    { &EngineParams::lfo2_shape, 0, 4 }, { &EngineParams::lfo2_dest, 0, 4 },
    { &EngineParams::delay_division, 0, 4 }, { &EngineParams::arp_mode, 0, 4 },
    { &EngineParams::arp_rate, 0, 5 }, { &EngineParams::arp_octaves, 1, 4 },
    { &EngineParams::seq_length, 1, 16 },
};

// Off for Low, on for High, and a separate coin toss for each one in Random.
bool EngineParams::* const switches[] = {
    &EngineParams::od_on, &EngineParams::fuzz_on, &EngineParams::eq_on, &EngineParams::comp_on,
    &EngineParams::chorus_on, &EngineParams::delay_on, &EngineParams::delay_sync,
    &EngineParams::reverb_on, &EngineParams::arp_on, &EngineParams::arp_latch,
};

// The order matters: choose casts a number from 0 to 2 to this type, so there must be exactly
// three values, counted from 0.
enum class Pick { Low, High, Random };

// Builds one full set of parameters. Low and High put the table fields on the same bound. Random
// decides per field between the lower bound, the upper bound and a value in between, about a third
// each, so extremes meet in many combinations. The generator is taken by reference, so each random
// call continues its sequence.
EngineParams snapshot (std::mt19937& rng, Pick mode)
{
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    // Draws from the generator only in Random mode. A result of Pick::Random then means a value
    // from within the field's range.
    auto choose = [&]() { return mode == Pick::Random ? static_cast<Pick> (rng() % 3) : mode; };

    EngineParams p;
    for (const auto& r : floatRanges)
    {
        const auto c = choose();
        // For filter_cutoff, 20 to 20000, a draw of 0.5 gives 20 + 19980 * 0.5 = 10010.
        p.*r.field = c == Pick::Low ? r.lo : c == Pick::High ? r.hi : r.lo + (r.hi - r.lo) * unit (rng);
    }
    for (const auto& r : intRanges)
    {
        const auto c = choose();
        // The + 1 makes the upper bound reachable: sub_octave, -2 to -1, has a span of 2, so the
        // remainder is 0 or 1 and the result -2 or -1.
        p.*r.field = c == Pick::Low ? r.lo : c == Pick::High ? r.hi
                   : r.lo + static_cast<int32_t> (rng() % static_cast<uint32_t> (r.hi - r.lo + 1));
    }
    for (auto s : switches)
        p.*s = mode == Pick::Random ? (rng() & 1) != 0 : mode == Pick::High;
    for (auto& s : p.steps)
        s = mode == Pick::Random ? (rng() & 1) != 0 : mode == Pick::High;
    // Makes a random bend range a whole number. The bounds 1 and 24 are whole already, so rounding
    // cannot leave the range.
    p.bend_range = std::round (p.bend_range);
    return p;
}

TEST (SynthEngineRender, ExtremeAndRandomSettingsStayFiniteAndClipped)
{
    // The master clipper's ceiling: 0.7 + 0.3 x fastTanh at its clamp.
    const float ceiling = 0.7f + 0.3f * fastTanh (100.0f) + 1.0e-6f;
    // The fixed seed repeats the same cases on each run with a given standard library. All cases
    // share this generator, so a random case depends on the draws made before it and cannot be
    // reproduced by running it alone.
    std::mt19937 rng (20261221u);

    struct Case { std::string name; Pick pick; };
    std::vector<Case> cases { { "low", Pick::Low }, { "high", Pick::High } };
    for (int i = 0; i < 12; ++i)
        cases.push_back ({ "random " + std::to_string (i), Pick::Random });

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EngineRig rig;
        // The draw for the last field comes before the snapshot's draws, and changing that order
        // would change the settings of the random cases.
        rig.position = { 174.0, 3.3, true, (rng() & 1) != 0 };
        const auto p = snapshot (rng, c.pick);

        rig->setParams (p);
        // The wheels go to the extreme that suits the case; the random cases use the upper one.
        rig->pitchBend = c.pick == Pick::Low ? -1.0f : 1.0f;
        rig->modWheel = c.pick == Pick::Low ? 0.0f : 1.0f;
        // 0 and 127 are the ends of the MIDI key range. The low case also strikes its keys with
        // velocity 0.
        for (int note : { 0, 24, 60, 61, 96, 127 })
            rig->handleNoteOn (note, c.pick == Pick::Low ? 0.0f : 1.0f);
        rig.renderBlocks (9000, 512);
        // Three of the six keys are let go and the other three stay down.
        for (int note : { 0, 60, 127 })
            rig->handleNoteOff (note);
        // 38 blocks of 77 samples and one of 74, sizes that are not a multiple of 2, 4 or 8 for
        // the most part.
        rig.renderBlocks (3000, 77);

        for (size_t i = 0; i < rig.left.size(); ++i)
        {
            // An ASSERT leaves the whole test at the first bad sample, which avoids thousands of
            // repeated messages but also skips the remaining cases. The trace above names the case
            // that failed.
            ASSERT_TRUE (std::isfinite (rig.left[i]) && std::isfinite (rig.right[i])) << "sample " << i;
            ASSERT_LE (std::fabs (rig.left[i]), ceiling) << "sample " << i;
            ASSERT_LE (std::fabs (rig.right[i]), ceiling) << "sample " << i;
        }
    }
}

TEST (SynthEngineRender, MetersStartAtTheirConstructionValues)
{
    // Built without EngineRig and without prepare, so these are the values that construction alone
    // gives. The -1 for arpStep stands for no step, since 0 is the first one.
    SynthEngine engine;
    EXPECT_EQ (engine.meters.tubeGlow.load(), 0.0f);
    EXPECT_EQ (engine.meters.peakLeft.load(), 0.0f);
    EXPECT_EQ (engine.meters.peakRight.load(), 0.0f);
    EXPECT_EQ (engine.meters.compGainReductionDb.load(), 0.0f);
    EXPECT_EQ (engine.meters.arpStep.load(), -1);
    EXPECT_EQ (engine.meters.activeVoices.load(), 0);
}

TEST (SynthEngineRender, MetersFollowTheRenderedOutput)
{
    EngineRig rig;
    auto p = test::snappyParams();
    p.comp_on = true;
    p.comp_threshold = -40.0f;
    p.master_volume = 0.0f;
    rig->setParams (p);

    for (int note : { 48, 52, 55 })
        rig->handleNoteOn (note, 1.0f);
    // One single process call from fresh meters, so the peak meters have nothing older to hold and
    // must equal the largest sample of this output exactly.
    rig.render (2048);

    auto& m = rig->meters;
    EXPECT_EQ (m.activeVoices.load(), 3);
    EXPECT_EQ (m.arpStep.load(), -1);
    EXPECT_EQ (m.peakLeft.load(), largestMagnitude (rig.left, 0, 2048));
    EXPECT_EQ (m.peakRight.load(), largestMagnitude (rig.right, 0, 2048));
    EXPECT_GT (m.peakLeft.load(), 0.0f);
    EXPECT_EQ (m.tubeGlow.load(), rig->fx.tube.glow);
    // 0.15 is the glow that the tube stage settles at on silence, so a higher value shows that the
    // signal drives it.
    EXPECT_GT (m.tubeGlow.load(), 0.15f);
    EXPECT_EQ (m.compGainReductionDb.load(), rig->fx.compressor.blockMaxDb);
    EXPECT_GT (m.compGainReductionDb.load(), 0.0f);

    // After the release the peaks fall by 0.9 per call, or follow the output when louder.
    rig->allNotesOff();
    // 100 ms against a release of 0.5 ms, so the voices have ended by the time activeVoices is
    // read.
    rig.render (4800);
    // Has to be read before the next render, which replaces it. With 0.5 here and a next block
    // peaking at 0.1, the meter must then read 0.45.
    const float previous = m.peakLeft.load();
    rig.render (64);
    EXPECT_EQ (m.peakLeft.load(), std::max (0.9f * previous, largestMagnitude (rig.left, rig.left.size() - 64, rig.left.size())));
    EXPECT_EQ (m.activeVoices.load(), 0);

    // The compressor switched off reads 0.
    p.comp_on = false;
    // Changes to p reach the engine only through setParams.
    rig->setParams (p);
    rig.render (64);
    EXPECT_EQ (m.compGainReductionDb.load(), 0.0f);

    // The step with the arpeggiator on, and -1 again once it is off.
    p.arp_on = true;
    rig->setParams (p);
    rig->handleNoteOn (60, 1.0f);
    rig.render (512);
    EXPECT_EQ (m.arpStep.load(), 0);
    // 6512 samples after the key was struck, the second step must be running. The rig's position
    // is marked invalid and p leaves the arpeggiator's rate and tempo at their defaults, so this
    // number depends on those defaults.
    rig.render (6000);
    EXPECT_EQ (m.arpStep.load(), 1);
    p.arp_on = false;
    rig->setParams (p);
    rig.render (64);
    EXPECT_EQ (m.arpStep.load(), -1);
}

TEST (SynthEngineRender, ModulationCombinesWheelsAndLfos)
{
    EngineRig rig;
    auto p = EngineParams();
    p.bend_range = 12.0f;
    p.lfo1_shape = toInt (LfoShape::Square); // +1 in the first half of its cycle
    p.lfo1_amount = 0.7f;
    p.lfo1_dest = toInt (LfoDestination::Cutoff);
    p.lfo2_shape = toInt (LfoShape::Square);
    p.lfo2_amount = 0.5f;
    p.lfo2_dest = toInt (LfoDestination::Amp);
    rig->setParams (p);
    // Half the bend range downwards: -0.5 * 12 = -6. Neither LFO is sent to pitch, so the wheel
    // alone accounts for that value.
    rig->pitchBend = -0.5f;
    rig->modWheel = 0.6f; // deepens LFO 1 to the limit of 1

    // Both square LFOs are still at +1 this early, so the results are exact and can be compared
    // with ==. LFO 1 at full depth gives a cutoff of 4, and LFO 2 at 0.5 lowers the amp from 1 to
    // 0.75.
    const ModState mod = rig->computeModulation (32);
    EXPECT_EQ (mod.pitch, -6.0f);
    EXPECT_EQ (mod.cutoff, 4.0f);
    EXPECT_EQ (mod.morph, 0.0f);
    EXPECT_EQ (mod.amp, 0.75f);
    EXPECT_EQ (mod.pan, 0.0f);

    struct Case { LfoDestination dest; float v; float ModState::* field; float expected; };
    for (auto c : { Case { LfoDestination::Pitch, 0.5f, &ModState::pitch, 1.0f },
                    Case { LfoDestination::Morph, -0.5f, &ModState::morph, -1.0f },
                    Case { LfoDestination::Amp, -0.5f, &ModState::amp, 1.0f },
                    Case { LfoDestination::Pan, 0.25f, &ModState::pan, 0.25f } })
    {
        // A new state for each case, so that one case's modulation does not carry into the next.
        ModState m;
        applyLfo (m, toInt (c.dest), c.v);
        EXPECT_EQ (m.*c.field, c.expected);
    }

    // The destinations in intRanges run from 0 to 4. Numbers just outside, 5 and -1, must leave
    // the state as it was, byte for byte.
    ModState untouched;
    const ModState fresh;
    applyLfo (untouched, 5, 1.0f);
    applyLfo (untouched, -1, 1.0f);
    EXPECT_EQ (std::memcmp (&untouched, &fresh, sizeof (ModState)), 0);
}

} // namespace
} // namespace brixolan
