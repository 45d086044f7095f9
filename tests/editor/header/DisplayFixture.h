#pragma once

#include "BrixolanProcessor.h"
#include "MessageLoop.h"
#include "PanelContext.h"
#include "ScopedTemporaryHome.h"
#include "header/DisplayPanel.h"
#include "look/BrixolanLookAndFeel.h"

#include <gtest/gtest.h>

#include <memory>

namespace brixolan::test
{

// The editor's look-and-feel as the process-wide default for the life of the
// object, as an open editor makes it.
struct ScopedDefaultLookAndFeel
{
    explicit ScopedDefaultLookAndFeel (juce::LookAndFeel& lookAndFeel) { juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel); }
    ~ScopedDefaultLookAndFeel() { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }
};

// A display of the header's size on a real processor, inside a parent that
// stands in for the editor, with a clock the test sets and a record of the
// menus it was asked to show.
class DisplayFixture : public ::testing::Test
{
protected:
    static constexpr int numFactory = 11;

    DisplayFixture()
    {
        context.parameters = &processor.parameters;
        makeDisplay();
    }

    ~DisplayFixture() override
    {
        closeEditor();
        juce::PopupMenu::dismissAllActiveMenus();
        dispatchPendingMessages();
    }

    void makeDisplay()
    {
        editor = std::make_unique<juce::Component>();
        editor->setSize (442, 196);
        display = new DisplayPanel (processor, context);
        display->setBounds (0, 0, 442, 196);
        editor->addAndMakeVisible (display);
        display->setClock ([this] { return now; });
        display->setMenuLauncher ([this] (juce::PopupMenu menu, const juce::PopupMenu::Options& options,
                                          std::function<void (int)> callback)
        {
            lastMenu = menu;
            lastMenuCallback = callback;

            if (showRealMenus)
                menu.showMenuAsync (options, callback);
        });
    }

    // Deletes the stand-in editor and the display with it.
    void closeEditor()
    {
        if (editor != nullptr)
        {
            editor->deleteAllChildren();
            editor.reset();
            display = nullptr;
        }
    }

    juce::Button& button (const juce::String& name)
    {
        for (auto* child : display->getChildren())
            if (auto* b = dynamic_cast<juce::Button*> (child); b != nullptr && b->getName() == name)
                return *b;

        ADD_FAILURE() << "no button " << name;
        static juce::TextButton none;
        return none;
    }

    juce::Slider& encoder()
    {
        for (auto* child : display->getChildren())
            if (auto* slider = dynamic_cast<juce::Slider*> (child))
                return *slider;

        ADD_FAILURE() << "no encoder";
        static juce::Slider none;
        return none;
    }

    // A click as the user makes it: delivered through the message loop.
    void click (const juce::String& name)
    {
        button (name).triggerClick();
        dispatchPendingMessages();
    }

    void setPlain (const juce::String& id, float plainValue)
    {
        auto* parameter = processor.parameters.getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    int currentIndex() const { return processor.presetManager.getCurrentIndex(); }

    juce::File presetFolder() const { return home.getPresetFolder(); }

    juce::File writeUserPreset (const juce::String& fileName, const juce::String& content = "<BRIXOLAN/>")
    {
        auto file = presetFolder().getChildFile (fileName);
        EXPECT_TRUE (file.replaceWithText (content, false, false, nullptr));
        return file;
    }

    void showPage (int page)
    {
        for (int i = 0; i < 4 && display->getDisplayPage() != page; ++i)
            click ("PAGE");

        ASSERT_EQ (display->getDisplayPage(), page);
    }

    // The modal window on top, when it is an alert window.
    static juce::AlertWindow* modalAlert()
    {
        return dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
    }

    ScopedTemporaryHome home;
    BrixolanLookAndFeel lookAndFeel;
    ScopedDefaultLookAndFeel defaultLookAndFeel { lookAndFeel };
    BrixolanProcessor processor;
    PanelContext context;
    juce::uint32 now = 100000;

    bool showRealMenus = false;
    juce::PopupMenu lastMenu;
    std::function<void (int)> lastMenuCallback;

    std::unique_ptr<juce::Component> editor;
    DisplayPanel* display = nullptr; // owned by the editor
};

} // namespace brixolan::test
