/*
 * Makes test signals, measures them and runs stereo processors over them in blocks. Typically a
 * test generates an input, copies it to two channels, passes them through renderBlocks, which
 * overwrites them, and compares levels or tone amplitudes with the input. Measuring ranges are
 * half-open and given in samples.
 */
#pragma once

#include "DspMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace brixolan::test
{

inline std::vector<float> makeSine (double frequency, double sampleRate, int32_t n, float amplitude)
{
    std::vector<float> out (static_cast<size_t> (n));
    for (int32_t i = 0; i < n; ++i)
        out[static_cast<size_t> (i)] = amplitude * static_cast<float> (std::sin (2.0 * 3.141592653589793 * frequency * i / sampleRate));
    return out;
}

// The seed is a by-value copy, so the caller's variable stays as it is.
inline std::vector<float> makeNoise (int32_t n, float amplitude, uint32_t seed = 0x2468ace1u)
{
    std::vector<float> out (static_cast<size_t> (n));
    for (auto& x : out)
        x = amplitude * bipolarRandom (seed);
    return out;
}

// The range must not be empty, as 0 / 0 gives NaN.
inline double rms (const std::vector<float>& x, size_t begin, size_t end)
{
    double sum = 0.0;
    for (size_t i = begin; i < end; ++i)
        sum += static_cast<double> (x[i]) * x[i];
    return std::sqrt (sum / static_cast<double> (end - begin));
}

inline double mean (const std::vector<float>& x, size_t begin, size_t end)
{
    double sum = 0.0;
    for (size_t i = begin; i < end; ++i)
        sum += x[i];
    return sum / static_cast<double> (end - begin);
}

inline float peakOf (const std::vector<float>& x, size_t begin = 0)
{
    float peak = 0.0f;
    for (size_t i = begin; i < x.size(); ++i)
        peak = std::max (peak, std::abs (x[i]));
    return peak;
}

// Amplitude of the component at `frequency` over [begin, end), which should
// span whole cycles of it.
inline double toneAmplitude (const std::vector<float>& x, double frequency, double sampleRate, size_t begin, size_t end)
{
    // Correlates with a sine and a cosine, so the tone's phase does not matter. For A * sin over N
    // samples, s is A * N / 2 and c is 0, which gives A.
    double s = 0.0, c = 0.0;
    for (size_t i = begin; i < end; ++i)
    {
        const double phase = 2.0 * 3.141592653589793 * frequency * static_cast<double> (i) / sampleRate;
        s += x[i] * std::sin (phase);
        c += x[i] * std::cos (phase);
    }
    return 2.0 * std::sqrt (s * s + c * c) / static_cast<double> (end - begin);
}

// A gain of 2 is about 6.02 dB; 0 gives minus infinity.
inline double toDb (double gain)
{
    return 20.0 * std::log10 (gain);
}

// Renders a stereo processor over copies of the two inputs in blocks of at
// most `block` samples, as the engine calls it.
template <typename Stage>
void renderBlocks (Stage& stage, std::vector<float>& left, std::vector<float>& right, int32_t block = 256)
{
    // The left length sets the count, so right must be at least as long. 1000 samples make three
    // blocks of 256 and one of 232.
    const auto n = static_cast<int32_t> (left.size());
    for (int32_t start = 0; start < n; start += block)
    {
        const int32_t len = std::min (block, n - start);
        stage.process (left.data() + start, right.data() + start, len);
    }
}

} // namespace brixolan::test
