/*
 * Runs the master effects in place on one stereo range. Each call of process loads a stage's
 * settings just before running it, so parameter changes take effect from the next call, and each
 * stage reads what the previous one left in the buffers. processMaster ends the chain by gliding
 * masterGain towards the target that process has just set. prepare must come first, since the
 * glide coefficient depends on the sample rate.
 */
#include "EffectsChain.h"

#include "Simd.h"
#include "VectorDsp.h"

#include <cmath>

namespace brixolan
{

void EffectsChain::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;

    tube.prepare (newSampleRate);
    overdrive.prepare (newSampleRate);
    fuzz.prepare (newSampleRate);
    eq.prepare (newSampleRate);
    compressor.prepare (newSampleRate);
    chorus.prepare (newSampleRate);
    delay.prepare (newSampleRate);
    reverb.prepare (newSampleRate);

    // Time constant of 30 ms: at 48 kHz that is 1440 samples, after which about 37 % of the
    // distance to the target remains.
    masterCoef = static_cast<float> (std::exp (-1.0 / (newSampleRate * 30.0 * 0.001)));
    masterTarget = masterGain = std::pow (10.0f, -0.3f);
}

// masterGain is left alone, so the volume glide carries on across a reset.
void EffectsChain::reset() noexcept
{
    tube.reset();
    overdrive.reset();
    fuzz.reset();
    eq.reset();
    compressor.reset();
    chorus.reset();
    delay.reset();
    reverb.reset();
}

void EffectsChain::process (float* left, float* right, int32_t numSamples, const EngineParams& p, double bpm) noexcept
{
    tube.setParams (p.tube_drive, p.tube_bias, p.tube_warmth, p.tube_mix);
    tube.process (left, right, numSamples);

    // A stage that is switched off is not called, so its filter states or delay lines stay frozen
    // and resume from there when it is switched on again.
    if (p.od_on)
    {
        overdrive.setParams (p.od_drive, p.od_tone, p.od_level);
        overdrive.process (left, right, numSamples);
    }

    if (p.fuzz_on)
    {
        fuzz.setParams (p.fuzz_amount, p.fuzz_tone, p.fuzz_level);
        fuzz.process (left, right, numSamples);
    }

    if (p.eq_on)
    {
        eq.setParams (p.eq_low, p.eq_mid, p.eq_mid_freq, p.eq_high);
        eq.process (left, right, numSamples);
    }

    if (p.comp_on)
    {
        compressor.setParams (p.comp_threshold, p.comp_ratio, p.comp_attack, p.comp_release, p.comp_makeup);
        compressor.process (left, right, numSamples);
    }
    else
    {
        // The envelope restarts from 0 when the compressor comes back on.
        compressor.reset();
    }

    if (p.chorus_on)
    {
        // Settings of 0.5 give 2.05 Hz and 3.5 ms; the added constants keep some movement at 0.
        chorus.rateHz = p.chorus_rate * 4.0f + 0.05f;
        chorus.depthMs = p.chorus_depth * 6.0f + 0.5f;
        chorus.mix = p.chorus_mix;
        chorus.process (left, right, numSamples);
    }

    if (p.delay_on)
    {
        delay.setTimeMs (p.delay_sync ? syncedDelayMs (bpm, p.delay_division) : p.delay_time);
        delay.setFeedback (p.delay_feedback);
        delay.mix = p.delay_mix;
        delay.process (left, right, numSamples);
    }

    if (p.reverb_on)
    {
        // Size 1 gives 0.98, still below 1.
        reverb.room = p.reverb_size * 0.28f + 0.7f;
        reverb.damp = p.reverb_damp * 0.4f;
        reverb.mix = p.reverb_mix;
        reverb.process (left, right, numSamples);
    }

    masterTarget = std::pow (10.0f, p.master_volume * 0.05f);
    processMaster (left, right, numSamples);
}

namespace
{
    // Four-lane form of softClip. Both branches are computed and the select drops the knee value
    // below 0.7. For x = -1 the knee gives 0.7 + 0.3 * 0.778 = 0.933, returned as -0.933.
    BRIXOLAN_VECTOR_INLINE simd::Float4 softClip4 (simd::Float4 x) noexcept
    {
        using simd::broadcast;
        const simd::Float4 a = simd::abs (x);
        const simd::Float4 y = broadcast (0.7f) + broadcast (0.3f) * fastTanh ((a - broadcast (0.7f)) / broadcast (0.3f));
        const simd::Float4 clipped = simd::select (simd::lessThan (x, simd::zero()), simd::negate (y), y);
        return simd::select (simd::lessThan (a, broadcast (0.7f)), x, clipped);
    }
}

// The gain glides per sample, the clipper works on four samples at a time.
// Once the glide has settled (a step no longer changes the gain) the gain
// is the same for the rest of the call.
void EffectsChain::processMaster (float* left, float* right, int32_t numSamples) noexcept
{
    // A multiple of 4, so only the last chunk can leave samples for the scalar loop: 70 samples
    // run as 64, then 4 + 2.
    constexpr int32_t chunk = 64;
    alignas (16) float gains[chunk];

    for (int32_t offset = 0; offset < numSamples; offset += chunk)
    {
        const int32_t n = numSamples - offset < chunk ? numSamples - offset : chunk;
        float g = masterGain;

        for (int32_t i = 0; i < n; ++i)
        {
            const float next = (g - masterTarget) * masterCoef + masterTarget;
            // Exact equality is reached because float rounding finally swallows the step, perhaps
            // just short of the target.
            if (next == g)
            {
                for (; i < n; ++i)
                    gains[i] = g;
                break;
            }

            g = next;
            gains[i] = g;
        }

        // Stored per chunk so that the next chunk or call continues the glide without a jump.
        masterGain = g;
        float* const l = left + offset;
        float* const r = right + offset;
        const int32_t whole = n & ~3;

        for (int32_t i = 0; i < whole; i += 4)
        {
            const simd::Float4 gain = simd::load (gains + i);
            simd::store (l + i, softClip4 (gain * simd::load (l + i)));
            simd::store (r + i, softClip4 (gain * simd::load (r + i)));
        }

        for (int32_t i = whole; i < n; ++i)
        {
            l[i] = softClip (gains[i] * l[i]);
            r[i] = softClip (gains[i] * r[i]);
        }
    }
}

} // namespace brixolan
