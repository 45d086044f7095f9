/*
 * Exercises HeaderPanel over a real BrixolanProcessor in two roles, hosted as a plug-in and run as
 * the standalone program. The wrapper type the processor is created with decides whether the
 * header has its AUDIO / MIDI button and how tall the output controls are. HeaderUnderTest
 * supplies processor, context and look for the layout and picture tests, which check child
 * indexes, pixel bounds and sampled colours at a fixed 1552 x 220. The last test clicks the
 * button, first without and then with the framework's standalone window, and pumps the message
 * loop before each look at the desktop.
 */
#include "ImageTesting.h"
#include "MessageLoop.h"
#include "controls/LabeledKnob.h"
#include "header/HeaderPanel.h"
#include "look/BrixolanLookAndFeel.h"
#include "look/Palette.h"

#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include <gtest/gtest.h>

#include <memory>

namespace brixolan
{
namespace
{

// A processor made the way a wrapper makes it, so it knows which wrapper
// hosts it.
std::unique_ptr<BrixolanProcessor> makeProcessorFor (juce::AudioProcessor::WrapperType wrapper)
{
    // The AudioProcessor constructor copies this type into its constant wrapperType, so it has to
    // be set before the processor is created and cannot be changed on it afterwards.
    juce::AudioProcessor::setTypeOfNextNewPlugin (wrapper);
    auto processor = std::make_unique<BrixolanProcessor>();
    // Reset at once, or a processor created later on this thread without a type of its own would
    // take over this one.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}

// A header over its own processor and context, in the editor's look, at its
// size in the main panel.
struct HeaderUnderTest
{
    // The processor is made in the initialiser list and the context filled in before the header is
    // built, because the header's constructor is handed both.
    explicit HeaderUnderTest (juce::AudioProcessor::WrapperType wrapper)
        : processor (makeProcessorFor (wrapper))
    {
        context.parameters = &processor->parameters;
        header = std::make_unique<HeaderPanel> (*processor, context);
        header->setLookAndFeel (&lookAndFeel);
        // Setting the size runs the layout. The pixel positions in the tests below hold for this
        // size only.
        header->setSize (1552, 220);
    }

    // The member order matters: destruction runs backwards, so the header goes first, while the
    // processor, context and look-and-feel it was given still exist.
    BrixolanLookAndFeel lookAndFeel;
    std::unique_ptr<BrixolanProcessor> processor;
    PanelContext context;
    std::unique_ptr<HeaderPanel> header;
};

// Looks at direct children only and goes by the visible text. A null result is a valid answer,
// which the plug-in case expects.
juce::TextButton* findSettingsButton (juce::Component& header)
{
    for (auto* child : header.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            if (button->getButtonText() == "AUDIO / MIDI")
                return button;

    return nullptr;
}

// Searches top-level windows by component name, which for a dialog window is its title. Null means
// no such window is on the desktop, and the settings test uses that to tell that the dialog is
// closed.
juce::Component* findDesktopWindow (const juce::String& name)
{
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (desktop.getComponent (i)->getName() == name)
            return desktop.getComponent (i);

    return nullptr;
}

// The standalone window's holder marks the whole process as the standalone
// program; put back what was there before.
struct ScopedLoadedAs
{
    ~ScopedLoadedAs() { juce::PluginHostType::jucePlugInClientCurrentWrapperType = previous; }
    // Read when the object is constructed, so the object must be declared before whatever changes
    // the type.
    const juce::AudioProcessor::WrapperType previous = juce::PluginHostType::jucePlugInClientCurrentWrapperType;
};

TEST (HeaderLayout, EveryChildInThePluginAndInTheStandaloneProgram)
{
    struct Knob
    {
        int child;
        const char* parameterId;
        const char* label;
        KnobStyle style;
    };

    // The missing indexes are other children: 0 brand plate, 1 tube window, 6 display, 8 meter.
    // These indexes must agree with the rows of the bounds table further down.
    const Knob knobs[] = { { 2, "tube_drive", "TUBE DRIVE", KnobStyle::Small },
                           { 3, "tube_bias", "BIAS", KnobStyle::Small },
                           { 4, "tube_warmth", "WARMTH", KnobStyle::Small },
                           { 5, "tube_mix", "TUBE MIX", KnobStyle::Small },
                           { 7, "master_volume", "VOLUME", KnobStyle::Large } };

    for (const auto standalone : { false, true })
    {
        HeaderUnderTest under (standalone ? juce::AudioProcessor::wrapperType_Standalone
                                          : juce::AudioProcessor::wrapperType_VST3);
        auto& header = *under.header;
        SCOPED_TRACE (standalone ? "standalone" : "plug-in");

        // Children in front-to-back order, the settings button last.
        ASSERT_EQ (header.getNumChildComponents(), standalone ? 10 : 9);
        EXPECT_NE (dynamic_cast<BrandPlate*> (header.getChildComponent (0)), nullptr);
        EXPECT_NE (dynamic_cast<TubeWindow*> (header.getChildComponent (1)), nullptr);
        EXPECT_EQ (header.getChildComponent (6), &header.display);
        EXPECT_NE (dynamic_cast<LevelMeter*> (header.getChildComponent (8)), nullptr);

        for (const auto& knob : knobs)
        {
            const auto* control = dynamic_cast<LabeledKnob*> (header.getChildComponent (knob.child));
            ASSERT_NE (control, nullptr) << knob.label;
            EXPECT_EQ (control->getParameterId(), knob.parameterId);
            EXPECT_EQ (control->getLabel(), knob.label);
            EXPECT_EQ (control->getStyle(), knob.style) << knob.label;
        }

        // In the standalone program the knob and meter give up 24 px for the button: 184 - 24 =
        // 160, so they end at 18 + 160 = 178, exactly where the button starts. The button ends at
        // 202, where they end in the plug-in.
        const auto shorter = standalone ? 24 : 0;
        // Row i belongs to child i, so reordering the header's children means reordering this
        // table as well.
        const juce::Rectangle<int> expected[] = {
            { 18, 16, 297, 188 },              // brand plate
            { 337, 18, 316, 184 },             // tube window
            { 659, 18, 69, 92 },               // TUBE DRIVE
            { 728, 18, 69, 92 },               // BIAS
            { 659, 110, 69, 92 },              // WARMTH
            { 728, 110, 69, 92 },              // TUBE MIX
            { 815, 12, 442, 196 },             // display
            { 1275, 18, 164, 184 - shorter },  // VOLUME
            { 1439, 18, 93, 184 - shorter },   // meter
        };

        for (int i = 0; i < 9; ++i)
        {
            EXPECT_EQ (header.getChildComponent (i)->getBounds(), expected[i]) << "child " << i;
            EXPECT_TRUE (header.getChildComponent (i)->isVisible()) << "child " << i;
        }

        auto* button = findSettingsButton (header);

        if (standalone)
        {
            ASSERT_NE (button, nullptr);
            EXPECT_EQ (header.getChildComponent (9), button);
            EXPECT_EQ (button->getName(), "AUDIO / MIDI");
            EXPECT_TRUE (button->isVisible());
            // The knob and meter together span x 1275 to 1532; the button runs from 1279 to 1528,
            // 4 px in from either side.
            EXPECT_EQ (button->getBounds(), juce::Rectangle<int> (1279, 178, 249, 24));
        }
        else
        {
            EXPECT_EQ (button, nullptr);
        }
    }
}

TEST (HeaderLayout, TooSmallAHeaderGivesEmptyGroupsAndNoNegativeSizes)
{
    // The standalone variant has the extra button, so its bounds are covered too.
    HeaderUnderTest under (juce::AudioProcessor::wrapperType_Standalone);
    auto& header = *under.header;

    // One size too narrow, one too low, one empty. The same header is resized each time, so bounds
    // left over from the size before would show up.
    for (const auto& size : { juce::Point<int> (27, 220), juce::Point<int> (1552, 23), juce::Point<int> (0, 0) })
    {
        header.setSize (size.x, size.y);

        for (auto* child : header.getChildren())
        {
            EXPECT_GE (child->getWidth(), 0);
            EXPECT_GE (child->getHeight(), 0);
            EXPECT_TRUE (child->getWidth() == 0 || child->getHeight() == 0)
                << child->getName() << " " << child->getBounds().toString() << " at " << size.toString();
        }

        // The picture is not inspected; this only requires that painting with empty children runs
        // through.
        test::paintImage (64, 240, [&] (juce::Graphics& g) { header.paintEntireComponent (g, false); });
    }
}

TEST (HeaderPicture, OutlinesLabelStripsAndScrewsWhereTheGroupsAre)
{
    HeaderUnderTest plugin (juce::AudioProcessor::wrapperType_VST3);
    test::savePictureIfAsked (test::paintComponent (*plugin.header), "header-plugin");

    HeaderUnderTest under (juce::AudioProcessor::wrapperType_Standalone);
    const auto picture = test::paintComponent (*under.header);
    test::savePictureIfAsked (picture, "header-standalone");
    const auto amber = Palette::amber.getARGB();

    // Solid parts of the label strips: the brand group's top and bottom, the
    // output group's top.
    EXPECT_EQ (picture.getPixelAt (100, 15).getARGB(), amber);
    EXPECT_EQ (picture.getPixelAt (100, 203).getARGB(), amber);
    EXPECT_EQ (picture.getPixelAt (1300, 15).getARGB(), amber);

    // Hatching after the solid part: amber and panel alternate along a row.
    int hatchChanges = 0;

    // Compares 94 neighbouring pairs. More than 16 changes means at least 18 alternating runs,
    // nine of them amber, which a solid strip or a bare panel cannot give.
    for (int x = 206; x < 300; ++x)
        hatchChanges += (picture.getPixelAt (x, 16).getARGB() == amber) != (picture.getPixelAt (x + 1, 16).getARGB() == amber);

    EXPECT_GT (hatchChanges, 16);

    // The tube and display groups have no strips, but an outline around both.
    EXPECT_NE (picture.getPixelAt (500, 15).getARGB(), amber);
    EXPECT_NE (picture.getPixelAt (1000, 10).getARGB(), amber);
    // Brightness alone could also come from an amber strip, so the check before it rules amber out
    // at the same pixel.
    EXPECT_GT (picture.getPixelAt (1000, 10).getRed(), 150);
    // x 327 lies in the gap between brand plate (ends at 315) and tube window (starts at 337);
    // 1261 lies between display (ends at 1257) and VOLUME (starts at 1275).
    EXPECT_GT (picture.getPixelAt (327, 100).getRed(), 150);
    EXPECT_GT (picture.getPixelAt (1261, 100).getRed(), 150);

    // A screw 9 px in from each corner of the panel: lighter than the panel.
    for (const auto& screw : { juce::Point<int> (11, 11), juce::Point<int> (1541, 11), juce::Point<int> (11, 209),
                               juce::Point<int> (1541, 209) })
        EXPECT_GT (test::meanBrightness (picture, { screw.x - 2, screw.y - 3, 2, 2 }), 0.3f) << screw.toString();
}

TEST (HeaderPicture, HatchingLeansRightAndStaysInsideItsArea)
{
    const auto background = juce::Colour (0xff18191c);
    // The image is 10 columns wider and 2 rows taller than the hatched area, leaving a margin in
    // which spilled paint would be seen.
    const auto hatched = test::paintImage (80, 12, [] (juce::Graphics& g)
    {
        HeaderPanel::drawHatching (g, { 0.0f, 0.0f, 70.0f, 10.0f }, Palette::amber);
    }, background);

    // Stripes every 7 px; in the bottom row a stripe covers about 4.5 .. 8,
    // in the top row the same stripe has moved right by the height.
    EXPECT_EQ (hatched.getPixelAt (5, 9).getARGB(), Palette::amber.getARGB());
    EXPECT_EQ (hatched.getPixelAt (9, 9).getARGB(), background.getARGB());
    // Nine rows up, the stripe from 4.5 .. 8 lies at 13.5 .. 17: pixel 15 is inside, 18 in the gap
    // before 20.5. Leaning left, a stripe would cover 16.5 .. 20 and both checks would fail.
    EXPECT_EQ (hatched.getPixelAt (15, 0).getARGB(), Palette::amber.getARGB());
    EXPECT_EQ (hatched.getPixelAt (18, 0).getARGB(), background.getARGB());
    // A stripe fills 3.5 of every 7 px, so the mean should be midway between the two colours.
    EXPECT_NEAR (test::meanBrightness (hatched, { 0, 0, 70, 10 }),
                 0.5f * (Palette::amber.getPerceivedBrightness() + background.getPerceivedBrightness()), 0.05f);

    // Nothing outside the area, nothing at all for an empty one.
    for (int x = 70; x < 80; ++x)
        EXPECT_EQ (hatched.getPixelAt (x, 5).getARGB(), background.getARGB());

    for (int y = 10; y < 12; ++y)
        EXPECT_EQ (hatched.getPixelAt (30, y).getARGB(), background.getARGB());

    const auto blank = test::paintImage (20, 20, [] (juce::Graphics&) {}, background);
    EXPECT_TRUE (test::imagesEqual (blank, test::paintImage (20, 20, [] (juce::Graphics& g)
    {
        HeaderPanel::drawHatching (g, { 5.0f, 5.0f, 0.0f, 10.0f }, Palette::amber);
        HeaderPanel::drawHatching (g, { 5.0f, 5.0f, 10.0f, 0.0f }, Palette::amber);
    }, background)));
}

TEST (HeaderSettingsButton, OpensTheFrameworksAudioAndMidiSettingsInTheStandaloneProgram)
{
    // Declared first and so destroyed last, after the window and its holder.
    const ScopedLoadedAs restoreLoadedAs;
    const juce::String dialogTitle ("Audio/MIDI Settings");

    {
        // A processor made as standalone but without the standalone window
        // finds no holder: the click does nothing.
        HeaderUnderTest under (juce::AudioProcessor::wrapperType_Standalone);
        auto* button = findSettingsButton (*under.header);
        ASSERT_NE (button, nullptr);
        button->triggerClick();
        // triggerClick only posts a message; without this the check would run before the click was
        // handled and prove nothing.
        test::dispatchPendingMessages();
        EXPECT_EQ (findDesktopWindow (dialogTitle), nullptr);
    }

    // The standalone program's window, with its holder and the processor it
    // made.
    juce::StandaloneFilterWindow window ("BRIXOLAN", juce::Colours::black, nullptr, false);
    auto* holder = juce::StandalonePluginHolder::getInstance();
    ASSERT_NE (holder, nullptr);
    // The holder owns this processor. The window is declared before the header, so the header is
    // gone before its processor is.
    auto* processor = dynamic_cast<BrixolanProcessor*> (holder->processor.get());
    ASSERT_NE (processor, nullptr);
    ASSERT_EQ (processor->wrapperType, juce::AudioProcessor::wrapperType_Standalone);

    PanelContext context;
    context.parameters = &processor->parameters;
    HeaderPanel header (*processor, context);
    header.setSize (1552, 220);
    auto* button = findSettingsButton (header);
    ASSERT_NE (button, nullptr);

    button->triggerClick();
    test::dispatchPendingMessages();
    auto* dialog = dynamic_cast<juce::DialogWindow*> (findDesktopWindow (dialogTitle));
    ASSERT_NE (dialog, nullptr);
    EXPECT_TRUE (dialog->isCurrentlyModal());

    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    // Cancelling ends the modal state, but the dialog is deleted from the message loop. The dialog
    // pointer must not be used after this, hence the new search by name.
    test::dispatchPendingMessages();
    EXPECT_EQ (findDesktopWindow (dialogTitle), nullptr);
}

} // namespace
} // namespace brixolan
