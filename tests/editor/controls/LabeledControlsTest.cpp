/*
 * Checks the labelled knobs, faders, LED buttons and selectors from three sides: the room they
 * give their inner widgets, the way they and their parameter follow each other, and the pictures
 * they paint. The fixture supplies the context that ties a control to a parameter id, setPlain and
 * plain to write and read parameter values, and touches, the list of ids reported as touched.
 * Mouse input goes through a DesktopPointer built on the component under test. The TouchReports
 * tests put several controls on one panel and separate what a user does, which has to be reported,
 * from changes made by a host, a preset or a restored state, which must not be.
 */
#include "DesktopPointer.h"
#include "ImageTesting.h"
#include "MessageLoop.h"
#include "PanelFixture.h"
#include "controls/ChoiceSelector.h"
#include "controls/LabeledFader.h"
#include "controls/LabeledKnob.h"
#include "controls/LedButton.h"
#include "controls/MorphFader.h"
#include "controls/StepSequencer.h"
#include "FactoryPresets.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>

namespace brixolan
{
namespace
{

using LabeledControls = test::PanelFixture;

// A selector's height comes to 18 plus 15 for each choice: 48 for 2, 78 for 4, 108 for 6. A
// missing parameter and an on/off switch both count as having no choices, which leaves the bare
// 18. A knob style cast from 5 takes the medium size.
TEST_F (LabeledControls, PreferredSizeOfEachKind)
{
    struct Case
    {
        const char* name;
        // Making the control inside a function lets one table hold different classes, and each
        // control lives just long enough to be asked for its size.
        std::function<std::unique_ptr<PanelControl>()> make;
        PreferredSize expected;
    };

    const std::vector<Case> cases {
        { "small knob", [&] { return std::make_unique<LabeledKnob> (context, "filter_reso", "R", KnobStyle::Small); }, { 54, 70 } },
        { "medium knob", [&] { return std::make_unique<LabeledKnob> (context, "filter_reso", "R", KnobStyle::Medium); }, { 66, 84 } },
        { "knob style 5", [&] { return std::make_unique<LabeledKnob> (context, "filter_reso", "R", (KnobStyle) 5); }, { 66, 84 } },
        { "large knob", [&] { return std::make_unique<LabeledKnob> (context, "filter_reso", "R", KnobStyle::Large); }, { 100, 120 } },
        { "fader 120", [&] { return std::make_unique<LabeledFader> (context, "fenv_attack", "A", 120); }, { 46, 120 } },
        { "fader 77", [&] { return std::make_unique<LabeledFader> (context, "fenv_attack", "A", 77); }, { 46, 77 } },
        { "morph fader", [&] { return std::make_unique<MorphFader> (context, "osc1_morph", "M"); }, { 74, 150 } },
        { "LED button", [&] { return std::make_unique<LedButton> (context, "od_on", "ON"); }, { 58, 44 } },
        { "selector of 2", [&] { return std::make_unique<ChoiceSelector> (context, "sub_octave", "S"); }, { 92, 48 } },
        { "selector of 4", [&] { return std::make_unique<ChoiceSelector> (context, "filter_mode", "S"); }, { 92, 78 } },
        { "selector of 6", [&] { return std::make_unique<ChoiceSelector> (context, "arp_rate", "S"); }, { 92, 108 } },
        { "selector, missing parameter", [&] { return std::make_unique<ChoiceSelector> (context, "no_such_id", "S"); }, { 92, 18 } },
        { "selector on a switch", [&] { return std::make_unique<ChoiceSelector> (context, "od_on", "S"); }, { 92, 18 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.make()->getPreferredSize(), c.expected) << c.name;
}

// The odd sizes (47 by 123, 61 by 123, 77 by 58) differ from the preferred ones, so the layout has
// to be worked out from the actual bounds, integer rounding included.
TEST_F (LabeledControls, InnerWidgetLayout)
{
    LabeledKnob large (context, "filter_cutoff", "CUTOFF", KnobStyle::Large);
    large.setSize (100, 120);
    EXPECT_EQ (large.getSlider().getBounds(), juce::Rectangle<int> (0, 0, 100, 100)); // label max(14, 120 / 6) = 20

    LabeledKnob small (context, "filter_reso", "RESO", KnobStyle::Small);
    // Here 70 / 6 gives 11, so the minimum of 14 wins and the slider keeps 70 - 14 = 56 rows.
    small.setSize (54, 70);
    EXPECT_EQ (small.getSlider().getBounds(), juce::Rectangle<int> (0, 0, 54, 56)); // label 14

    LabeledFader fader (context, "fenv_attack", "ATTACK", 120);
    fader.setSize (47, 123);
    // The slider runs from row 2 to row 105 and leaves 18 rows under it.
    EXPECT_EQ (fader.getSlider().getBounds(), juce::Rectangle<int> (0, 2, 47, 103));

    MorphFader morph (context, "osc1_morph", "WAVE MORPH");
    morph.setSize (61, 123);
    // The 24 columns left of the slider are kept free for the wave icons; the slider takes the
    // other 61 - 24 = 37.
    EXPECT_EQ (morph.getSlider().getBounds(), juce::Rectangle<int> (24, 2, 37, 103));

    LedButton led (context, "od_on", "ON");
    led.setSize (77, 58);
    // The button keeps its 38 by 26 size and is centred in what remains above a 16 pixel label: x
    // = (77 - 38) / 2 = 19 and y = (58 - 16 - 26) / 2 = 8. At 58 by 44 the same sums give 10 and
    // 1.
    EXPECT_EQ (led.getButton().getBounds(), juce::Rectangle<int> (19, 8, 38, 26));
    led.setSize (58, 44);
    EXPECT_EQ (led.getButton().getBounds(), juce::Rectangle<int> (10, 1, 38, 26));
}

TEST_F (LabeledControls, SlidersTakeRangeValueTooltipAndDefaultFromTheirParameter)
{
    // Set before the knob exists, so the 500 read back below shows that a new control starts from
    // the parameter's current value and not from its default of 2000.
    setPlain ("filter_cutoff", 500.0f);
    LabeledKnob knob (context, "filter_cutoff", "CUTOFF", KnobStyle::Large);
    auto& slider = knob.getSlider();

    EXPECT_DOUBLE_EQ (slider.getMinimum(), 20.0);
    EXPECT_DOUBLE_EQ (slider.getMaximum(), 20000.0);
    EXPECT_NEAR (slider.getValue(), 500.0, 0.01);
    EXPECT_EQ (slider.getTooltip(), parameter ("filter_cutoff").getName (64));
    // The slider has to format a value exactly as the parameter does, so that both show the same
    // text to the user.
    EXPECT_EQ (slider.getTextFromValue (slider.getValue()), parameter ("filter_cutoff").getCurrentValueAsText());
    EXPECT_TRUE (slider.isDoubleClickReturnEnabled());
    // The cutoff's default is checked within 0.5, a loose bound beside the range of 20 to 20000;
    // the sustain default below is held to 1e-6.
    EXPECT_NEAR (slider.getDoubleClickReturnValue(), 2000.0, 0.5);
    EXPECT_EQ (slider.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (slider.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_EQ (slider.getMouseDragSensitivity(), 320);

    // An integer parameter's default is a legal (whole) value.
    LabeledKnob octaves (context, "arp_octaves", "OCTAVES", KnobStyle::Small);
    EXPECT_DOUBLE_EQ (octaves.getSlider().getDoubleClickReturnValue(), 1.0);
    EXPECT_EQ (octaves.getSlider().getMouseDragSensitivity(), 220);

    LabeledFader fader (context, "aenv_sustain", "SUSTAIN", 120);
    EXPECT_EQ (fader.getSlider().getSliderStyle(), juce::Slider::LinearVertical);
    EXPECT_NEAR (fader.getSlider().getDoubleClickReturnValue(), 0.8, 1e-6);
    EXPECT_EQ (fader.getSlider().getTooltip(), "Amp Sustain");
}

// The full range of a knob is spread over 220 pixels of drag, or 320 for the large style. The same
// 44 pixel drag therefore moves the resonance from 0.2 to 0.4 on most styles, but to 0.3375 on the
// large one.
TEST_F (LabeledControls, KnobDragSpeedFollowsTheStyle)
{
    struct Case
    {
        KnobStyle style;
        double fullDragPixels;
    };

    for (const auto& c : { Case { KnobStyle::Small, 220.0 }, Case { KnobStyle::Medium, 220.0 },
                           Case { (KnobStyle) 5, 220.0 }, Case { KnobStyle::Large, 320.0 } })
    {
        // Each round starts again from 0.2, since the drag of the round before has moved the
        // parameter.
        setPlain ("filter_reso", 0.2f);
        LabeledKnob knob (context, "filter_reso", "RESONANCE", c.style);
        knob.setLookAndFeel (&lookAndFeel);
        // One size for all styles, so the same pointer positions hit the slider each time and the
        // style is the one thing that varies.
        knob.setSize (100, 120);
        {
            // The inner scope ends the pointer's life before the knob loses its look and feel and
            // is destroyed.
            test::DesktopPointer pointer (knob);
            pointer.press ({ 50.0f, 50.0f });
            pointer.drag ({ 50.0f, 40.0f });
            // The distance counts from the press at 50 to the last move at 6, so splitting the
            // drag in two must neither lose nor add travel.
            pointer.drag ({ 50.0f, 6.0f });
            pointer.release ({ 50.0f, 6.0f });
        }
        EXPECT_NEAR (plain ("filter_reso"), 0.2 + 44.0 / c.fullDragPixels, 1e-3) << (int) c.style;
        knob.setLookAndFeel (nullptr);
    }
}

// Both gestures have to bring the resonance back from 0.9 to its default of 0.2. The Alt click is
// also checked for its report.
TEST_F (LabeledControls, DoubleClickAndAltClickReturnToTheDefault)
{
    LabeledKnob knob (context, "filter_reso", "RESONANCE", KnobStyle::Small);
    knob.setSize (54, 70);
    test::DesktopPointer pointer (knob);

    setPlain ("filter_reso", 0.9f);
    pointer.doubleClick ({ 27.0f, 28.0f });
    EXPECT_NEAR (plain ("filter_reso"), 0.2f, 1e-6);

    setPlain ("filter_reso", 0.9f);
    // Drops the reports made by the double click, so that what is found below comes from the Alt
    // click alone.
    touches.clear();
    pointer.click ({ 27.0f, 28.0f }, juce::ModifierKeys::altModifier);
    EXPECT_NEAR (plain ("filter_reso"), 0.2f, 1e-6);
    EXPECT_FALSE (touches.isEmpty());
    // Removing the one expected id takes out all its repeats; whatever is left was reported for
    // some other parameter, and the message lists it.
    touches.removeString ("filter_reso");
    EXPECT_TRUE (touches.isEmpty()) << touches.joinIntoString (", ");
}

// One panel of every kind of control in a window, driven like a user and
// like a host, preset load or state restore.
class TouchReports : public test::PanelFixture
{
protected:
    // The controls stand side by side without overlapping, from x = 0 to 236 + 384 = 620, the
    // panel's full width, so a position on the panel hits one control at most. The look and feel
    // is set on the panel alone, and the children inherit it.
    TouchReports()
    {
        panel.setLookAndFeel (&lookAndFeel);
        panel.setSize (620, 90);
        knob.setBounds (0, 0, 54, 70);
        fader.setBounds (56, 0, 47, 90);
        led.setBounds (106, 0, 58, 44);
        selector.setBounds (166, 0, 66, 56);
        steps.setBounds (236, 0, 384, 80);

        // The casts give the braced list a single element type, without which the loop would not
        // compile. The panel does not own the children it is given here.
        for (juce::Component* c : { (juce::Component*) &knob, (juce::Component*) &fader, (juce::Component*) &led,
                                    (juce::Component*) &selector, (juce::Component*) &steps })
            panel.addAndMakeVisible (c);
    }

    // JUCE wants no component to refer to a look and feel that is being destroyed, so the panel
    // lets go of the fixture's one first.
    ~TouchReports() override
    {
        panel.setLookAndFeel (nullptr);
    }

    // Returns the first preset that lists this id with this value, or -1 if there is none. The
    // comparison is exact, which suits switch values such as 1.0, and a preset that leaves the id
    // out does not match, whatever the parameter's default is.
    static int indexOfFactoryPresetWith (const juce::String& id, float value)
    {
        const auto& presets = getFactoryPresets();

        for (size_t i = 0; i < presets.size(); ++i)
            for (const auto& [presetId, presetValue] : presets[i].values)
                if (presetId == id && presetValue == value)
                    return (int) i;

        return -1;
    }

    // Imitates a host that writes a parameter off the message thread. The join makes sure the
    // write is finished before pending messages are handled, so an update that the write posts to
    // the message thread has arrived when this returns.
    void automateFromAnotherThread (const juce::String& id, float plainValue)
    {
        std::thread host ([this, id, plainValue] { setPlain (id, plainValue); });
        host.join();
        test::dispatchPendingMessages();
    }

    // Declared before the controls and so destroyed after them: each child can still detach itself
    // from a living parent.
    juce::Component panel;
    LabeledKnob knob { context, "filter_reso", "RESONANCE", KnobStyle::Small };
    LabeledFader fader { context, "aenv_sustain", "SUSTAIN", 120 };
    LedButton led { context, "chorus_on", "ON" };
    ChoiceSelector selector { context, "filter_mode", "MODE" };
    StepSequencer steps { processor, context };
};

// The cases run in order on the same controls, and some rely on the state the one before has left.
// The return key, for instance, switches off the chorus that the LED click switched on, and the
// second selector press needs the first to have chosen entry 3. Moving or removing a case can
// therefore break its neighbours.
TEST_F (TouchReports, OnlyWhatTheUserDoesReports)
{
    test::DesktopPointer pointer (panel);
    const auto knobCentre = pointer.centreOf (knob.getSlider());
    const auto faderCentre = pointer.centreOf (fader.getSlider());
    const auto ledCentre = pointer.centreOf (led.getButton());
    // Takes y in panel coordinates, which equal the selector's own because it sits at the top.
    // With four entries in 56 rows, y = 35 falls on entry 3.
    const auto selectorAt = [&] (int y) { return juce::Point<float> (200.0f, (float) y); };

    // A saved state with the chorus on, taken while it is briefly switched on. The state restore
    // case later loads it over a chorus that is off, so the LED has a visible change to make.
    juce::MemoryBlock otherState;
    setPlain ("chorus_on", 1.0f);
    processor.getStateInformation (otherState);
    setPlain ("chorus_on", 0.0f);

    struct Case
    {
        const char* name;
        juce::String reportedId; // empty: nothing may be reported
        std::function<void()> act;
        // Without this check a case that expects no report would also pass if its action did
        // nothing at all.
        std::function<bool()> took; // the action had its effect
    };

    const auto chorusOn = [this] { return plain ("chorus_on") > 0.5f; };
    const auto coboltPad = indexOfFactoryPresetWith ("chorus_on", 1.0f);
    // Stops the test here if no preset switches the chorus on, before -1 could be passed on as a
    // preset index.
    ASSERT_GE (coboltPad, 0);

    const std::vector<Case> cases {
        { "knob drag", "filter_reso",
          [&] { pointer.press (knobCentre); pointer.drag (knobCentre.translated (0, -20)); pointer.release (knobCentre.translated (0, -20)); },
          [&] { return plain ("filter_reso") > 0.25f; } },
        { "knob wheel", "filter_reso",
          [&] { setPlain ("filter_reso", 0.5f); touches.clear(); pointer.wheel (knobCentre, 0.5f); },
          [&] { return plain ("filter_reso") > 0.55f; } },
        { "knob from the host", "",
          [&] { setPlain ("filter_reso", 0.1f); },
          [&] { return std::abs (knob.getSlider().getValue() - 0.1) < 1e-6; } },
        { "knob from a host thread", "",
          [&] { automateFromAnotherThread ("filter_reso", 0.7f); },
          [&] { return std::abs (knob.getSlider().getValue() - 0.7) < 1e-6; } },
        { "fader drag", "aenv_sustain",
          [&] { pointer.press (faderCentre); pointer.drag (faderCentre.translated (0, 15)); pointer.release (faderCentre.translated (0, 15)); },
          [&] { return plain ("aenv_sustain") < 0.75f; } },
        { "fader from a preset", "",
          [&] { processor.presetManager.loadPreset (coboltPad); },
          [&] { return std::abs (fader.getSlider().getValue() - 0.85) < 1e-6; } },
        { "LED click", "chorus_on",
          [&] { processor.presetManager.loadPreset (0); touches.clear(); pointer.click (ledCentre); },
          chorusOn },
        { "LED return key", "chorus_on",
          [&] { static_cast<juce::Component&> (led.getButton()).keyPressed (juce::KeyPress (juce::KeyPress::returnKey)); test::dispatchPendingMessages(); },
          [&] { return ! chorusOn(); } },
        { "LED switched on by a preset", "",
          [&] { processor.presetManager.loadPreset (coboltPad); },
          [&] { return led.getButton().getToggleState(); } },
        { "LED switched off by a preset", "",
          [&] { processor.presetManager.loadPreset (0); },
          [&] { return ! led.getButton().getToggleState(); } },
        { "LED from a host thread", "",
          [&] { automateFromAnotherThread ("chorus_on", 1.0f); },
          [&] { return led.getButton().getToggleState(); } },
        { "LED from a state restore", "",
          [&] { setPlain ("chorus_on", 0.0f); touches.clear(); processor.setStateInformation (otherState.getData(), (int) otherState.getSize()); test::dispatchPendingMessages(); },
          [&] { return led.getButton().getToggleState(); } },
        { "selector press on another entry", "filter_mode",
          [&] { pointer.click (selectorAt (35)); },
          [&] { return (int) plain ("filter_mode") == 3; } },
        { "selector press on the selected entry", "filter_mode",
          [&] { pointer.click (selectorAt (35)); },
          [&] { return (int) plain ("filter_mode") == 3; } },
        { "selector from the host", "",
          [&] { setPlain ("filter_mode", 1.0f); },
          [&] { return selector.getSelectedIndex() == 1; } },
        { "step key click", "",
          [&] { pointer.click (pointer.centreOf (steps.getKey (4))); },
          [&] { return plain ("step_05") < 0.5f; } },
    };

    // Reports are cleared, the action runs, and messages it left waiting are handled before either
    // check, so that a late report or a delayed update of a control is still counted for the right
    // case.
    for (const auto& c : cases)
    {
        touches.clear();
        c.act();
        test::dispatchPendingMessages();

        EXPECT_TRUE (c.took()) << c.name;

        if (c.reportedId.isEmpty())
        {
            EXPECT_TRUE (touches.isEmpty()) << c.name << ": " << touches.joinIntoString (", ");
        }
        else
        {
            EXPECT_FALSE (touches.isEmpty()) << c.name;
            // The number of reports is left open, since a drag makes several; what matters is that
            // each one names the moved parameter.
            for (const auto& id : touches)
                EXPECT_EQ (id, c.reportedId) << c.name;
        }
    }
}

// A press reports once and each of the five moves (4, 8, 12, 16 and 20 pixels) reports again,
// which makes at least 1 + 5 = 6. The lower bound leaves room for a report on release.
TEST_F (TouchReports, ADragReportsAgainAtEveryStep)
{
    test::DesktopPointer pointer (panel);
    const auto start = pointer.centreOf (knob.getSlider());

    pointer.press (start);
    const auto atStart = touches.size();

    for (int dy = 4; dy <= 20; dy += 4)
        pointer.drag (start.translated (0.0f, (float) -dy));

    pointer.release (start.translated (0.0f, -20.0f));

    EXPECT_EQ (atStart, 1);
    EXPECT_GE (touches.size(), 6);
}

// With no callback the controls must stay silent and still work: the LED click has to switch the
// chorus on.
TEST_F (TouchReports, NothingIsReportedBeforeTheCallbackIsSet)
{
    // Cleared after the controls were built, so a control that had kept its own copy of the
    // callback would still fill the list and fail the test.
    context.onParameterTouched = nullptr;
    test::DesktopPointer pointer (panel);
    pointer.click (pointer.centreOf (led.getButton()));
    pointer.click ({ 200.0f, 5.0f });
    EXPECT_GT (plain ("chorus_on"), 0.5f);
    EXPECT_TRUE (touches.isEmpty());
}

// A knob, an LED button and a selector built on an unknown id must not fail. They get no tooltip
// and the knob no double-click default, yet the knob and the LED still report the id they were
// given.
TEST_F (LabeledControls, AMissingParameterLeavesTheControlUnboundButStillReporting)
{
    juce::Component panel;
    panel.setSize (300, 100);
    LabeledKnob knob (context, "no_such_id", "X", KnobStyle::Small);
    LedButton led (context, "no_such_id", "X");
    ChoiceSelector selector (context, "no_such_id", "X");
    knob.setBounds (0, 0, 54, 70);
    led.setBounds (60, 0, 58, 44);
    selector.setBounds (120, 0, 92, 60);
    panel.addAndMakeVisible (knob);
    panel.addAndMakeVisible (led);
    panel.addAndMakeVisible (selector);

    EXPECT_TRUE (knob.getSlider().getTooltip().isEmpty());
    EXPECT_FALSE (knob.getSlider().isDoubleClickReturnEnabled());
    EXPECT_TRUE (led.getButton().getTooltip().isEmpty());
    EXPECT_TRUE (selector.getTooltip().isEmpty());

    test::DesktopPointer pointer (panel);
    pointer.press (pointer.centreOf (knob.getSlider()));
    pointer.drag (pointer.centreOf (knob.getSlider()).translated (0, -10));
    pointer.release (pointer.centreOf (knob.getSlider()).translated (0, -10));
    EXPECT_FALSE (touches.isEmpty());
    // The length of the knob's share is not fixed, so it is noted here; the LED click then has to
    // add exactly one report.
    const auto fromKnob = touches.size();
    pointer.click (pointer.centreOf (led.getButton()));
    EXPECT_EQ (touches.size(), fromKnob + 1);

    for (const auto& id : touches)
        EXPECT_EQ (id, "no_such_id");

    touches.clear();
    // This lands inside the selector, but without a parameter it has no entries to press and so
    // nothing to report.
    pointer.click ({ 150.0f, 10.0f });
    EXPECT_TRUE (touches.isEmpty());
}

//==============================================================================
// Where the cap's centre is drawn: the middle of the copper rows in the
// column just left of the fader's slot.
float capCentreY (const juce::Image& image, int x)
{
    // Both stay at -1 until a copper row is found. After that only the last one moves, so gaps
    // inside the cap, such as a highlight or a line, do not matter.
    int first = -1, last = -1;

    for (int y = 0; y < image.getHeight(); ++y)
    {
        const auto c = image.getPixelAt (x, y);

        // Copper means clearly red, at least 51 above blue, and not so green that it is a
        // near-white highlight.
        if (c.getRed() > 90 && c.getRed() > c.getBlue() + 50 && c.getGreen() < 200)
        {
            if (first < 0)
                first = y;
            last = y;
        }
    }

    // The extra 1 counts the last row in full: copper in rows 50 to 59 covers 50 to 60 and gives
    // 55. A column without copper gives -1, which no icon's centre comes close to.
    return first < 0 ? -1.0f : (float) (first + last + 1) * 0.5f;
}

// Moves the fader to each whole value in turn and compares the cap found in the painted picture
// with the icon's area. This ties the icon layout to the slider's real travel, so a change to
// either one shows up here.
TEST_F (LabeledControls, WaveIconsSitLevelWithTheCapAtTheirWave)
{
    MorphFader morph (context, "osc1_morph", "WAVE MORPH");
    morph.setLookAndFeel (&lookAndFeel);
    morph.setSize (61, 123);
    // Five columns left of the slider's centre: 24 + 18 - 5 = 37. The cap reaches that far while
    // the slot does not, so copper there belongs to the cap.
    const auto slotX = morph.getSlider().getBounds().getCentreX() - 5;

    for (int i = 0; i < MorphFader::numWaves; ++i)
    {
        setPlain ("osc1_morph", (float) i);
        const auto image = test::paintComponent (morph);
        const auto icon = morph.getWaveIconArea (i);

        // The cap's centre is measured in whole and half rows, hence a tolerance of 1.5 pixels.
        EXPECT_NEAR (icon.getCentreY(), capCentreY (image, slotX), 1.5f) << "wave " << i;
        EXPECT_EQ (icon.getHeight(), 10.0f);
        EXPECT_EQ (icon.getRight(), (float) morph.getSlider().getX() - 4.0f);
        EXPECT_EQ (icon.getWidth(), 18.0f); // min(x - 6, 22)
    }

    morph.setLookAndFeel (nullptr);
}

// At 2.5 the value lies halfway between waves 2 and 3, and both get an alpha of 172, halfway from
// the resting 89 to the full 255. Icon 1 is already 1.5 away and stays at 89.
TEST_F (LabeledControls, WaveIconsBrightenNearTheValue)
{
    MorphFader morph (context, "osc1_morph", "WAVE MORPH");
    morph.setSize (61, 123);
    setPlain ("osc1_morph", 2.5f);

    const juce::uint8 expected[] = { 89, 89, 172, 172, 89 };

    for (int i = 0; i < MorphFader::numWaves; ++i)
        EXPECT_EQ (morph.getWaveIconColour (i).getAlpha(), expected[i]) << i;

    // The painted icons follow: icon 2 brighter than icon 0.
    const auto image = test::paintComponent (morph);
    // The alphas differ by a factor of 172 / 89, about 1.9, so asking for 1.5 leaves room for the
    // background and for the different shapes of the two icons.
    EXPECT_GT (test::meanBrightness (image, morph.getWaveIconArea (2).toNearestInt()),
               1.5f * test::meanBrightness (image, morph.getWaveIconArea (0).toNearestInt()));
}

// Hashes are compared pair by pair, so two waves that share a drawing fail by their indexes. The
// brightness check is needed as well, since one blank icon would still differ from the other four.
TEST_F (LabeledControls, FiveDistinctWaveIcons)
{
    std::vector<std::uint64_t> hashes;

    for (int i = 0; i < 5; ++i)
    {
        const auto image = test::paintImage (24, 12, [i] (juce::Graphics& g)
                                             { drawWaveIcon (g, { 1.0f, 1.0f, 22.0f, 10.0f }, i, juce::Colours::white); });
        EXPECT_GT (test::meanBrightness (image, image.getBounds()), 0.05f) << i;
        hashes.push_back (test::hashImage (image));
    }

    for (size_t a = 0; a < hashes.size(); ++a)
        for (size_t b = a + 1; b < hashes.size(); ++b)
            EXPECT_NE (hashes[a], hashes[b]) << a << " " << b;

    // Index 5 is one past the last wave and must draw nothing, leaving the picture entirely black.
    const auto none = test::paintImage (24, 12, [] (juce::Graphics& g)
                                        { drawWaveIcon (g, { 1.0f, 1.0f, 22.0f, 10.0f }, 5, juce::Colours::white); });
    EXPECT_EQ (test::meanBrightness (none, none.getBounds()), 0.0f);
}

// Compares a labelled button with one whose label is empty, so that light in the rows under the
// button can be put down to the text.
TEST_F (LabeledControls, LabelIsDrawnUnderTheControl)
{
    LedButton led (context, "od_on", "ON");
    led.setLookAndFeel (&lookAndFeel);
    led.setSize (58, 44);
    const auto image = test::paintComponent (led);
    // The label takes the bottom 16 of 44 rows, from row 28, just below the button, which ends at
    // row 27.
    EXPECT_GT (test::meanBrightness (image, { 0, 28, 58, 16 }), 0.02f);

    LedButton unlabelled (context, "od_on", "");
    unlabelled.setLookAndFeel (&lookAndFeel);
    unlabelled.setSize (58, 44);
    const auto blank = test::paintComponent (unlabelled);
    EXPECT_EQ (test::meanBrightness (blank, { 0, 30, 58, 14 }), 0.0f);

    led.setLookAndFeel (nullptr);
    unlabelled.setLookAndFeel (nullptr);
}

} // namespace
} // namespace brixolan
