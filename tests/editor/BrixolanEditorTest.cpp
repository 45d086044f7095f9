/*
 * Opens the real editor on a real processor and checks it from outside: window limits, panel
 * scaling and layout, the process-wide default look-and-feel, the header display's overlay, and
 * repeated opening while audio renders. The fixture prepares the processor once per test, and
 * openEditor() hands each test an editor it owns. Editors are locals of the test bodies, so they
 * are gone before the fixture's processor is destroyed. The last test adds a second thread that
 * calls processBlock while the test's own thread opens, resizes, paints and closes editors; the
 * two meet in the processor and in an atomic block counter.
 */
#include "BrixolanEditor.h"
#include "BrixolanProcessor.h"
#include "controls/LabeledKnob.h"
#include "controls/StepSequencer.h"
#include "FindComponent.h"
#include "MessageLoop.h"
#include "ScopedTemporaryHome.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>

namespace brixolan
{
namespace
{

// Member order matters: home is constructed before the processor and destroyed after it, so the
// processor lives entirely within the temporary home.
class EditorWindowTest : public ::testing::Test
{
protected:
    EditorWindowTest()
    {
        processor.setRateAndBufferSizeDetails (48000.0, 512);
        processor.prepareToPlay (48000.0, 512);
    }

    std::unique_ptr<BrixolanEditor> openEditor()
    {
        // createEditor() returns an owning raw pointer, which the unique_ptr below takes over.
        // With an editor of another type the cast gives null; the EXPECT only records that, so
        // callers assert on the result before using it.
        auto* editor = dynamic_cast<BrixolanEditor*> (processor.createEditor());
        EXPECT_NE (editor, nullptr) << "createEditor does not return the instrument's own editor";
        return std::unique_ptr<BrixolanEditor> (editor);
    }

    test::ScopedTemporaryHome home;
    BrixolanProcessor processor;
};

// Renders blocks on its own thread, as a host does while the window opens
// and closes: back to back, offering the core to the other threads between
// blocks, so nothing depends on how fast either side runs.
class AudioThread : public juce::Thread
{
public:
    // The thread starts in the constructor's body, when processor and numBlocks are already
    // initialised and run() can use them.
    explicit AudioThread (BrixolanProcessor& p) : juce::Thread ("audio"), processor (p) { startThread(); }
    // Stopping here, before the members go, keeps run() from touching a destroyed counter; it
    // waits up to ten seconds for the current block to finish.
    ~AudioThread() override { stopThread (10000); }

    int getNumBlocks() const noexcept { return numBlocks.load(); }

    void run() override
    {
        juce::AudioBuffer<float> buffer (2, 512);
        int block = 0;

        while (! threadShouldExit())
        {
            juce::MidiBuffer midi;

            // A note starts in blocks 0, 40, 80 and so on. The counter is already incremented when
            // the pitch is computed, so the notes are 48 + 1 = 49, 48 + 41 % 24 = 65, 48 + 81 % 24
            // = 57, then 49 again. No note-offs are sent.
            if (block++ % 40 == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 48 + block % 24, 0.8f), 0);

            buffer.clear();
            processor.processBlock (buffer, midi);
            // Counted only after processBlock returns, so a higher count means a block rendered
            // completely.
            ++numBlocks;
            juce::Thread::yield();
        }
    }

private:
    BrixolanProcessor& processor;
    std::atomic<int> numBlocks { 0 };
};

TEST_F (EditorWindowTest, OpensAtItsInitialSizeWithItsLimitsAndAspectRatio)
{
    auto editor = openEditor();
    ASSERT_NE (editor, nullptr);

    EXPECT_EQ (editor->getWidth(), 1200);
    EXPECT_EQ (editor->getHeight(), 990);
    EXPECT_TRUE (editor->isResizable());

    auto* constrainer = editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMinimumWidth(), 800);
    EXPECT_EQ (constrainer->getMinimumHeight(), 660);
    EXPECT_EQ (constrainer->getMaximumWidth(), 2400);
    EXPECT_EQ (constrainer->getMaximumHeight(), 1980);
    // The expected ratio is divided in float and then widened: a double division gives a slightly
    // different number, which this nearly exact comparison would reject.
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), (double) (1200.0f / 990.0f));

    // A resize through the constrainer keeps the aspect ratio and the limits.
    juce::Rectangle<int> bounds (0, 0, 1500, 990);
    // Only the last flag is set, a drag of the right edge, so the height has to follow the width:
    // 1500 / 1.2121 is about 1237.5. The tolerance below absorbs the rounding to whole pixels.
    constrainer->checkBounds (bounds, editor->getBounds(), { 0, 0, 4000, 4000 }, false, false, false, true);
    EXPECT_NEAR ((double) bounds.getWidth() / bounds.getHeight(), 1200.0 / 990.0, 0.01);
}

TEST_F (EditorWindowTest, MainPanelIsAlwaysTheLogicalSizeScaledUniformly)
{
    auto editor = openEditor();
    ASSERT_NE (editor, nullptr);
    auto* panel = editor->getMainPanel();
    ASSERT_NE (panel, nullptr);

    struct Case { int width, height; float scale; };

    // The scale is the smaller of width / 1600 and height / 1320: 1600 x 990 gives min (1, 0.75) =
    // 0.75. The order of the cases matters, as all resize the same editor: a size with a zero side
    // keeps the scale before it, here the 0.625 of 1000 x 1320.
    for (const auto& c : { Case { 1200, 990, 0.75f }, Case { 800, 660, 0.5f }, Case { 2400, 1980, 1.5f },
                           Case { 1600, 1320, 1.0f }, Case { 1600, 990, 0.75f }, Case { 1000, 1320, 0.625f },
                           Case { 0, 990, 0.625f }, Case { 1200, 0, 0.625f }, Case { 0, 0, 0.625f },
                           Case { 961, 1000, 961.0f / 1600.0f } })
    {
        editor->setSize (c.width, c.height);
        const auto transform = panel->getTransform();

        EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (0, 0, 1600, 1320)) << c.width << " x " << c.height;
        EXPECT_FLOAT_EQ (transform.mat00, c.scale) << c.width << " x " << c.height;
        EXPECT_FLOAT_EQ (transform.mat11, c.scale) << c.width << " x " << c.height;
        EXPECT_FLOAT_EQ (transform.mat01, 0.0f);
        EXPECT_FLOAT_EQ (transform.mat10, 0.0f);
        // No translation even when the window's shape differs from the panel's: the panel stays at
        // the top left and the spare space falls to the right or below.
        EXPECT_FLOAT_EQ (transform.mat02, 0.0f);
        EXPECT_FLOAT_EQ (transform.mat12, 0.0f);
        EXPECT_FLOAT_EQ (editor->getPanelScale(), c.scale);
    }
}

TEST_F (EditorWindowTest, RowsOfTheMainPanel)
{
    auto editor = openEditor();
    ASSERT_NE (editor, nullptr);
    auto& panel = *editor->getMainPanel();

    // Bounds are in the panel's logical 1600 x 1320 pixels, before scaling. Each row spans x from
    // 24 to 1576, for example 984 + 592 = 1576, with gaps of 10 between neighbours.
    const std::pair<juce::Component*, juce::Rectangle<int>> expected[] = {
        { &panel.header, { 24, 16, 1552, 220 } },
        { panel.oscillatorSection.get(), { 24, 246, 650, 330 } },
        { panel.filterSection.get(), { 684, 246, 290, 330 } },
        { panel.envelopeSection.get(), { 984, 246, 592, 330 } },
        { panel.bassPadSection.get(), { 24, 584, 600, 150 } },
        { panel.driveSection.get(), { 634, 584, 520, 150 } },
        { panel.equalizerSection.get(), { 1164, 584, 412, 150 } },
        { panel.compressorSection.get(), { 24, 742, 470, 150 } },
        { panel.effectsSection.get(), { 504, 742, 1072, 150 } },
        { panel.arpSection.get(), { 24, 900, 1552, 156 } },
        { &panel.keyboardPanel, { 24, 1066, 1552, 238 } },
    };

    for (const auto& [component, bounds] : expected)
    {
        ASSERT_NE (component, nullptr);
        EXPECT_EQ (component->getBounds(), bounds) << component->getName();
        EXPECT_EQ (component->getParentComponent(), &panel);
        EXPECT_TRUE (component->isVisible());
    }

    // The keyboard panel lies on top; the sections come in member order.
    EXPECT_EQ (panel.getIndexOfChildComponent (&panel.keyboardPanel), panel.getNumChildComponents() - 1);
    // The header and the keyboard panel are not sections, so nine of the eleven components above
    // are counted.
    EXPECT_EQ (panel.collectSections().size(), 9);
    EXPECT_EQ (panel.collectSections().getFirst(), panel.oscillatorSection.get());
    EXPECT_EQ (panel.collectSections().getLast(), panel.arpSection.get());
}

TEST_F (EditorWindowTest, DefaultLookAndFeelFollowsTheEditorsOpenedAndReturnsToTheFrameworksOwn)
{
    BrixolanProcessor second;
    auto isFrameworks = [] { return dynamic_cast<BrixolanLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()) == nullptr; };

    ASSERT_TRUE (isFrameworks());

    auto a = openEditor();
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &a->getLookAndFeel());

    std::unique_ptr<juce::AudioProcessorEditor> b (second.createEditor());
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &b->getLookAndFeel());

    // Closing the newer editor does not hand the default back to the older one that is still open.
    b.reset();
    EXPECT_TRUE (isFrameworks());
    EXPECT_NE (&juce::LookAndFeel::getDefaultLookAndFeel(), &a->getLookAndFeel());

    // The remaining editor keeps drawing with its own look-and-feel.
    EXPECT_NE (dynamic_cast<BrixolanLookAndFeel*> (&a->getMainPanel()->header.getLookAndFeel()), nullptr);

    a.reset();
    EXPECT_TRUE (isFrameworks());

    // Closing in the order they were opened ends the same way.
    a = openEditor();
    b.reset (second.createEditor());
    // Here the older editor closes first, and the default is the framework's again although b is
    // still open.
    a.reset();
    EXPECT_TRUE (isFrameworks());
    b.reset();
    EXPECT_TRUE (isFrameworks());
}

using test::findComponent;

TEST_F (EditorWindowTest, TouchesOfHeaderAndSectionKnobsReachTheDisplayButStepKeysDoNot)
{
    auto editor = openEditor();
    ASSERT_NE (editor, nullptr);
    auto& display = editor->getMainPanel()->header.display;
    EXPECT_FALSE (display.describeScreen().showsOverlay);

    // The cutoff comes last on purpose: the end of the test expects its name to be still on the
    // overlay.
    for (const auto* id : { "tube_drive", "filter_cutoff" })
    {
        auto* knob = findComponent<LabeledKnob> (*editor, [&] (LabeledKnob& k) { return k.getParameterId() == id; });
        ASSERT_NE (knob, nullptr) << id;
        ASSERT_TRUE (knob->getSlider().onDragStart != nullptr);
        // Calls the slider's drag-start callback directly, so no pointer event or visible window
        // is needed.
        knob->getSlider().onDragStart();

        const auto screen = display.describeScreen();
        EXPECT_TRUE (screen.showsOverlay) << id;
        EXPECT_EQ (screen.overlayName,
                   processor.parameters.getParameter (id)->getName (24).toUpperCase()) << id;
    }

    // A step key toggles its step and leaves the overlay as it was.
    auto* steps = findComponent<StepSequencer> (*editor, [] (StepSequencer&) { return true; });
    ASSERT_NE (steps, nullptr);
    // The predicate accepts the first button the search meets, which has to be the key of step_01
    // for the check below.
    auto* key = findComponent<juce::TextButton> (*steps, [] (juce::TextButton&) { return true; });
    ASSERT_NE (key, nullptr);
    key->triggerClick();
    // triggerClick() only posts a message; the step changes when that message is dispatched. The
    // value below 0.5 then means off, so the step must have been on before.
    test::dispatchPendingMessages();
    EXPECT_LT (processor.parameters.getRawParameterValue ("step_01")->load(), 0.5f);
    EXPECT_EQ (display.describeScreen().overlayName,
               processor.parameters.getParameter ("filter_cutoff")->getName (24).toUpperCase());
}

TEST_F (EditorWindowTest, OpensAndClosesRepeatedlyOnScreenWhileAudioRuns)
{
    // Declared outside the loop, so rendering continues across every opening and closing, and
    // stops before the fixture's processor is destroyed.
    AudioThread audio (processor);

    for (int i = 0; i < 50; ++i)
    {
        // Read before the editor opens, so blocks rendered during the opening count towards the
        // three awaited below.
        const auto blocksBefore = audio.getNumBlocks();
        auto editor = openEditor();
        ASSERT_NE (editor, nullptr);
        editor->addToDesktop (0);
        editor->setVisible (true);
        editor->setSize (i % 2 == 0 ? 1200 : 800, i % 2 == 0 ? 990 : 660);

        // Open, with its timers and updates running, while the audio thread
        // renders a few blocks; now and then (at both sizes) it also paints
        // what it was asked to, at once.
        ASSERT_TRUE (test::runMessageLoopUntil ([&] { return audio.getNumBlocks() >= blocksBefore + 3; }))
            << "round " << i << ": " << audio.getNumBlocks() - blocksBefore << " blocks rendered";

        // Rounds 0, 10, 20 paint at 1200 x 990 and rounds 5, 15, 25 at 800 x 660, because
        // multiples of five alternate between even and odd.
        if (auto* peer = editor->getPeer(); peer != nullptr && i % 5 == 0)
            peer->performAnyPendingRepaintsNow();
    }

    // Delivers what the closed editors left in the message queue, so a late callback into one of
    // them would run within this test.
    test::dispatchPendingMessages();
    EXPECT_TRUE (dynamic_cast<BrixolanLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()) == nullptr);
}

} // namespace
} // namespace brixolan
