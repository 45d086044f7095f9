#pragma once

#include "EffectsChain.h"
#include "SynthEngine.h"
#include "TubeStage.h"
#include "Voice.h"

#include <cstdint>

namespace brixolan::test
{

// The engine's hot loops in their plain per-sample form, one sample and one
// unison copy at a time through the engine's own scalar building blocks
// (oscWave, polyBlep, Envelope::next, LadderFilter::process, fastTanh). The
// engine computes the same thing in vector lanes; these are what its output
// is checked against.

// Voice::render, sample by sample.
void renderVoiceReference (Voice& voice, float* left, float* right, int32_t numSamples,
                           const EngineParams& params, const ModState& mod);

// TubeStage::process: each channel's samples in order; returns the glow.
float processTubeReference (TubeStage& tube, float* left, float* right, int32_t numSamples);

// Overdrive::process and Fuzz::process: each channel's samples in order.
void processOverdriveReference (Overdrive& od, float* left, float* right, int32_t numSamples);
void processFuzzReference (Fuzz& fuzz, float* left, float* right, int32_t numSamples);

// Chorus::process: both LFO sines, then both lines, sample by sample.
void processChorusReference (Chorus& chorus, float* left, float* right, int32_t numSamples);

// ThreeBandEq::process: low, mid and high section per sample.
void processEqReference (ThreeBandEq& eq, float* left, float* right, int32_t numSamples);

// EffectsChain::process with the reference forms above, the master gain and
// soft clipper sample by sample and the other stages as they are.
void processChainReference (EffectsChain& chain, float* left, float* right, int32_t numSamples,
                            const EngineParams& p, double bpm);

// SynthEngine::process (without the meters) through the reference voices
// and chain; note input and allocation are the engine's own.
void processEngineReference (SynthEngine& engine, float* left, float* right, int32_t numSamples,
                             const HostPosition& position);

} // namespace brixolan::test
