#include "Arpeggiator.h"

#include "DspMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace brixolan
{

namespace
{

// A step's position in samples is nudged by this much before it is rounded
// down, so that rounding noise in the beat arithmetic (the free-running clock
// is a running sum) cannot move a step that sits on a sample boundary to the
// sample before it, or into a different range depending on the block split.
constexpr double positionTolerance = 1.0e-6;

// Keeps the step walk and the sample counts finite whatever the host reports:
// the loop then visits at most a few steps more than the range holds.
constexpr double minTempo = 1.0;
constexpr double maxTempo = 1000.0;
constexpr double maxBeatPosition = 1.0e9;
constexpr double minSampleRate = 1000.0;

double beatsPerStep (int32_t rate) noexcept
{
    switch (static_cast<ArpRate> (rate))
    {
        case ArpRate::Quarter:          return 1.0;
        case ArpRate::Eighth:           return 0.5;
        case ArpRate::EighthTriplet:    return 1.0 / 3.0;
        case ArpRate::Sixteenth:        return 0.25;
        case ArpRate::SixteenthTriplet: return 1.0 / 6.0;
        case ArpRate::ThirtySecond:     return 0.125;
        default:                        return 0.25;
    }
}

double tempoFor (const HostPosition& pos, const EngineParams& params) noexcept
{
    double bpm = (pos.valid && pos.bpm > 0.0 && std::isfinite (pos.bpm)) ? pos.bpm
                                                                           : static_cast<double> (params.arp_tempo);
    if (! std::isfinite (bpm))
        bpm = 120.0;

    return std::clamp (bpm, minTempo, maxTempo);
}

// Collects the events of one range. One slot is always kept free while a
// note sounds, so the note-off of every note-on that was written fits.
struct EventWriter
{
    ArpEvent* events;
    int32_t n;
    int32_t count = 0;

    bool hasRoomForNoteOn() const noexcept { return count <= Arpeggiator::maxEvents - 2; }

    void write (int64_t offset, bool noteOn, int32_t note, float velocity) noexcept
    {
        if (count >= Arpeggiator::maxEvents)
            return;

        auto& e = events[count++];
        e.sampleOffset = static_cast<int32_t> (std::clamp<int64_t> (offset, 0, n - 1));
        e.noteOn = noteOn;
        e.note = note;
        e.velocity = noteOn ? velocity : 0.0f;
    }

    // Stable insertion sort by offset; at equal offsets note-offs go first.
    void sort() noexcept
    {
        for (int32_t i = 1; i < count; ++i)
        {
            const ArpEvent e = events[i];
            int32_t k = i;

            while (k > 0 && (events[k - 1].sampleOffset > e.sampleOffset
                             || (events[k - 1].sampleOffset == e.sampleOffset && events[k - 1].noteOn && ! e.noteOn)))
            {
                events[k] = events[k - 1];
                --k;
            }

            events[k] = e;
        }
    }
};

} // namespace

void Arpeggiator::reset() noexcept
{
    count = 0;
    heldKeys = 0;
    noteCounter = 0;
    beatPhase = 0.0;
    pendingOffNote = -1;
    pendingOffSamples = -1;
    currentStep = -1;
    hostWasPlaying = false;
}

int32_t Arpeggiator::generate (int32_t n, const HostPosition& pos, const EngineParams& params, ArpEvent* events) noexcept
{
    if (n <= 0)
        return 0;

    const double bpm = tempoFor (pos, params);
    const double rate = std::isfinite (sampleRate) ? std::max (sampleRate, minSampleRate) : 48000.0;
    const double samplesPerBeat = rate * 60.0 / bpm;
    const double stepBeats = beatsPerStep (params.arp_rate);
    const double span = static_cast<double> (n) / samplesPerBeat;

    const bool playing = pos.valid && pos.isPlaying && std::isfinite (pos.ppqPosition);
    double start;

    if (playing)
    {
        start = std::clamp (pos.ppqPosition, -maxBeatPosition, maxBeatPosition);
    }
    else
    {
        // The internal clock restarts when the host stops.
        if (hostWasPlaying || ! std::isfinite (beatPhase))
            beatPhase = 0.0;

        start = std::clamp (beatPhase, -maxBeatPosition, maxBeatPosition);
    }

    hostWasPlaying = playing;
    const double end = start + span;

    EventWriter out { events, n };

    // A sounding note has no time set for its note-off only if the state was
    // written from outside; end it at once then.
    if (pendingOffNote >= 0 && pendingOffSamples < 0)
        pendingOffSamples = 0;

    const int32_t numNotes = std::clamp (count, 0, maxNotes);

    if (numNotes == 0)
    {
        // A note never hangs when the list empties: it ends at its own time
        // if that falls in this range, otherwise at once.
        if (pendingOffNote >= 0)
        {
            out.write (pendingOffSamples < n ? pendingOffSamples : 0, false, pendingOffNote, 0.0f);
            pendingOffNote = -1;
            pendingOffSamples = -1;
        }

        beatPhase = end;
        return out.count;
    }

    const int32_t length = std::clamp (params.seq_length, 1, numSteps);
    const float swing = std::isnan (params.arp_swing) ? 0.0f : std::clamp (params.arp_swing, 0.0f, 0.75f);
    const double swingBeats = static_cast<double> (swing) * stepBeats * 0.5;
    const double stepSamples = stepBeats * samplesPerBeat;
    const float gate = std::isnan (params.arp_gate) ? 0.05f : std::clamp (params.arp_gate, 0.05f, 1.0f);
    const int64_t gateSamples = std::max<int64_t> (static_cast<int64_t> (static_cast<double> (gate) * stepSamples) - 8, 1);

    const int64_t first = static_cast<int64_t> (std::floor (start / stepBeats)) - 1;
    const int64_t last = static_cast<int64_t> (std::floor (end / stepBeats));

    // The walk starts one cell early: a swung odd step of the previous cell
    // may fall into this range.
    for (int64_t i = std::max<int64_t> (first, 0); i <= last; ++i)
    {
        const double t = static_cast<double> (i) * stepBeats + ((i & 1) != 0 ? swingBeats : 0.0);
        const int64_t offset = static_cast<int64_t> (std::floor ((t - start) * samplesPerBeat + positionTolerance));

        if (offset < 0 || offset >= n)
            continue;

        const int32_t step = static_cast<int32_t> (i % length);
        currentStep = step;

        // A note still sounding at the next step time is cut there, whether
        // or not that step plays, so a long gate (or swing) never lets a note
        // overlap the next one.
        if (pendingOffNote >= 0)
        {
            out.write (std::min<int64_t> (pendingOffSamples, offset), false, pendingOffNote, 0.0f);
            pendingOffNote = -1;
            pendingOffSamples = -1;
        }

        if (params.steps[step])
        {
            const ArpNote picked = pickNote (params);

            // Without room for the note-off as well the note is not started.
            if (out.hasRoomForNoteOn())
            {
                out.write (offset, true, picked.note, picked.velocity);
                pendingOffNote = picked.note;
                pendingOffSamples = static_cast<int32_t> (std::min<int64_t> (offset + gateSamples,
                                                                             std::numeric_limits<int32_t>::max()));
            }
        }
    }

    // The note-off of the last note is written once no later step can cut it.
    if (pendingOffNote >= 0)
    {
        if (pendingOffSamples < n)
        {
            out.write (pendingOffSamples, false, pendingOffNote, 0.0f);
            pendingOffNote = -1;
            pendingOffSamples = -1;
        }
        else
        {
            pendingOffSamples -= n;
        }
    }

    beatPhase = end;
    out.sort();
    return out.count;
}

ArpNote Arpeggiator::pickNote (const EngineParams& params) noexcept
{
    const int32_t numNotes = std::clamp (count, 0, maxNotes);

    if (numNotes == 0)
        return {};

    ArpNote ordered[maxNotes];
    std::copy (notes, notes + numNotes, ordered);

    const auto mode = static_cast<ArpMode> (params.arp_mode);

    if (mode != ArpMode::AsPlayed)
    {
        for (int32_t i = 1; i < numNotes; ++i)
        {
            const ArpNote e = ordered[i];
            int32_t k = i;

            while (k > 0 && ordered[k - 1].note > e.note)
            {
                ordered[k] = ordered[k - 1];
                --k;
            }

            ordered[k] = e;
        }
    }

    const auto octaves = static_cast<uint32_t> (std::clamp (params.arp_octaves, 1, 4));
    const uint32_t total = static_cast<uint32_t> (numNotes) * octaves;
    uint32_t c;

    switch (mode)
    {
        case ArpMode::Down:
            c = total - (noteCounter % total) - 1;
            break;

        case ArpMode::UpDown:
        {
            // The top and bottom notes are not repeated at the turns.
            const uint32_t period = total > 1 ? 2 * total - 2 : 1;
            c = noteCounter % period;

            if (c >= total)
                c = period - c;

            break;
        }

        case ArpMode::Random:
        {
            const float r = bipolarRandom (rngState);
            c = static_cast<uint32_t> ((r * 0.5f + 0.5f) * static_cast<float> (total)) % total;
            break;
        }

        case ArpMode::Up:
        case ArpMode::AsPlayed:
        default:
            c = noteCounter % total;
            break;
    }

    ++noteCounter;

    const ArpNote& entry = ordered[c % static_cast<uint32_t> (numNotes)];
    const int64_t octave = c / static_cast<uint32_t> (numNotes);
    const int64_t note = std::clamp<int64_t> (static_cast<int64_t> (entry.note) + 12 * octave, 0, 127);

    return { static_cast<int32_t> (note), entry.velocity };
}

} // namespace brixolan
