/*
 * Builds the tree of parameters that hosts can automate, giving each one a string ID, a range, a
 * default and, for floats, a matched pair of functions that turn the value into text and back.
 * createParameterLayout opens a group on the builder, adds parameters to it and closes it; only
 * closing moves the group into the returned layout. Saved presets are matched by these ID strings,
 * and a preset load first resets parameters to the defaults given here. Renaming an ID therefore
 * drops its saved value, and changing a default alters presets that do not mention that parameter.
 */
#include "ParameterLayout.h"

#include "ValueTexts.h"

#include <cmath>
#include <memory>

namespace brixolan
{

namespace
{

// Fills a layout group by group; each add appends to the group under
// construction. Every parameter's ID carries version hint 1.
class ParameterLayoutBuilder
{
public:
    // The builder keeps only a reference, so layoutToFill has to outlive it.
    explicit ParameterLayoutBuilder (juce::AudioProcessorValueTreeState::ParameterLayout& layoutToFill)
        : layout (layoutToFill)
    {
    }

    void beginGroup (const juce::String& id, const juce::String& name)
    {
        // Groups cannot nest here. The assertion acts only in debug builds; otherwise the
        // assignment below would destroy a group still open, along with its parameters.
        jassert (current == nullptr);
        // The last argument separates group and parameter names for hosts that show one flat list.
        current = std::make_unique<juce::AudioProcessorParameterGroup> (id, name, " | ");
    }

    void endGroup()
    {
        jassert (current != nullptr);
        // The move leaves current null, the state beginGroup expects. A group that is never ended
        // stays in the builder and is freed with it, so its parameters would be absent from the
        // layout.
        layout.add (std::move (current));
    }

    // Range and default are in the parameter's own units, not normalised, and both text functions
    // have to use those units: 0.3 shows as "30 %" through percentText, and percentFromText reads
    // that back as 0.3.
    void addFloat (const juce::String& id, const juce::String& name, juce::NormalisableRange<float> range,
                   float defaultValue, ValueToTextFunction toText, TextToValueFunction toValue)
    {
        auto attributes = juce::AudioParameterFloatAttributes()
                              .withStringFromValueFunction (toText)
                              .withValueFromStringFunction (toValue);

        append (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 1 }, name, range,
                                                             defaultValue, attributes));
    }

    // Both limits are included, so -12 to 12 gives 25 values.
    void addInt (const juce::String& id, const juce::String& name, int minimum, int maximum, int defaultValue)
    {
        append (std::make_unique<juce::AudioParameterInt> (juce::ParameterID { id, 1 }, name,
                                                           minimum, maximum, defaultValue));
    }

    void addBool (const juce::String& id, const juce::String& name, bool defaultValue)
    {
        append (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { id, 1 }, name, defaultValue));
    }

    // defaultIndex counts from 0. The parameter's plain value is this index, not the name, so
    // reordering or inserting choices changes what a saved number selects.
    void addChoice (const juce::String& id, const juce::String& name, const juce::StringArray& choices,
                    int defaultIndex)
    {
        append (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { id, 1 }, name,
                                                              choices, defaultIndex));
    }

private:
    // A template, so that the caller's concrete parameter type is deduced and the pointer converts
    // only at addChild, which takes ownership. Calls are valid only between beginGroup and
    // endGroup, since current is dereferenced.
    template <typename Parameter>
    void append (std::unique_ptr<Parameter> parameter)
    {
        jassert (current != nullptr);
        current->addChild (std::move (parameter));
    }

    juce::AudioProcessorValueTreeState::ParameterLayout& layout;
    // Owns the group from beginGroup to endGroup and is null outside that span.
    std::unique_ptr<juce::AudioProcessorParameterGroup> current;
};

// An interval of 0 leaves the range continuous; 0.1 snaps values to tenths counted from start.
juce::NormalisableRange<float> linearRange (float start, float end, float interval = 0.0f)
{
    return { start, end, interval };
}

// Each float parameter shows one kind of text and reads the same kind back.
struct TextKind
{
    ValueToTextFunction toText;
    TextToValueFunction toValue;
};

// Pairing the two functions once, by name, keeps a parameter from being formatted in one unit and
// parsed in another.
constexpr TextKind percentKind { percentText, percentFromText };
constexpr TextKind bipolarPercentKind { bipolarPercentText, bipolarPercentFromText };
constexpr TextKind decibelsKind { decibelText, decibelFromText };
constexpr TextKind centsKind { centsText, centsFromText };
constexpr TextKind timeKind { timeText, timeFromText };
constexpr TextKind frequencyKind { frequencyText, frequencyFromText };
constexpr TextKind bpmKind { bpmText, bpmFromText };
constexpr TextKind ratioKind { ratioText, ratioFromText };
constexpr TextKind morphKind { morphText, morphFromText };
constexpr TextKind subShapeKind { subShapeText, subShapeFromText };

} // namespace

// The range maps a value to position p^skew, where p is its linear proportion between start and
// end. Because this is a power curve and not a logarithm of the value, start may be 0, as it is
// for glide.
juce::NormalisableRange<float> skewedRange (float start, float end, float centre)
{
    juce::NormalisableRange<float> range (start, end, 0.0f);
    // The centre has to lie strictly between start and end: at start the logarithm below is
    // infinite, and at end it is 0 and becomes a zero divisor.
    const float proportion = (centre - start) / (end - start);
    // Solves p^skew = 0.5 for the centre. For 20 to 20000 with centre 1000, p is 980 / 19980 =
    // 0.049 and skew is about 0.23, which spreads the low values over more of the travel. A centre
    // above the midpoint gives a skew above 1 instead.
    range.skew = std::log (0.5f) / std::log (proportion);
    range.symmetricSkew = false;
    return range;
}

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    ParameterLayoutBuilder b (layout);

    // Ranges used by several parameters. A change to one of them reaches each parameter that names
    // it, and shifts the normalised positions that hosts hold in automation.
    const auto unit = linearRange (0.0f, 1.0f);
    const auto pulseWidth = linearRange (0.05f, 0.95f);
    const auto decibelGain = linearRange (-15.0f, 15.0f, 0.1f);
    // In milliseconds, as timeText expects: the lower half of the travel covers 0.5 to 500 and the
    // top end shows as "10.00 s".
    const auto envelopeTime = skewedRange (0.5f, 10000.0f, 500.0f);
    const auto lfoRate = skewedRange (0.02f, 30.0f, 2.0f);

    // Takes a TextKind whole and splits it only here, so the calls below cannot mix functions from
    // two kinds.
    const auto addFloat = [&b] (const char* id, const char* name, juce::NormalisableRange<float> range,
                                float defaultValue, TextKind kind)
    {
        b.addFloat (id, name, range, defaultValue, kind.toText, kind.toValue);
    };

    b.beginGroup ("master", "Master & Tube");
    // The 0.1 interval matches the single decimal that decibelText prints, so each step has its
    // own text.
    addFloat ("master_volume", "Volume", linearRange (-60.0f, 6.0f, 0.1f), -6.0f, decibelsKind);
    addFloat ("tube_drive", "Tube Drive", unit, 0.3f, percentKind);
    addFloat ("tube_bias", "Tube Bias", unit, 0.2f, percentKind);
    addFloat ("tube_warmth", "Tube Warmth", unit, 0.5f, percentKind);
    addFloat ("tube_mix", "Tube Mix", unit, 1.0f, percentKind);
    b.addInt ("bend_range", "Bend Range", 1, 24, 2);
    b.endGroup();

    b.beginGroup ("osc1", "Oscillator 1");
    // Whole numbers stand for the five wave names in morphText and fractions for the way to the
    // next one: the default 2.0 shows "SAW", and 2.5 shows "SAW > SQUARE 50%". The upper limit has
    // to stay one below the number of names.
    addFloat ("osc1_morph", "Osc 1 Wave Morph", linearRange (0.0f, 4.0f), 2.0f, morphKind);
    addFloat ("osc1_pw", "Osc 1 Pulse Width", pulseWidth, 0.5f, percentKind);
    b.addInt ("osc1_octave", "Osc 1 Octave", -2, 2, 0);
    b.addInt ("osc1_semi", "Osc 1 Semitone", -12, 12, 0);
    addFloat ("osc1_fine", "Osc 1 Fine", linearRange (-100.0f, 100.0f), 0.0f, centsKind);
    addFloat ("osc1_level", "Osc 1 Level", unit, 0.8f, percentKind);
    b.endGroup();

    b.beginGroup ("osc2", "Oscillator 2");
    addFloat ("osc2_morph", "Osc 2 Wave Morph", linearRange (0.0f, 4.0f), 2.0f, morphKind);
    addFloat ("osc2_pw", "Osc 2 Pulse Width", pulseWidth, 0.5f, percentKind);
    b.addInt ("osc2_octave", "Osc 2 Octave", -2, 2, 0);
    b.addInt ("osc2_semi", "Osc 2 Semitone", -12, 12, 0);
    // Unlike oscillator 1, this one starts 6 cents sharp, so the two are slightly detuned by
    // default.
    addFloat ("osc2_fine", "Osc 2 Fine", linearRange (-100.0f, 100.0f), 6.0f, centsKind);
    addFloat ("osc2_level", "Osc 2 Level", unit, 0.5f, percentKind);
    b.endGroup();

    b.beginGroup ("sub", "Sub & Noise");
    addFloat ("sub_level", "Sub Level", unit, 0.3f, percentKind);
    addFloat ("sub_shape", "Sub Shape", unit, 0.0f, subShapeKind);
    b.addChoice ("sub_octave", "Sub Octave", subOctaveChoices(), 0);
    addFloat ("noise_level", "Noise Level", unit, 0.0f, percentKind);
    b.endGroup();

    b.beginGroup ("basspad", "Deep Bass & Pad");
    b.addInt ("unison_voices", "Unison Voices", 1, 7, 1);
    addFloat ("unison_detune", "Unison Detune", unit, 0.15f, percentKind);
    addFloat ("stereo_width", "Stereo Width", unit, 0.5f, percentKind);
    addFloat ("analog_drift", "Analog Drift", unit, 0.1f, percentKind);
    // The default 0 sits at the very start of the range, while position 0.5 gives 200 ms.
    addFloat ("glide", "Glide", skewedRange (0.0f, 2000.0f, 200.0f), 0.0f, timeKind);
    b.addChoice ("voice_mode", "Voice Mode", voiceModeChoices(), 0);
    addFloat ("velocity", "Velocity Sensitivity", unit, 0.5f, percentKind);
    b.endGroup();

    b.beginGroup ("filter", "Ladder Filter");
    addFloat ("filter_cutoff", "Cutoff", skewedRange (20.0f, 20000.0f, 1000.0f), 2000.0f, frequencyKind);
    addFloat ("filter_reso", "Resonance", unit, 0.2f, percentKind);
    addFloat ("filter_drive", "Filter Drive", unit, 0.0f, percentKind);
    // Runs through zero, hence the signed text: 0.3 shows as "+30 %".
    addFloat ("filter_env", "Env Amount", linearRange (-1.0f, 1.0f), 0.3f, bipolarPercentKind);
    addFloat ("filter_key", "Key Track", unit, 0.5f, percentKind);
    b.addChoice ("filter_mode", "Filter Mode", filterModeChoices(), 0);
    b.endGroup();

    b.beginGroup ("fenv", "Filter Envelope");
    addFloat ("fenv_attack", "Filter Attack", envelopeTime, 5.0f, timeKind);
    addFloat ("fenv_decay", "Filter Decay", envelopeTime, 400.0f, timeKind);
    addFloat ("fenv_sustain", "Filter Sustain", unit, 0.3f, percentKind);
    addFloat ("fenv_release", "Filter Release", envelopeTime, 400.0f, timeKind);
    b.endGroup();

    b.beginGroup ("aenv", "Amp Envelope");
    addFloat ("aenv_attack", "Amp Attack", envelopeTime, 5.0f, timeKind);
    addFloat ("aenv_decay", "Amp Decay", envelopeTime, 300.0f, timeKind);
    addFloat ("aenv_sustain", "Amp Sustain", unit, 0.8f, percentKind);
    addFloat ("aenv_release", "Amp Release", envelopeTime, 400.0f, timeKind);
    b.endGroup();

    b.beginGroup ("lfo1", "LFO 1");
    addFloat ("lfo1_rate", "LFO 1 Rate", lfoRate, 1.0f, frequencyKind);
    addFloat ("lfo1_amount", "LFO 1 Amount", unit, 0.0f, percentKind);
    b.addChoice ("lfo1_shape", "LFO 1 Shape", lfoShapeChoices(), 0);
    // Index 1 is "CUTOFF"; the second LFO below defaults to index 2, "MORPH". Both amounts default
    // to 0.
    b.addChoice ("lfo1_dest", "LFO 1 Destination", lfoDestinationChoices(), 1);
    b.endGroup();

    b.beginGroup ("lfo2", "LFO 2");
    addFloat ("lfo2_rate", "LFO 2 Rate", lfoRate, 0.3f, frequencyKind);
    addFloat ("lfo2_amount", "LFO 2 Amount", unit, 0.0f, percentKind);
    b.addChoice ("lfo2_shape", "LFO 2 Shape", lfoShapeChoices(), 1);
    b.addChoice ("lfo2_dest", "LFO 2 Destination", lfoDestinationChoices(), 2);
    b.endGroup();

    b.beginGroup ("drive", "Overdrive & Fuzz");
    b.addBool ("od_on", "Overdrive On", false);
    addFloat ("od_drive", "Overdrive Drive", unit, 0.4f, percentKind);
    addFloat ("od_tone", "Overdrive Tone", unit, 0.6f, percentKind);
    addFloat ("od_level", "Overdrive Level", unit, 0.7f, percentKind);
    b.addBool ("fuzz_on", "Fuzz On", false);
    addFloat ("fuzz_amount", "Fuzz Amount", unit, 0.5f, percentKind);
    addFloat ("fuzz_tone", "Fuzz Tone", unit, 0.5f, percentKind);
    addFloat ("fuzz_level", "Fuzz Level", unit, 0.5f, percentKind);
    b.endGroup();

    b.beginGroup ("eq", "Equalizer");
    b.addBool ("eq_on", "EQ On", true);
    addFloat ("eq_low", "EQ Low", decibelGain, 0.0f, decibelsKind);
    addFloat ("eq_mid", "EQ Mid", decibelGain, 0.0f, decibelsKind);
    // Default and centre are equal, so the control starts at exactly half its travel.
    addFloat ("eq_mid_freq", "EQ Mid Freq", skewedRange (200.0f, 8000.0f, 1000.0f), 1000.0f, frequencyKind);
    addFloat ("eq_high", "EQ High", decibelGain, 0.0f, decibelsKind);
    b.endGroup();

    b.beginGroup ("comp", "Compressor");
    b.addBool ("comp_on", "Compressor On", false);
    addFloat ("comp_threshold", "Comp Threshold", linearRange (-60.0f, 0.0f, 0.1f), -18.0f, decibelsKind);
    addFloat ("comp_ratio", "Comp Ratio", skewedRange (1.0f, 20.0f, 4.0f), 3.0f, ratioKind);
    addFloat ("comp_attack", "Comp Attack", skewedRange (0.1f, 100.0f, 10.0f), 10.0f, timeKind);
    addFloat ("comp_release", "Comp Release", skewedRange (10.0f, 1000.0f, 150.0f), 150.0f, timeKind);
    addFloat ("comp_makeup", "Comp Makeup", linearRange (0.0f, 24.0f, 0.1f), 0.0f, decibelsKind);
    b.endGroup();

    b.beginGroup ("space", "Chorus, Delay & Reverb");
    b.addBool ("chorus_on", "Chorus On", false);
    // A 0 to 1 proportion shown in percent, not a frequency in Hz like the LFO rates.
    addFloat ("chorus_rate", "Chorus Rate", unit, 0.3f, percentKind);
    addFloat ("chorus_depth", "Chorus Depth", unit, 0.4f, percentKind);
    addFloat ("chorus_mix", "Chorus Mix", unit, 0.4f, percentKind);
    b.addBool ("delay_on", "Delay On", false);
    b.addBool ("delay_sync", "Delay Sync", true);
    // 375 ms is a dotted eighth at 120 BPM (500 ms * 0.75), the same length as the default
    // division "1/8 D" at the default tempo.
    addFloat ("delay_time", "Delay Time", skewedRange (1.0f, 2000.0f, 350.0f), 375.0f, timeKind);
    b.addChoice ("delay_division", "Delay Division", delayDivisionChoices(), 1);
    addFloat ("delay_feedback", "Delay Feedback", linearRange (0.0f, 0.95f), 0.35f, percentKind);
    addFloat ("delay_mix", "Delay Mix", unit, 0.25f, percentKind);
    b.addBool ("reverb_on", "Reverb On", false);
    addFloat ("reverb_size", "Reverb Size", unit, 0.6f, percentKind);
    addFloat ("reverb_damp", "Reverb Damping", unit, 0.4f, percentKind);
    addFloat ("reverb_mix", "Reverb Mix", unit, 0.25f, percentKind);
    b.endGroup();

    b.beginGroup ("arp", "Arpeggiator / Sequencer");
    b.addBool ("arp_on", "Arp On", false);
    b.addChoice ("arp_mode", "Arp Mode", arpModeChoices(), 0);
    // Index 3 is "1/16".
    b.addChoice ("arp_rate", "Arp Rate", arpRateChoices(), 3);
    b.addInt ("arp_octaves", "Arp Octaves", 1, 4, 1);
    addFloat ("arp_gate", "Arp Gate", linearRange (0.05f, 1.0f), 0.6f, percentKind);
    addFloat ("arp_swing", "Arp Swing", linearRange (0.0f, 0.75f), 0.0f, percentKind);
    b.addBool ("arp_latch", "Arp Latch", false);
    // The maximum equals the number of step switches created below; raise both together, or a
    // length could exceed the steps that exist.
    b.addInt ("seq_length", "Sequence Length", 1, 16, 16);
    addFloat ("arp_tempo", "Tempo (Standalone)", linearRange (40.0f, 240.0f, 0.1f), 120.0f, bpmKind);

    // i counts from 0 while IDs and names count from 1: i = 0 gives "step_01" and "Step 1", i = 15
    // gives "step_16" and "Step 16". Only the ID is padded with a zero.
    for (int i = 0; i < 16; ++i)
        b.addBool (stepParameterId (i), "Step " + juce::String (i + 1), true);

    b.endGroup();

    return layout;
}

} // namespace brixolan
