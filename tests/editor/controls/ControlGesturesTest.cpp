#include "BrixolanEditor.h"
#include "BrixolanProcessor.h"
#include "DesktopPointer.h"
#include "FindComponent.h"
#include "GestureLog.h"
#include "MessageLoop.h"
#include "PanelFixture.h"
#include "ScopedTemporaryHome.h"
#include "controls/LabeledFader.h"
#include "controls/LabeledKnob.h"
#include "controls/MorphFader.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace brixolan
{
namespace
{

using test::findComponent;
using test::GestureLog;

// The slider of the editor's knob or fader for that parameter, or null.
juce::Slider* findSlider (juce::Component& editor, const juce::String& id)
{
    if (auto* knob = findComponent<LabeledKnob> (editor, [&] (LabeledKnob& k) { return k.getParameterId() == id; }))
        return &knob->getSlider();

    if (auto* fader = findComponent<LabeledFader> (editor, [&] (LabeledFader& f) { return f.getParameterId() == id; }))
        return &fader->getSlider();

    return nullptr;
}

// An editor over a real processor inside a window of the host's, the way a
// host embeds it, driven with pointer events through that window.
class EditorGestures : public ::testing::Test
{
protected:
    EditorGestures()
    {
        processor.setRateAndBufferSizeDetails (48000.0, 512);
        processor.prepareToPlay (48000.0, 512);
    }

    void openEditor()
    {
        editor.reset (processor.createEditor());
        ASSERT_NE (editor, nullptr);
        window.setSize (editor->getWidth(), editor->getHeight());
        window.addAndMakeVisible (*editor);
    }

    test::ScopedTemporaryHome home;
    BrixolanProcessor processor;
    GestureLog log { processor };
    juce::Component window;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

// Every knob and fader of the panel: one of each kind and place.
struct ControlCase
{
    const char* kind;
    const char* parameterId;
};

const ControlCase controlCases[] {
    { "large section knob", "filter_cutoff" },
    { "small section knob", "lfo1_rate" },
    { "fader", "aenv_sustain" },
    { "morph fader", "osc1_morph" },
    { "small header knob", "tube_drive" },
    { "large header knob", "master_volume" },
};

// How the editor goes away while the user still holds the button down.
struct ClosingCase
{
    const char* name;
    bool windowClosedFirst; // the host takes its window off the screen before it deletes the editor
};

const ClosingCase closingCases[] {
    { "editor deleted on screen", false },
    { "host window closed", true },
};

// A host that records automation in touch mode holds a parameter from the
// begin of its gesture to its end: a control that goes away in mid-drag
// must end the gesture its drag began, once, or the parameter stays held.
TEST_F (EditorGestures, ClosingTheEditorInMidDragEndsTheDragsGesture)
{
    for (const auto& closing : closingCases)
    {
        for (const auto& control : controlCases)
        {
            for (const auto modifiers : { juce::ModifierKeys(), juce::ModifierKeys (juce::ModifierKeys::ctrlModifier) })
            {
                const auto name = juce::String (closing.name) + ", " + control.kind + " " + control.parameterId
                                  + (modifiers.isCtrlDown() ? ", drag with ctrl" : "");
                const auto beginsBefore = log.begins (control.parameterId);
                const auto endsBefore = log.ends (control.parameterId);

                openEditor();
                ASSERT_NE (editor, nullptr) << name;
                auto* slider = findSlider (*editor, control.parameterId);
                ASSERT_NE (slider, nullptr) << name;

                {
                    test::DesktopPointer pointer (window);
                    const auto centre = pointer.centreOf (*slider);
                    pointer.press (centre, modifiers);
                    pointer.drag (centre.translated (0.0f, -12.0f));
                    pointer.drag (centre.translated (0.0f, -24.0f));

                    ASSERT_EQ (log.begins (control.parameterId), beginsBefore + 1) << name << ": " << log.describe (control.parameterId);
                    ASSERT_EQ (log.ends (control.parameterId), endsBefore) << name << ": " << log.describe (control.parameterId);

                    if (closing.windowClosedFirst)
                        window.removeFromDesktop();

                    editor.reset();

                    EXPECT_EQ (log.ends (control.parameterId), endsBefore + 1) << name << ": " << log.describe (control.parameterId);
                    EXPECT_TRUE (log.held().isEmpty()) << name << ": held " << log.held().joinIntoString (", ");

                    // The button comes up after the window has gone.
                    pointer.release (centre.translated (0.0f, -24.0f));
                }

                test::dispatchPendingMessages();
                EXPECT_EQ (log.begins (control.parameterId), beginsBefore + 1) << name << ": " << log.describe (control.parameterId);
                EXPECT_EQ (log.ends (control.parameterId), endsBefore + 1) << name << ": " << log.describe (control.parameterId);
            }
        }
    }

    EXPECT_TRUE (log.unmatchedEnds().isEmpty()) << log.unmatchedEnds().joinIntoString (", ");
    EXPECT_TRUE (log.held().isEmpty()) << "held " << log.held().joinIntoString (", ");
}

// A control on its own, deleted after each of the things a user does to it:
// each gesture that began ends once, and none ends that did not begin. A
// control whose parameter is missing is unbound: it begins no gesture and so
// ends none either.
class ControlGestures : public test::PanelFixture
{
protected:
    GestureLog log { processor };
};

TEST_F (ControlGestures, EachGestureEndsOnceWhateverTheControlWasDoingWhenDeleted)
{
    struct Action
    {
        const char* name;
        std::function<void (test::DesktopPointer&, juce::Point<float> centre)> act;
        int gestures; // the gestures it begins
    };

    const std::vector<Action> actions {
        { "nothing", [] (test::DesktopPointer&, juce::Point<float>) {}, 0 },
        { "a press held still", [] (test::DesktopPointer& p, juce::Point<float> c) { p.press (c); }, 1 },
        { "a drag held", [] (test::DesktopPointer& p, juce::Point<float> c) { p.press (c); p.drag (c.translated (0.0f, -20.0f)); }, 1 },
        { "a finished drag", [] (test::DesktopPointer& p, juce::Point<float> c)
          { p.press (c); p.drag (c.translated (0.0f, -20.0f)); p.release (c.translated (0.0f, -20.0f)); }, 1 },
        { "a finished drag, then a second one held", [] (test::DesktopPointer& p, juce::Point<float> c)
          { p.press (c); p.drag (c.translated (0.0f, -20.0f)); p.release (c.translated (0.0f, -20.0f));
            p.press (c); p.drag (c.translated (0.0f, 10.0f)); }, 2 },
        { "an Alt-click still held", [] (test::DesktopPointer& p, juce::Point<float> c)
          { p.press (c, juce::ModifierKeys::altModifier); }, 1 },
        { "a double-click", [] (test::DesktopPointer& p, juce::Point<float> c) { p.doubleClick (c); }, 3 },
        { "a wheel turn", [] (test::DesktopPointer& p, juce::Point<float> c) { p.wheel (c, 0.5f); }, 1 },
    };

    struct Control
    {
        const char* kind;
        const char* parameterId;
        std::function<std::unique_ptr<PanelControl>()> make;
        std::function<juce::Slider& (PanelControl&)> slider;
        bool bound = true;
    };

    const auto knobSlider = [] (PanelControl& c) -> juce::Slider& { return static_cast<LabeledKnob&> (c).getSlider(); };
    const auto faderSlider = [] (PanelControl& c) -> juce::Slider& { return static_cast<LabeledFader&> (c).getSlider(); };

    const std::vector<Control> controls {
        { "large knob", "filter_cutoff",
          [&] { return std::make_unique<LabeledKnob> (context, "filter_cutoff", "CUTOFF", KnobStyle::Large); }, knobSlider },
        { "small knob", "filter_reso",
          [&] { return std::make_unique<LabeledKnob> (context, "filter_reso", "RESONANCE", KnobStyle::Small); }, knobSlider },
        { "fader", "aenv_sustain",
          [&] { return std::make_unique<LabeledFader> (context, "aenv_sustain", "SUSTAIN", 120); }, faderSlider },
        { "morph fader", "osc2_morph",
          [&] { return std::make_unique<MorphFader> (context, "osc2_morph", "WAVE MORPH"); }, faderSlider },
        { "unbound knob", "no_such_id",
          [&] { return std::make_unique<LabeledKnob> (context, "no_such_id", "NONE", KnobStyle::Small); }, knobSlider, false },
        { "unbound fader", "no_such_id",
          [&] { return std::make_unique<LabeledFader> (context, "no_such_id", "NONE", 120); }, faderSlider, false },
    };

    for (const auto& control : controls)
    {
        for (const auto& action : actions)
        {
            const auto name = juce::String (control.kind) + " " + control.parameterId + ", " + action.name;
            const auto beginsBefore = log.begins (control.parameterId);
            const auto endsBefore = log.ends (control.parameterId);
            const auto eventsBefore = log.numGestureEvents();
            const auto gestures = control.bound ? action.gestures : 0;

            // Starts from the middle of the range, so that every action moves
            // the value (the framework begins a gesture either way).
            if (control.bound)
                setPlain (control.parameterId, parameter (control.parameterId).convertFrom0to1 (0.5f));

            juce::Component window;
            window.setSize (200, 200);
            auto made = control.make();
            made->setBounds (20, 20, made->getPreferredSize().width, made->getPreferredSize().height);
            window.addAndMakeVisible (*made);

            {
                test::DesktopPointer pointer (window);
                const auto centre = pointer.centreOf (control.slider (*made));
                action.act (pointer, centre);

                EXPECT_EQ (log.begins (control.parameterId), beginsBefore + gestures) << name << ": " << log.describe (control.parameterId);

                made.reset();

                EXPECT_EQ (log.ends (control.parameterId), endsBefore + gestures) << name << ": " << log.describe (control.parameterId);
                EXPECT_TRUE (log.held().isEmpty()) << name << ": held " << log.held().joinIntoString (", ");
            }

            test::dispatchPendingMessages();
            EXPECT_EQ (log.begins (control.parameterId), beginsBefore + gestures) << name << ": " << log.describe (control.parameterId);
            EXPECT_EQ (log.ends (control.parameterId), endsBefore + gestures) << name << ": " << log.describe (control.parameterId);
            EXPECT_TRUE (log.unmatchedEnds().isEmpty()) << name << ": " << log.unmatchedEnds().joinIntoString (", ");

            // Only the control's own parameter has gestures: begun and ended.
            EXPECT_EQ (log.numGestureEvents() - eventsBefore, 2 * gestures) << name;
        }
    }
}

} // namespace
} // namespace brixolan
