/*
 * Computes an attack, decay, sustain and release contour one sample at a time. setParams turns
 * times into per-sample coefficients from the current sampleRate, so the rate has to be set first;
 * next then moves the level and switches stage by itself up to Sustain. Leaving Sustain takes a
 * change to Release from outside, after which next falls back to Idle.
 */
#pragma once

#include <cmath>
#include <cstdint>

namespace brixolan
{

enum class EnvelopeStage : int32_t { Idle = 0, Attack = 1, Decay = 2, Sustain = 3, Release = 4 };

// Exponential ADSR. The attack aims at an overshoot of 1.3 and stops at 1;
// decay and release cover 1/1.001 of their distance within their times.
struct Envelope
{
    float sampleRate = 48000.0f;
    float level = 0.0f;
    float sustain = 0.7f;
    float attackCoef = 0.0f;
    float decayCoef = 0.0f;
    float releaseCoef = 0.0f;
    int32_t stage = static_cast<int32_t> (EnvelopeStage::Idle);

    void setParams (float attackMs, float decayMs, float sustainLevel, float releaseMs) noexcept
    {
        // 0.23076925 is 0.3 / 1.3, the share of the way to 1.3 that is left when the level passes
        // 1. An attack of 5 ms at 48 kHz thus climbs from 0 to 1 in about 240 samples.
        const float attackLog = std::log (0.23076925f);
        const float tailLog = std::log (0.000999001f);
        attackCoef = std::exp (attackLog / timeInSamples (attackMs));
        decayCoef = std::exp (tailLog / timeInSamples (decayMs));
        releaseCoef = std::exp (tailLog / timeInSamples (releaseMs));

        // Written as a negated test so that NaN also ends up as 0.
        if (! (sustainLevel >= 0.0f))
            sustainLevel = 0.0f;
        sustain = sustainLevel > 1.0f ? 1.0f : sustainLevel;
    }

    float next() noexcept
    {
        switch (static_cast<EnvelopeStage> (stage))
        {
            case EnvelopeStage::Attack:
                level = (level - 1.3f) * attackCoef + 1.3f;
                if (level >= 1.0f)
                {
                    level = 1.0f;
                    stage = static_cast<int32_t> (EnvelopeStage::Decay);
                }
                break;

            case EnvelopeStage::Decay:
                level = (level - sustain) * decayCoef + sustain;
                // The exponential only creeps towards its target, so the last 1e-4 is closed by a
                // snap that ends the stage.
                if (std::fabs (level - sustain) < 1.0e-4f)
                {
                    level = sustain;
                    stage = static_cast<int32_t> (EnvelopeStage::Sustain);
                }
                break;

            case EnvelopeStage::Sustain:
                level = sustain;
                break;

            case EnvelopeStage::Release:
                level *= releaseCoef;
                // The cut-off makes the voice count as free. From level 1 it comes after about 5/3
                // of the release time, roughly 667 ms for 400 ms.
                if (level < 1.0e-5f)
                {
                    stage = static_cast<int32_t> (EnvelopeStage::Idle);
                    level = 0.0f;
                }
                break;

            case EnvelopeStage::Idle:
            default:
                level = 0.0f;
                break;
        }

        return level;
    }

    // The level is kept, so a retriggered note climbs from where it stands instead of jumping to
    // 0.
    void start() noexcept { stage = static_cast<int32_t> (EnvelopeStage::Attack); }

    void release() noexcept
    {
        if (! isIdle())
            stage = static_cast<int32_t> (EnvelopeStage::Release);
    }

    void reset() noexcept
    {
        stage = static_cast<int32_t> (EnvelopeStage::Idle);
        level = 0.0f;
    }

    bool isIdle() const noexcept { return stage == static_cast<int32_t> (EnvelopeStage::Idle); }

private:
    float timeInSamples (float ms) const noexcept
    {
        const float samples = ms * 0.001f * sampleRate;
        // The floor of one sample keeps a time of 0 ms from dividing by zero.
        return samples > 1.0f ? samples : 1.0f; // NaN counts as one sample
    }
};

} // namespace brixolan
