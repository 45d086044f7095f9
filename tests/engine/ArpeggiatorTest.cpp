/*
 * Tests the arpeggiator's event timing, note order and state by driving it in ranges of samples.
 * ArpRun holds one arpeggiator with its parameters: a test sets these, holds notes, then renders,
 * and the events land on one absolute time axis that can be compared with times worked out by
 * hand. Each rendered range also passes through general checks on offsets, order and event count.
 * Most expected times rest on 48 kHz and 120 BPM, where a beat is 24000 samples and a 1/16 step
 * 6000.
 */
#include "Arpeggiator.h"

#include "AllocationCounter.h"
#include "ScopedFlushDenormals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <vector>

namespace brixolan
{
namespace
{

struct TimedEvent
{
    // Counted from the start of the run, not of the range, so runs cut into different ranges give
    // equal events.
    int64_t sample = 0;
    bool noteOn = false;
    int32_t note = 0;

    bool operator== (const TimedEvent& other) const
    {
        return sample == other.sample && noteOn == other.noteOn && note == other.note;
    }
};

// Lets googletest print failed comparisons as readable events, such as "on 60 @6000". It must stay
// in the namespace of TimedEvent, where argument-dependent lookup finds it.
std::ostream& operator<< (std::ostream& os, const TimedEvent& e)
{
    return os << (e.noteOn ? "on " : "off ") << e.note << " @" << e.sample;
}

TimedEvent on (int64_t sample, int32_t note) { return { sample, true, note }; }
TimedEvent off (int64_t sample, int32_t note) { return { sample, false, note }; }

// Drives one arpeggiator range by range, as the engine does, and collects its
// events on an absolute sample axis. Every range's output is checked against
// what the engine relies on.
struct ArpRun
{
    Arpeggiator arp;
    EngineParams params;
    // Absolute sample at which the next range starts; render moves it on after storing the range's
    // events.
    int64_t position = 0;
    std::vector<TimedEvent> events;
    // Parallel to events: the entry at index i is the velocity of events[i]. It is kept apart so
    // that event comparisons look at time, kind and note only.
    std::vector<float> velocities;
    size_t allocationsWhileGenerating = 0;

    bool hostPlaying = false;
    // Beat position of the host at sample 0 of the run, used only while hostPlaying is set.
    double hostStartPpq = 0.0;

    explicit ArpRun (double sampleRate = 48000.0)
    {
        arp.sampleRate = sampleRate;
        arp.reset();
        params.arp_on = true;
    }

    // Appends behind the notes already in the list, so the array order is the order of playing.
    // heldKeys is left alone, so tests that care about it set it themselves.
    void hold (std::initializer_list<int32_t> list, float velocity = 0.8f)
    {
        for (int32_t note : list)
            arp.notes[arp.count++] = { note, velocity };
    }

    // At 48000 Hz and 120 BPM this is 48000 * 60 / 120 = 24000 samples.
    double samplesPerBeat() const
    {
        return arp.sampleRate * 60.0 / static_cast<double> (params.arp_tempo);
    }

    HostPosition hostPosition() const
    {
        HostPosition pos;
        pos.bpm = params.arp_tempo;

        // With the host stopped only the tempo is filled in and the rest keeps its defaults. While
        // it plays, the beat position follows the run: at sample 4800 and 24000 samples per beat
        // it is hostStartPpq + 0.2.
        if (hostPlaying)
        {
            pos.valid = true;
            pos.isPlaying = true;
            pos.ppqPosition = hostStartPpq + static_cast<double> (position) / samplesPerBeat();
        }

        return pos;
    }

    int32_t render (int32_t n) { return render (n, hostPosition()); }

    int32_t render (int32_t n, const HostPosition& pos)
    {
        test::ScopedFlushDenormals ftz;
        ArpEvent buffer[Arpeggiator::maxEvents];
        int32_t k;

        {
            // The inner scope limits the counter to generate itself; the vectors filled further
            // down allocate and must not be counted.
            test::ScopedAllocationCounter allocations;
            k = arp.generate (n, pos, params, buffer);
            allocationsWhileGenerating += allocations.count();
        }

        EXPECT_GE (k, 0);
        EXPECT_LE (k, Arpeggiator::maxEvents);

        for (int32_t j = 0; j < k; ++j)
        {
            const ArpEvent& e = buffer[j];
            EXPECT_GE (e.sampleOffset, 0);
            EXPECT_LT (e.sampleOffset, n);

            if (j > 0)
            {
                const ArpEvent& prev = buffer[j - 1];
                EXPECT_LE (prev.sampleOffset, e.sampleOffset) << "events out of order at " << position;
                // At one offset the note-off has to come first: with a repeated note, a note-off
                // placed after the note-on would end the new note.
                EXPECT_FALSE (prev.sampleOffset == e.sampleOffset && prev.noteOn && ! e.noteOn)
                    << "note-on before note-off at one offset at " << position;
            }

            events.push_back ({ position + e.sampleOffset, e.noteOn, e.note });
            velocities.push_back (e.velocity);
        }

        position += n;
        return k;
    }

    // Goes through the sizes again and again and cuts the last range to what is left: 1000 samples
    // in ranges of 512 become 512 and 488. The list must not be empty and its sizes must be
    // positive.
    void renderInRanges (int64_t total, const std::vector<int32_t>& sizes)
    {
        for (size_t i = 0; total > 0; ++i)
        {
            const auto n = static_cast<int32_t> (std::min<int64_t> (sizes[i % sizes.size()], total));
            render (n);
            total -= n;
        }
    }

    std::vector<int32_t> noteOnNotes() const
    {
        std::vector<int32_t> result;

        for (const auto& e : events)
            if (e.noteOn)
                result.push_back (e.note);

        return result;
    }
};

// Every note-on is followed by its own note-off before the next note starts
// (at the same sample at the latest), and nothing is left sounding.
void expectNotesNeverOverlap (const std::vector<TimedEvent>& events, bool mayEndSounding)
{
    bool sounding = false;
    TimedEvent last;

    for (const auto& e : events)
    {
        if (e.noteOn)
        {
            EXPECT_FALSE (sounding) << e << " while " << last << " still sounds";
        }
        else
        {
            EXPECT_TRUE (sounding) << e << " without a sounding note";
            EXPECT_EQ (e.note, last.note) << e << " ends the wrong note";
        }

        // Order in the list decides, not the sample, so a note-off and the next note-on may share
        // a sample as long as the note-off is listed first.
        sounding = e.noteOn;
        last = e;
    }

    // Runs that stop in the middle of a note pass true, since their last note-off lies beyond the
    // rendered range.
    if (! mayEndSounding)
        EXPECT_FALSE (sounding) << last << " is left hanging";
}

//==============================================================================
struct TimingCase
{
    const char* name;
    double sampleRate;
    float tempo;
    ArpRate rate;
    float gate;
    float swing;
    // Expected values in samples, written out rather than computed. For 1/16 at 120 BPM and gate
    // 0.6, 0.6 * 6000 = 3600 and the expected length is 3592, 8 less. Swing 0.5 delays odd steps
    // by half of half a step, 1500.
    int64_t stepSamples;
    int64_t noteLength;
    int64_t swingDelay;
};

// Besides ordinary settings, the table pins the limits: a gate of 0 or not a number plays like
// 0.05 (142 samples), an unknown rate plays like 1/16, and a length that would fall below one
// sample becomes 1, as 0.05 * 60 is only 3.
TEST (Arpeggiator, StepsAndGatesLandOnTheirSamples)
{
    const TimingCase cases[] = {
        { "1/16, gate 0.6", 48000.0, 120.0f, ArpRate::Sixteenth, 0.6f, 0.0f, 6000, 3592, 0 },
        { "1/32, gate 0.05", 48000.0, 120.0f, ArpRate::ThirtySecond, 0.05f, 0.0f, 3000, 142, 0 },
        { "1/16, swing 0.5", 48000.0, 120.0f, ArpRate::Sixteenth, 0.6f, 0.5f, 6000, 3592, 1500 },
        { "1/8 T, full gate", 48000.0, 120.0f, ArpRate::EighthTriplet, 1.0f, 0.0f, 8000, 7992, 0 },
        { "1/4 at 90 BPM, 44.1 kHz", 44100.0, 90.0f, ArpRate::Quarter, 0.5f, 0.0f, 29400, 14692, 0 },
        { "unknown rate plays 1/16", 48000.0, 120.0f, static_cast<ArpRate> (9), 0.6f, 0.0f, 6000, 3592, 0 },
        { "gate below range", 48000.0, 120.0f, ArpRate::ThirtySecond, 0.0f, 0.0f, 3000, 142, 0 },
        { "gate not a number", 48000.0, 120.0f, ArpRate::ThirtySecond, std::nanf (""), 0.0f, 3000, 142, 0 },
        { "shortest note lasts a sample", 8000.0, 1000.0f, ArpRate::ThirtySecond, 0.05f, 0.0f, 60, 1, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ArpRun run (c.sampleRate);
        run.params.arp_tempo = c.tempo;
        run.params.arp_rate = toInt (c.rate);
        run.params.arp_gate = c.gate;
        run.params.arp_swing = c.swing;
        run.hold ({ 60 });

        constexpr int numStepsRendered = 8;
        // Ranges of 512 do not line up with the steps, so many notes begin in one range and end in
        // a later one.
        run.renderInRanges (numStepsRendered * c.stepSamples, { 512 });

        std::vector<TimedEvent> expected;

        for (int64_t k = 0; k < numStepsRendered; ++k)
        {
            // Only odd steps are delayed: with swing 0.5, step 1 starts at 6000 + 1500 = 7500 and
            // step 2 at 12000 again.
            const int64_t start = k * c.stepSamples + (k % 2 == 1 ? c.swingDelay : 0);
            expected.push_back (on (start, 60));
            expected.push_back (off (start + c.noteLength, 60));
        }

        EXPECT_EQ (run.events, expected);
        EXPECT_EQ (run.arp.currentStep, numStepsRendered - 1);

        for (size_t i = 0; i < run.events.size(); ++i)
            EXPECT_EQ (run.velocities[i], run.events[i].noteOn ? 0.8f : 0.0f);
    }
}

TEST (Arpeggiator, SequenceLengthCyclesTheFirstSteps)
{
    ArpRun run;
    run.params.seq_length = 5;

    // Flags beyond the sequence length play no part.
    for (int s = 5; s < numSteps; ++s)
        run.params.steps[s] = false;

    run.hold ({ 60 });

    // Each 1/16 range holds exactly one step time, at its first sample.
    for (int k = 0; k < 12; ++k)
    {
        // Remembers where this range's events begin, so that the check below looks at its first
        // event and not at those of earlier steps.
        const size_t before = run.events.size();
        run.render (6000);
        EXPECT_EQ (run.arp.currentStep, k % 5);
        ASSERT_GT (run.events.size(), before);
        EXPECT_EQ (run.events[before], on (6000 * k, 60));
    }
}

TEST (Arpeggiator, SequenceLengthAndOctavesAreLimited)
{
    struct Case { int32_t length; int32_t octaves; int32_t expectedStepAfter20; int32_t expectedHighest; };
    // Lengths of 0 and -3 act as 1, so the step stays 0. A length of 40 acts as 16, and step time
    // 20 is then step 20 - 16 = 4. Nine octaves act as four: the highest note is 60 + 3 * 12 = 96.
    const Case cases[] = { { 0, 0, 0, 60 }, { -3, -1, 0, 60 }, { 40, 9, 4, 96 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.length);
        ArpRun run;
        run.params.seq_length = c.length;
        run.params.arp_octaves = c.octaves;
        run.hold ({ 60 });
        // Covers step times 0 to 20 and ends before step time 21 at sample 126000.
        run.renderInRanges (21 * 6000 - 1, { 6000 });

        EXPECT_EQ (run.arp.currentStep, c.expectedStepAfter20);
        const auto notes = run.noteOnNotes();
        EXPECT_EQ (*std::max_element (notes.begin(), notes.end()), c.expectedHighest);
    }
}

TEST (Arpeggiator, SwitchedOffStepStillBecomesCurrentAndCutsTheSoundingNote)
{
    // With the longest swing, a full-gate odd step reaches past the next
    // (even) step time; step 2 is off.
    ArpRun run;
    run.params.arp_gate = 1.0f;
    run.params.arp_swing = 0.75f;
    run.params.steps[2] = false;
    run.hold ({ 60 });

    // One sample more than two steps, so that step time 2 at sample 12000 is just inside the range
    // and the current step can be checked there.
    run.render (12001);
    EXPECT_EQ (run.arp.currentStep, 2);

    run.render (24000 - 12001);

    // Step 1 starts at 6000 + 0.75 * 3000 = 8250 and would last 5992 samples, to 14242. Step 3
    // starts at 18000 + 2250 = 20250 and runs past the end at 24000.
    const std::vector<TimedEvent> expected = {
        on (0, 60),     off (5992, 60),
        on (8250, 60),  off (12000, 60), // cut at step 2 instead of 14242
        on (20250, 60),                  // step 3, still sounding
    };
    EXPECT_EQ (run.events, expected);
    EXPECT_EQ (run.arp.currentStep, 3);
}

//==============================================================================
TEST (Arpeggiator, PlayingHostSetsTheGrid)
{
    struct Case { double ppq; int32_t firstOnOffset; int32_t step; };
    // Four 1/16 steps make a beat and 16 a cycle: beat 10 is grid step 40, and 40 - 32 = 8. From
    // beat 10.1 the next step is 0.15 beats away, or 3600 samples, and is step 41, so 9.
    const Case cases[] = {
        { 10.0, 0, 8 },     // beat 10 is grid step 40
        { 10.1, 3600, 9 },  // next step time 10.25
        { 3.9, 2400, 0 },   // beat 4 wraps to step 0
        { -0.05, 1200, 0 }, // pre-roll: nothing before beat 0
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.ppq);
        ArpRun run;
        run.hold ({ 60 });
        run.arp.beatPhase = 7.3; // the internal clock plays no part while the host plays
        run.hostPlaying = true;
        run.hostStartPpq = c.ppq;
        run.render (4800);

        ASSERT_FALSE (run.events.empty());
        EXPECT_EQ (run.events.front(), on (c.firstOnOffset, 60));
        EXPECT_EQ (run.arp.currentStep, c.step);
        EXPECT_TRUE (run.arp.hostWasPlaying);
        // The range is 4800 samples, 0.2 beats, so the phase has followed the host's position and
        // not the 7.3 set above.
        EXPECT_DOUBLE_EQ (run.arp.beatPhase, c.ppq + 0.2);
    }
}

TEST (Arpeggiator, InternalClockRestartsWhenTheHostStops)
{
    ArpRun run;
    run.hold ({ 60 });
    run.hostPlaying = true;
    run.hostStartPpq = 10.1;
    run.render (4800); // note-on at 3600, its note-off not yet due

    // From here hostPosition gives no valid position. The sounding note was due to end at 3600 +
    // 3592 = 7192, but the restarted clock has its step 0 at the first sample of this range, 4800.
    run.hostPlaying = false;
    run.render (4800);

    // Step 0 of the restarted clock cuts the sounding note at the same
    // sample, note-off first.
    const std::vector<TimedEvent> expected = { on (3600, 60), off (4800, 60), on (4800, 60), off (4800 + 3592, 60) };
    EXPECT_EQ (run.events, expected);
    EXPECT_EQ (run.arp.currentStep, 0);
    EXPECT_FALSE (run.arp.hostWasPlaying);
    EXPECT_DOUBLE_EQ (run.arp.beatPhase, 0.2);
}

TEST (Arpeggiator, HostWithoutUsableTempoOrPositionFallsBackToTheParameter)
{
    struct Case { const char* name; HostPosition pos; };
    const Case cases[] = {
        { "no tempo, not playing", { 0.0, 0.0, false, false } },
        { "zero tempo while playing", { 0.0, 0.0, true, true } },
        { "negative tempo", { -60.0, 0.0, true, true } },
        { "tempo not a number", { std::nan (""), 0.0, true, true } },
        { "position not a number", { 120.0, std::nan (""), true, true } },
        { "position not finite", { 120.0, INFINITY, true, true } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ArpRun run;
        run.hold ({ 60 });
        // The position is passed directly and does not advance, so the whole time is rendered as
        // one range. 12000 samples hold two steps at the parameter's tempo.
        run.render (12000, c.pos);

        const std::vector<TimedEvent> expected = { on (0, 60), off (3592, 60), on (6000, 60), off (9592, 60) };
        EXPECT_EQ (run.events, expected);
    }
}

//==============================================================================
struct ModeCase
{
    const char* name;
    ArpMode mode;
    int32_t octaves;
    // Notes in the order they are held, mostly unsorted, so that the sorted modes and the
    // as-played mode give different results.
    std::vector<int32_t> played;
    std::vector<int32_t> expected;
};

// Up/down plays the top and bottom notes once per cycle: six notes repeat after 10 and three after
// 4. A single note, for which 2 * n - 2 gives 0, just repeats. At the upper limit, 120 + 12 and
// 120 + 24 both become 127 instead of leaving the note range.
TEST (Arpeggiator, ModesPlayTheirNoteOrder)
{
    const int32_t c = 60, e = 64, g = 67;
    const ModeCase cases[] = {
        { "up", ArpMode::Up, 2, { g, c, e }, { c, e, g, c + 12, e + 12, g + 12, c, e } },
        { "down", ArpMode::Down, 2, { g, c, e }, { g + 12, e + 12, c + 12, g, e, c, g + 12, e + 12 } },
        { "up/down", ArpMode::UpDown, 2, { g, c, e },
          { c, e, g, c + 12, e + 12, g + 12, e + 12, c + 12, g, e, c, e } },
        { "up/down, one octave", ArpMode::UpDown, 1, { g, c, e }, { c, e, g, e, c, e, g } },
        { "up/down, one note", ArpMode::UpDown, 1, { c }, { c, c, c } },
        { "as played", ArpMode::AsPlayed, 2, { g, c, e }, { g, c, e, g + 12, c + 12, e + 12, g, c } },
        { "notes limit at 127", ArpMode::Up, 3, { 120, 100 }, { 100, 120, 112, 127, 124, 127, 100 } },
        { "unknown mode plays up", static_cast<ArpMode> (7), 1, { g, c, e }, { c, e, g, c } },
        { "random, one note", ArpMode::Random, 1, { e }, std::vector<int32_t> (24, e) },
    };

    for (const auto& mc : cases)
    {
        SCOPED_TRACE (mc.name);
        ArpRun run;
        run.params.arp_mode = toInt (mc.mode);
        run.params.arp_octaves = mc.octaves;

        for (int32_t note : mc.played)
            run.hold ({ note });

        // One note per 1/16 step, so the run is exactly as long as the expected list; lists longer
        // than a cycle also show how the pattern wraps.
        run.renderInRanges (static_cast<int64_t> (mc.expected.size()) * 6000, { 1024 });
        EXPECT_EQ (run.noteOnNotes(), mc.expected);
        EXPECT_EQ (run.arp.noteCounter, mc.expected.size());
    }
}

TEST (Arpeggiator, RandomModeDrawsEveryNoteOfTheRange)
{
    ArpRun run;
    run.params.arp_mode = toInt (ArpMode::Random);
    run.params.arp_octaves = 2;
    run.hold ({ 64, 60, 67 });
    const uint32_t seed = run.arp.rngState;

    // 300 steps over six possible notes average 50 hits each, so the bound of 20 below leaves wide
    // room for an uneven draw while still catching a note that is hardly drawn.
    run.renderInRanges (300 * 6000, { 4096 });

    const std::vector<int32_t> allowed = { 60, 64, 67, 72, 76, 79 };
    std::vector<int> hits (allowed.size(), 0);

    for (int32_t note : run.noteOnNotes())
    {
        const auto it = std::find (allowed.begin(), allowed.end(), note);
        // Has to stop the test, because the next line would otherwise index past the end of hits.
        ASSERT_NE (it, allowed.end()) << note;
        ++hits[static_cast<size_t> (it - allowed.begin())];
    }

    for (int h : hits)
        EXPECT_GT (h, 20);

    EXPECT_NE (run.arp.rngState, seed);
}

//==============================================================================
struct SplitCase
{
    const char* name;
    double sampleRate;
    float tempo;
    ArpRate rate;
    // The length of the step named by rate, in beats; used only to work out how long the run must
    // be.
    double beatsPerStep;
    float swing;
    bool hostPlaying;
};

TEST (Arpeggiator, EventTimesDoNotDependOnTheBlockSplit)
{
    const SplitCase cases[] = {
        { "1/16", 48000.0, 120.0f, ArpRate::Sixteenth, 0.25, 0.0f, false },
        { "1/16, swing 0.5", 48000.0, 120.0f, ArpRate::Sixteenth, 0.25, 0.5f, false },
        { "1/16, swing 0.75", 48000.0, 120.0f, ArpRate::Sixteenth, 0.25, 0.75f, false },
        { "1/16 T, swing 0.3, odd tempo", 44100.0, 137.3f, ArpRate::SixteenthTriplet, 1.0 / 6.0, 0.3f, false },
        { "1/8 T, swing 0.5, host", 48000.0, 120.0f, ArpRate::EighthTriplet, 1.0 / 3.0, 0.5f, true },
        { "1/32, swing 0.75, host, odd tempo", 44100.0, 93.7f, ArpRate::ThirtySecond, 0.125, 0.75f, true },
    };

    // From single samples up to whole steps: 6000 puts each 1/16 step at 120 BPM on the first
    // sample of a range, and 2999 with 3001 moves every second range border one sample before the
    // middle of a step.
    const std::vector<std::vector<int32_t>> splits = {
        { 1 }, { 7 }, { 64 }, { 100 }, { 1000 }, { 6000 }, { 997, 13, 4096, 1 }, { 2999, 3001 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        // Builds a fresh run each time, so the reference and every split start from the same
        // state.
        auto makeRun = [&c]
        {
            ArpRun run (c.sampleRate);
            run.params.arp_tempo = c.tempo;
            run.params.arp_rate = toInt (c.rate);
            run.params.arp_swing = c.swing;
            run.params.arp_gate = 1.0f;
            run.hostPlaying = c.hostPlaying;
            run.hostStartPpq = 2.0;
            run.hold ({ 60 }); // a repeated note: a late note-off would end the next note
            return run;
        };

        // A dozen steps: few enough for the events of one range.
        const auto total = static_cast<int64_t> (makeRun().samplesPerBeat() * c.beatsPerStep * 12.4);

        ArpRun reference = makeRun();
        reference.render (static_cast<int32_t> (total));
        ASSERT_GE (reference.noteOnNotes().size(), 12u);
        // With a full gate the last note still sounds when the run ends, hence true.
        expectNotesNeverOverlap (reference.events, true);

        for (const auto& sizes : splits)
        {
            SCOPED_TRACE (sizes.front());
            ArpRun split = makeRun();
            split.renderInRanges (total, sizes);
            EXPECT_EQ (split.events, reference.events);
            EXPECT_EQ (split.arp.currentStep, reference.arp.currentStep);
        }
    }
}

//==============================================================================
TEST (Arpeggiator, EventCapNeverLeavesANoteHanging)
{
    // 1/32 steps at 120 BPM: a 40-step range asks for 80 events. A note-off
    // carried in from the previous range shifts the on/off pairs so that a
    // note-on would take the last slot.
    ArpRun run;
    run.params.arp_rate = toInt (ArpRate::ThirtySecond);
    run.hold ({ 60, 64, 67 });

    run.render (1000);
    // Confirms the starting point: the first note is due to end at 0.6 * 3000 - 8 = 1792, after
    // this range of 1000 samples.
    ASSERT_EQ (run.arp.pendingOffNote, 60);

    // The range must come back full or one event short; the one slot may stay empty when only a
    // note-on without its note-off would fit.
    EXPECT_GE (run.render (40 * 3000), Arpeggiator::maxEvents - 1);

    // Playing goes on normally after the capped range, then the list empties.
    run.renderInRanges (4 * 3000 + 1000, { 3000 });
    // The run is now at sample 134000. The last step began at 132000 and its note ended at 133792,
    // so a note-off comes last.
    EXPECT_FALSE (run.events.back().noteOn);
    run.arp.count = 0;
    run.render (3000);

    expectNotesNeverOverlap (run.events, false);
    EXPECT_EQ (run.allocationsWhileGenerating, 0u);
}

TEST (Arpeggiator, EmptiedListEndsTheSoundingNote)
{
    struct Case { const char* name; int32_t nextRange; TimedEvent expectedOff; };
    // The note is due to end at 3592. A next range of 2000 samples reaches only 3000, so the note
    // ends at its first sample, 1000; one of 4000 reaches 5000 and the note ends on time.
    const Case cases[] = {
        { "note-off due later: at once", 2000, off (1000, 60) },
        { "note-off due in the range: on time", 4000, off (3592, 60) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ArpRun run;
        run.hold ({ 60 });
        run.render (1000); // the note sounds past the range end
        ASSERT_EQ (run.events.size(), 1u);

        run.arp.count = 0;
        run.render (c.nextRange);
        // A further long range shows that the note-off is not sent twice and that no step plays
        // from the empty list.
        run.render (20000);

        const std::vector<TimedEvent> expected = { on (0, 60), c.expectedOff };
        EXPECT_EQ (run.events, expected);
        EXPECT_EQ (run.arp.pendingOffNote, -1);
    }
}

TEST (Arpeggiator, LatchedListKeepsPlayingWithNoKeyHeld)
{
    // Latched: the engine leaves the list in place when the keys go up.
    ArpRun run;
    run.params.arp_latch = true;
    run.hold ({ 60, 67 });
    run.arp.heldKeys = 0;
    run.renderInRanges (4 * 6000, { 512 });
    EXPECT_EQ (run.noteOnNotes(), (std::vector<int32_t> { 60, 67, 60, 67 }));

    // Latch off with no key held: the engine empties the list.
    run.params.arp_latch = false;
    run.arp.count = 0;
    run.renderInRanges (4 * 6000, { 512 });
    // Still the four notes of the latched part: the second stretch of four steps has added no
    // note-on.
    EXPECT_EQ (run.noteOnNotes().size(), 4u);
    expectNotesNeverOverlap (run.events, false);
}

TEST (Arpeggiator, ResetRestartsThePatternButKeepsRateAndRandomState)
{
    // A rate other than ArpRun's default of 48000, so that a reset which put back a default would
    // show.
    ArpRun run (44100.0);
    run.params.arp_mode = toInt (ArpMode::Random);
    run.hold ({ 60, 64 });
    run.arp.heldKeys = 2;
    run.render (5000);
    // Taken after rendering in random mode and not at the start, so the check compares with the
    // state as it stood just before the reset.
    const uint32_t rng = run.arp.rngState;

    run.arp.reset();

    EXPECT_EQ (run.arp.count, 0);
    EXPECT_EQ (run.arp.heldKeys, 0);
    EXPECT_EQ (run.arp.noteCounter, 0u);
    EXPECT_EQ (run.arp.beatPhase, 0.0);
    EXPECT_EQ (run.arp.pendingOffNote, -1);
    EXPECT_EQ (run.arp.pendingOffSamples, -1);
    // -1 means that no step has been reached yet, as distinct from step 0.
    EXPECT_EQ (run.arp.currentStep, -1);
    EXPECT_FALSE (run.arp.hostWasPlaying);
    EXPECT_EQ (run.arp.sampleRate, 44100.0);
    EXPECT_EQ (run.arp.rngState, rng);
}

} // namespace
} // namespace brixolan
