/*
 * Turns key, pedal and parameter changes into voice starts and releases, and renders the voices,
 * effects and meters block by block. Keys enter through handleNoteOn and handleNoteOff, which
 * either play at once through noteOn and noteOff or, with the arpeggiator on, only edit its note
 * list. process then lets the arpeggiator produce timed events, which go to the same noteOn and
 * noteOff between stretches of rendering. In the monophonic modes voice 0 plays alone and a stack
 * of held keys decides what it falls back to. prepare must run before process, since it hands the
 * sample rate to the voices, LFOs, arpeggiator and effects.
 */
#include "SynthEngine.h"

#include "Simd.h"

#include <cmath>

namespace brixolan
{

namespace
{
    bool isIdle (const Envelope& env) noexcept
    {
        return env.stage == toInt (EnvelopeStage::Idle);
    }

    // A xorshift generator whose state is zero stays at zero for ever, so a zero seed is swapped
    // for a fixed one.
    uint32_t nonZeroSeed (uint32_t seed) noexcept
    {
        return seed != 0 ? seed : 0x12345678u;
    }

    void clearFilterStates (LadderFilter& filter) noexcept
    {
        filter.s1 = filter.s2 = filter.s3 = filter.s4 = 0.0f;
    }

    // The previous peak falls by 0.9 per call unless the new output is louder.
    float decayedPeak (float previous, float current) noexcept
    {
        const float decayed = 0.9f * previous;
        return current > decayed ? current : decayed;
    }

    float largestMagnitude (const float* x, int32_t n) noexcept
    {
        float peak = 0.0f;
        for (int32_t i = 0; i < n; ++i)
        {
            const float m = std::fabs (x[i]);
            // A NaN sample fails this comparison and leaves the peak as it was.
            peak = m > peak ? m : peak;
        }
        return peak;
    }
}

SynthEngine::SynthEngine() noexcept
{
    for (auto& e : arpEvents)
    {
        e = ArpEvent {};
        e.note = 60;
        e.velocity = 1.0f;
    }
}

void SynthEngine::prepare (double newSampleRate)
{
    // The processor check runs once, here rather than on the audio thread.
    simd::hasAvx2();

    sampleRate = newSampleRate;
    const auto rate = static_cast<float> (newSampleRate);

    // Each prepare reseeds the same way, so noise and drift restart identically.
    uint32_t seed = 0x9E3779B9u;

    for (auto& v : voices)
    {
        v.sampleRate = rate;
        v.filterLeft.sampleRate = rate;
        v.filterRight.sampleRate = rate;
        v.ampEnv.sampleRate = rate;
        v.filterEnv.sampleRate = rate;
        v.noiseRng = nonZeroSeed (seed);
        v.driftRng = nonZeroSeed (seed * 7919u + 13u);
        clearFilterStates (v.filterLeft);
        clearFilterStates (v.filterRight);

        for (int i = 0; i < 7; ++i)
        {
            v.osc1Drift[i] = 0.0f;
            v.osc2Drift[i] = 0.0f;
        }

        // Steps the seed, wrapping at 32 bits, so that the voices do not share one noise and drift
        // sequence.
        seed = seed * 1664525u + 1013904223u;
    }

    arp.sampleRate = newSampleRate;
    resetArpeggiator();
    lfo1.sampleRate = rate;
    lfo2.sampleRate = rate;
    fx.prepare (newSampleRate);
    reset();
}

// Silences the voices at once, with no release stage. The parameters, pedal position, pitch bend
// and mod wheel are left as they are, and so are the voices' noise and drift generators.
void SynthEngine::reset() noexcept
{
    for (auto& v : voices)
    {
        v.ampEnv.stage = toInt (EnvelopeStage::Idle);
        v.ampEnv.level = 0.0f;
        v.filterEnv.stage = toInt (EnvelopeStage::Idle);
        v.filterEnv.level = 0.0f;
        v.released = true;
    }

    for (auto* lfo : { &lfo1, &lfo2 })
    {
        lfo->phase = 0.0f;
        lfo->heldValue = 0.0f;
    }

    resetArpeggiator();
    fx.reset();
    monoNoteCount = 0;
    clearSustainedNotes();
}

void SynthEngine::setParams (const EngineParams& newParams) noexcept
{
    // Read before the new parameters overwrite it, or the mode change below could not be seen.
    const int32_t previousMode = params.voice_mode;
    params = newParams;

    if (params.voice_mode != previousMode)
    {
        releaseAllVoices();
        monoNoteCount = 0;
    }

    if (arpWasOn && ! params.arp_on)
    {
        // The arpeggiator's notes end with it; its pushes onto the mono stack
        // must not become a fall-back note for a later key release.
        releaseAllVoices();
        resetArpeggiator();
        monoNoteCount = 0;
    }
    else if (! arpWasOn && params.arp_on)
    {
        // From now on key releases go to the arpeggiator, so nothing the keys
        // started (nor a deferred note-off or a stacked mono key) may linger.
        resetArpeggiator();
        releaseAllVoices();
        monoNoteCount = 0;
        clearSustainedNotes();
    }

    // With latch off and no key down, nothing else would remove notes that the latch had kept.
    if (! params.arp_latch && arp.heldKeys == 0)
        arp.count = 0;

    arpWasOn = params.arp_on;
}

void SynthEngine::handleNoteOn (int32_t note, float noteVelocity) noexcept
{
    if (! params.arp_on)
    {
        // A key pressed again owns its note once more: the pedal must not end it.
        if (note >= 0 && note < 128)
            sustainedNotes[note] = false;

        noteOn (note, noteVelocity);
        return;
    }

    // In latch mode the first press after all keys are up starts a new chord. This must come
    // before heldKeys is raised, since afterwards the count could not be 0.
    if (params.arp_latch && arp.heldKeys == 0)
        arp.count = 0;

    // A press is counted only where its release can take it back: a note
    // beyond the keyboard always, a key while its press count has room.
    const bool onKeyboard = note >= 0 && note < 128;

    if (! onKeyboard || arpKeyPresses[note] < 255)
    {
        ++arp.heldKeys;

        if (onKeyboard)
            ++arpKeyPresses[note];
    }

    // The first note of an empty list restarts the pattern from its beginning; later notes join
    // the running one.
    if (arp.count == 0)
    {
        arp.beatPhase = 0.0;
        arp.noteCounter = 0;
    }
    else
    {
        // A note already in the list keeps its place and its first velocity.
        for (int32_t i = 0; i < arp.count; ++i)
            if (arp.notes[i].note == note)
                return;

        if (arp.count >= 32)
            return;
    }

    arp.notes[arp.count].note = note;
    arp.notes[arp.count].velocity = noteVelocity;
    ++arp.count;
}

void SynthEngine::handleNoteOff (int32_t note) noexcept
{
    if (! params.arp_on)
    {
        // With the pedal down the note is only marked; it sounds on until setSustain sees the
        // pedal come up.
        if (sustainPedalDown && note >= 0 && note < 128)
            sustainedNotes[note] = true;
        else
            noteOff (note);

        return;
    }

    // Only keys pressed while the arpeggiator runs count as held: a key that
    // was down when it started must not take the count from another key.
    // Notes beyond the keyboard are not tracked per key and always count.
    if (note >= 0 && note < 128)
    {
        if (arpKeyPresses[note] == 0)
            return;

        --arpKeyPresses[note];
    }
    arp.heldKeys = arp.heldKeys > 1 ? arp.heldKeys - 1 : 0;

    if (params.arp_latch)
        return;

    for (int32_t i = 0; i < arp.count; ++i)
    {
        if (arp.notes[i].note == note)
        {
            // Closing the gap keeps the remaining notes in the order they were pressed.
            for (int32_t k = i + 1; k < arp.count; ++k)
                arp.notes[k - 1] = arp.notes[k];

            --arp.count;
            return;
        }
    }
}

void SynthEngine::setSustain (bool down) noexcept
{
    sustainPedalDown = down;

    if (down)
        return;

    for (int32_t note = 0; note < 128; ++note)
    {
        if (sustainedNotes[note])
        {
            sustainedNotes[note] = false;
            noteOff (note);
        }
    }
}

// Unlike reset, this lets the voices fade through their release stage and leaves the effects
// running.
void SynthEngine::allNotesOff() noexcept
{
    releaseAllVoices();
    resetArpeggiator();
    monoNoteCount = 0;
    clearSustainedNotes();
}

void SynthEngine::noteOn (int32_t note, float noteVelocity) noexcept
{
    if (isMonophonic())
    {
        // Removing the note first keeps it in the stack at most once and moves it to the top: with
        // 60, 64 held, a new 60 gives 64, 60.
        removeFromMonoStack (note);

        // When the stack is full the note still sounds below, but it cannot be returned to later.
        if (monoNoteCount < maxMonoNotes)
        {
            monoNotes[monoNoteCount] = note;
            monoVelocities[monoNoteCount] = noteVelocity;
            ++monoNoteCount;
        }

        auto& v = voices[0];
        // Legato needs a voice that is still held; after a release, or from silence, the note
        // starts afresh.
        const bool legato = params.voice_mode == toInt (VoiceMode::Legato)
                         && ! isIdle (v.ampEnv) && ! v.released;
        v.start (note, noteVelocity, params, legato);
        return;
    }

    int chosen = -1;

    // A voice already sounding this note is used again, even in its release, so repeated notes do
    // not pile up on several voices.
    for (int i = 0; i < numVoices && chosen < 0; ++i)
        if (! isIdle (voices[i].ampEnv) && voices[i].note == note)
            chosen = i;

    for (int i = 0; i < numVoices && chosen < 0; ++i)
        if (isIdle (voices[i].ampEnv))
            chosen = i;

    // Steal the oldest voice, preferring released ones; ">=" lets the higher
    // index win a tie.
    for (int pass = 0; pass < 2 && chosen < 0; ++pass)
    {
        // The first pass looks at released voices and the second at the held ones, so between them
        // a voice is found and the index below is not -1. Ages 5, 9, 9 within a pass give index 2.
        const bool wantReleased = pass == 0;

        for (int i = 0; i < numVoices; ++i)
            if (voices[i].released == wantReleased && (chosen < 0 || voices[i].age >= voices[chosen].age))
                chosen = i;
    }

    voices[chosen].start (note, noteVelocity, params, false);
}

void SynthEngine::noteOff (int32_t note) noexcept
{
    if (! isMonophonic())
    {
        for (auto& v : voices)
            if (! isIdle (v.ampEnv) && ! v.released && v.note == note)
                releaseVoice (v);

        return;
    }

    removeFromMonoStack (note);
    auto& v = voices[0];

    if (monoNoteCount > 0)
    {
        const int top = monoNoteCount - 1;

        // With 60, 64, 67 held, releasing 64 changes nothing because 67 is still on top; releasing
        // 67 then takes the voice to 60. The return passes legato as true in both monophonic
        // modes.
        if (monoNotes[top] != v.note)
            v.start (monoNotes[top], monoVelocities[top], params, true);
    }
    else if (v.note == note)
    {
        releaseVoice (v);
    }
}

void SynthEngine::process (float* left, float* right, int32_t numSamples, const HostPosition& position) noexcept
{
    if (numSamples <= 0)
        return;

    for (int32_t i = 0; i < numSamples; ++i)
    {
        left[i] = 0.0f;
        right[i] = 0.0f;
    }

    if (params.arp_on)
    {
        // Events must come in rising sampleOffset order. With 256 samples and events at 0 and 100,
        // the first is applied before any rendering, then 100 samples are rendered, the second is
        // applied, and the extra turn at j == k renders the last 156.
        const int32_t k = arp.generate (numSamples, position, params, arpEvents);
        int32_t done = 0;

        for (int32_t j = 0; j <= k; ++j)
        {
            const int32_t offset = j < k ? arpEvents[j].sampleOffset : numSamples;

            if (offset > done)
            {
                renderVoices (left + done, right + done, offset - done);
                done = offset;
            }

            if (j < k)
            {
                const auto& e = arpEvents[j];

                // These calls bypass handleNoteOn and handleNoteOff, which would feed the events
                // back into the arpeggiator's own list.
                if (e.noteOn)
                    noteOn (e.note, e.velocity);
                else
                    noteOff (e.note);
            }
        }

        meters.arpStep.store (arp.currentStep, std::memory_order_relaxed);
    }
    else
    {
        renderVoices (left, right, numSamples);
        meters.arpStep.store (-1, std::memory_order_relaxed);
    }

    // The effects follow the host's tempo when it is valid, otherwise the arpeggiator's tempo
    // setting, even with the arpeggiator off.
    const double tempo = position.valid ? position.bpm : static_cast<double> (params.arp_tempo);
    fx.process (left, right, numSamples, params, tempo);
    publishMeters (left, right, numSamples);
}

void SynthEngine::renderVoices (float* left, float* right, int32_t numSamples) noexcept
{
    Voice* group[numVoices];
    for (int i = 0; i < numVoices; ++i)
        group[i] = &voices[i];

    for (int32_t offset = 0; offset < numSamples; offset += maxSubBlock)
    {
        // Modulation is worked out once per piece and held through it, so maxSubBlock bounds how
        // coarse its steps can be; the last piece may be shorter.
        const int32_t len = numSamples - offset < maxSubBlock ? numSamples - offset : maxSubBlock;
        const ModState mod = computeModulation (len);
        Voice::renderGroup (group, numVoices, left + offset, right + offset, len, params, mod);
    }
}

// Each call moves both LFOs on by numSamples, so it must run exactly once for each piece rendered.
ModState SynthEngine::computeModulation (int32_t numSamples) noexcept
{
    ModState mod;
    mod.pitch = pitchBend * params.bend_range;
    mod.cutoff = 0.0f;
    mod.morph = 0.0f;
    mod.amp = 1.0f;
    mod.pan = 0.0f;

    // The mod wheel deepens LFO 1 only, and the sum is kept within 0 to 1: an amount of 0.7 with
    // the wheel at 0.5 gives 1.
    float depth1 = params.lfo1_amount + modWheel;
    if (! (depth1 >= 0.0f))
        depth1 = 0.0f; // also NaN
    else if (depth1 > 1.0f)
        depth1 = 1.0f;

    const float x1 = lfo1.tick (params.lfo1_rate, params.lfo1_shape, numSamples);
    const float x2 = lfo2.tick (params.lfo2_rate, params.lfo2_shape, numSamples);
    applyLfo (mod, params.lfo1_dest, x1 * depth1);
    applyLfo (mod, params.lfo2_dest, x2 * params.lfo2_amount);
    return mod;
}

void applyLfo (ModState& mod, int32_t destination, float value) noexcept
{
    switch (destination)
    {
        case toInt (LfoDestination::Pitch):  mod.pitch += 2.0f * value; break;
        case toInt (LfoDestination::Cutoff): mod.cutoff += 4.0f * value; break;
        case toInt (LfoDestination::Morph):  mod.morph += 2.0f * value; break;
        // The inner sum is the value when positive and 0 otherwise, so the LFO only lowers the
        // level: 1 gives a factor of 0.5, and -1 leaves it at 1. Two LFOs on this target multiply,
        // while on the others they add.
        case toInt (LfoDestination::Amp):    mod.amp *= 1.0f - 0.5f * (0.5f * value + 0.5f * std::fabs (value)); break;
        case toInt (LfoDestination::Pan):    mod.pan += value; break;
        default: break;
    }
}

void SynthEngine::releaseVoice (Voice& voice) noexcept
{
    // An idle envelope stays idle; moving it to Release would make a silent voice count as
    // sounding. The two envelopes are tested separately because they can end at different times.
    if (! isIdle (voice.ampEnv))
        voice.ampEnv.stage = toInt (EnvelopeStage::Release);

    if (! isIdle (voice.filterEnv))
        voice.filterEnv.stage = toInt (EnvelopeStage::Release);

    voice.released = true;
}

void SynthEngine::releaseAllVoices() noexcept
{
    for (auto& v : voices)
        releaseVoice (v);
}

void SynthEngine::removeFromMonoStack (int32_t note) noexcept
{
    for (int32_t i = 0; i < monoNoteCount; ++i)
    {
        if (monoNotes[i] == note)
        {
            // Notes and velocities shift together, since both arrays share one index.
            for (int32_t k = i + 1; k < monoNoteCount; ++k)
            {
                monoNotes[k - 1] = monoNotes[k];
                monoVelocities[k - 1] = monoVelocities[k];
            }

            --monoNoteCount;
            return;
        }
    }
}

void SynthEngine::resetArpeggiator() noexcept
{
    arp.reset();

    // Cleared with the arpeggiator so that the later release of a key pressed before the reset
    // finds a count of 0 and is ignored.
    for (auto& presses : arpKeyPresses)
        presses = 0;
}

void SynthEngine::clearSustainedNotes() noexcept
{
    for (auto& s : sustainedNotes)
        s = false;
}

void SynthEngine::publishMeters (const float* left, const float* right, int32_t numSamples) noexcept
{
    // The last published peak is also the state of the decay: after a peak of 1, silent blocks
    // give 0.9, then 0.81. The fall is per call, so shorter blocks make it faster in time.
    const float peakL = decayedPeak (meters.peakLeft.load (std::memory_order_relaxed), largestMagnitude (left, numSamples));
    const float peakR = decayedPeak (meters.peakRight.load (std::memory_order_relaxed), largestMagnitude (right, numSamples));

    int32_t active = 0;
    // Voices in their release stage still count until their amplitude envelope is idle.
    for (const auto& v : voices)
        if (! isIdle (v.ampEnv))
            ++active;

    meters.peakLeft.store (peakL, std::memory_order_relaxed);
    meters.peakRight.store (peakR, std::memory_order_relaxed);
    meters.tubeGlow.store (fx.tube.glow, std::memory_order_relaxed);
    meters.compGainReductionDb.store (fx.compressor.blockMaxDb, std::memory_order_relaxed);
    meters.activeVoices.store (active, std::memory_order_relaxed);
}

} // namespace brixolan
