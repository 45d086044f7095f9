#pragma once

#include "EngineTypes.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace brixolan
{

// What the display's pages compute from the values they show: the naive
// waveforms of the WAVE page, the ladder filter's analytic response of the
// FILTER page, the FX page's switches and the INFO page's meter lines.
namespace DisplayPages
{
    // A wave for drawing only, -1..1: 0 sine, 1 triangle, 2 saw, 3 square,
    // 4 (or anything else) pulse of the given width.
    float waveShape (int shape, float phase, float pulseWidth);

    // The y of point i (of numPoints per trace width, two cycles) of a trace
    // that morphs sine, triangle, saw, square and pulse over 0..4.
    float waveformSample (float morph, float pulseWidth, int i, int numPoints, float centreY, float amplitude);

    // The ladder's response in dB at a frequency, limited to -36..+18, for a
    // cutoff in hertz, a resonance 0..1 and a filter mode (0 LP 24, 1 LP 12,
    // 2 BP 12, 3 HP 24, anything else LP 24).
    float filterLevelDb (float cutoffHz, float resonance, int mode, float frequencyHz);

    // The frequency of point i of the response curve's 121: 20 Hz to 20 kHz,
    // evenly spaced in log frequency.
    float filterCurveFrequency (int i);
    constexpr int numFilterCurvePoints = 121;

    // Fixed decimals with a decimal point whatever the process's locale.
    juce::String fixedText (float value, int decimals);

    struct FxIndicator
    {
        const char* parameterId;
        const char* label;
    };

    // The FX page: the left column top to bottom, then the right one.
    extern const std::array<FxIndicator, 8> fxIndicators;

    // The four lines of the INFO page.
    juce::StringArray infoLines (const EngineMeters& meters);
} // namespace DisplayPages

} // namespace brixolan
