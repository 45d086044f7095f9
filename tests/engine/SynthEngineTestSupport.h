#pragma once

#include "ScopedFlushDenormals.h"
#include "SynthEngine.h"

#include <memory>
#include <vector>

namespace brixolan::test
{

// An engine on the heap (it is large), prepared at 48 kHz, with a render
// helper that flushes denormals as a host does.
struct EngineRig
{
    std::unique_ptr<SynthEngine> engine = std::make_unique<SynthEngine>();
    std::vector<float> left, right;
    HostPosition position;

    explicit EngineRig (double sampleRate = 48000.0)
    {
        engine->prepare (sampleRate);
        position.bpm = 120.0;
        position.valid = false;
    }

    SynthEngine& operator*() { return *engine; }
    SynthEngine* operator->() { return engine.get(); }

    // Renders n samples in one process call; the output is appended.
    void render (int n)
    {
        const auto start = left.size();
        left.resize (start + static_cast<size_t> (n));
        right.resize (start + static_cast<size_t> (n));
        ScopedFlushDenormals ftz;
        engine->process (left.data() + start, right.data() + start, n, position);
    }

    // Renders n samples in blocks of at most blockSize.
    void renderBlocks (int n, int blockSize)
    {
        while (n > 0)
        {
            const int len = n < blockSize ? n : blockSize;
            render (len);
            n -= len;
        }
    }
};

// Short envelopes so that stages are easy to reach in a few samples.
inline EngineParams snappyParams()
{
    EngineParams p;
    p.aenv_attack = 0.5f;
    p.aenv_decay = 0.5f;
    p.aenv_sustain = 0.8f;
    p.aenv_release = 0.5f;
    p.fenv_attack = 0.5f;
    p.fenv_decay = 0.5f;
    p.fenv_release = 0.5f;
    return p;
}

inline bool isSounding (const Voice& v)
{
    return v.ampEnv.stage != toInt (EnvelopeStage::Idle);
}

inline bool isHeld (const Voice& v)
{
    return isSounding (v) && ! v.released;
}

inline int heldVoiceCount (SynthEngine& e)
{
    int n = 0;
    for (const auto& v : e.voices)
        n += isHeld (v) ? 1 : 0;
    return n;
}

} // namespace brixolan::test
