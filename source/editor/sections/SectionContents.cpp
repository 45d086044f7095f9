/*
 * Turns short tables of groups and controls into finished section panels. The build functions list
 * their content as rows of plain data; addGroups walks those rows in order, has the section create
 * a group for each, and hands it the controls that makeControl produces. Row order is therefore
 * screen order, and the parameter ids in the rows are what tie each control to its parameter. The
 * arpeggiator section shares addGroups but makes its own panel type, because it also has to own
 * the step sequencer that one of its groups shows.
 */
#include "sections/SectionContents.h"

#include "controls/ChoiceSelector.h"
#include "controls/LabeledFader.h"
#include "controls/LabeledKnob.h"
#include "controls/LedButton.h"
#include "controls/MorphFader.h"
#include "controls/StepSequencer.h"
#include "sections/SectionWithExtra.h"

#include <vector>

namespace brixolan
{

namespace
{
    // Decides which component class makeControl creates and, for morph, which slot of the group it
    // goes into.
    enum class Kind
    {
        smallKnob,
        largeKnob,
        fader,
        morph, // becomes its group's lead control
        led,
        choice
    };

    // One control as data. The fields are filled by position in the helpers below, and label and
    // parameterId have the same type, so swapping them compiles and would bind the control to its
    // caption text instead of its id.
    struct ControlRow
    {
        Kind kind;
        juce::String label;
        juce::String parameterId;
    };

    // One group as data, in the order title, weight, row, controls. The title may be empty, and so
    // may the control list when the group shows something else.
    struct GroupRow
    {
        juce::String title;
        // Counts only relative to the other groups with the same row number; the absolute size has
        // no meaning.
        float weight;
        int row;
        std::vector<ControlRow> controls;
    };

    ControlRow knob (const juce::String& label, const juce::String& id)   { return { Kind::smallKnob, label, id }; }
    ControlRow bigKnob (const juce::String& label, const juce::String& id) { return { Kind::largeKnob, label, id }; }
    ControlRow fader (const juce::String& label, const juce::String& id)  { return { Kind::fader, label, id }; }
    ControlRow morph (const juce::String& label, const juce::String& id)  { return { Kind::morph, label, id }; }
    ControlRow led (const juce::String& label, const juce::String& id)    { return { Kind::led, label, id }; }
    ControlRow choice (const juce::String& label, const juce::String& id) { return { Kind::choice, label, id }; }

    constexpr int faderHeight = 120;

    // The control classes take the parameter id before the label, the reverse of the order in
    // ControlRow. The caller receives ownership and passes it on to a group.
    std::unique_ptr<PanelControl> makeControl (PanelContext& context, const ControlRow& row)
    {
        switch (row.kind)
        {
            case Kind::smallKnob: return std::make_unique<LabeledKnob> (context, row.parameterId, row.label, KnobStyle::Small);
            case Kind::largeKnob: return std::make_unique<LabeledKnob> (context, row.parameterId, row.label, KnobStyle::Large);
            case Kind::fader:     return std::make_unique<LabeledFader> (context, row.parameterId, row.label, faderHeight);
            case Kind::morph:     return std::make_unique<MorphFader> (context, row.parameterId, row.label);
            case Kind::led:       return std::make_unique<LedButton> (context, row.parameterId, row.label);
            case Kind::choice:    return std::make_unique<ChoiceSelector> (context, row.parameterId, row.label);
        }

        // Reached only by a kind outside the enumeration, and gives a null pointer. With no
        // default case above, a compiler can warn when a new kind is left out of the switch.
        return {};
    }

    // Appends one group per row, so on a section that starts empty a group's index equals its
    // position in the list; buildArpSection depends on that. Taking the base class lets it fill
    // either section type.
    void addGroups (SectionPanel& section, PanelContext& context, const std::vector<GroupRow>& rows)
    {
        for (const auto& row : rows)
        {
            // The section owns the group. The pointer stays good while more are added, since the
            // section's list holds groups by unique_ptr and growing it moves only those pointers.
            auto* group = section.addGroup (row.title, row.weight, row.row);

            for (const auto& control : row.controls)
            {
                // A group has a single lead slot, so a second morph row would replace and delete
                // the first. Other kinds are appended in row order.
                if (control.kind == Kind::morph)
                    group->setLeadControl (makeControl (context, control));
                else
                    group->addControl (makeControl (context, control));
            }
        }
    }

    std::unique_ptr<SectionPanel> buildSection (PanelContext& context, const juce::String& title,
                                                const std::vector<GroupRow>& rows)
    {
        auto section = makeSection (title);
        addGroups (*section, context, rows);
        return section;
    }

    // "OSC 1" and "OSC 2": the same controls on "osc1_..." and "osc2_...".
    GroupRow oscillatorGroup (int k)
    {
        // Joins prefix, number and suffix: k = 2 with "pw" gives "osc2_pw".
        const auto id = [k] (const char* suffix) { return "osc" + juce::String (k) + "_" + suffix; };

        // The number counts from 1 and the rows from 0, so oscillator 1 lands in the top row and 2
        // below it. A k of 0 would give row -1, which the layout never visits.
        return { "OSC " + juce::String (k), 1.0f, k - 1,
                 { morph ("WAVE MORPH", id ("morph")),
                   knob ("OCTAVE", id ("octave")),
                   knob ("SEMI", id ("semi")),
                   knob ("FINE", id ("fine")),
                   knob ("PULSE WIDTH", id ("pw")),
                   knob ("LEVEL", id ("level")) } };
    }

    // "LFO 1" and "LFO 2"; only the first one's amount is also modulated.
    GroupRow lfoGroup (int k)
    {
        const auto id = [k] (const char* suffix) { return "lfo" + juce::String (k) + "_" + suffix; };

        // Only the label of the amount knob depends on k; its id follows the same pattern for both
        // groups.
        return { "LFO " + juce::String (k), 1.2f, k - 1,
                 { knob ("RATE", id ("rate")),
                   knob (k == 1 ? "AMOUNT (+MOD)" : "AMOUNT", id ("amount")),
                   choice ("SHAPE", id ("shape")),
                   choice ("DESTINATION", id ("dest")) } };
    }
} // namespace

// Each row adds up to 1.0 + 0.62 = 1.62, so both oscillators get about 62% of the width and line
// up above each other, with the smaller groups in the remaining 38%.
std::unique_ptr<SectionPanel> buildOscillatorSection (PanelContext& context)
{
    return buildSection (context, "OSCILLATORS - WAVE MORPHING", {
        oscillatorGroup (1),
        oscillatorGroup (2),
        { "SUB OSC", 0.62f, 0, { knob ("SUB LEVEL", "sub_level"), knob ("SUB SHAPE", "sub_shape"),
                                 choice ("SUB OCTAVE", "sub_octave") } },
        { "NOISE", 0.62f, 1, { knob ("NOISE LEVEL", "noise_level") } },
    });
}

// Each row has one group, which fills the full width whatever its weight of 1.0 is compared with.
std::unique_ptr<SectionPanel> buildFilterSection (PanelContext& context)
{
    return buildSection (context, "LADDER FILTER", {
        { "24 dB TRANSISTOR LADDER", 1.0f, 0, { bigKnob ("CUTOFF", "filter_cutoff"), bigKnob ("RESONANCE", "filter_reso") } },
        { "", 1.0f, 1, { knob ("DRIVE", "filter_drive"), knob ("ENV AMT", "filter_env"), knob ("KEY TRACK", "filter_key"),
                         choice ("MODE", "filter_mode") } },
    });
}

// Each row pairs an envelope with an LFO: 0.8 of 2.0 is 40% of the width for the faders, leaving
// 60% for the LFO.
std::unique_ptr<SectionPanel> buildEnvelopeSection (PanelContext& context)
{
    return buildSection (context, "ENVELOPES & MODULATION", {
        { "FILTER ENVELOPE", 0.8f, 0, { fader ("ATTACK", "fenv_attack"), fader ("DECAY", "fenv_decay"),
                                        fader ("SUSTAIN", "fenv_sustain"), fader ("RELEASE", "fenv_release") } },
        { "AMP ENVELOPE", 0.8f, 1, { fader ("ATTACK", "aenv_attack"), fader ("DECAY", "aenv_decay"),
                                     fader ("SUSTAIN", "aenv_sustain"), fader ("RELEASE", "aenv_release") } },
        lfoGroup (1),
        lfoGroup (2),
    });
}

std::unique_ptr<SectionPanel> buildBassPadSection (PanelContext& context)
{
    return buildSection (context, "DEEP BASS & PAD", {
        { "UNISON", 1.4f, 0, { knob ("VOICES", "unison_voices"), knob ("DETUNE", "unison_detune"),
                               knob ("WIDTH", "stereo_width"), knob ("DRIFT", "analog_drift") } },
        { "PLAY MODE", 1.6f, 0, { choice ("VOICE MODE", "voice_mode"), knob ("GLIDE", "glide"),
                                  knob ("VELOCITY", "velocity"), knob ("BEND RANGE", "bend_range") } },
    });
}

// Labels such as "ON", "TONE" and "LEVEL" repeat in both groups, so only the id prefix tells the
// two sets apart.
std::unique_ptr<SectionPanel> buildDriveSection (PanelContext& context)
{
    return buildSection (context, "DRIVE", {
        { "OVERDRIVE", 1.0f, 0, { led ("ON", "od_on"), knob ("DRIVE", "od_drive"), knob ("TONE", "od_tone"),
                                  knob ("LEVEL", "od_level") } },
        { "FUZZ", 1.0f, 0, { led ("ON", "fuzz_on"), knob ("FUZZ", "fuzz_amount"), knob ("TONE", "fuzz_tone"),
                             knob ("LEVEL", "fuzz_level") } },
    });
}

std::unique_ptr<SectionPanel> buildEqualizerSection (PanelContext& context)
{
    return buildSection (context, "EQUALIZER", {
        { "3-BAND", 1.0f, 0, { led ("ON", "eq_on"), knob ("LOW", "eq_low"), knob ("MID", "eq_mid"),
                               knob ("MID FREQ", "eq_mid_freq"), knob ("HIGH", "eq_high") } },
    });
}

std::unique_ptr<SectionPanel> buildCompressorSection (PanelContext& context)
{
    return buildSection (context, "COMPRESSOR", {
        { "DYNAMICS", 1.0f, 0, { led ("ON", "comp_on"), knob ("THRESHOLD", "comp_threshold"), knob ("RATIO", "comp_ratio"),
                                 knob ("ATTACK", "comp_attack"), knob ("RELEASE", "comp_release"),
                                 knob ("MAKEUP", "comp_makeup") } },
    });
}

// The weights total 14.5, which gives the delay with its six controls about 45% of the width and
// the other two about 28% each.
std::unique_ptr<SectionPanel> buildEffectsSection (PanelContext& context)
{
    return buildSection (context, "DIGITAL EFFECTS", {
        { "CHORUS", 4.0f, 0, { led ("ON", "chorus_on"), knob ("RATE", "chorus_rate"), knob ("DEPTH", "chorus_depth"),
                               knob ("MIX", "chorus_mix") } },
        { "DELAY", 6.5f, 0, { led ("ON", "delay_on"), led ("SYNC", "delay_sync"), knob ("TIME", "delay_time"),
                              choice ("DIVISION", "delay_division"), knob ("FEEDBACK", "delay_feedback"),
                              knob ("MIX", "delay_mix") } },
        { "REVERB", 4.0f, 0, { led ("ON", "reverb_on"), knob ("SIZE", "reverb_size"), knob ("DAMPING", "reverb_damp"),
                               knob ("MIX", "reverb_mix") } },
    });
}

// Bypasses buildSection, which can only make a plain SectionPanel with no place to keep the
// sequencer.
std::unique_ptr<SectionPanel> buildArpSection (PanelContext& context, BrixolanProcessor& processor)
{
    auto section = std::make_unique<SectionWithExtra> ("ARPEGGIATOR / SEQUENCER");

    addGroups (*section, context, {
        { "", 4.6f, 0, { led ("ARP ON", "arp_on"), led ("LATCH", "arp_latch"), choice ("MODE", "arp_mode"),
                         choice ("RATE", "arp_rate"), knob ("OCTAVES", "arp_octaves"), knob ("GATE", "arp_gate"),
                         knob ("SWING", "arp_swing"), knob ("LENGTH", "seq_length"), knob ("TEMPO", "arp_tempo") } },
        { "", 5.4f, 0, {} },
    });

    // The section takes ownership and returns a plain pointer, which the group can then show
    // without owning it.
    auto* steps = section->setExtraComponent (std::make_unique<StepSequencer> (processor, context));
    // Index 1 is the group with the empty control list above. Inserting a group before it means
    // changing this index too. The sizes are width, then height.
    section->getGroup (1).setSideComponent (steps, 640, 80);
    // Converts to a pointer to the base class; deleting through it still runs SectionWithExtra's
    // destructor, because component destructors are virtual.
    return section;
}

} // namespace brixolan
