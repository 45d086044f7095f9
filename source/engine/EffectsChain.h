#pragma once

#include "Chorus.h"
#include "Compressor.h"
#include "DspMath.h"
#include "EngineTypes.h"
#include "Fuzz.h"
#include "Overdrive.h"
#include "Reverb.h"
#include "StereoDelay.h"
#include "ThreeBandEq.h"
#include "TubeStage.h"

#include <cmath>
#include <cstdint>

namespace brixolan
{

// The master effects section, run over the summed voices: the always-on tube
// stage, then overdrive, fuzz, equaliser, compressor, chorus, delay and reverb
// as switched, then the master gain and soft clipper. Each stage runs over the
// whole range before the next. Only prepare() allocates.
struct EffectsChain
{
    double sampleRate = 48000.0;
    TubeStage tube;
    Overdrive overdrive;
    Fuzz fuzz;
    ThreeBandEq eq;
    Compressor compressor;
    Chorus chorus;
    StereoDelay delay;
    Reverb reverb;
    float masterGain = 0.0f;
    float masterTarget = 0.0f;
    float masterCoef = 0.0f;

    void prepare (double newSampleRate);
    void reset() noexcept;
    void process (float* left, float* right, int32_t numSamples, const EngineParams& p, double bpm) noexcept;

    // The master gain and soft clipper over one call's samples.
    void processMaster (float* left, float* right, int32_t numSamples) noexcept;

    // The master soft clipper: unity below 0.7, then a tanh-like knee that
    // never exceeds about 1.005 in magnitude.
    static float softClip (float x) noexcept
    {
        const float a = std::fabs (x);

        if (a < 0.7f)
            return x;

        const float y = 0.7f + 0.3f * fastTanh ((a - 0.7f) / 0.3f);
        return x < 0.0f ? -y : y;
    }
};

} // namespace brixolan
