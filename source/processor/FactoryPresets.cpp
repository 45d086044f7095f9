/*
 * Supplies the built-in sounds as one table, built in code on first request and then shared by its
 * callers. Each entry pairs string parameter ids with plain values, not normalized ones, so a
 * cutoff of 1500.0f is the value itself; switches are written as 0 or 1 and choices as their
 * index. One helper builds the table and getFactoryPresets hands it out by reference, so callers
 * read the same vector rather than copies. The ids must match the parameter layout exactly,
 * because the compiler accepts any string here.
 */
#include "FactoryPresets.h"

#include "ValueTexts.h"

namespace brixolan
{

namespace
{
    // Appends the presets one by one, and that order is the list order callers see. An entry
    // inserted ahead of DEEP SUB BASS would move that preset from index 2 to 3, so an index kept
    // elsewhere would then select a different sound.
    std::vector<FactoryPreset> buildFactoryPresets()
    {
        std::vector<FactoryPreset> presets;
        // Matches the eleven entries below, so the vector never reallocates while it is filled.
        // The number is only a capacity; the size comes from the push_backs.
        presets.reserve (11);

        // With an empty list there is nothing to override, so this entry is the layout's defaults
        // alone.
        presets.push_back ({ "INIT", "INIT", {} });

        // Choice values such as lfo1_dest 2.0f are indices written as floats, which ParameterCache
        // rounds back to integers, here 2. Reordering a choice list in the layout would change
        // what these presets select.
        presets.push_back ({ "COBALT PAD", "PAD", {
            { "osc1_morph", 1.4f }, { "osc2_morph", 2.3f }, { "osc2_octave", 1.0f }, { "osc2_level", 0.35f },
            { "unison_voices", 7.0f }, { "unison_detune", 0.32f }, { "stereo_width", 0.9f }, { "analog_drift", 0.3f },
            { "filter_cutoff", 1500.0f }, { "filter_reso", 0.15f }, { "filter_env", 0.2f },
            { "aenv_attack", 900.0f }, { "aenv_decay", 800.0f }, { "aenv_sustain", 0.85f }, { "aenv_release", 1800.0f },
            { "fenv_attack", 1500.0f }, { "fenv_decay", 1200.0f }, { "fenv_sustain", 0.6f }, { "fenv_release", 2000.0f },
            { "lfo1_amount", 0.3f }, { "lfo1_rate", 0.25f }, { "lfo1_shape", 1.0f }, { "lfo1_dest", 2.0f },
            { "lfo2_amount", 0.2f }, { "lfo2_rate", 0.12f }, { "lfo2_dest", 1.0f },
            { "tube_drive", 0.25f }, { "chorus_on", 1.0f }, { "reverb_on", 1.0f }, { "reverb_size", 0.8f },
            { "reverb_mix", 0.35f } } });

        // sub_octave 0.0f is a choice index, not a shift of zero: ParameterCache::subOctaveValue
        // turns it into -1, one octave down. osc1_octave needs no such mapping, so its -1.0f
        // simply becomes -1.
        presets.push_back ({ "DEEP SUB BASS", "BASS", {
            { "osc1_morph", 0.6f }, { "osc1_octave", -1.0f }, { "osc2_level", 0.0f }, { "sub_level", 1.0f },
            { "sub_shape", 0.1f }, { "sub_octave", 0.0f }, { "filter_cutoff", 220.0f }, { "filter_reso", 0.1f },
            { "filter_env", 0.25f }, { "filter_key", 0.3f }, { "aenv_attack", 2.0f }, { "aenv_decay", 600.0f },
            { "aenv_sustain", 0.9f }, { "aenv_release", 120.0f }, { "voice_mode", 2.0f }, { "glide", 40.0f },
            { "tube_drive", 0.45f }, { "tube_warmth", 0.8f }, { "comp_on", 1.0f }, { "comp_threshold", -20.0f },
            { "comp_ratio", 4.0f }, { "comp_makeup", 4.0f } } });

        // Both oscillators get the same morph and octave, so the pitch difference listed here is
        // osc2_fine at 18; osc1_fine is left out and stays at its default.
        presets.push_back ({ "TUBE REESE", "BASS", {
            { "osc1_morph", 2.0f }, { "osc1_octave", -1.0f }, { "osc2_morph", 2.0f }, { "osc2_octave", -1.0f },
            { "osc2_fine", 18.0f }, { "osc2_level", 0.8f }, { "unison_voices", 3.0f }, { "unison_detune", 0.25f },
            { "stereo_width", 0.4f }, { "sub_level", 0.6f }, { "filter_cutoff", 420.0f }, { "filter_reso", 0.3f },
            { "filter_drive", 0.4f }, { "filter_env", 0.1f }, { "lfo1_amount", 0.15f }, { "lfo1_rate", 0.4f },
            { "lfo1_dest", 1.0f }, { "voice_mode", 2.0f }, { "glide", 80.0f }, { "tube_drive", 0.7f },
            { "tube_bias", 0.5f }, { "od_on", 1.0f }, { "od_drive", 0.3f }, { "eq_low", 3.0f }, { "comp_on", 1.0f } } });

        presets.push_back ({ "ACID MORPH 303", "ARP", {
            { "osc1_morph", 3.3f }, { "osc1_pw", 0.35f }, { "osc2_level", 0.0f }, { "filter_cutoff", 380.0f },
            { "filter_reso", 0.78f }, { "filter_env", 0.65f }, { "filter_drive", 0.3f }, { "fenv_attack", 1.0f },
            { "fenv_decay", 180.0f }, { "fenv_sustain", 0.0f }, { "fenv_release", 120.0f }, { "aenv_attack", 1.0f },
            { "aenv_decay", 220.0f }, { "aenv_sustain", 0.6f }, { "aenv_release", 80.0f }, { "arp_on", 1.0f },
            { "arp_mode", 2.0f }, { "arp_octaves", 2.0f }, { "arp_rate", 3.0f }, { "arp_gate", 0.5f },
            { "arp_swing", 0.15f }, { "od_on", 1.0f }, { "od_drive", 0.45f }, { "delay_on", 1.0f },
            { "delay_mix", 0.2f }, { "tube_drive", 0.5f } } });

        // lfo1_amount is listed as zero beside a rate and a destination, so those two are already
        // set if the amount is raised later.
        presets.push_back ({ "FUZZ LEAD", "LEAD", {
            { "osc1_morph", 2.6f }, { "osc2_morph", 3.0f }, { "osc2_semi", 7.0f }, { "osc2_level", 0.4f },
            { "voice_mode", 2.0f }, { "glide", 90.0f }, { "filter_cutoff", 3200.0f }, { "filter_reso", 0.3f },
            { "lfo1_dest", 0.0f }, { "lfo1_rate", 5.5f }, { "lfo1_amount", 0.0f }, { "fuzz_on", 1.0f },
            { "fuzz_amount", 0.55f }, { "fuzz_tone", 0.6f }, { "fuzz_level", 0.45f }, { "delay_on", 1.0f },
            { "delay_mix", 0.3f }, { "reverb_on", 1.0f }, { "reverb_mix", 0.2f } } });

        presets.push_back ({ "AMBER STRINGS", "PAD", {
            { "osc1_morph", 2.0f }, { "osc2_morph", 2.0f }, { "osc2_fine", -9.0f }, { "unison_voices", 5.0f },
            { "unison_detune", 0.22f }, { "stereo_width", 1.0f }, { "filter_cutoff", 2600.0f }, { "filter_mode", 1.0f },
            { "filter_env", 0.1f }, { "aenv_attack", 400.0f }, { "aenv_release", 1200.0f }, { "lfo2_amount", 0.1f },
            { "lfo2_dest", 0.0f }, { "lfo2_rate", 4.5f }, { "eq_high", -3.0f }, { "chorus_on", 1.0f },
            { "chorus_mix", 0.5f }, { "reverb_on", 1.0f }, { "reverb_mix", 0.3f } } });

        presets.push_back ({ "PULSE KEYS", "KEYS", {
            { "osc1_morph", 4.0f }, { "osc1_pw", 0.25f }, { "osc2_morph", 0.0f }, { "osc2_octave", 1.0f },
            { "osc2_level", 0.3f }, { "filter_cutoff", 1200.0f }, { "filter_env", 0.45f }, { "fenv_decay", 500.0f },
            { "fenv_sustain", 0.15f }, { "aenv_decay", 900.0f }, { "aenv_sustain", 0.4f }, { "aenv_release", 500.0f },
            { "velocity", 0.8f }, { "chorus_on", 1.0f }, { "delay_on", 1.0f }, { "delay_mix", 0.15f } } });

        presets.push_back ({ "WOBBLE MONSTER", "BASS", {
            { "osc1_morph", 2.2f }, { "osc1_octave", -1.0f }, { "osc2_morph", 3.0f }, { "osc2_octave", -1.0f },
            { "sub_level", 0.7f }, { "filter_cutoff", 300.0f }, { "filter_reso", 0.55f }, { "filter_drive", 0.5f },
            { "lfo1_amount", 0.6f }, { "lfo1_rate", 3.0f }, { "lfo1_shape", 0.0f }, { "lfo1_dest", 1.0f },
            { "voice_mode", 1.0f }, { "tube_drive", 0.6f }, { "od_on", 1.0f }, { "od_drive", 0.6f },
            { "comp_on", 1.0f } } });

        // The sequence rests on steps 3, 7, 12 and 15 (zero-based 2, 6, 11, 14).
        presets.push_back ({ "GLASS SEQUENCE", "ARP", {
            { "osc1_morph", 0.3f }, { "osc2_morph", 1.0f }, { "osc2_octave", 1.0f }, { "osc2_level", 0.4f },
            { "filter_cutoff", 4000.0f }, { "aenv_attack", 1.0f }, { "aenv_decay", 350.0f }, { "aenv_sustain", 0.0f },
            { "aenv_release", 300.0f }, { "arp_on", 1.0f }, { "arp_mode", 0.0f }, { "arp_octaves", 3.0f },
            { "arp_rate", 3.0f }, { "arp_gate", 0.3f },
            { stepParameterId (2), 0.0f }, { stepParameterId (6), 0.0f },
            { stepParameterId (11), 0.0f }, { stepParameterId (14), 0.0f },
            { "delay_on", 1.0f }, { "delay_mix", 0.35f }, { "delay_feedback", 0.5f }, { "reverb_on", 1.0f },
            { "reverb_mix", 0.3f } } });

        presets.push_back ({ "NOISE DRONE", "FX", {
            { "osc1_morph", 1.0f }, { "osc1_octave", -2.0f }, { "noise_level", 0.4f }, { "unison_voices", 4.0f },
            { "unison_detune", 0.6f }, { "filter_cutoff", 700.0f }, { "filter_mode", 2.0f }, { "filter_reso", 0.6f },
            { "aenv_attack", 3000.0f }, { "aenv_release", 5000.0f }, { "lfo1_amount", 0.5f }, { "lfo1_rate", 0.08f },
            { "lfo1_dest", 1.0f }, { "lfo2_amount", 0.4f }, { "lfo2_rate", 0.2f }, { "lfo2_dest", 4.0f },
            { "tube_drive", 0.6f }, { "reverb_on", 1.0f }, { "reverb_size", 1.0f }, { "reverb_mix", 0.5f } } });

        // Returning the local by name moves the vector or builds it in place, so the strings and
        // lists are not copied.
        return presets;
    }
} // namespace

// The reference stays valid until static objects are destroyed, and const keeps callers from
// resizing the vector, so references to single entries hold just as long.
const std::vector<FactoryPreset>& getFactoryPresets()
{
    // A function-local static is initialised once even if several threads make the first call
    // together; the others wait for it. That first call allocates the strings and lists, while
    // later calls only return the reference.
    static const std::vector<FactoryPreset> presets = buildFactoryPresets();
    return presets;
}

} // namespace brixolan
