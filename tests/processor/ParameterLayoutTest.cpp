/*
 * Pins the complete parameter layout: order, ids, names, ranges, defaults, grouping and the texts
 * that hosts show and accept. A table holds one row per named parameter, and rowAt extends it with
 * the sixteen sequencer steps, so one index addresses the processor's whole list. Tests walk that
 * list and the group tree against the rows, then check the skew of curved ranges with worked
 * numbers. The last tests go from value to text, from text to value, and through both in turn.
 */
#include "ParameterTreeFixture.h"
#include "ValueTexts.h"

#include <set>

namespace brixolan
{
namespace
{

enum class Kind { floating, integer, toggle, choice };

// What the layout must give for one parameter. All numbers are in plain units, not normalised
// ones, so a default of 2000 for the cutoff means 2000 Hz.
struct ParameterRow
{
    const char* group;
    const char* id;
    const char* name;
    Kind kind;
    // Interval 0 means a continuous range. Toggles run from 0 to 1 in steps of 1, and choices from
    // 0 to the index of their last entry.
    float start, end, interval;
    float centre;      // skewed ranges: the value at normalised 0.5; 0 when linear
    float defaultValue;
    // Must be set for each floating row, since the test calls it without a null check. The other
    // kinds leave it null.
    ValueToTextFunction text = nullptr;   // float parameters: the text hosts see
    // Set for choice rows only, where the test dereferences it. It points at the list that the
    // choices function returns by reference, so the row owns nothing.
    const juce::StringArray* choices = nullptr;
};

// The letters follow the JUCE parameter classes that the test expects, Float, Int, Bool and
// Choice, hence B for a toggle.
constexpr auto F = Kind::floating;
constexpr auto I = Kind::integer;
constexpr auto B = Kind::toggle;
constexpr auto C = Kind::choice;

// Rows in the order of the processor's parameter list; the steps follow.
const ParameterRow rows[] = {
    { "master", "master_volume", "Volume", F, -60, 6, 0.1f, 0, -6, decibelText },
    { "master", "tube_drive", "Tube Drive", F, 0, 1, 0, 0, 0.3f, percentText },
    { "master", "tube_bias", "Tube Bias", F, 0, 1, 0, 0, 0.2f, percentText },
    { "master", "tube_warmth", "Tube Warmth", F, 0, 1, 0, 0, 0.5f, percentText },
    { "master", "tube_mix", "Tube Mix", F, 0, 1, 0, 0, 1, percentText },
    { "master", "bend_range", "Bend Range", I, 1, 24, 1, 0, 2 },
    { "osc1", "osc1_morph", "Osc 1 Wave Morph", F, 0, 4, 0, 0, 2, morphText },
    { "osc1", "osc1_pw", "Osc 1 Pulse Width", F, 0.05f, 0.95f, 0, 0, 0.5f, percentText },
    { "osc1", "osc1_octave", "Osc 1 Octave", I, -2, 2, 1, 0, 0 },
    { "osc1", "osc1_semi", "Osc 1 Semitone", I, -12, 12, 1, 0, 0 },
    { "osc1", "osc1_fine", "Osc 1 Fine", F, -100, 100, 0, 0, 0, centsText },
    { "osc1", "osc1_level", "Osc 1 Level", F, 0, 1, 0, 0, 0.8f, percentText },
    { "osc2", "osc2_morph", "Osc 2 Wave Morph", F, 0, 4, 0, 0, 2, morphText },
    { "osc2", "osc2_pw", "Osc 2 Pulse Width", F, 0.05f, 0.95f, 0, 0, 0.5f, percentText },
    { "osc2", "osc2_octave", "Osc 2 Octave", I, -2, 2, 1, 0, 0 },
    { "osc2", "osc2_semi", "Osc 2 Semitone", I, -12, 12, 1, 0, 0 },
    { "osc2", "osc2_fine", "Osc 2 Fine", F, -100, 100, 0, 0, 6, centsText },
    { "osc2", "osc2_level", "Osc 2 Level", F, 0, 1, 0, 0, 0.5f, percentText },
    { "sub", "sub_level", "Sub Level", F, 0, 1, 0, 0, 0.3f, percentText },
    { "sub", "sub_shape", "Sub Shape", F, 0, 1, 0, 0, 0, subShapeText },
    { "sub", "sub_octave", "Sub Octave", C, 0, 1, 1, 0, 0, nullptr, &subOctaveChoices() },
    { "sub", "noise_level", "Noise Level", F, 0, 1, 0, 0, 0, percentText },
    { "basspad", "unison_voices", "Unison Voices", I, 1, 7, 1, 0, 1 },
    { "basspad", "unison_detune", "Unison Detune", F, 0, 1, 0, 0, 0.15f, percentText },
    { "basspad", "stereo_width", "Stereo Width", F, 0, 1, 0, 0, 0.5f, percentText },
    { "basspad", "analog_drift", "Analog Drift", F, 0, 1, 0, 0, 0.1f, percentText },
    { "basspad", "glide", "Glide", F, 0, 2000, 0, 200, 0, timeText },
    { "basspad", "voice_mode", "Voice Mode", C, 0, 2, 1, 0, 0, nullptr, &voiceModeChoices() },
    { "basspad", "velocity", "Velocity Sensitivity", F, 0, 1, 0, 0, 0.5f, percentText },
    { "filter", "filter_cutoff", "Cutoff", F, 20, 20000, 0, 1000, 2000, frequencyText },
    { "filter", "filter_reso", "Resonance", F, 0, 1, 0, 0, 0.2f, percentText },
    { "filter", "filter_drive", "Filter Drive", F, 0, 1, 0, 0, 0, percentText },
    { "filter", "filter_env", "Env Amount", F, -1, 1, 0, 0, 0.3f, bipolarPercentText },
    { "filter", "filter_key", "Key Track", F, 0, 1, 0, 0, 0.5f, percentText },
    { "filter", "filter_mode", "Filter Mode", C, 0, 3, 1, 0, 0, nullptr, &filterModeChoices() },
    { "fenv", "fenv_attack", "Filter Attack", F, 0.5f, 10000, 0, 500, 5, timeText },
    { "fenv", "fenv_decay", "Filter Decay", F, 0.5f, 10000, 0, 500, 400, timeText },
    { "fenv", "fenv_sustain", "Filter Sustain", F, 0, 1, 0, 0, 0.3f, percentText },
    { "fenv", "fenv_release", "Filter Release", F, 0.5f, 10000, 0, 500, 400, timeText },
    { "aenv", "aenv_attack", "Amp Attack", F, 0.5f, 10000, 0, 500, 5, timeText },
    { "aenv", "aenv_decay", "Amp Decay", F, 0.5f, 10000, 0, 500, 300, timeText },
    { "aenv", "aenv_sustain", "Amp Sustain", F, 0, 1, 0, 0, 0.8f, percentText },
    { "aenv", "aenv_release", "Amp Release", F, 0.5f, 10000, 0, 500, 400, timeText },
    { "lfo1", "lfo1_rate", "LFO 1 Rate", F, 0.02f, 30, 0, 2, 1, frequencyText },
    { "lfo1", "lfo1_amount", "LFO 1 Amount", F, 0, 1, 0, 0, 0, percentText },
    { "lfo1", "lfo1_shape", "LFO 1 Shape", C, 0, 4, 1, 0, 0, nullptr, &lfoShapeChoices() },
    { "lfo1", "lfo1_dest", "LFO 1 Destination", C, 0, 4, 1, 0, 1, nullptr, &lfoDestinationChoices() },
    { "lfo2", "lfo2_rate", "LFO 2 Rate", F, 0.02f, 30, 0, 2, 0.3f, frequencyText },
    { "lfo2", "lfo2_amount", "LFO 2 Amount", F, 0, 1, 0, 0, 0, percentText },
    { "lfo2", "lfo2_shape", "LFO 2 Shape", C, 0, 4, 1, 0, 1, nullptr, &lfoShapeChoices() },
    { "lfo2", "lfo2_dest", "LFO 2 Destination", C, 0, 4, 1, 0, 2, nullptr, &lfoDestinationChoices() },
    { "drive", "od_on", "Overdrive On", B, 0, 1, 1, 0, 0 },
    { "drive", "od_drive", "Overdrive Drive", F, 0, 1, 0, 0, 0.4f, percentText },
    { "drive", "od_tone", "Overdrive Tone", F, 0, 1, 0, 0, 0.6f, percentText },
    { "drive", "od_level", "Overdrive Level", F, 0, 1, 0, 0, 0.7f, percentText },
    { "drive", "fuzz_on", "Fuzz On", B, 0, 1, 1, 0, 0 },
    { "drive", "fuzz_amount", "Fuzz Amount", F, 0, 1, 0, 0, 0.5f, percentText },
    { "drive", "fuzz_tone", "Fuzz Tone", F, 0, 1, 0, 0, 0.5f, percentText },
    { "drive", "fuzz_level", "Fuzz Level", F, 0, 1, 0, 0, 0.5f, percentText },
    { "eq", "eq_on", "EQ On", B, 0, 1, 1, 0, 1 },
    { "eq", "eq_low", "EQ Low", F, -15, 15, 0.1f, 0, 0, decibelText },
    { "eq", "eq_mid", "EQ Mid", F, -15, 15, 0.1f, 0, 0, decibelText },
    { "eq", "eq_mid_freq", "EQ Mid Freq", F, 200, 8000, 0, 1000, 1000, frequencyText },
    { "eq", "eq_high", "EQ High", F, -15, 15, 0.1f, 0, 0, decibelText },
    { "comp", "comp_on", "Compressor On", B, 0, 1, 1, 0, 0 },
    { "comp", "comp_threshold", "Comp Threshold", F, -60, 0, 0.1f, 0, -18, decibelText },
    { "comp", "comp_ratio", "Comp Ratio", F, 1, 20, 0, 4, 3, ratioText },
    { "comp", "comp_attack", "Comp Attack", F, 0.1f, 100, 0, 10, 10, timeText },
    { "comp", "comp_release", "Comp Release", F, 10, 1000, 0, 150, 150, timeText },
    { "comp", "comp_makeup", "Comp Makeup", F, 0, 24, 0.1f, 0, 0, decibelText },
    { "space", "chorus_on", "Chorus On", B, 0, 1, 1, 0, 0 },
    { "space", "chorus_rate", "Chorus Rate", F, 0, 1, 0, 0, 0.3f, percentText },
    { "space", "chorus_depth", "Chorus Depth", F, 0, 1, 0, 0, 0.4f, percentText },
    { "space", "chorus_mix", "Chorus Mix", F, 0, 1, 0, 0, 0.4f, percentText },
    { "space", "delay_on", "Delay On", B, 0, 1, 1, 0, 0 },
    { "space", "delay_sync", "Delay Sync", B, 0, 1, 1, 0, 1 },
    { "space", "delay_time", "Delay Time", F, 1, 2000, 0, 350, 375, timeText },
    { "space", "delay_division", "Delay Division", C, 0, 4, 1, 0, 1, nullptr, &delayDivisionChoices() },
    { "space", "delay_feedback", "Delay Feedback", F, 0, 0.95f, 0, 0, 0.35f, percentText },
    { "space", "delay_mix", "Delay Mix", F, 0, 1, 0, 0, 0.25f, percentText },
    { "space", "reverb_on", "Reverb On", B, 0, 1, 1, 0, 0 },
    { "space", "reverb_size", "Reverb Size", F, 0, 1, 0, 0, 0.6f, percentText },
    { "space", "reverb_damp", "Reverb Damping", F, 0, 1, 0, 0, 0.4f, percentText },
    { "space", "reverb_mix", "Reverb Mix", F, 0, 1, 0, 0, 0.25f, percentText },
    { "arp", "arp_on", "Arp On", B, 0, 1, 1, 0, 0 },
    { "arp", "arp_mode", "Arp Mode", C, 0, 4, 1, 0, 0, nullptr, &arpModeChoices() },
    { "arp", "arp_rate", "Arp Rate", C, 0, 5, 1, 0, 3, nullptr, &arpRateChoices() },
    { "arp", "arp_octaves", "Arp Octaves", I, 1, 4, 1, 0, 1 },
    { "arp", "arp_gate", "Arp Gate", F, 0.05f, 1, 0, 0, 0.6f, percentText },
    { "arp", "arp_swing", "Arp Swing", F, 0, 0.75f, 0, 0, 0, percentText },
    { "arp", "arp_latch", "Arp Latch", B, 0, 1, 1, 0, 0 },
    { "arp", "seq_length", "Sequence Length", I, 1, 16, 1, 0, 16 },
    { "arp", "arp_tempo", "Tempo (Standalone)", F, 40, 240, 0.1f, 0, 120, bpmText },
};

// Also the index of the first step parameter: steps 1 to 16 take the indexes 93 to 108.
constexpr int numNamedRows = (int) std::size (rows);
// A row added or dropped fails at compile time, before it can shift the step indexes and the
// totals of 109 written out in the tests.
static_assert (numNamedRows == 93);

class ParameterLayoutTest : public test::ParameterTreeTest
{
protected:
    // Row i of the layout, steps included.
    ParameterRow rowAt (int index) const
    {
        if (index < numNamedRows)
            return rows[index];

        // The returned row holds bare character pointers into these strings. They are static so
        // that the pointers outlive the call; local arrays would leave them dangling.
        static juce::StringArray stepIds, stepNames;

        // Filled once, on the first request for a step row, and not changed afterwards, which
        // keeps pointers handed out earlier valid.
        if (stepIds.isEmpty())
        {
            for (int i = 0; i < 16; ++i)
            {
                stepIds.add (stepParameterId (i));
                stepNames.add ("Step " + juce::String (i + 1));
            }
        }

        // Index 93 gives step 0, with the name "Step 1", and index 108 gives step 15, "Step 16".
        // The caller must keep the index below 109.
        const auto step = index - numNamedRows;
        // Steps are toggles that start switched on. The text function and the choices stay null,
        // as for any toggle.
        return { "arp", stepIds[step].toRawUTF8(), stepNames[step].toRawUTF8(), B, 0, 1, 1, 0, 1 };
    }
};

TEST_F (ParameterLayoutTest, EveryParameterHasItsIndexIdNameKindRangeAndDefault)
{
    const auto& params = processor.getParameters();
    // Guards the loop: with more than 109 parameters rowAt would look beyond the sixteen steps.
    ASSERT_EQ (params.size(), 109);

    // Collects the ids so that the size check at the end shows that none is used twice.
    std::set<juce::String> ids;

    for (int index = 0; index < params.size(); ++index)
    {
        const auto row = rowAt (index);
        SCOPED_TRACE (juce::String (index) + " " + row.id);

        auto* p = dynamic_cast<juce::RangedAudioParameter*> (params[index]);
        ASSERT_NE (p, nullptr);

        EXPECT_EQ (p->getParameterID(), row.id);
        EXPECT_EQ (p->getVersionHint(), 1);
        // 100 is the maximum length and far longer than any name in the table, so the names arrive
        // uncut.
        EXPECT_EQ (p->getName (100), row.name);
        ids.insert (p->getParameterID());

        const auto& range = p->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, row.start);
        EXPECT_FLOAT_EQ (range.end, row.end);
        EXPECT_FLOAT_EQ (range.interval, row.interval);
        // A symmetric skew would bend the range on both sides of its middle. The curves here run
        // in one direction from start to end.
        EXPECT_FALSE (range.symmetricSkew);

        // The parameter starts at its default, and reports it as its default
        // (less the rounding that the normalised form adds).
        const auto tolerance = (row.end - row.start) * 1.0e-6f;
        // getDefaultValue is normalised and has to go through the range first. The tolerance
        // scales with the width of the range: about 0.02 for the cutoff, but 0.000001 for a level
        // from 0 to 1.
        EXPECT_NEAR (range.convertFrom0to1 (p->getDefaultValue()), row.defaultValue, tolerance);
        EXPECT_NEAR (raw (row.id).load(), row.defaultValue, tolerance);

        // The class is checked as well because the range cannot tell the kinds apart: od_on and
        // sub_octave both run from 0 to 1 in steps of 1.
        switch (row.kind)
        {
            case Kind::floating:
                EXPECT_NE (dynamic_cast<juce::AudioParameterFloat*> (p), nullptr);

                // Centre 0 marks a linear range, so a skewed range with its centre at 0 could not
                // be written in this table. For a skewed one, the centre must land in the middle:
                // 1000 Hz at 0.5 for the cutoff.
                if (row.centre == 0.0f)
                    EXPECT_EQ (range.skew, 1.0f);
                else
                    EXPECT_NEAR (range.convertTo0to1 (row.centre), 0.5f, 1.0e-6f);

                // The host's text is the row's text function across the range
                // (the kinds differ in unit, sign or wording somewhere on it).
                for (const auto position : { 0.0f, 0.1f, 0.25f, 0.5f, 0.75f, 0.9f, 1.0f })
                    EXPECT_EQ (p->getText (position, 0), row.text (range.convertFrom0to1 (position), 0))
                        << position;
                break;

            case Kind::integer:
                EXPECT_NE (dynamic_cast<juce::AudioParameterInt*> (p), nullptr);
                break;

            case Kind::toggle:
                EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (p), nullptr);
                break;

            case Kind::choice:
            {
                auto* choice = dynamic_cast<juce::AudioParameterChoice*> (p);
                // Fatal, since the next line reads the list through this pointer.
                ASSERT_NE (choice, nullptr);
                // Compares the strings and their order. The order counts because the value of a
                // choice parameter is an index into this list.
                EXPECT_EQ (choice->choices, *row.choices);
                break;
            }
        }
    }

    // A repeated id would be stored once in the set and leave it smaller than the list.
    EXPECT_EQ (ids.size(), 109u);
}

TEST_F (ParameterLayoutTest, FifteenGroupsHoldTheirParametersInOrder)
{
    struct GroupRow
    {
        const char* id;
        const char* name;
        int size;
    };

    // The sizes add up to 109. The last group has 25 members: the nine named arp rows and the
    // sixteen steps.
    const GroupRow groups[] = {
        { "master", "Master & Tube", 6 },        { "osc1", "Oscillator 1", 6 },
        { "osc2", "Oscillator 2", 6 },           { "sub", "Sub & Noise", 4 },
        { "basspad", "Deep Bass & Pad", 7 },     { "filter", "Ladder Filter", 6 },
        { "fenv", "Filter Envelope", 4 },        { "aenv", "Amp Envelope", 4 },
        { "lfo1", "LFO 1", 4 },                  { "lfo2", "LFO 2", 4 },
        { "drive", "Overdrive & Fuzz", 8 },      { "eq", "Equalizer", 5 },
        { "comp", "Compressor", 6 },             { "space", "Chorus, Delay & Reverb", 14 },
        { "arp", "Arpeggiator / Sequencer", 25 },
    };

    // Passing false asks for the direct children only, without descending into them.
    const auto subgroups = processor.getParameterTree().getSubgroups (false);
    // Must hold before the loop, which uses the same index for groups.
    ASSERT_EQ (subgroups.size(), 15);
    // No parameter may sit at the top level outside a group.
    EXPECT_TRUE (processor.getParameterTree().getParameters (false).isEmpty());

    // Runs on across the groups and is not reset. After the six members of master, osc1 must start
    // at 6, so the groups have to follow each other without gaps in the order of the flat list.
    auto index = 0;

    for (int g = 0; g < subgroups.size(); ++g)
    {
        const auto* group = subgroups[g];
        SCOPED_TRACE (groups[g].id);

        EXPECT_EQ (group->getID(), groups[g].id);
        EXPECT_EQ (group->getName(), groups[g].name);
        EXPECT_EQ (group->getSeparator(), " | ");
        EXPECT_TRUE (group->getSubgroups (false).isEmpty());

        const auto members = group->getParameters (false);
        ASSERT_EQ (members.size(), groups[g].size);

        for (auto* member : members)
        {
            EXPECT_EQ (member->getParameterIndex(), index);
            // Ties the group column of the rows to the real tree, which the test of the flat list
            // does not look at. STREQ compares the characters, where EXPECT_EQ would compare two
            // addresses.
            EXPECT_STREQ (rowAt (index).group, groups[g].id);
            ++index;
        }
    }

    // Together with the size checks, this shows that the groups cover the entire list.
    EXPECT_EQ (index, 109);
}

TEST_F (ParameterLayoutTest, SkewedDefaultsSitWhereTheRangeCurvePutsThem)
{
    // Worked through: 2000 Hz lies (2000 - 20) / 19980 = 0.0991 of the way along the range, and
    // 0.0991 to the power of the skew 0.2299 is 0.5877.
    EXPECT_NEAR (parameter ("filter_cutoff").getDefaultValue(), 0.5877f, 1.0e-4f);
    EXPECT_NEAR (parameter ("delay_time").getDefaultValue(), 0.5139f, 1.0e-4f);

    struct SkewCase
    {
        float start, end, centre, skew;
    };

    // The distinct skewed ranges of the rows. The skew is log (0.5) / log ((centre - start) / (end
    // - start)), which puts the centre at 0.5. For the first case that is log (0.5) / log (0.1) =
    // 0.30103.
    const SkewCase cases[] = {
        { 0, 2000, 200, 0.301030f },     { 20, 20000, 1000, 0.229905f }, { 0.5f, 10000, 500, 0.231305f },
        { 0.02f, 30, 2, 0.255074f },     { 200, 8000, 1000, 0.304377f }, { 1, 20, 4, 0.375521f },
        { 0.1f, 100, 10, 0.299851f },    { 10, 1000, 150, 0.354358f },   { 1, 2000, 350, 0.397144f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (skewedRange (c.start, c.end, c.centre).skew, c.skew, 1.0e-6f) << c.centre;
}

TEST_F (ParameterLayoutTest, HostsSeeTheValueTexts)
{
    struct TextCase
    {
        const char* id;
        float plainValue;
        const char* text;
    };

    // Morph texts name the two neighbouring waves and the way between them: 2.5 is halfway from
    // SAW at 2 to SQUARE at 3. Choice rows give an index, so 1 for lfo1_dest shows CUTOFF.
    const TextCase cases[] = {
        { "osc1_morph", 2.5f, "SAW > SQUARE 50%" },
        { "sub_octave", 0, "-1 OCT" },
        { "sub_octave", 1, "-2 OCT" },
        { "lfo1_dest", 1, "CUTOFF" },
        { "delay_division", 1, "1/8 D" },
        { "od_on", 0, "Off" },
        { "eq_on", 1, "On" },
        { "bend_range", 12, "12" },
        { "osc1_semi", -12, "-12" },
        { "filter_cutoff", 2000, "2.00 kHz" },
        { "master_volume", -6, "-6.0 dB" },
        { "filter_env", -0.25f, "-25 %" },
        { "delay_time", 375, "375 ms" },
        { "comp_ratio", 3, "3.0 : 1" },
        { "arp_tempo", 120, "120.0 BPM" },
        { "sub_shape", 0.5f, "50 % SQR" },
        { "osc2_fine", 6, "+6.0 ct" },
    };

    for (const auto& c : cases)
    {
        auto& p = parameter (c.id);
        // getText takes a normalised value, so the plain one is converted first. This also shows
        // that the rounding of that conversion does not reach the text: 2000 still reads 2.00 kHz.
        EXPECT_EQ (p.getText (p.convertTo0to1 (c.plainValue), 0), c.text) << c.id;
    }
}

TEST_F (ParameterLayoutTest, HostTextEntryReadsUnits)
{
    struct EntryCase
    {
        const char* id;
        const char* typed;
        float plainValue;
    };

    // The unit in the text sets the scale. Times are held in milliseconds, so 1.20 s gives 1200,
    // and 30 % gives 0.3. A morph text adds its percentage to the first wave named: TRI is 1, so
    // TRI > SAW 40% is 1.4.
    const EntryCase cases[] = {
        { "tube_drive", "30 %", 0.3f },
        { "filter_cutoff", "2.00 kHz", 2000 },
        { "fenv_attack", "1.20 s", 1200 },
        { "glide", "250 ms", 250 },
        { "filter_env", "-25 %", -0.25f },
        { "osc1_morph", "TRI > SAW 40%", 1.4f },
        { "master_volume", "-12.5 dB", -12.5f },
    };

    for (const auto& c : cases)
    {
        auto& p = parameter (c.id);
        // The margin is relative, 0.2 for 2000 Hz, and would shrink to nothing for an expected
        // value of 0, which none of the cases uses.
        EXPECT_NEAR (p.convertFrom0to1 (p.getValueForText (c.typed)), c.plainValue,
                     std::abs (c.plainValue) * 1.0e-4f) << c.id;
    }
}

// Whatever text a host shows for a float parameter, typing it back in gives a
// value that shows the same text.
TEST_F (ParameterLayoutTest, ShownTextsEnteredAgainShowTheSameText)
{
    for (auto* param : processor.getParameters())
    {
        // The other kinds are skipped, as they have no text function in the table.
        if (dynamic_cast<juce::AudioParameterFloat*> (param) == nullptr)
            continue;

        // Through the base class, as a host calls it.
        auto* p = static_cast<juce::RangedAudioParameter*> (param);

        SCOPED_TRACE (p->getParameterID());
        auto failures = 0;

        // Tries 4001 evenly spaced positions including both ends, and gives up on a parameter
        // after five failures to keep the output readable.
        for (int i = 0; i <= 4000 && failures < 5; ++i)
        {
            const auto normalised = (float) i / 4000.0f;
            const auto text = p->getText (normalised, 0);
            // Only the texts have to agree, not the values. A text is rounded, so a value slightly
            // below 2000 Hz shows 2.00 kHz and comes back as 2000, which is fine as long as it
            // shows 2.00 kHz again.
            const auto again = p->getText (p->getValueForText (text), 0);

            if (again != text)
            {
                ++failures;
                // Reports without ending the test, so the remaining positions and parameters are
                // still tried.
                ADD_FAILURE() << normalised << ": \"" << text << "\" entered again shows \"" << again << "\"";
            }
        }
    }
}

} // namespace
} // namespace brixolan
