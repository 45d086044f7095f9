#pragma once

#include "EngineTypes.h"

#include <cstdint>

namespace brixolan
{

// One entry of the arpeggiator's note list.
struct ArpNote
{
    int32_t note = 0;
    float velocity = 0.0f;
};

// Arpeggiator and 16-step sequencer: turns the note list into timed note
// events. The engine maintains the list (notes, count, heldKeys) and calls
// generate once per rendered range while the arpeggiator is on.
struct Arpeggiator
{
    static constexpr int32_t maxNotes = 32;
    static constexpr int32_t maxEvents = 64;

    double sampleRate = 48000.0;
    double beatPhase = 0.0;            // internal clock: beat position at the end of the last range
    ArpNote notes[maxNotes] {};        // playing order; entries 0..count-1 are valid
    int32_t count = 0;
    int32_t heldKeys = 0;
    int32_t pendingOffNote = -1;       // note still sounding whose note-off is not yet written
    int32_t pendingOffSamples = -1;    // samples from the start of the next range until it is due
    int32_t currentStep = -1;
    uint32_t noteCounter = 0;
    bool hostWasPlaying = false;
    uint32_t rngState = 0x12345678u;

    // Empties the list and restarts the pattern and clock; keeps the sample
    // rate and the random state.
    void reset() noexcept;

    // Writes the events of the next n samples into events (room for
    // maxEvents): offsets 0..n-1, sorted, note-offs before note-ons at equal
    // offsets. Returns the number written.
    int32_t generate (int32_t n, const HostPosition& pos, const EngineParams& params, ArpEvent* events) noexcept;

    // The next note of the pattern for the current list; advances noteCounter.
    ArpNote pickNote (const EngineParams& params) noexcept;
};

} // namespace brixolan
