#pragma once

#include "EngineTypes.h"
#include "Envelope.h"
#include "LadderFilter.h"

#include <cstdint>

namespace brixolan
{

// One note: two morphing oscillators with up to seven unison copies each, a
// sub oscillator, noise, drift and glide, through a stereo pair of ladder
// filters under the amp envelope. The engine owns the voices and sets their
// sample rates and generator seeds when it is prepared.
struct Voice
{
    static constexpr int maxUnison = 7;

    float sampleRate = 48000.0f;
    float osc1Phase[maxUnison] = {};
    float osc2Phase[maxUnison] = {};
    float osc1Drift[maxUnison] = {};
    float osc2Drift[maxUnison] = {};
    float subPhase = 0.0f;
    LadderFilter filterLeft;
    LadderFilter filterRight;
    Envelope ampEnv;
    Envelope filterEnv;
    uint32_t noiseRng = 0x12345678u;
    uint32_t driftRng = 0x12345678u;
    float currentPitch = 60.0f;
    float targetPitch = 60.0f;
    float velocity = 1.0f;
    int32_t note = -1;
    bool released = true;
    uint64_t age = 0;

    // Starts a note. A legato start on a sounding voice only moves the pitch
    // target; any other start retriggers the envelopes and new phases.
    void start (int32_t newNote, float newVelocity, const EngineParams& params, bool legato) noexcept;

    // Adds one sub-block of at most 32 samples into left and right. An idle
    // voice adds nothing and changes nothing.
    void render (float* left, float* right, int32_t numSamples,
                 const EngineParams& params, const ModState& mod) noexcept;

    static constexpr int maxGroup = 8;

    // Renders the voices over the same samples exactly as render on each of
    // them in the given order does, but maxGroup at a time with their ladder
    // filters side by side in vector lanes: one voice's filters alone would
    // wait on their own feedback most of the time. Idle voices are skipped.
    static void renderGroup (Voice* const* group, int count, float* left, float* right, int32_t numSamples,
                             const EngineParams& params, const ModState& mod) noexcept;

    static constexpr int chunkLength = 32; // samples worked out per step inside a render call

private:

    struct Block; // the settings of one render call
    struct Chunk; // the filter inputs of one chunk

    void beginBlock (Block& block, int32_t numSamples, const EngineParams& params, const ModState& mod,
                     const Voice* leader, const Block* leaderBlock) noexcept;
    void renderSources (const Block& block, const EngineParams& params, int length,
                        const float (*lanes)[chunkLength][4], const uint32_t (*noise)[4], int noiseLane,
                        Chunk& chunk) noexcept;
    static int phaseVectors (int unison) noexcept;
    static void walkDrift (Voice* const* voices, int count) noexcept;
    static void copyCoefficients (const Envelope& from, Envelope& to) noexcept;
    static void renderActive (Voice* const* voices, int count, float* left, float* right, int32_t numSamples,
                              const EngineParams& params, const ModState& mod) noexcept;
};

} // namespace brixolan
