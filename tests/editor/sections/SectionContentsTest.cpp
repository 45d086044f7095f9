/*
 * Builds the nine sections of the main panel around one processor and checks their titles, layout,
 * kinds of control, links to parameters and painting. The fixture turns each row of the
 * liveSections() table into a real section on a common parent, and the tests find controls by
 * section, group and index or walk through all of them. Values are followed both ways: set as a
 * host would and read from the control, or moved with a simulated pointer and read from the
 * parameter. One test does the first from a second thread while the message loop runs.
 */
#include "DesktopPointer.h"
#include "ImageTesting.h"
#include "MessageLoop.h"
#include "PanelFixture.h"
#include "ValueTexts.h"
#include "controls/ChoiceSelector.h"
#include "controls/LabeledFader.h"
#include "controls/LabeledKnob.h"
#include "controls/LedButton.h"
#include "controls/MorphFader.h"
#include "controls/StepSequencer.h"
#include "sections/SectionContents.h"
#include "sections/SectionWithExtra.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

namespace brixolan
{
namespace
{

// The nine sections as the main panel lays them out.
struct LiveSection
{
    // Used in failure messages and in the names of saved pictures.
    const char* name;
    // In the coordinates of the fixture's 1600 x 1320 panel.
    juce::Rectangle<int> bounds;
    // The processor is passed to every builder so that one signature fits all; the arpeggiator
    // section alone takes it.
    std::function<std::unique_ptr<SectionPanel> (PanelContext&, BrixolanProcessor&)> build;
};

const std::vector<LiveSection>& liveSections()
{
    // Built on the first call and shared from then on. The order of the rows has to match the
    // Section enum.
    static const std::vector<LiveSection> sections {
        { "oscillator", { 24, 246, 650, 330 }, [] (PanelContext& c, BrixolanProcessor&) { return buildOscillatorSection (c); } },
        { "filter", { 684, 246, 290, 330 }, [] (PanelContext& c, BrixolanProcessor&) { return buildFilterSection (c); } },
        { "envelope", { 984, 246, 592, 330 }, [] (PanelContext& c, BrixolanProcessor&) { return buildEnvelopeSection (c); } },
        { "bass pad", { 24, 584, 600, 150 }, [] (PanelContext& c, BrixolanProcessor&) { return buildBassPadSection (c); } },
        { "drive", { 634, 584, 520, 150 }, [] (PanelContext& c, BrixolanProcessor&) { return buildDriveSection (c); } },
        { "equalizer", { 1164, 584, 412, 150 }, [] (PanelContext& c, BrixolanProcessor&) { return buildEqualizerSection (c); } },
        { "compressor", { 24, 742, 470, 150 }, [] (PanelContext& c, BrixolanProcessor&) { return buildCompressorSection (c); } },
        { "effects", { 504, 742, 1072, 150 }, [] (PanelContext& c, BrixolanProcessor&) { return buildEffectsSection (c); } },
        { "arpeggiator", { 24, 900, 1552, 156 }, [] (PanelContext& c, BrixolanProcessor& p) { return buildArpSection (c, p); } },
    };

    return sections;
}

// Each value is an index into liveSections() and into the fixture's list: equalizer is 5 and
// stands for the sixth row. A new section has to go into the same place in both.
enum Section { oscillator, filter, envelope, bassPad, drive, equalizer, compressor, effects, arpeggiator };

// Asks for each concrete class in turn. MorphFader has no branch of its own and is expected to
// match LabeledFader. A control of another kind gives an empty id, which no parameter answers to,
// so it stands out in the count per parameter.
juce::String parameterIdOf (PanelControl& control)
{
    if (auto* knob = dynamic_cast<LabeledKnob*> (&control))    return knob->getParameterId();
    if (auto* fader = dynamic_cast<LabeledFader*> (&control))  return fader->getParameterId();
    if (auto* led = dynamic_cast<LedButton*> (&control))       return led->getParameterId();
    if (auto* choice = dynamic_cast<ChoiceSelector*> (&control)) return choice->getParameterId();
    return {};
}

// What the control shows, as a plain value.
double shownValue (PanelControl& control)
{
    // An LED counts as 1 or 0 and a choice as its index, so that the result can be compared with
    // the parameter's plain value whatever the control is.
    if (auto* knob = dynamic_cast<LabeledKnob*> (&control))     return knob->getSlider().getValue();
    if (auto* fader = dynamic_cast<LabeledFader*> (&control))   return fader->getSlider().getValue();
    if (auto* led = dynamic_cast<LedButton*> (&control))        return led->getButton().getToggleState() ? 1.0 : 0.0;
    if (auto* choice = dynamic_cast<ChoiceSelector*> (&control)) return choice->getSelectedIndex();
    return -1.0;
}

class SectionContents : public test::PanelFixture
{
protected:
    SectionContents()
    {
        // Children without a look-and-feel of their own use their parent's, so setting it here
        // serves all the sections.
        panel.setLookAndFeel (&lookAndFeel);
        panel.setSize (1600, 1320);

        for (const auto& live : liveSections())
        {
            // The section joins the panel before it gets its bounds, so its layout at the live
            // size already runs with the panel's look-and-feel in reach.
            sections.push_back (live.build (context, processor));
            panel.addAndMakeVisible (*sections.back());
            sections.back()->setBounds (live.bounds);
        }
    }

    ~SectionContents() override
    {
        // The sections go first, while their parent is still there. Then the panel lets go of the
        // look-and-feel, which it does not own and which must not be destroyed while a component
        // still uses it.
        sections.clear();
        panel.setLookAndFeel (nullptr);
    }

    SectionPanel& section (Section s) { return *sections[(size_t) s]; }
    ControlGroup& group (Section s, int g) { return section (s).getGroup (g); }

    // Every labelled control of the nine sections, leads included.
    std::vector<PanelControl*> allControls()
    {
        // The order is section by section and group by group, with a group's lead ahead of its
        // other controls. The pointers are borrowed and last as long as the fixture's sections.
        std::vector<PanelControl*> controls;

        for (auto& s : sections)
        {
            for (int g = 0; g < s->getNumGroups(); ++g)
            {
                auto& grp = s->getGroup (g);

                if (auto* lead = grp.getLeadControl())
                    controls.push_back (lead);

                for (int i = 0; i < grp.getNumControls(); ++i)
                    controls.push_back (grp.getControl (i));
            }
        }

        return controls;
    }

    // Finds the step keys through the arpeggiator section, which holds them as its extra component
    // rather than as a control of a group. That is why allControls() does not return them.
    StepSequencer& stepRow()
    {
        auto* withExtra = dynamic_cast<SectionWithExtra*> (&section (arpeggiator));
        jassert (withExtra != nullptr);
        return *dynamic_cast<StepSequencer*> (withExtra->getExtraComponent());
    }

    // The control shows its parameter's value (compared on the parameter's
    // 0..1 scale, where float and double agree to far better than a pixel).
    ::testing::AssertionResult showsItsParameter (PanelControl& control)
    {
        // On a linear range of 0 to 200, showing 100 for a value of 100.001 is off by 0.000005 and
        // passes, while 100.01 is off by 0.00005 and fails.
        const auto id = parameterIdOf (control);
        auto& p = parameter (id);
        const auto shown = p.convertTo0to1 ((float) shownValue (control));
        const auto actual = p.convertTo0to1 (plain (id));

        if (std::abs (shown - actual) < 1e-5f)
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure() << id << " shows " << shownValue (control) << ", the parameter is " << plain (id);
    }

    // Parent of the sections, not their owner. Members are destroyed in reverse order, so it
    // outlives the list below.
    juce::Component panel;
    std::vector<std::unique_ptr<SectionPanel>> sections;
};

TEST_F (SectionContents, TitlesAndGroups)
{
    // In the order of the Section enum. An empty string is a group without a title.
    const std::vector<std::pair<const char*, std::vector<const char*>>> expected {
        { "OSCILLATORS - WAVE MORPHING", { "OSC 1", "OSC 2", "SUB OSC", "NOISE" } },
        { "LADDER FILTER", { "24 dB TRANSISTOR LADDER", "" } },
        { "ENVELOPES & MODULATION", { "FILTER ENVELOPE", "AMP ENVELOPE", "LFO 1", "LFO 2" } },
        { "DEEP BASS & PAD", { "UNISON", "PLAY MODE" } },
        { "DRIVE", { "OVERDRIVE", "FUZZ" } },
        { "EQUALIZER", { "3-BAND" } },
        { "COMPRESSOR", { "DYNAMICS" } },
        { "DIGITAL EFFECTS", { "CHORUS", "DELAY", "REVERB" } },
        { "ARPEGGIATOR / SEQUENCER", { "", "" } },
    };

    for (size_t s = 0; s < expected.size(); ++s)
    {
        EXPECT_EQ (sections[s]->getTitle(), expected[s].first);
        // Has to hold before the loop below asks for one group per expected title.
        ASSERT_EQ (sections[s]->getNumGroups(), (int) expected[s].second.size()) << expected[s].first;

        for (size_t g = 0; g < expected[s].second.size(); ++g)
            EXPECT_EQ (sections[s]->getGroup ((int) g).getTitle(), expected[s].second[g]) << expected[s].first;
    }

    EXPECT_NE (dynamic_cast<SectionWithExtra*> (&section (arpeggiator)), nullptr);
    // Groups 2 and 3 are the two LFOs, whose second knobs carry different labels.
    EXPECT_EQ (dynamic_cast<LabeledKnob*> (group (envelope, 2).getControl (1))->getLabel(), "AMOUNT (+MOD)");
    EXPECT_EQ (dynamic_cast<LabeledKnob*> (group (envelope, 3).getControl (1))->getLabel(), "AMOUNT");
    EXPECT_EQ (group (arpeggiator, 1).getSideComponent(), &stepRow());
    // This is the size the step row asks for, not the one it gets: LiveLayout finds it at 811 x
    // 108.
    EXPECT_EQ (group (arpeggiator, 1).getSideSize(), (PreferredSize { 640, 80 }));
}

TEST_F (SectionContents, LiveLayout)
{
    // Negative, so that they cannot be mistaken for the index of a control, which starts at 0.
    constexpr int groupItself = -1, lead = -2, side = -3;

    struct Case
    {
        Section section;
        int group;
        int control; // or one of the above
        juce::Rectangle<int> bounds; // at (0, 0): only the size is checked
    };

    // A rectangle made from a size alone sits at (0, 0), which marks the case as one where the
    // position is not compared.
    const auto size = [] (int w, int h) { return juce::Rectangle<int> (w, h); };

    const std::vector<Case> cases {
        { oscillator, 0, groupItself, { 14, 36, 381, 141 } },
        { oscillator, 1, groupItself, { 14, 181, 381, 141 } },
        { oscillator, 0, lead, { 10, 18, 61, 123 } },
        { oscillator, 1, lead, { 10, 18, 61, 123 } },
        { oscillator, 0, 0, size (60, 78) }, { oscillator, 0, 4, size (60, 78) }, { oscillator, 1, 2, size (60, 78) },
        { oscillator, 2, groupItself, size (233, 141) }, { oscillator, 3, groupItself, size (233, 141) },
        { oscillator, 2, 0, size (73, 95) }, { oscillator, 2, 1, size (73, 95) }, { oscillator, 3, 0, size (73, 95) },
        { oscillator, 2, 2, size (78, 41) },
        { filter, 0, 0, size (102, 123) }, { filter, 0, 1, size (102, 123) },
        { filter, 1, 0, size (66, 86) }, { filter, 1, 2, size (66, 86) }, { filter, 1, 3, size (66, 56) },
        { envelope, 0, 0, size (47, 123) }, { envelope, 0, 3, size (47, 123) }, { envelope, 1, 1, size (47, 123) },
        { envelope, 2, 2, size (84, 85) }, { envelope, 2, 3, size (84, 85) }, { envelope, 3, 3, size (84, 85) },
        { bassPad, 0, groupItself, { 14, 36, 263, 106 } },
        { bassPad, 1, groupItself, { 285, 36, 301, 106 } },
        { bassPad, 1, 0, size (75, 51) },
        { effects, 0, groupItself, size (282, 106) },
        { effects, 1, groupItself, size (464, 106) },
        { effects, 2, groupItself, size (282, 106) },
        { effects, 1, 0, size (77, 58) }, { effects, 1, 1, size (77, 58) },
        { arpeggiator, 0, groupItself, { 14, 36, 697, 112 } },
        { arpeggiator, 0, 2, size (77, 78) },
        { arpeggiator, 0, 3, size (77, 90) },
        { arpeggiator, 1, groupItself, size (819, 112) },
        { arpeggiator, 1, side, { 4, 2, 811, 108 } },
    };

    for (const auto& c : cases)
    {
        auto& grp = group (c.section, c.group);
        // The casts give all the branches one type, as the conditional operator needs. A missing
        // lead or side comes out as null and is caught by the assertion below.
        juce::Component* component = c.control == groupItself ? (juce::Component*) &grp
                                   : c.control == lead        ? (juce::Component*) grp.getLeadControl()
                                   : c.control == side        ? grp.getSideComponent()
                                                              : (juce::Component*) grp.getControl (c.control);
        const auto where = juce::String (liveSections()[(size_t) c.section].name) + ", group " + juce::String (c.group)
                         + ", control " + juce::String (c.control);
        ASSERT_NE (component, nullptr) << where;

        // Bounds are relative to the parent: a group's to its section, a control's to its group.
        if (c.bounds.getPosition().isOrigin())
            EXPECT_EQ (component->getBounds().withZeroOrigin(), c.bounds) << where;
        else
            EXPECT_EQ (component->getBounds(), c.bounds) << where;
    }

    // The step keys at the live size.
    EXPECT_EQ (stepRow().getKey (0).getBounds(), juce::Rectangle<int> (3, 31, 45, 45));
}

TEST_F (SectionContents, DividersOnlyBetweenNeighboursOfARow)
{
    // In the order of the sections. Bass pad, drive and arpeggiator have two groups and one
    // divider between them; the three effects need two.
    const size_t expected[] = { 0, 0, 0, 1, 1, 0, 0, 2, 1 };

    for (size_t s = 0; s < sections.size(); ++s)
        EXPECT_EQ (sections[s]->getDividers().size(), expected[s]) << liveSections()[s].name;

    // The first group ends at 14 + 263 = 277 and the second starts at 285, so the line stands
    // halfway between them.
    EXPECT_EQ (section (bassPad).getDividers()[0].getStartX(), 281.0f);
}

TEST_F (SectionContents, EightyEightControlsOfTheRightKinds)
{
    std::map<juce::String, int> kinds;

    for (auto* control : allControls())
    {
        // MorphFader has to be asked for before LabeledFader, or the morph faders would be counted
        // with the plain ones. Unexpected styles, sizes and classes are counted under names of
        // their own, so they make the maps differ instead of dropping out.
        if (auto* knob = dynamic_cast<LabeledKnob*> (control))
            ++kinds[knob->getStyle() == KnobStyle::Large ? "large knob" : knob->getStyle() == KnobStyle::Small ? "small knob" : "other knob"];
        else if (dynamic_cast<MorphFader*> (control) != nullptr)
            ++kinds["morph"];
        else if (auto* fader = dynamic_cast<LabeledFader*> (control))
            ++kinds[fader->getPreferredSize() == PreferredSize { 46, 120 } ? "fader" : "other fader"];
        else if (dynamic_cast<LedButton*> (control) != nullptr)
            ++kinds["LED"];
        else if (dynamic_cast<ChoiceSelector*> (control) != nullptr)
            ++kinds["choice"];
        else
            ++kinds["unknown"];
    }

    const std::map<juce::String, int> expected { { "small knob", 56 }, { "large knob", 2 }, { "fader", 8 },
                                                 { "morph", 2 }, { "LED", 10 }, { "choice", 10 } };
    EXPECT_EQ (kinds, expected);
    EXPECT_EQ (allControls().size(), 88u);

    // The morph faders lead their groups.
    EXPECT_NE (dynamic_cast<MorphFader*> (group (oscillator, 0).getLeadControl()), nullptr);
    EXPECT_NE (dynamic_cast<MorphFader*> (group (oscillator, 1).getLeadControl()), nullptr);
}

TEST_F (SectionContents, EveryParameterHasExactlyOneControl)
{
    // Counting by id shows both mistakes in one comparison: a parameter without a control is
    // missing here, and one with two controls has a 2.
    std::map<juce::String, int> controlsPerId;

    for (auto* control : allControls())
        ++controlsPerId[parameterIdOf (*control)];

    // The header's five knobs are built elsewhere.
    for (const auto* id : { "tube_drive", "tube_bias", "tube_warmth", "tube_mix", "master_volume" })
        ++controlsPerId[id];

    // The step keys are not among allControls(), so their parameters are added by id.
    for (int i = 0; i < StepSequencer::numSteps; ++i)
        ++controlsPerId[stepParameterId (i)];

    std::map<juce::String, int> expected;

    for (auto* p : processor.getParameters())
        expected[dynamic_cast<juce::AudioProcessorParameterWithID*> (p)->paramID] = 1;

    // The 88 controls and the header's 5 knobs leave 16 parameters for the steps. Two parameters
    // with the same id would share one entry and make this number too small.
    EXPECT_EQ (expected.size(), 109u);
    EXPECT_EQ (controlsPerId, expected);
}

// Moves the control as a user would, through a window's pointer events.
void moveLikeAUser (test::DesktopPointer& pointer, juce::Component& window, PanelControl& control)
{
    if (auto* knob = dynamic_cast<LabeledKnob*> (&control))
    {
        // A knob is turned by the distance of the drag. The y axis points down, so -40 moves the
        // pointer up and raises the value.
        const auto centre = pointer.centreOf (knob->getSlider());
        pointer.press (centre);
        pointer.drag (centre.translated (0.0f, -40.0f));
        pointer.release (centre.translated (0.0f, -40.0f));
    }
    else if (auto* fader = dynamic_cast<LabeledFader*> (&control))
    {
        // No drag is needed: the caller has put the fader at the bottom, and a press at its middle
        // is enough to raise it.
        const auto centre = pointer.centreOf (fader->getSlider());
        pointer.press (centre);
        pointer.release (centre);
    }
    else if (auto* led = dynamic_cast<LedButton*> (&control))
    {
        // One click switches the LED on, because the caller has just set its parameter to 0.
        pointer.click (pointer.centreOf (led->getButton()));
    }
    else if (auto* choice = dynamic_cast<ChoiceSelector*> (&control))
    {
        // The last entry.
        pointer.click (window.getLocalPoint (choice, juce::Point<int> (choice->getWidth() / 2, choice->getHeight() - 18)).toFloat());
    }
}

TEST_F (SectionContents, ControlsAndParametersFollowEachOther)
{
    for (auto& s : sections)
    {
        // The section itself serves as the window, so each section is tried alone with a pointer
        // of its own.
        test::DesktopPointer pointer (*s);

        for (int g = 0; g < s->getNumGroups(); ++g)
        {
            auto& grp = s->getGroup (g);
            std::vector<PanelControl*> controls;

            if (auto* lead = grp.getLeadControl())
                controls.push_back (lead);

            for (int i = 0; i < grp.getNumControls(); ++i)
                controls.push_back (grp.getControl (i));

            for (auto* control : controls)
            {
                const auto id = parameterIdOf (*control);
                // The 0.75 goes to a plain value and back, which leaves one the parameter can
                // hold. On a range of 0 to 3 in whole steps it is 2.25, snaps to 2 and is set as
                // 0.667.
                auto& p = parameter (id);

                // The host sets it: the control follows.
                p.setValueNotifyingHost (p.convertTo0to1 (p.convertFrom0to1 (0.75f)));
                EXPECT_TRUE (showsItsParameter (*control));

                // From the bottom of the range, the user moves it.
                p.setValueNotifyingHost (0.0f);
                // Read back instead of taken as 0, since a plain range may start elsewhere.
                const auto lowest = plain (id);
                // Forgets what was recorded so far, so that an entry found below comes from this
                // control's own move.
                touches.clear();
                moveLikeAUser (pointer, *s, *control);

                // Each kind of move leads upwards from the lowest value, so a greater value proves
                // that the pointer reached the control.
                EXPECT_GT (plain (id), lowest) << id;
                EXPECT_TRUE (showsItsParameter (*control));
                EXPECT_TRUE (touches.contains (id)) << id;
            }
        }
    }
}

// A host thread automates every parameter and renders audio while the
// message thread runs: the controls follow on the message thread, and
// painting them meanwhile reads only what they hold.
TEST_F (SectionContents, ControlsFollowAHostThreadSafely)
{
    processor.setRateAndBufferSizeDetails (48000.0, 256);
    processor.prepareToPlay (48000.0, 256);
    // Set before the thread starts, so the held note meets a running arpeggiator. The random
    // changes may switch it off and on again later.
    setPlain ("arp_on", 1.0f);

    // These two are used by both threads: the message thread sets the flag and the host thread
    // counts its finished rounds.
    std::atomic<bool> stop { false };
    std::atomic<int> rounds { 0 };
    auto& parameters = processor.getParameters();

    std::thread host ([&]
    {
        // The seed fixes which parameters are changed and to what, though not how the two threads
        // interleave.
        juce::Random random (7);
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 0);

        while (! stop.load())
        {
            for (int i = 0; i < 8; ++i)
            {
                // The same parameter may be drawn more than once. In 300 rounds there are 2400
                // draws for 109 parameters, about 22 for each.
                auto* p = parameters[random.nextInt (parameters.size())];
                p->beginChangeGesture();
                p->setValueNotifyingHost (random.nextFloat());
                p->endChangeGesture();
            }

            processor.processBlock (buffer, midi);
            // Keeps the note-on to the first block; left in the buffer, it would be sent again
            // with every round.
            midi.clear();
            rounds.fetch_add (1);

            // Between rounds the core is offered to the message thread, with
            // no time of its own: however slow either side, both go on.
            std::this_thread::yield();
        }
    });

    // The message loop runs, delivering the attachments' updates, and one
    // section is painted between turns, until the host has done its rounds
    // and every section has been painted a few times while it ran. (A busy
    // message queue is drained in one turn, so the painting must not be a
    // timer that is due again by the time it is done, or the queue would
    // never empty.)
    const int hostRounds = 300;
    // Three paintings for each of the nine sections, so 27 in all.
    const int paintsWanted = 3 * (int) sections.size();
    int paints = 0;

    // The first function is the condition and the second the work of one turn. Both counts have to
    // be reached, so neither a quick host nor quick painting ends the run before the other has had
    // its share.
    const auto done = test::pollUntil ([&] { return rounds.load() >= hostRounds && paints >= paintsWanted; }, [&]
    {
        test::dispatchPendingMessages();
        // The count runs on and the remainder picks the section: painting number 10, counted from
        // 0, gives index 1, the filter.
        test::paintComponent (*sections[(size_t) paints++ % sections.size()]);
    });

    // The thread is joined before the resources are released, so that no block is being processed
    // by then. It also has to be joined before the test ends, as destroying a joinable std::thread
    // terminates the program.
    stop.store (true);
    host.join();
    processor.releaseResources();
    // Updates posted during the last rounds may still be waiting; the controls are compared only
    // after these have been delivered.
    test::dispatchPendingMessages();

    EXPECT_TRUE (done) << "the host did " << rounds.load() << " of " << hostRounds << " rounds, "
                       << paints << " of " << paintsWanted << " sections were painted";

    for (auto* control : allControls())
        EXPECT_TRUE (showsItsParameter (*control));

    for (int i = 0; i < StepSequencer::numSteps; ++i)
        EXPECT_EQ (stepRow().getKey (i).getToggleState(), plain (stepParameterId (i)) > 0.5f) << i;

    // The host's change gestures must not be recorded as a user touching a control.
    EXPECT_TRUE (touches.isEmpty()) << touches.joinIntoString (", ");
}

// Paints every section at its live size. With BRIXOLAN_PNG_DIR set, the
// pictures (and the whole arrangement) are written there to be looked at.
TEST_F (SectionContents, SectionsPaintTheSameEveryTime)
{
    for (size_t s = 0; s < sections.size(); ++s)
    {
        const auto first = test::paintComponent (*sections[s]);
        // A second picture without any change in between shows whether painting depends on
        // something that painting itself alters.
        const auto second = test::paintComponent (*sections[s]);
        EXPECT_TRUE (test::imagesEqual (first, second)) << liveSections()[s].name;
        // Two blank pictures would be equal as well, so the section also has to show something.
        EXPECT_GT (test::meanBrightness (first, first.getBounds()), 0.05f) << liveSections()[s].name;

        test::savePictureIfAsked (first, juce::String ("section-") + liveSections()[s].name);
    }

    test::savePictureIfAsked (test::paintComponent (panel), "sections");
}

} // namespace
} // namespace brixolan
