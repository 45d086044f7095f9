#include "DisplayFixture.h"
#include "FactoryPresets.h"
#include "header/PresetBrowser.h"
#include "header/PresetEncoder.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <limits>
#include <set>
#include <typeinfo>

namespace brixolan::test
{
namespace
{

constexpr int intMax = std::numeric_limits<int>::max();
constexpr int intMin = std::numeric_limits<int>::min();

//==============================================================================
struct StepCase
{
    int current, numPresets, previous, next;
};

TEST (PresetBrowserIndexes, PreviousAndNextWrapAndNeverOverflow)
{
    const StepCase cases[] = {
        { 0, 11, 10, 1 },
        { 10, 11, 9, 0 },
        { 5, 11, 4, 6 },
        { 12, 13, 11, 0 },
        { 0, 1, 0, 0 },
        { 0, 0, 0, 0 },
        { 999, 11, (999 + 10) % 11, 1000 % 11 },
        { intMax, 11, (int) (((juce::int64) intMax + 10) % 11), (int) (((juce::int64) intMax + 1) % 11) },
        // Negative indexes come only from a damaged host state; what is left
        // negative is clamped to the first preset by loading.
        { -5, 11, 5, -4 },
        { intMin, 11, (int) (((juce::int64) intMin + 10) % 11), (int) (((juce::int64) intMin + 1) % 11) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.current) + " of " + juce::String (c.numPresets));
        EXPECT_EQ (PresetBrowser::previousIndex (c.current, c.numPresets), c.previous);
        EXPECT_EQ (PresetBrowser::nextIndex (c.current, c.numPresets), c.next);
    }
}

TEST (PresetBrowserIndexes, EncoderStepsWrapBothWaysForAnyCount)
{
    struct Case
    {
        int current;
        juce::int64 steps;
        int numPresets, expected;
    };

    const Case cases[] = {
        { 9, 3, 11, 1 },
        { 0, -2, 11, 9 },
        { 10, 1, 11, 0 },
        { 0, -1, 11, 10 },
        { 4, 0, 11, 4 },
        { 3, 11 * 1000 + 2, 11, 5 },
        { 3, -11 * 1000 - 2, 11, 1 },
        { intMax, 1, 11, (int) (((juce::int64) intMax + 1) % 11) },
        { intMax, std::numeric_limits<juce::int64>::max(), 11,
          (int) ((intMax % 11 + std::numeric_limits<juce::int64>::max() % 11) % 11) },
        { intMin, -1, 11, (int) ((((juce::int64) intMin - 1) % 11 + 11) % 11) },
        { -5, 0, 11, 6 },
        { 7, 5, 1, 0 },
        { 7, 5, 0, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.current) + " + " + juce::String (c.steps) + " of " + juce::String (c.numPresets));
        const auto result = PresetBrowser::steppedIndex (c.current, c.steps, c.numPresets);
        EXPECT_EQ (result, c.expected);
        EXPECT_TRUE (result >= 0 && result < juce::jmax (c.numPresets, 1));
    }
}

TEST (PresetBrowserIndexes, PresetNumbersHaveAtLeastThreeDigits)
{
    const std::pair<int, const char*> cases[] = {
        { 0, "001" }, { 10, "011" }, { 98, "099" }, { 998, "999" }, { 999, "1000" },
        { intMax, "2147483648" }, { -1, "---" }, { intMin, "---" },
    };

    for (const auto& [index, text] : cases)
        EXPECT_EQ (PresetBrowser::presetNumberText (index), juce::String (text)) << index;

    EXPECT_EQ (PresetBrowser::menuItemText (10, "NOISE DRONE"), "011  NOISE DRONE");
}

//==============================================================================
class PresetBrowserTest : public DisplayFixture
{
protected:
    // The items of a menu, separators included, as (text, ID, ticked, enabled).
    struct Item
    {
        juce::String text;
        int id;
        bool ticked, enabled;
        const juce::PopupMenu* subMenu;
    };

    static std::vector<Item> itemsOf (const juce::PopupMenu& menu)
    {
        std::vector<Item> items;

        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            items.push_back ({ item.isSeparator ? "-" : item.text, item.itemID, item.isTicked, item.isEnabled,
                               item.subMenu.get() });
        }

        return items;
    }

    // Every preset item of the menu's submenus, by ID.
    static std::map<int, Item> presetItemsOf (const juce::PopupMenu& menu)
    {
        std::map<int, Item> items;

        for (const auto& entry : itemsOf (menu))
            if (entry.subMenu != nullptr)
                for (const auto& item : itemsOf (*entry.subMenu))
                    items.emplace (item.id, item);

        return items;
    }

    juce::PopupMenu openMenu()
    {
        click ("MENU");
        EXPECT_TRUE (lastMenuCallback != nullptr) << "the MENU button shows the menu";
        return lastMenu;
    }

    // Chooses a menu result as the framework delivers it: asynchronously.
    void choose (int result)
    {
        ASSERT_TRUE (lastMenuCallback != nullptr);
        auto callback = lastMenuCallback;
        juce::MessageManager::callAsync ([callback, result] { callback (result); });
        dispatchPendingMessages();
    }

    void press (juce::AlertWindow& window, int keyCode)
    {
        static_cast<juce::Component&> (window).keyPressed (juce::KeyPress (keyCode));
        dispatchPendingMessages();
    }

    juce::AlertWindow& openSaveDialog()
    {
        click ("SAVE");
        auto* dialog = modalAlert();
        EXPECT_NE (dialog, nullptr);
        EXPECT_EQ (dialog->getName(), "SAVE PRESET");
        return *dialog;
    }

    // An alert's message as the window gives it to a screen reader, after
    // its title and ". ".
    static juce::String reportText (const juce::AlertWindow& alert)
    {
        const auto text = alert.getDescription();
        const auto prefix = alert.getName() + ". ";
        EXPECT_TRUE (text.startsWith (prefix)) << text;
        return text.substring (prefix.length());
    }

    juce::StringArray filesInPresetFolder() const
    {
        juce::StringArray names;

        for (const auto& f : presetFolder().findChildFiles (juce::File::findFilesAndDirectories, false))
            names.add (f.getFileName());

        names.sort (true);
        return names;
    }

    // A mouse event on the encoder at a position, the press having been at
    // pressPosition.
    juce::MouseEvent encoderEvent (juce::Point<float> position, juce::Point<float> pressPosition, int millisecond)
    {
        const auto time = juce::Time (1700000000000 + millisecond);
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, {},
                                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                 juce::MouseInputSource::defaultTiltY, &encoder(), &encoder(), time, pressPosition,
                                 time, 1, position != pressPosition);
    }

    int eventTime = 0;
};

//==============================================================================
TEST_F (PresetBrowserTest, PrevAndNextWrapAroundTheList)
{
    click ("PREV");
    EXPECT_EQ (currentIndex(), 10);
    EXPECT_EQ (processor.presetManager.getCurrentName(), "NOISE DRONE");
    click ("NEXT");
    EXPECT_EQ (currentIndex(), 0);
    click ("NEXT");
    EXPECT_EQ (currentIndex(), 1);
    click ("PREV");
    EXPECT_EQ (currentIndex(), 0);

    // With user presets the list goes on through them.
    writeUserPreset ("A.brixolan");
    writeUserPreset ("B.brixolan");
    processor.presetManager.rescanUserPresets();
    click ("PREV");
    EXPECT_EQ (currentIndex(), 12);
    EXPECT_EQ (display->describeScreen().presetLine, "013 B");
    click ("NEXT");
    EXPECT_EQ (currentIndex(), 0);

    // An index a host state carried from the integer limit steps without
    // overflowing, to a preset of the list.
    processor.presetManager.setCurrentPreset (intMax, "FAR AWAY");
    click ("NEXT");
    EXPECT_EQ (currentIndex(), (int) (((juce::int64) intMax + 1) % 13));
    processor.presetManager.setCurrentPreset (intMax, "FAR AWAY");
    click ("PREV");
    EXPECT_EQ (currentIndex(), (int) (((juce::int64) intMax + 12) % 13));
}

TEST_F (PresetBrowserTest, PageCyclesTheFourPages)
{
    std::vector<int> pages { display->getDisplayPage() };

    for (int i = 0; i < 5; ++i)
    {
        click ("PAGE");
        pages.push_back (display->getDisplayPage());
    }

    EXPECT_EQ (pages, (std::vector<int> { DisplayPanel::Wave, DisplayPanel::Filter, DisplayPanel::Fx,
                                          DisplayPanel::Info, DisplayPanel::Wave, DisplayPanel::Filter }));
}

//==============================================================================
// One detent of drag and one notch of the wheel move one preset, in either
// direction, wrapping at the ends of the list.
TEST_F (PresetBrowserTest, TheEncoderMovesOnePresetPerDetentOrNotch)
{
    constexpr auto detent = (float) PresetEncoder::pixelsPerDetent;
    const juce::Point<float> centre (29.0f, 29.0f);

    struct Gesture
    {
        const char* what;
        std::function<void()> make;
        int from, expected;
    };

    const auto drag = [this, centre] (std::vector<juce::Point<float>> moves)
    {
        encoder().mouseDown (encoderEvent (centre, centre, ++eventTime));

        for (auto move : moves)
            encoder().mouseDrag (encoderEvent (centre + move, centre, ++eventTime));

        encoder().mouseUp (encoderEvent (centre + moves.back(), centre, ++eventTime));
    };

    const auto wheel = [this, centre] (float deltaY, bool smooth)
    {
        encoder().mouseWheelMove (encoderEvent (centre, centre, ++eventTime), { 0.0f, deltaY, false, smooth, false });
    };

    const Gesture gestures[] = {
        { "one detent right", [&] { drag ({ { detent, 0.0f } }); }, 3, 4 },
        { "one detent up", [&] { drag ({ { 0.0f, -detent } }); }, 3, 4 },
        { "one detent left", [&] { drag ({ { -detent, 0.0f } }); }, 3, 2 },
        { "most of a detent", [&] { drag ({ { detent - 1.0f, 0.0f } }); }, 3, 3 },
        { "three detents in one event", [&] { drag ({ { 3.0f * detent, 0.0f } }); }, 3, 6 },
        { "pixel by pixel over two detents", [&] { std::vector<juce::Point<float>> moves;
                                                   for (int x = 1; x <= 2 * (int) detent; ++x)
                                                       moves.push_back ({ (float) x, 0.0f });
                                                   drag (moves); }, 3, 5 },
        { "out two detents and back one", [&] { drag ({ { 2.0f * detent, 0.0f }, { detent, 0.0f } }); }, 3, 4 },
        { "past the last", [&] { drag ({ { 2.0f * detent, 0.0f } }); }, 10, 1 },
        { "before the first", [&] { drag ({ { 0.0f, detent } }); }, 0, 10 },
        { "a notch up", [&] { wheel (50.0f / 256.0f, false); }, 3, 4 },
        { "a notch down", [&] { wheel (-50.0f / 256.0f, false); }, 3, 2 },
        { "a large notch", [&] { wheel (1.0f, false); }, 3, 4 },
        { "three notches", [&] { wheel (0.2f, false); wheel (0.2f, false); wheel (0.2f, false); }, 9, 1 },
        { "a notch down from the first", [&] { wheel (-0.2f, false); }, 0, 10 },
        { "smooth scrolling", [&] { for (int i = 0; i < 4; ++i) wheel (0.1f, true); }, 3, 5 },
    };

    for (const auto& gesture : gestures)
    {
        SCOPED_TRACE (gesture.what);
        processor.presetManager.loadPreset (gesture.from);
        gesture.make();
        EXPECT_EQ (currentIndex(), gesture.expected);
    }
}

// Changes of the encoder's value of any cause step by their whole amount.
TEST_F (PresetBrowserTest, EncoderValueChangesStepByTheirWholeAmount)
{
    const auto change = [this] (double by) { encoder().setValue (encoder().getValue() + by, juce::sendNotificationSync); };

    processor.presetManager.loadPreset (9);
    change (3.0);
    EXPECT_EQ (currentIndex(), 1);

    processor.presetManager.loadPreset (0);
    change (-2.0);
    EXPECT_EQ (currentIndex(), 9);

    // The framework keeps the value on whole steps, so no fraction moves it.
    change (0.4);
    EXPECT_EQ (currentIndex(), 9);
}

//==============================================================================
TEST_F (PresetBrowserTest, TheMenuGroupsThePresetsByCategoryWithTheCommandsLast)
{
    processor.presetManager.loadPreset (5);
    const auto menu = openMenu();
    const auto items = itemsOf (menu);

    std::vector<juce::String> texts;

    for (const auto& item : items)
        texts.push_back (item.text);

    EXPECT_EQ (texts, (std::vector<juce::String> { "INIT", "PAD", "BASS", "ARP", "LEAD", "KEYS", "FX", "-",
                                                   "INIT PATCH", "SAVE AS...", "RESCAN USER PRESETS" }));

    for (size_t i = 8; i < items.size(); ++i)
    {
        EXPECT_TRUE (items[i].enabled && ! items[i].ticked) << items[i].text;
        EXPECT_GT (items[i].id, numFactory) << "a command is no preset item";
    }

    std::set<int> commandIds { items[8].id, items[9].id, items[10].id };
    EXPECT_EQ (commandIds.size(), 3u);

    // Each category's submenu holds its presets, in list order.
    const std::map<juce::String, std::vector<juce::String>> expected {
        { "INIT", { "001  INIT" } },
        { "PAD", { "002  COBALT PAD", "007  AMBER STRINGS" } },
        { "BASS", { "003  DEEP SUB BASS", "004  TUBE REESE", "009  WOBBLE MONSTER" } },
        { "ARP", { "005  ACID MORPH 303", "010  GLASS SEQUENCE" } },
        { "LEAD", { "006  FUZZ LEAD" } },
        { "KEYS", { "008  PULSE KEYS" } },
        { "FX", { "011  NOISE DRONE" } },
    };

    for (size_t i = 0; i < 7; ++i)
    {
        ASSERT_NE (items[i].subMenu, nullptr);
        std::vector<juce::String> presetTexts;

        for (const auto& item : itemsOf (*items[i].subMenu))
        {
            presetTexts.push_back (item.text);
            const auto index = item.text.getIntValue() - 1;
            EXPECT_EQ (item.id, index + 1);
            EXPECT_TRUE (item.enabled);
            EXPECT_EQ (item.ticked, index == 5) << item.text;
        }

        EXPECT_EQ (presetTexts, expected.at (items[i].text)) << items[i].text;
    }
}

TEST_F (PresetBrowserTest, UserPresetsComeLastAndTheTickFollowsTheCurrentPreset)
{
    writeUserPreset ("b.brixolan");
    writeUserPreset ("A.brixolan");
    processor.presetManager.rescanUserPresets();
    processor.presetManager.loadPreset (12);

    const auto menu = openMenu();
    const auto items = itemsOf (menu);
    ASSERT_EQ (items.size(), 12u);
    EXPECT_EQ (items[7].text, "USER");
    ASSERT_NE (items[7].subMenu, nullptr);

    const auto user = itemsOf (*items[7].subMenu);
    ASSERT_EQ (user.size(), 2u);
    EXPECT_EQ (user[0].text, "012  A");
    EXPECT_EQ (user[0].id, 12);
    EXPECT_FALSE (user[0].ticked);
    EXPECT_EQ (user[1].text, "013  B");
    EXPECT_EQ (user[1].id, 13);
    EXPECT_TRUE (user[1].ticked);

    // After a host state restored an index outside the list, nothing is ticked.
    processor.presetManager.setCurrentPreset (999, "ELSEWHERE");

    for (const auto& [id, item] : presetItemsOf (openMenu()))
        EXPECT_FALSE (item.ticked) << item.text;
}

TEST_F (PresetBrowserTest, MenuChoicesLoadPresetsAndRunTheCommands)
{
    openMenu();

    choose (8); // "008  PULSE KEYS"
    EXPECT_EQ (currentIndex(), 7);
    EXPECT_NE (processor.parameters.getRawParameterValue ("chorus_on")->load(), 0.0f);

    choose (0); // dismissed
    EXPECT_EQ (currentIndex(), 7);

    choose (PresetBrowser::initPatchCommand);
    EXPECT_EQ (currentIndex(), 0);
    EXPECT_EQ (processor.parameters.getRawParameterValue ("chorus_on")->load(), 0.0f);

    writeUserPreset ("NEW.brixolan");
    choose (PresetBrowser::rescanCommand);
    EXPECT_EQ (processor.presetManager.getNumPresets(), numFactory + 1);
    EXPECT_EQ (currentIndex(), 0) << "a rescan changes no current factory preset";

    choose (PresetBrowser::saveAsCommand);
    auto* dialog = modalAlert();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getName(), "SAVE PRESET");
    press (*dialog, juce::KeyPress::escapeKey);
    EXPECT_EQ (modalAlert(), nullptr);
}

// The menu really shown: it opens at the MENU button and, dismissed, changes
// nothing.
TEST_F (PresetBrowserTest, TheShownMenuDismissedChangesNothing)
{
    showRealMenus = true;
    editor->addToDesktop (0);
    editor->setVisible (true);
    processor.presetManager.loadPreset (3);

    // Opened and checked without running the message loop in between: the
    // framework closes a menu by itself when its process loses the focus, as
    // it may on a display shared by other tests.
    button ("MENU").onClick();
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus()) << "the menu was open";

    // The dismissed menu's window goes once its modal state has ended, from
    // the message loop; asking again changes nothing meanwhile.
    EXPECT_TRUE (runMessageLoopUntil ([] { return ! juce::PopupMenu::dismissAllActiveMenus(); })) << "the menu is closed";
    EXPECT_EQ (currentIndex(), 3);
    editor->removeFromDesktop();
}

// With more than 10,000 user presets every item and command keeps its own ID.
TEST_F (PresetBrowserTest, TheCommandsWorkWithTenThousandAndOneUserPresets)
{
    const int numUser = 10001;

    for (int i = 0; i < numUser; ++i)
        writeUserPreset ("U" + juce::String (i).paddedLeft ('0', 5) + ".brixolan");

    processor.presetManager.rescanUserPresets();
    ASSERT_EQ (processor.presetManager.getNumPresets(), numFactory + numUser);

    const auto menu = openMenu();
    const auto presetItems = presetItemsOf (menu);
    ASSERT_EQ ((int) presetItems.size(), numFactory + numUser);
    EXPECT_EQ (presetItems.begin()->first, 1);
    EXPECT_EQ (presetItems.rbegin()->first, numFactory + numUser);
    EXPECT_EQ (presetItems.at (10001).text, "10001  U09989");

    const auto items = itemsOf (menu);
    ASSERT_EQ (items.size(), 12u);

    for (size_t i = 9; i < 12; ++i)
        EXPECT_EQ (presetItems.count (items[i].id), 0u) << items[i].text << " shares its ID with a preset";

    // The preset whose item ID the old commands used is a preset here.
    choose (10001);
    EXPECT_EQ (currentIndex(), 10000);
    EXPECT_EQ (processor.presetManager.getCurrentName(), "U09989");

    ASSERT_EQ (items[9].text, "INIT PATCH");
    ASSERT_EQ (items[10].text, "SAVE AS...");
    ASSERT_EQ (items[11].text, "RESCAN USER PRESETS");

    choose (items[11].id);
    EXPECT_EQ (currentIndex(), 10000);

    choose (items[9].id);
    EXPECT_EQ (currentIndex(), 0);

    choose (items[10].id);
    ASSERT_NE (modalAlert(), nullptr);
    press (*modalAlert(), juce::KeyPress::escapeKey);
}

//==============================================================================
TEST_F (PresetBrowserTest, SavingThroughTheDialogWritesThePresetAndMakesItCurrent)
{
    processor.presetManager.loadPreset (6);
    setPlain ("filter_cutoff", 777.0f);

    auto& dialog = openSaveDialog();
    auto* nameEditor = dialog.getTextEditor ("name");
    ASSERT_NE (nameEditor, nullptr);
    EXPECT_EQ (nameEditor->getText(), "AMBER STRINGS") << "the dialog opens with the current name";

    nameEditor->setText ("  my strings ");
    press (dialog, juce::KeyPress::returnKey);

    EXPECT_EQ (modalAlert(), nullptr) << "the dialog is closed and nothing reports a failure";
    EXPECT_EQ (filesInPresetFolder(), juce::StringArray ("MY STRINGS.brixolan"));
    EXPECT_EQ (currentIndex(), numFactory);
    EXPECT_EQ (display->describeScreen().presetLine, "012 MY STRINGS");

    processor.presetManager.loadPreset (0);
    processor.presetManager.loadPreset (numFactory);
    EXPECT_NEAR (processor.parameters.getRawParameterValue ("filter_cutoff")->load(), 777.0f, 0.01f);
}

TEST_F (PresetBrowserTest, CancellingTheDialogWritesNothing)
{
    processor.presetManager.loadPreset (2);

    auto& dialog = openSaveDialog();
    dialog.getTextEditor ("name")->setText ("NOT SAVED");
    press (dialog, juce::KeyPress::escapeKey);

    EXPECT_EQ (modalAlert(), nullptr);
    EXPECT_TRUE (filesInPresetFolder().isEmpty());
    EXPECT_EQ (currentIndex(), 2);
}

//==============================================================================
// The save dialog as a user meets it: in a real desktop window, typed into
// through the window's own key handling. The name field has the keyboard
// focus as soon as the window is up, with the proposed name selected, so that
// what the user types replaces it.
class SaveDialogOnScreen : public PresetBrowserTest
{
protected:
    void SetUp() override
    {
        editor->addToDesktop (0);
        editor->setVisible (true);
        ASSERT_TRUE (runMessageLoopUntil ([this] { return editor->isShowing(); })) << "the editor's window is up";

        lead = writeUserPreset ("MY LEAD.brixolan", "<BRIXOLAN><PARAM id=\"filter_cutoff\" value=\"640\"/></BRIXOLAN>");
        leadText = lead.loadFileAsString();
        processor.presetManager.rescanUserPresets();
        ASSERT_TRUE (processor.presetManager.loadPreset (numFactory));
        setPlain ("filter_cutoff", 3300.0f);
    }

    // What has the keyboard focus, for failure messages.
    static std::string describeFocus()
    {
        auto* focused = juce::Component::getCurrentlyFocusedComponent();

        if (focused == nullptr)
            return "nothing has the keyboard focus";

        return "the keyboard focus is on \"" + focused->getName().toStdString() + "\", a " + typeid (*focused).name();
    }

    // Whether the window system has given the window the focus. Other
    // tests' windows share the display and may take it at any moment; when
    // it has gone, the window asks for it back, as the user's click on it
    // would, and false is returned.
    static bool holdsTheFocus (juce::ComponentPeer& peer)
    {
        if (peer.isFocused())
            return true;

        peer.grabFocus();
        return false;
    }

    // Keys as the window system hands them to a window: the key goes down,
    // then it is pressed with its character.
    static void type (juce::ComponentPeer& peer, const juce::String& text)
    {
        for (auto c : text)
        {
            peer.handleKeyUpOrDown (true);
            peer.handleKeyPress ((int) c, c);
        }
    }

    static void pressReturn (juce::ComponentPeer& peer)
    {
        peer.handleKeyUpOrDown (true);
        peer.handleKeyPress (juce::KeyPress::returnKey, '\r');
    }

    // After SAVE: the dialog has gone and the display shows what was saved.
    void expectSavedAsWarmPad (juce::Component::SafePointer<juce::AlertWindow> dialog)
    {
        ASSERT_TRUE (runMessageLoopUntil ([&] { return dialog == nullptr; })) << "the dialog closes";
        EXPECT_EQ (modalAlert(), nullptr) << "nothing reports a failure";
        EXPECT_EQ (filesInPresetFolder(), juce::StringArray ("MY LEAD.brixolan", "WARM PAD.brixolan"));
        EXPECT_EQ (lead.loadFileAsString(), leadText) << "the preset of the proposed name is left as it was";
        EXPECT_EQ (display->describeScreen().presetLine, "013 WARM PAD");

        processor.presetManager.loadPreset (0);
        ASSERT_TRUE (processor.presetManager.loadPreset (numFactory + 1));
        EXPECT_NEAR (processor.parameters.getRawParameterValue ("filter_cutoff")->load(), 3300.0f, 1.0f)
            << "the new file holds the sound";
    }

    juce::File lead;
    juce::String leadText;
};

TEST_F (SaveDialogOnScreen, TheNameFieldTakesTheTypedNameAndReturnSavesUnderIt)
{
    auto& dialog = openSaveDialog();
    auto* field = dialog.getTextEditor ("name");
    auto* peer = dialog.getPeer();
    ASSERT_TRUE (field != nullptr && peer != nullptr);

    const auto focusedField = pollUntil ([&] { return field->hasKeyboardFocus (false); }, [&]
    {
        holdsTheFocus (*peer);
        dispatchOneMessageOrYield();
    });

    ASSERT_TRUE (focusedField) << describeFocus();
    EXPECT_EQ (field->getHighlightedText(), "MY LEAD") << "the proposed name is selected";

    // Typed at once, as a user types right after the window appears.
    type (*peer, "Warm Pad");
    EXPECT_EQ (field->getText(), "Warm Pad");
    pressReturn (*peer);

    expectSavedAsWarmPad (&dialog);
}

// The window system hands the dialog's window the focus at a time of its own
// (a window manager maps a new window when it likes): the focus that arrives
// then goes to the name field too.
TEST_F (SaveDialogOnScreen, TheFocusTheWindowGetsLaterGoesToTheNameField)
{
    auto& dialog = openSaveDialog();
    auto* field = dialog.getTextEditor ("name");
    auto* peer = dialog.getPeer();
    ASSERT_TRUE (field != nullptr && peer != nullptr);

    // Nothing in the dialog had the focus yet when the window got it. The
    // field can take the focus only while the window holds the window
    // system's focus; each time it does, the focus arrives once more.
    const auto focusWentToTheField = pollUntil ([&]
    {
        if (! holdsTheFocus (*peer))
            return false;

        juce::Component::unfocusAllComponents();
        peer->handleFocusGain();
        return field->hasKeyboardFocus (false);
    }, dispatchOneMessageOrYield);

    ASSERT_TRUE (focusWentToTheField) << describeFocus();
    EXPECT_EQ (field->getHighlightedText(), "MY LEAD");
    type (*peer, "Warm Pad");
    pressReturn (*peer);

    expectSavedAsWarmPad (&dialog);
}

// Makes a folder refuse new entries: by its permissions, or, where they do
// not bind (a test run with root rights), by the file system's immutable flag.
class ScopedReadOnlyFolder
{
public:
    explicit ScopedReadOnlyFolder (const juce::File& f) : folder (f)
    {
        ::chmod (path(), 0555);

        if (acceptsFiles())
            immutable = setImmutable (true);
    }

    ~ScopedReadOnlyFolder()
    {
        if (immutable)
            setImmutable (false);

        ::chmod (path(), 0755);
    }

    bool acceptsFiles() const
    {
        const auto probe = folder.getChildFile (".probe");
        const auto created = probe.create().wasOk();
        probe.deleteFile();
        return created;
    }

private:
    const char* path() const { return folder.getFullPathName().toRawUTF8(); }

    bool setImmutable (bool shouldBe) const
    {
        const auto fd = ::open (path(), O_RDONLY | O_DIRECTORY);

        if (fd < 0)
            return false;

        int flags = 0;
        auto ok = ::ioctl (fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = shouldBe ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ok && ::ioctl (fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close (fd);
        return ok;
    }

    juce::File folder;
    bool immutable = false;
};

TEST_F (PresetBrowserTest, ASaveIntoAReadOnlyFolderReportsTheFailure)
{
    processor.presetManager.loadPreset (4);
    ScopedReadOnlyFolder readOnly (presetFolder());

    if (readOnly.acceptsFiles())
        GTEST_SKIP() << "no way to make a folder read-only here";

    auto& dialog = openSaveDialog();
    dialog.getTextEditor ("name")->setText ("Nowhere");
    press (dialog, juce::KeyPress::returnKey);

    auto* report = modalAlert();
    ASSERT_NE (report, nullptr) << "the failure is reported";
    EXPECT_EQ (report->getName(), "SAVE FAILED");
    EXPECT_EQ (currentIndex(), 4);
    EXPECT_EQ (display->describeScreen().presetLine, "005 ACID MORPH 303");

    press (*report, juce::KeyPress::returnKey);
    EXPECT_EQ (modalAlert(), nullptr);
}

TEST_F (PresetBrowserTest, EveryFailedSaveIsReported)
{
    struct Case
    {
        const char* what;
        const char* typedName;
        std::function<void()> breakFolder;
        juce::StringArray reportSays;
    };

    const auto folderPath = presetFolder().getFullPathName();
    const juce::StringArray noName { "Spaces and / : * ? alone do not make a name.",
                                     "Please type another name. Nothing was saved." };

    const Case cases[] = {
        { "an empty name", "   ", [] {}, noName },
        { "a name empty once cleaned", " /// ", [] {}, noName },
        { "a folder where the file should go", "Blocked", [this] { presetFolder().getChildFile ("BLOCKED.brixolan").createDirectory();
                                                                    writeUserPreset ("BLOCKED.brixolan/inside.txt", "kept"); },
          { "The file \"BLOCKED.brixolan\" could not be written in the user preset folder:", folderPath, "Nothing was saved." } },
        { "a file where the folder should be", "Homeless", [this] { presetFolder().deleteRecursively();
                                                                   presetFolder().replaceWithText ("in the way"); },
          { "The file \"HOMELESS.brixolan\" could not be written in the user preset folder:", folderPath, "Nothing was saved." } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        presetFolder().deleteRecursively();
        presetFolder().createDirectory();
        processor.presetManager.rescanUserPresets();
        processor.presetManager.loadPreset (8);
        c.breakFolder();

        auto& dialog = openSaveDialog();
        dialog.getTextEditor ("name")->setText (c.typedName);
        press (dialog, juce::KeyPress::returnKey);

        auto* report = modalAlert();
        ASSERT_NE (report, nullptr);
        EXPECT_EQ (report->getName(), "SAVE FAILED");
        EXPECT_EQ (reportText (*report), c.reportSays.joinIntoString ("\n"));
        EXPECT_EQ (currentIndex(), 8);
        press (*report, juce::KeyPress::escapeKey);
        EXPECT_EQ (modalAlert(), nullptr);
    }

    presetFolder().deleteFile();
}

//==============================================================================
// A rescan from the menu keeps the current file current, and the tick on it.
TEST_F (PresetBrowserTest, RescanKeepsTheCurrentPresetAndItsTick)
{
    writeUserPreset ("M.brixolan");
    processor.presetManager.rescanUserPresets();
    processor.presetManager.loadPreset (numFactory);

    writeUserPreset ("A.brixolan");
    writeUserPreset ("B.brixolan");
    writeUserPreset ("Z.brixolan");
    openMenu();
    choose (PresetBrowser::rescanCommand);

    EXPECT_EQ (currentIndex(), numFactory + 2);
    EXPECT_EQ (display->describeScreen().presetLine, "014 M");

    const auto ticked = presetItemsOf (openMenu());
    EXPECT_TRUE (ticked.at (numFactory + 3).ticked);
    EXPECT_EQ (ticked.at (numFactory + 3).text, "014  M");
}

// A user file that is gone or unreadable is not loaded, the display does not
// show it as current, and stepping passes over it instead of stopping there.
TEST_F (PresetBrowserTest, StepsPassOverPresetsThatCannotBeLoaded)
{
    auto gone = writeUserPreset ("GONE.brixolan");
    writeUserPreset ("JUNK.brixolan", "not a preset");
    processor.presetManager.rescanUserPresets();
    gone.deleteFile();

    click ("PREV");
    EXPECT_EQ (currentIndex(), 10);
    EXPECT_EQ (display->describeScreen().presetLine, "011 NOISE DRONE");
    click ("NEXT");
    EXPECT_EQ (currentIndex(), 0);

    processor.presetManager.loadPreset (10);
    encoder().setValue (encoder().getValue() + 1.0, juce::sendNotificationSync);
    EXPECT_EQ (currentIndex(), 0);
    encoder().setValue (encoder().getValue() - 1.0, juce::sendNotificationSync);
    EXPECT_EQ (currentIndex(), 10);
    EXPECT_EQ (modalAlert(), nullptr) << "stepping past them says nothing";

    // Chosen from the menu, such a file changes nothing.
    openMenu();
    choose (12);
    EXPECT_EQ (currentIndex(), 10);
    EXPECT_EQ (display->describeScreen().presetLine, "011 NOISE DRONE");
}

// A user file chosen from the menu that cannot be loaded: the display stays
// on the preset before, no parameter moves, and a report names the file.
TEST_F (PresetBrowserTest, AChosenPresetThatCannotBeLoadedIsReportedAndChangesNothing)
{
    // A preset file as saved, cut short.
    ASSERT_TRUE (processor.presetManager.saveUserPreset ("Whole"));
    const auto whole = presetFolder().getChildFile ("WHOLE.brixolan").loadFileAsString();
    writeUserPreset ("CUT SHORT.brixolan", whole.substring (0, whole.length() / 2));
    writeUserPreset ("NOT XML.brixolan", "Warm Pad, cutoff 640 Hz");
    auto gone = writeUserPreset ("GONE.brixolan", whole);
    processor.presetManager.rescanUserPresets();
    gone.deleteFile();

    struct Case
    {
        const char* name;
        juce::StringArray reportSays;
    };

    const Case cases[] = {
        { "CUT SHORT", { "The file \"CUT SHORT.brixolan\" could not be read as a preset.", "Nothing was changed." } },
        { "NOT XML", { "The file \"NOT XML.brixolan\" could not be read as a preset.", "Nothing was changed." } },
        { "GONE", { "The file \"GONE.brixolan\" is no longer in the user preset folder.",
                    "Nothing was changed. RESCAN USER PRESETS updates the list." } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        processor.presetManager.loadPreset (5);
        setPlain ("filter_cutoff", 1234.0f);
        setPlain ("voice_mode", 2.0f);

        std::vector<float> valuesBefore;

        for (auto* parameter : processor.getParameters())
            valuesBefore.push_back (parameter->getValue());

        int index = -1;

        for (int i = numFactory; i < processor.presetManager.getNumPresets(); ++i)
            if (processor.presetManager.getPresetName (i) == c.name)
                index = i;

        ASSERT_GE (index, numFactory);
        openMenu();
        choose (index + 1);

        auto* report = modalAlert();
        ASSERT_NE (report, nullptr) << "the failure is reported";
        EXPECT_EQ (report->getName(), "LOAD FAILED");
        EXPECT_EQ (reportText (*report), c.reportSays.joinIntoString ("\n"));

        EXPECT_EQ (currentIndex(), 5);
        EXPECT_EQ (display->describeScreen().presetLine, "006 FUZZ LEAD");

        std::vector<float> valuesAfter;

        for (auto* parameter : processor.getParameters())
            valuesAfter.push_back (parameter->getValue());

        EXPECT_EQ (valuesAfter, valuesBefore) << "no parameter changed";

        press (*report, juce::KeyPress::returnKey);
        EXPECT_EQ (modalAlert(), nullptr);
    }
}

//==============================================================================
// The editor closed while the browser waits for the user. These run under
// AddressSanitizer too: any use of the deleted display fails there.
TEST_F (PresetBrowserTest, ChoosingFromAMenuAfterTheEditorClosedDoesNothing)
{
    // The editor's own look-and-feel, destroyed right after the editor as
    // the editor destroys it: nothing may still hold it then.
    auto editorLookAndFeel = std::make_unique<BrixolanLookAndFeel>();
    juce::LookAndFeel::setDefaultLookAndFeel (editorLookAndFeel.get());

    showRealMenus = true;
    editor->addToDesktop (0);
    editor->setVisible (true);
    processor.presetManager.loadPreset (3);

    button ("MENU").onClick(); // no message loop until the editor is closed, as above
    ASSERT_TRUE (modalAlert() == nullptr && juce::Component::getCurrentlyModalComponent() != nullptr) << "the menu is open";
    closeEditor();
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    editorLookAndFeel.reset();

    // The menu closes with its display; a choice delivered late reaches no
    // display.
    dispatchPendingMessages();
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus()) << "the menu closed with the editor";

    for (auto result : { 6, (int) PresetBrowser::initPatchCommand, (int) PresetBrowser::saveAsCommand,
                         (int) PresetBrowser::rescanCommand })
        choose (result);

    EXPECT_EQ (currentIndex(), 3);
    EXPECT_EQ (modalAlert(), nullptr);
}

TEST_F (PresetBrowserTest, ASaveDialogOpenWhenTheEditorClosesClosesWithItAndSavesNothing)
{
    juce::Component::SafePointer<juce::AlertWindow> dialog (&openSaveDialog());
    dialog->getTextEditor ("name")->setText ("Too Late");
    closeEditor();

    EXPECT_EQ (dialog.getComponent(), nullptr) << "the dialog went with the editor";
    EXPECT_EQ (modalAlert(), nullptr);
    dispatchPendingMessages();
    EXPECT_TRUE (filesInPresetFolder().isEmpty());
}

// SAVE pressed, and the editor closed before the dialog's handler ran.
TEST_F (PresetBrowserTest, ASavePressedAsTheEditorClosesSavesNothing)
{
    auto& dialog = openSaveDialog();
    dialog.getTextEditor ("name")->setText ("Too Late");
    dialog.exitModalState (1);
    closeEditor();
    dispatchPendingMessages();

    EXPECT_TRUE (filesInPresetFolder().isEmpty());
    EXPECT_EQ (modalAlert(), nullptr);
}

TEST_F (PresetBrowserTest, AFailureReportOpenWhenTheEditorClosesClosesWithIt)
{
    auto& dialog = openSaveDialog();
    dialog.getTextEditor ("name")->setText ("///");
    press (dialog, juce::KeyPress::returnKey);
    ASSERT_NE (modalAlert(), nullptr);

    closeEditor();
    EXPECT_EQ (modalAlert(), nullptr);
    dispatchPendingMessages();
}

} // namespace
} // namespace brixolan::test
