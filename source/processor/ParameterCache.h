#pragma once

#include "EngineTypes.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>

namespace brixolan
{

// Turns the parameter tree's current values into an EngineParams record on
// the audio thread. Every parameter is looked up once, at construction; a
// fill is then only atomic loads and conversions: no search, lock,
// allocation or exception. The tree must outlive the cache.
class ParameterCache
{
public:
    explicit ParameterCache (juce::AudioProcessorValueTreeState& tree);

    // Writes every field of out. Not a consistent snapshot: a value changed
    // while the fill runs may appear old in one field and new in another.
    void fillEngineParams (EngineParams& out) const noexcept;

    // True when every parameter of the record was found in the tree; the
    // layout guarantees it, and fillEngineParams relies on it.
    bool isComplete() const noexcept;

    // The conversions of raw (plain) values into record fields.
    static int32_t roundedValue (float raw) noexcept;    // nearest integer, halves away from zero
    static bool switchValue (float raw) noexcept;        // on above 0.5
    static int32_t subOctaveValue (float raw) noexcept;  // choice 0 is one octave down, any other two

    static constexpr int numFloatFields = 65;
    static constexpr int numRoundedFields = 16;
    static constexpr int numSwitchFields = 10;

private:
    using RawValue = const std::atomic<float>*;

    std::array<RawValue, numFloatFields> floatValues {};
    std::array<RawValue, numRoundedFields> roundedValues {};
    std::array<RawValue, numSwitchFields> switchValues {};
    RawValue subOctave = nullptr;
    RawValue bendRange = nullptr;
    std::array<RawValue, numSteps> steps {};

    JUCE_DECLARE_NON_COPYABLE (ParameterCache)
};

} // namespace brixolan
