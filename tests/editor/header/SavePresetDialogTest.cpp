#include "HeadlessWindow.h"
#include "MessageLoop.h"
#include "header/SavePresetDialog.h"

#include <gtest/gtest.h>

namespace brixolan::test
{
namespace
{

// A window system that maps the dialog's window only a while after it was
// asked to show it, and then gives the window the focus only when the window
// asks for it: no window manager hands it over.
class LateMappedPeer : public HeadlessWindow::Peer
{
public:
    using HeadlessWindow::Peer::Peer;

    bool isFocused() const override { return focused; }
    void grabFocus() override { focused = mapped; }

    bool mapped = false, focused = false;
};

class DialogInALateWindow : public SavePresetDialog
{
public:
    DialogInALateWindow() : SavePresetDialog ("MY LEAD", nullptr)
    {
        // In place of the native window the dialog opened with.
        removeFromDesktop();
        addToDesktop (getDesktopWindowStyleFlags());
    }

    LateMappedPeer& peer() { return *dynamic_cast<LateMappedPeer*> (getPeer()); }

private:
    juce::ComponentPeer* createNewPeer (int styleFlags, void*) override { return new LateMappedPeer (*this, styleFlags); }
};

TEST (SavePresetDialog, TheNameFieldTakesTheFocusOnceTheWindowIsUpHoweverLateThatIs)
{
    DialogInALateWindow dialog;
    auto& field = dialog.getNameField();
    ASSERT_EQ (dialog.getTextEditor (SavePresetDialog::nameFieldName), &field);

    dialog.enterModalState (true, nullptr, false);
    dispatchPendingMessages();
    ASSERT_FALSE (field.hasKeyboardFocus (false)) << "a window that is not up cannot take the focus";

    dialog.peer().mapped = true;

    EXPECT_TRUE (runMessageLoopUntil ([&] { return field.hasKeyboardFocus (false); }))
        << (dialog.peer().focused ? "the window has the focus, the field has not" : "the window never asked for the focus");
    EXPECT_EQ (field.getHighlightedText(), "MY LEAD") << "the proposed name is selected, so typing replaces it";

    dialog.exitModalState (0);
}

} // namespace
} // namespace brixolan::test
