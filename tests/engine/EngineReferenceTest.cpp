/*
 * Checks the engine's own rendering against the plain reference forms by feeding both the same
 * random performances and comparing the energy of their difference. PatchMaker turns a patch index
 * into a Performance, which play renders through a fresh engine, once with each process function.
 * compare then reduces the two Rendered buffers to a Difference, whose decibel value the test
 * holds below -100. A patch depends on its index alone, so both renderings, and both settings of
 * the AVX2 switch, get identical input.
 */
#include "ReferenceRender.h"

#include "ScopedFlushDenormals.h"
#include "Simd.h"
#include "SynthEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <random>
#include <tuple>
#include <vector>

namespace brixolan
{
namespace
{

// The engine renders its voices and effects in vector lanes; the output must
// stay within -100 dB (difference energy over signal energy) of the plain
// per-sample forms in ReferenceRender over many random patches and playing.

constexpr double sampleRate = 48000.0;
// 0.625 s at 48 kHz. Event times, block sizes and buffer lengths all derive from it.
constexpr int samplesPerPatch = 30000;

struct NoteEvent
{
    // Counted from the start of the performance, not of a block.
    int sample;
    bool on;
    int note;
    float velocity;
};

// play relies on two rules that make keeps: events are ordered by sample, and blockSizes add up to
// samplesPerPatch, the length of the output buffers.
struct Performance
{
    EngineParams params;
    std::vector<NoteEvent> events;
    std::vector<int> blockSizes;
    float pitchBend = 0.0f;
    float modWheel = 0.0f;
};

// Each helper advances the one generator, so the order of the calls is part of the patch: a draw
// added or removed in make changes every value drawn after it.
class PatchMaker
{
public:
    explicit PatchMaker (uint32_t seed) : rng (seed) {}

    float uniform (float lo, float hi) { return std::uniform_real_distribution<float> (lo, hi) (rng); }
    int integer (int lo, int hi) { return std::uniform_int_distribution<int> (lo, hi) (rng); }
    bool chance (double p) { return std::bernoulli_distribution (p) (rng); }
    // Equal ratios are equally likely, so low values get as much weight as high ones: for 20 to
    // 20000 a draw of 0.5 gives 20 * sqrt (1000), about 632. lo must be above zero.
    float logUniform (float lo, float hi) { return lo * std::pow (hi / lo, uniform (0.0f, 1.0f)); }

    // A level that is exactly zero a third of the time.
    float level() { return chance (1.0 / 3.0) ? 0.0f : uniform (0.0f, 1.0f); }

    // Morph positions that hit the waves themselves and their crossfades.
    float morph()
    {
        // 2 and 3 both fall to the default, so half the positions are spread evenly, a quarter are
        // whole and a quarter lie just above a whole one.
        switch (integer (0, 3))
        {
            case 0:  return static_cast<float> (integer (0, 4));
            case 1:  return static_cast<float> (integer (0, 3)) + 0.00005f;
            default: return uniform (0.0f, 4.0f);
        }
    }

    Performance make (int index)
    {
        Performance perf;
        auto& p = perf.params;

        // The three modes are read off the index like digits of a mixed-base number, which repeats
        // after 3 * 7 * 4 = 84 patches. Index 100 gives voice mode 1, 33 % 7 + 1 = 6 unison voices
        // and filter mode 4 % 4 = 0.
        p.voice_mode = index % 3;          // every voice mode in turn
        p.unison_voices = index / 3 % 7 + 1; // and every unison count
        p.filter_mode = index / 21 % 4;    // and every filter mode
        if (chance (0.05))
            p.filter_mode = 7; // other modes play as Lp24

        p.osc1_morph = morph();
        p.osc2_morph = morph();
        p.osc1_pw = chance (0.1) ? uniform (0.0f, 1.0f) : uniform (0.05f, 0.95f);
        p.osc2_pw = chance (0.1) ? uniform (0.0f, 1.0f) : uniform (0.05f, 0.95f);
        p.osc1_octave = integer (-2, 2);
        p.osc2_octave = integer (-2, 2);
        p.osc1_semi = integer (-12, 12);
        p.osc2_semi = integer (-12, 12);
        p.osc1_fine = uniform (-100.0f, 100.0f);
        p.osc2_fine = uniform (-100.0f, 100.0f);
        p.osc1_level = level();
        p.osc2_level = level();
        p.sub_level = level();
        p.sub_shape = level();
        p.sub_octave = integer (-2, -1);
        p.noise_level = level();
        p.unison_detune = uniform (0.0f, 1.0f);
        p.stereo_width = uniform (0.0f, 1.0f);
        p.analog_drift = uniform (0.0f, 1.0f);
        p.glide = chance (0.5) ? 0.0f : logUniform (1.0f, 500.0f);
        p.velocity = uniform (0.0f, 1.0f);

        p.filter_cutoff = logUniform (20.0f, 20000.0f);
        p.filter_reso = chance (0.2) ? 1.0f : uniform (0.0f, 1.0f);
        p.filter_drive = uniform (0.0f, 1.0f);
        p.filter_env = uniform (-1.0f, 1.0f);
        p.filter_key = uniform (0.0f, 1.0f);

        // Short enough that attack, decay, sustain and release all pass.
        p.fenv_attack = chance (0.2) ? 0.0f : logUniform (0.5f, 60.0f);
        p.fenv_decay = logUniform (1.0f, 200.0f);
        p.fenv_sustain = uniform (0.0f, 1.0f);
        p.fenv_release = logUniform (1.0f, 250.0f);
        p.aenv_attack = chance (0.2) ? 0.0f : logUniform (0.5f, 60.0f);
        p.aenv_decay = logUniform (1.0f, 200.0f);
        p.aenv_sustain = chance (0.2) ? 1.0f : uniform (0.0f, 1.0f);
        p.aenv_release = logUniform (1.0f, 250.0f);

        p.lfo1_rate = logUniform (0.05f, 30.0f);
        p.lfo1_amount = chance (0.5) ? 0.0f : uniform (0.0f, 1.0f);
        p.lfo1_shape = integer (0, 4);
        p.lfo1_dest = integer (0, 4);
        p.lfo2_rate = logUniform (0.05f, 30.0f);
        p.lfo2_amount = chance (0.5) ? 0.0f : uniform (0.0f, 1.0f);
        p.lfo2_shape = integer (0, 4);
        p.lfo2_dest = integer (0, 4);

        p.tube_drive = uniform (0.0f, 1.0f);
        p.tube_bias = uniform (0.0f, 1.0f);
        p.tube_warmth = uniform (0.0f, 1.0f);
        p.tube_mix = chance (0.2) ? 1.0f : uniform (0.0f, 1.0f);
        p.od_on = chance (0.3);
        p.fuzz_on = chance (0.2);
        p.eq_on = chance (0.6);
        // Drawn independently of eq_on; in the other half of the patches the EQ settings keep the
        // defaults of EngineParams.
        if (chance (0.5))
        {
            p.eq_low = uniform (-12.0f, 12.0f);
            p.eq_mid = uniform (-12.0f, 12.0f);
            p.eq_mid_freq = logUniform (200.0f, 8000.0f);
            p.eq_high = uniform (-12.0f, 12.0f);
        }
        p.comp_on = chance (0.3);
        p.chorus_on = chance (0.3);
        p.delay_on = chance (0.3);
        p.reverb_on = chance (0.3);
        p.master_volume = uniform (-12.0f, 6.0f);

        p.arp_on = chance (0.15);
        p.arp_rate = integer (0, 5);
        p.arp_mode = integer (0, 4);

        perf.pitchBend = chance (0.3) ? uniform (-1.0f, 1.0f) : 0.0f;
        perf.modWheel = chance (0.3) ? uniform (0.0f, 1.0f) : 0.0f;

        // Overlapping notes, some retriggered, and everything released well
        // before the end so that the releases play out.
        const int count = integer (1, 8);
        for (int i = 0; i < count; ++i)
        {
            // The latest start is 15000 and the longest note 10000, so the last note-off comes at
            // sample 25000 at the latest, leaving at least 5000 samples without events. One note
            // in five is forced to 60, which makes repeats of the same key likely.
            const int start = integer (0, samplesPerPatch / 2);
            const int length = integer (200, samplesPerPatch / 3);
            const int note = chance (0.2) ? 60 : integer (24, 100);
            perf.events.push_back ({ start, true, note, uniform (0.05f, 1.0f) });
            perf.events.push_back ({ std::min (start + length, samplesPerPatch * 5 / 6), false, note, 0.0f });
        }

        // The stable sort keeps events on the same sample in the order they were drawn, so the
        // playing order is fully determined by the seed.
        std::stable_sort (perf.events.begin(), perf.events.end(),
                          [] (const NoteEvent& a, const NoteEvent& b) { return a.sample < b.sample; });

        // Sizes mix a steady 512 with odd ones from 1 to 700; the last is cut so that the sum is
        // exactly samplesPerPatch.
        for (int done = 0; done < samplesPerPatch;)
        {
            const int size = chance (0.5) ? 512 : integer (1, 700);
            perf.blockSizes.push_back (std::min (size, samplesPerPatch - done));
            done += perf.blockSizes.back();
        }

        return perf;
    }

private:
    std::mt19937 rng;
};

struct Rendered
{
    std::vector<float> left, right;
};

// Plays the performance through a fresh engine, splitting the blocks at the
// note events as the processor does.
template <typename Process>
Rendered play (const Performance& perf, Process process)
{
    // A new engine for each call keeps voices and effect tails of an earlier rendering out of this
    // one.
    auto engine = std::make_unique<SynthEngine>();
    engine->prepare (sampleRate);
    engine->pitchBend = perf.pitchBend;
    engine->modWheel = perf.modWheel;

    Rendered out { std::vector<float> (samplesPerPatch), std::vector<float> (samplesPerPatch) };
    HostPosition position;
    position.bpm = 120.0;
    position.valid = true;
    position.isPlaying = true;

    std::size_t nextEvent = 0;
    int done = 0;

    for (int size : perf.blockSizes)
    {
        // Once per block, before its events; the pieces a block is split into share these
        // settings.
        engine->setParams (perf.params);
        const int end = done + size;

        while (done < end)
        {
            // Taking every event up to and including done leaves the next one strictly later, so
            // the piece rendered below has at least one sample and the outer loop advances.
            while (nextEvent < perf.events.size() && perf.events[nextEvent].sample <= done)
            {
                const auto& e = perf.events[nextEvent++];
                if (e.on)
                    engine->handleNoteOn (e.note, e.velocity);
                else
                    engine->handleNoteOff (e.note);
            }

            // An event at sample 200 splits a block of 0 to 512 into pieces of 200 and 312. One
            // exactly at end waits for the next block and its setParams.
            int until = end;
            if (nextEvent < perf.events.size() && perf.events[nextEvent].sample < end)
                until = perf.events[nextEvent].sample;

            // 120 bpm is two quarter notes a second, so sample 24000 is at position 1.0. It is
            // worked out anew for each piece.
            position.ppqPosition = done / sampleRate * 2.0;
            process (*engine, out.left.data() + done, out.right.data() + done, until - done, position);
            done = until;
        }
    }

    return out;
}

// Sums of squares over both channels; signal comes from the reference.
struct Difference
{
    double signal = 0.0;
    double error = 0.0;

    double decibels() const
    {
        if (error == 0.0)
            return -std::numeric_limits<double>::infinity(); // bit for bit the same
        // An error of 1e-10 of the signal gives -100 dB. The floor keeps the division finite when
        // the reference is silent but the error is not.
        return 10.0 * std::log10 (error / std::max (signal, 1.0e-300));
    }
};

Difference compare (const Rendered& fast, const Rendered& reference)
{
    Difference d;

    for (int i = 0; i < samplesPerPatch; ++i)
    {
        const double l = reference.left[static_cast<std::size_t> (i)];
        const double r = reference.right[static_cast<std::size_t> (i)];
        const double dl = fast.left[static_cast<std::size_t> (i)] - l;
        const double dr = fast.right[static_cast<std::size_t> (i)] - r;
        d.signal += l * l + r * r;
        d.error += dl * dl + dr * dr;
    }

    return d;
}

// Parameters: the shard of patches, and whether the AVX2 forms may run (on
// a processor with AVX2 both forms are checked; without, both runs check
// the SSE2 forms).
class EngineAgainstReference : public ::testing::TestWithParam<std::tuple<int, bool>>
{
protected:
    // The switch outlives the test object, so TearDown turns it back on for whatever runs next.
    void SetUp() override { simd::allowAvx2 (std::get<1> (GetParam())); }
    void TearDown() override { simd::allowAvx2 (true); }
};

constexpr int patchesPerShard = 42;

TEST_P (EngineAgainstReference, RandomPatchesStayBelowMinus100Decibels)
{
    const test::ScopedFlushDenormals ftz;
    double worst = -std::numeric_limits<double>::infinity();
    int worstPatch = -1;
    int silent = 0;

    for (int k = 0; k < patchesPerShard; ++k)
    {
        const int index = std::get<0> (GetParam()) * patchesPerShard + k;
        // Seeded by the index alone, so a patch number from a failure message is enough to rebuild
        // that patch.
        const Performance perf = PatchMaker (0xB81C0u + static_cast<uint32_t> (index) * 7919u).make (index);

        const Rendered fast = play (perf, [] (SynthEngine& e, float* l, float* r, int n, const HostPosition& pos)
                                    { e.process (l, r, n, pos); });
        const Rendered reference = play (perf, [] (SynthEngine& e, float* l, float* r, int n, const HostPosition& pos)
                                         { test::processEngineReference (e, l, r, n, pos); });

        const Difference d = compare (fast, reference);
        // A reference that is not finite gives nothing to measure against, so the shard stops
        // here. A NaN in the fast output reaches the error sum instead and fails the comparisons
        // below.
        ASSERT_TRUE (std::isfinite (d.signal)) << "patch " << index;

        // A ratio to zero signal says nothing, so a silent patch must match exactly and is left
        // out of the worst value.
        if (d.signal == 0.0)
        {
            ++silent;
            EXPECT_EQ (d.error, 0.0) << "patch " << index << " is silent in the reference only";
            continue;
        }

        EXPECT_LT (d.decibels(), -100.0) << "patch " << index;

        if (d.decibels() > worst)
        {
            worst = d.decibels();
            worstPatch = index;
        }
    }

    // 42 / 4 is 10 in whole numbers, so at most 9 patches of a shard may be silent.
    EXPECT_LT (silent, patchesPerShard / 4) << "too many silent patches to show anything";
    std::printf ("[ shard %d%s ] worst difference %.1f dB (patch %d), %d silent\n", std::get<0> (GetParam()),
                 simd::hasAvx2() ? ", AVX2" : "", worst, worstPatch, silent);
    RecordProperty ("worst_difference_db", std::to_string (worst));
}

// 7 shards of 42 patches: 294 patches, each voice mode, unison count and
// filter mode combination (84 of them) three or four times.
INSTANTIATE_TEST_SUITE_P (Shards, EngineAgainstReference, ::testing::Combine (::testing::Range (0, 7), ::testing::Bool()));

} // namespace
} // namespace brixolan
