#pragma once

#include <cmath>
#include <cstdint>

namespace brixolan
{

// Stereo-linked feed-forward compressor with a 6 dB soft knee; the gain
// reduction is smoothed in the dB domain so attack and release act on the
// curve itself rather than on the linear gain.
struct Compressor
{
    float sampleRate = 48000.0f;
    float thresholdDb = -18.0f;
    float ratio = 3.0f;
    float attackCoef = 0.9f;
    float releaseCoef = 0.99f;
    float makeupGain = 1.0f;
    float envelopeDb = 0.0f;
    float blockMaxDb = 0.0f;

    void prepare (double newSampleRate) noexcept
    {
        sampleRate = static_cast<float> (newSampleRate);
        envelopeDb = 0.0f;
    }

    void reset() noexcept
    {
        envelopeDb = 0.0f;
        blockMaxDb = 0.0f;
    }

    void setParams (float newThresholdDb, float newRatio, float attackMs, float releaseMs, float makeupDb) noexcept
    {
        thresholdDb = newThresholdDb;
        ratio = std::fmax (newRatio, 1.0f);
        attackCoef = std::exp (-1.0f / (std::fmax (attackMs, 0.1f) * 0.001f * sampleRate));
        releaseCoef = std::exp (-1.0f / (std::fmax (releaseMs, 1.0f) * 0.001f * sampleRate));
        makeupGain = std::pow (10.0f, makeupDb * 0.05f);
    }

    // The static curve: reduction in dB for a level `overDb` above the threshold.
    float gainReductionDb (float overDb) const noexcept
    {
        const float slope = 1.0f - 1.0f / ratio;

        if (overDb > 3.0f)
            return slope * overDb;

        if (overDb > -3.0f)
        {
            const float k = overDb + 3.0f;
            return slope * k * k / 12.0f;
        }

        return 0.0f;
    }

    void process (float* left, float* right, int32_t numSamples) noexcept
    {
        float blockMax = 0.0f;

        for (int32_t i = 0; i < numSamples; ++i)
        {
            const float level = std::fmax (std::fabs (left[i]), std::fabs (right[i]));
            const float over = 20.0f * std::log10 (std::fmax (1.0e-9f, level)) - thresholdDb;
            const float gr = gainReductionDb (over);

            const float c = gr > envelopeDb ? attackCoef : releaseCoef;
            envelopeDb = (envelopeDb - gr) * c + gr;

            const float g = std::pow (10.0f, -envelopeDb * 0.05f) * makeupGain;
            left[i] *= g;
            right[i] *= g;

            blockMax = std::fmax (blockMax, envelopeDb);
        }

        blockMaxDb = blockMax;
    }
};

} // namespace brixolan
