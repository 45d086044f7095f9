#pragma once

#include "Arpeggiator.h"
#include "EffectsChain.h"
#include "EngineTypes.h"
#include "Lfo.h"
#include "Voice.h"

#include <cstdint>

namespace brixolan
{

// The sound engine as the processor sees it: note, pedal and wheel input,
// one settings snapshot per block, stereo rendering and the published meters.
// Everything but construction and prepare runs on the audio thread and
// neither locks nor allocates.
struct SynthEngine
{
    static constexpr int numVoices = 16;
    static constexpr int maxMonoNotes = 32;
    static constexpr int maxArpEvents = 64;
    static constexpr int maxSubBlock = 32;

    SynthEngine() noexcept;

    void prepare (double newSampleRate);
    void reset() noexcept;
    void setParams (const EngineParams& newParams) noexcept;

    void handleNoteOn (int32_t note, float noteVelocity) noexcept;
    void handleNoteOff (int32_t note) noexcept;
    void setSustain (bool down) noexcept;
    void allNotesOff() noexcept;

    // Overwrites left[0..numSamples-1] and right[0..numSamples-1].
    void process (float* left, float* right, int32_t numSamples, const HostPosition& position) noexcept;

    // Voice allocation; arpeggiator events arrive here directly.
    void noteOn (int32_t note, float noteVelocity) noexcept;
    void noteOff (int32_t note) noexcept;

    void renderVoices (float* left, float* right, int32_t numSamples) noexcept;
    ModState computeModulation (int32_t numSamples) noexcept;

    double sampleRate = 48000.0;
    EngineParams params;
    Voice voices[numVoices];
    Lfo lfo1, lfo2;
    Arpeggiator arp;
    EffectsChain fx;
    ArpEvent arpEvents[maxArpEvents];
    int32_t monoNotes[maxMonoNotes] {};
    float monoVelocities[maxMonoNotes] {};
    int32_t monoNoteCount = 0;
    bool sustainPedalDown = false;
    bool sustainedNotes[128] {};
    bool arpWasOn = false;
    uint8_t arpKeyPresses[128] {};
    float pitchBend = 0.0f;
    float modWheel = 0.0f;
    EngineMeters meters;

private:
    bool isMonophonic() const noexcept { return params.voice_mode != toInt (VoiceMode::Poly); }
    void releaseVoice (Voice& voice) noexcept;
    void releaseAllVoices() noexcept;
    void removeFromMonoStack (int32_t note) noexcept;
    void clearSustainedNotes() noexcept;
    void resetArpeggiator() noexcept;
    void publishMeters (const float* left, const float* right, int32_t numSamples) noexcept;
};

void applyLfo (ModState& mod, int32_t destination, float value) noexcept;

} // namespace brixolan
