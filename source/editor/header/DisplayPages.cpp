/*
 * Turns parameter and meter values into the points, decibels and text that the display's pages
 * draw, keeping no state between calls. A trace asks waveformSample for each point, which blends
 * two neighbouring results of waveShape. A filter curve pairs filterCurveFrequency with
 * filterLevelDb, point by point. infoLines formats the engine's atomic meters, with fixedText for
 * the decimals.
 */
#include "DisplayPages.h"

#include "SynthEngine.h"

#include <charconv>
#include <cmath>
#include <complex>

namespace brixolan::DisplayPages
{

float waveShape (int shape, float phase, float pulseWidth)
{
    switch (shape)
    {
        case 0:  return std::sin (6.2831855f * phase);
        case 1:  return 1.0f - 4.0f * std::abs (phase - 0.5f);
        case 2:  return 2.0f * phase - 1.0f;
        case 3:  return phase < 0.5f ? 1.0f : -1.0f;
        default: break;
    }

    // Not a number is caught first, because a clamp's comparisons cannot be relied on to limit it.
    const auto width = std::isnan (pulseWidth) ? 0.05f : juce::jlimit (0.05f, 0.95f, pulseWidth);
    return phase < width ? 1.0f : -1.0f;
}

float waveformSample (float morph, float pulseWidth, int i, int numPoints, float centreY, float amplitude)
{
    // With 32 points, i = 24 gives 1.5 cycles and so phase 0.5.
    const auto phase = std::fmod ((float) i / (float) numPoints * 2.0f, 1.0f);
    const auto m = morph > 0.0f ? juce::jmin (morph, 4.0f) : 0.0f; // not a number counts as 0
    // Capped at 3 so that k + 1 is at most 4: a morph of 4 is shape 3 blended fully into shape 4.
    const auto k = juce::jmin ((int) m, 3);
    const auto a = waveShape (k, phase, pulseWidth);
    const auto s = a + (m - (float) k) * (waveShape (k + 1, phase, pulseWidth) - a);
    return centreY - s * amplitude;
}

float filterLevelDb (float cutoffHz, float resonance, int mode, float frequencyHz)
{
    using Complex = std::complex<float>;

    // Stays below 4, where (1 + s)^4 + k would be zero at the cutoff, since (1 + j)^4 = -4.
    const auto k = resonance * 4.0f * 0.98f;
    const Complex s (0.0f, frequencyHz / cutoffHz);
    const auto onePole = Complex (1.0f) + s;
    const auto twoPoles = onePole * onePole;
    const auto fourPoles = twoPoles * twoPoles;

    Complex h;

    switch (mode)
    {
        case 1:  h = Complex (1.0f) / (twoPoles + k / 4.0f); break;
        case 2:  h = Complex (2.0f) * s / (twoPoles + k / 4.0f); break;
        case 3:  h = (s * s * s * s) / (fourPoles + k); break;
        default: h = Complex (1.0f + k / 2.0f) / (fourPoles + k); break;
    }

    // The small offset keeps the logarithm finite when h is zero: -120 dB, then limited to -36.
    const auto level = 20.0f * std::log10 (std::abs (h) + 0.000001f);
    return std::isnan (level) ? -36.0f : juce::jlimit (-36.0f, 18.0f, level);
}

float filterCurveFrequency (int i)
{
    // Point 60 of 0..120 is the middle: 20 * sqrt (1000), about 632 Hz.
    return 20.0f * std::pow (1000.0f, (float) i / (float) (numFilterCurvePoints - 1));
}

juce::String fixedText (float value, int decimals)
{
    // The framework's number texts follow the process's C++ locale, which a
    // host may set to decimal commas; to_chars never looks at a locale.
    char buffer[64];
    const auto result = std::to_chars (buffer, buffer + sizeof (buffer), (double) value, std::chars_format::fixed, decimals);
    return result.ec == std::errc() ? juce::String (buffer, (size_t) (result.ptr - buffer)) : juce::String();
}

const std::array<FxIndicator, 8> fxIndicators { {
    { "od_on", "OVERDRIVE" },
    { "fuzz_on", "FUZZ" },
    { "eq_on", "EQ" },
    { "comp_on", "COMP" },
    { "chorus_on", "CHORUS" },
    { "delay_on", "DELAY" },
    { "reverb_on", "REVERB" },
    { "arp_on", "ARP" },
} };

juce::StringArray infoLines (const EngineMeters& meters)
{
    // Relaxed loads are enough: each reading stands alone, so the lines may come from slightly
    // different moments.
    const auto voices = meters.activeVoices.load (std::memory_order_relaxed);
    const auto step = meters.arpStep.load (std::memory_order_relaxed);
    const auto glow = meters.tubeGlow.load (std::memory_order_relaxed);
    const auto reduction = meters.compGainReductionDb.load (std::memory_order_relaxed);

    // A glow reading that is not a number shows as a dark tube, as the tube
    // window shows it.
    const auto shownGlow = std::isfinite (glow) ? juce::jlimit (0.0f, 1.0f, glow) : (glow > 0.0f ? 1.0f : 0.0f);

    // Steps count from 0 but show from 1, and a negative step shows as dashes.
    return { "VOICES:    " + juce::String (voices) + "/" + juce::String (SynthEngine::numVoices),
             "ARP STEP:  " + (step < 0 ? juce::String ("--") : juce::String ((juce::int64) step + 1)),
             "TUBE GLOW: " + juce::String (juce::roundToInt (shownGlow * 100.0f)) + "%",
             "COMP GR:   -" + fixedText (reduction, 1) + "DB" };
}

} // namespace brixolan::DisplayPages
