/*
 * Copies the parameter tree's raw float values into the typed fields of an EngineParams record.
 * Constant tables pair each parameter id with a record field, one table per conversion: plain
 * copy, rounding to an integer, or on/off. The constructor resolves the ids to atomic pointers
 * stored at the same index as their table row, and fillEngineParams later walks tables and
 * pointers side by side. Row order is therefore free, but a table and its pointer array must stay
 * equal in length. Parameters that fit none of the tables are handled one by one.
 */
#include "ParameterCache.h"

#include "ValueTexts.h"

#include <cmath>
#include <limits>

namespace brixolan
{

namespace
{

// One table row. The field type is part of the template, so a row that names a bool or integer
// field in the float table does not compile.
template <typename Field>
struct Binding
{
    // Points at a string literal, so the tables can be constexpr and need no setup at run time.
    const char* id;
    // A pointer to member names the field without naming a record, so one loop can write to
    // whichever EngineParams it is given.
    Field EngineParams::*field;
};

// Each record field and the parameter it is filled from, grouped by
// conversion. A layout change that drops or renames a parameter must change
// these tables too; the cache's completeness test catches a mismatch.
constexpr Binding<float> floatBindings[] = {
    { "osc1_morph", &EngineParams::osc1_morph },
    { "osc1_pw", &EngineParams::osc1_pw },
    { "osc1_fine", &EngineParams::osc1_fine },
    { "osc1_level", &EngineParams::osc1_level },
    { "osc2_morph", &EngineParams::osc2_morph },
    { "osc2_pw", &EngineParams::osc2_pw },
    { "osc2_fine", &EngineParams::osc2_fine },
    { "osc2_level", &EngineParams::osc2_level },
    { "sub_level", &EngineParams::sub_level },
    { "sub_shape", &EngineParams::sub_shape },
    { "noise_level", &EngineParams::noise_level },
    { "unison_detune", &EngineParams::unison_detune },
    { "stereo_width", &EngineParams::stereo_width },
    { "analog_drift", &EngineParams::analog_drift },
    { "glide", &EngineParams::glide },
    { "filter_cutoff", &EngineParams::filter_cutoff },
    { "filter_reso", &EngineParams::filter_reso },
    { "filter_drive", &EngineParams::filter_drive },
    { "filter_env", &EngineParams::filter_env },
    { "filter_key", &EngineParams::filter_key },
    { "fenv_attack", &EngineParams::fenv_attack },
    { "fenv_decay", &EngineParams::fenv_decay },
    { "fenv_sustain", &EngineParams::fenv_sustain },
    { "fenv_release", &EngineParams::fenv_release },
    { "aenv_attack", &EngineParams::aenv_attack },
    { "aenv_decay", &EngineParams::aenv_decay },
    { "aenv_sustain", &EngineParams::aenv_sustain },
    { "aenv_release", &EngineParams::aenv_release },
    { "velocity", &EngineParams::velocity },
    { "lfo1_rate", &EngineParams::lfo1_rate },
    { "lfo1_amount", &EngineParams::lfo1_amount },
    { "lfo2_rate", &EngineParams::lfo2_rate },
    { "lfo2_amount", &EngineParams::lfo2_amount },
    { "tube_drive", &EngineParams::tube_drive },
    { "tube_bias", &EngineParams::tube_bias },
    { "tube_warmth", &EngineParams::tube_warmth },
    { "tube_mix", &EngineParams::tube_mix },
    { "od_drive", &EngineParams::od_drive },
    { "od_tone", &EngineParams::od_tone },
    { "od_level", &EngineParams::od_level },
    { "fuzz_amount", &EngineParams::fuzz_amount },
    { "fuzz_tone", &EngineParams::fuzz_tone },
    { "fuzz_level", &EngineParams::fuzz_level },
    { "eq_low", &EngineParams::eq_low },
    { "eq_mid", &EngineParams::eq_mid },
    { "eq_mid_freq", &EngineParams::eq_mid_freq },
    { "eq_high", &EngineParams::eq_high },
    { "comp_threshold", &EngineParams::comp_threshold },
    { "comp_ratio", &EngineParams::comp_ratio },
    { "comp_attack", &EngineParams::comp_attack },
    { "comp_release", &EngineParams::comp_release },
    { "comp_makeup", &EngineParams::comp_makeup },
    { "chorus_rate", &EngineParams::chorus_rate },
    { "chorus_depth", &EngineParams::chorus_depth },
    { "chorus_mix", &EngineParams::chorus_mix },
    { "delay_time", &EngineParams::delay_time },
    { "delay_feedback", &EngineParams::delay_feedback },
    { "delay_mix", &EngineParams::delay_mix },
    { "reverb_size", &EngineParams::reverb_size },
    { "reverb_damp", &EngineParams::reverb_damp },
    { "reverb_mix", &EngineParams::reverb_mix },
    { "arp_gate", &EngineParams::arp_gate },
    { "arp_swing", &EngineParams::arp_swing },
    { "arp_tempo", &EngineParams::arp_tempo },
    { "master_volume", &EngineParams::master_volume },
};

// Integer and choice parameters: for a choice the value is its index.
constexpr Binding<int32_t> roundedBindings[] = {
    { "osc1_octave", &EngineParams::osc1_octave },
    { "osc1_semi", &EngineParams::osc1_semi },
    { "osc2_octave", &EngineParams::osc2_octave },
    { "osc2_semi", &EngineParams::osc2_semi },
    { "unison_voices", &EngineParams::unison_voices },
    { "voice_mode", &EngineParams::voice_mode },
    { "filter_mode", &EngineParams::filter_mode },
    { "lfo1_shape", &EngineParams::lfo1_shape },
    { "lfo1_dest", &EngineParams::lfo1_dest },
    { "lfo2_shape", &EngineParams::lfo2_shape },
    { "lfo2_dest", &EngineParams::lfo2_dest },
    { "delay_division", &EngineParams::delay_division },
    { "arp_mode", &EngineParams::arp_mode },
    { "arp_rate", &EngineParams::arp_rate },
    { "arp_octaves", &EngineParams::arp_octaves },
    { "seq_length", &EngineParams::seq_length },
};

// Two-state parameters, whose floats go through switchValue.
constexpr Binding<bool> switchBindings[] = {
    { "od_on", &EngineParams::od_on },
    { "fuzz_on", &EngineParams::fuzz_on },
    { "eq_on", &EngineParams::eq_on },
    { "comp_on", &EngineParams::comp_on },
    { "chorus_on", &EngineParams::chorus_on },
    { "delay_on", &EngineParams::delay_on },
    { "delay_sync", &EngineParams::delay_sync },
    { "reverb_on", &EngineParams::reverb_on },
    { "arp_on", &EngineParams::arp_on },
    { "arp_latch", &EngineParams::arp_latch },
};

// Ties the table lengths to the array sizes in the header, so adding a row means raising the
// matching constant. Only the counts are compared: a field listed twice in place of another would
// still pass.
static_assert (std::size (floatBindings) == ParameterCache::numFloatFields);
static_assert (std::size (roundedBindings) == ParameterCache::numRoundedFields);
static_assert (std::size (switchBindings) == ParameterCache::numSwitchFields);

// The tree's values are written from other threads; the fill needs only
// each value on its own, so relaxed loads suffice.
float load (const std::atomic<float>* value) noexcept
{
    return value->load (std::memory_order_relaxed);
}

// The size is deduced from both arguments, so a table and an array of different lengths cannot be
// paired. An id the tree does not know yields a null pointer, which stays in its slot for
// isComplete to find.
template <typename Field, size_t size>
void resolve (juce::AudioProcessorValueTreeState& tree, const Binding<Field> (&bindings)[size],
              std::array<const std::atomic<float>*, size>& values)
{
    for (size_t i = 0; i < size; ++i)
        values[i] = tree.getRawParameterValue (bindings[i].id);
}

template <typename Array>
bool allResolved (const Array& values) noexcept
{
    for (auto* value : values)
        if (value == nullptr)
            return false;

    return true;
}

} // namespace

// The pointers stored here belong to the tree's parameters and are read on every fill, so the id
// lookups are not repeated.
ParameterCache::ParameterCache (juce::AudioProcessorValueTreeState& tree)
{
    resolve (tree, floatBindings, floatValues);
    resolve (tree, roundedBindings, roundedValues);
    resolve (tree, switchBindings, switchValues);
    // These two stay out of the tables because their conversions differ: sub_octave maps an index
    // to a negative shift, and bend_range is rounded but kept in a float field.
    subOctave = tree.getRawParameterValue ("sub_octave");
    bendRange = tree.getRawParameterValue ("bend_range");

    // The step ids are generated from a zero-based index, so steps[0] belongs to the first step.
    for (int i = 0; i < numSteps; ++i)
        steps[(size_t) i] = tree.getRawParameterValue (stepParameterId (i));

    // A missing ID is a mismatch between the layout and the tables above.
    jassert (isComplete());
}

// fillEngineParams dereferences the pointers without testing them, so this must hold before the
// first fill. The constructor's jassert checks it in debug builds only.
bool ParameterCache::isComplete() const noexcept
{
    return allResolved (floatValues) && allResolved (roundedValues) && allResolved (switchValues)
        && subOctave != nullptr && bendRange != nullptr && allResolved (steps);
}

// Converting a NaN or an out-of-range float to an integer is undefined in C++, so both cases are
// settled before the cast.
int32_t ParameterCache::roundedValue (float raw) noexcept
{
    // NaN fails both range comparisons below and would otherwise reach the cast.
    if (std::isnan (raw))
        return 0;

    // For example, 2.5 becomes 3 and -2.5 becomes -3.
    const auto rounded = std::round (raw);   // halves away from zero

    if (rounded <= (float) std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();

    // The int32_t maximum, 2147483647, has no exact float and becomes 2147483648.0f, which no
    // longer fits. Using >= catches that value and infinity; the next float below, 2147483520,
    // converts normally.
    if (rounded >= (float) std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();

    return (int32_t) rounded;
}

// Exactly 0.5 is off, and so is NaN, because the comparison is then false.
bool ParameterCache::switchValue (float raw) noexcept
{
    return raw > 0.5f;
}

// Index 0 gives -1 and index 1 gives -2. Rounding first means a slightly inexact 0.0001 still
// counts as choice 0.
int32_t ParameterCache::subOctaveValue (float raw) noexcept
{
    return roundedValue (raw) == 0 ? -1 : -2;
}

// Each loop relies on slot i having been resolved from row i of its table.
void ParameterCache::fillEngineParams (EngineParams& out) const noexcept
{
    for (size_t i = 0; i < floatValues.size(); ++i)
        out.*(floatBindings[i].field) = load (floatValues[i]);

    for (size_t i = 0; i < roundedValues.size(); ++i)
        out.*(roundedBindings[i].field) = roundedValue (load (roundedValues[i]));

    for (size_t i = 0; i < switchValues.size(); ++i)
        out.*(switchBindings[i].field) = switchValue (load (switchValues[i]));

    out.sub_octave = subOctaveValue (load (subOctave));
    // Rounded to a whole number and then stored as a float, so 2.4 would become 2.0.
    out.bend_range = (float) roundedValue (load (bendRange));

    // Steps are on/off values like the switches, but land in an array by index instead of in named
    // fields.
    for (size_t i = 0; i < steps.size(); ++i)
        out.steps[i] = switchValue (load (steps[i]));
}

} // namespace brixolan
