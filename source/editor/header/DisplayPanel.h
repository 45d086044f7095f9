#pragma once

#include "BrixolanProcessor.h"
#include "PanelContext.h"
#include "header/PresetEncoder.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace brixolan
{

// The dot-matrix display of the header: an amber LCD behind glass with the
// current preset on its top line and one of four pages below (WAVE, FILTER,
// FX, INFO), the touched-parameter read-out on the WAVE and FILTER pages,
// five push buttons (PREV, NEXT, SAVE, PAGE, MENU) and the preset encoder.
// The buttons, the encoder, the preset menu and the save dialog browse the
// processor's presets.
//
// The LCD is an opaque child of its own: it is repainted, alone, only when
// what it shows has changed (the timer compares what it would show now with
// what it showed last), so an idle display paints nothing.
//
// Message thread only. The current preset is read through the preset
// manager's published copy, which a host thread may change meanwhile.
class DisplayPanel : public juce::Component,
                     public juce::Timer
{
public:
    enum DisplayPage
    {
        Wave = 0,
        Filter = 1,
        Fx = 2,
        Info = 3
    };

    static constexpr juce::uint32 overlayMilliseconds = 2500;

    DisplayPanel (BrixolanProcessor&, PanelContext&);
    ~DisplayPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;

    // Shows the parameter's name and value for 2.5 seconds on the WAVE and
    // FILTER pages.
    void showParameter (const juce::String& parameterId);

    // The preset menu and the save dialog: both return at once; their
    // handlers run later and do nothing once the display is gone.
    void showPresetMenu();
    void showSavePresetDialog();
    void handlePresetMenuResult (int result);
    void handleSaveDialogResult (int result);

    // The LCD rectangle in the panel's coordinates.
    juce::Rectangle<int> getScreenArea() const;

    // The area the pages draw into, and the parts of the WAVE and FILTER
    // pages: the graph at the left and the text column at the right.
    juce::Rectangle<float> getPageArea() const;
    static juce::Rectangle<float> getGraphArea (juce::Rectangle<float> pageArea, float pageDot);
    static juce::Rectangle<float> getTextColumn (juce::Rectangle<float> pageArea, float pageDot);
    float getPageDotPitch() const;

    int getDisplayPage() const noexcept { return displayPage; }

    // Everything the LCD shows, as it would show it now.
    struct ScreenContent
    {
        int page = Wave;
        juce::String presetLine, category;
        bool showsOverlay = false;
        juce::String overlayName, overlayValue;
        juce::StringArray lines;   // the page's text lines (none on FX, none under the overlay)
        std::vector<float> values; // what the graphs and indicators are drawn from

        bool operator== (const ScreenContent&) const;
        bool operator!= (const ScreenContent& other) const { return ! operator== (other); }
    };

    ScreenContent describeScreen() const;

    // How often the LCD has painted itself.
    int getScreenPaintCount() const noexcept { return screen.paintCount; }

    // The millisecond counter that times the overlay (the framework's by
    // default), and how the preset menu is shown (asynchronously at the MENU
    // button by default): both replaceable, so tests need not wait or click.
    using Clock = std::function<juce::uint32()>;
    void setClock (Clock newClock);

    using MenuLauncher = std::function<void (juce::PopupMenu, const juce::PopupMenu::Options&, std::function<void (int)>)>;
    void setMenuLauncher (MenuLauncher newLauncher);

private:
    class Screen : public juce::Component
    {
    public:
        explicit Screen (DisplayPanel& ownerToUse);
        void paint (juce::Graphics&) override;

        int paintCount = 0;

    private:
        DisplayPanel& owner;
    };

    struct InnerLayout
    {
        juce::Rectangle<float> inner;
        float presetDot = 0.0f, pageDot = 0.0f, topLineHeight = 0.0f;
        float separatorY = 0.0f;
        juce::Rectangle<float> page;
    };

    InnerLayout getInnerLayout() const;
    void paintScreen (juce::Graphics&);
    void refreshScreen();

    float getParameterValue (const juce::String& parameterId) const;
    juce::String getParameterValueText (const juce::String& parameterId) const;
    bool overlayIsActive() const;

    void drawTextLines (juce::Graphics&, juce::Rectangle<float> area, float dot, const juce::StringArray& lines) const;
    bool drawParameterOverlay (juce::Graphics&, juce::Rectangle<float> area, float dot, const ScreenContent&) const;
    void drawWavePage (juce::Graphics&, juce::Rectangle<float> area, float dot, const ScreenContent&) const;
    void drawFilterPage (juce::Graphics&, juce::Rectangle<float> area, float dot, const ScreenContent&) const;
    void drawFxPage (juce::Graphics&, juce::Rectangle<float> area, float dot, const ScreenContent&) const;
    void drawInfoPage (juce::Graphics&, juce::Rectangle<float> area, float dot, const ScreenContent&) const;
    void drawWaveform (juce::Graphics&, juce::Rectangle<float> graph, float morph, float pulseWidth,
                       juce::Colour colour, float thickness) const;
    static void drawDivider (juce::Graphics&, juce::Rectangle<float> area, float dot);

    PublishedPreset::Snapshot readCurrentPreset() const;
    void loadPreset (int index);
    void stepEncoder();
    void loadPresetOnward (int target, int direction);
    void showSaveFailure (const juce::String& typedName);
    void showLoadFailure (const juce::File& file);
    void showFailure (const juce::String& title, const juce::String& message);
    static void closeWindow (juce::Component::SafePointer<juce::AlertWindow>&);

    BrixolanProcessor& processor;
    PanelContext& context;

    juce::TextButton prevButton { "PREV" }, nextButton { "NEXT" }, saveButton { "SAVE" },
                     pageButton { "PAGE" }, menuButton { "MENU" };
    PresetEncoder presetEncoder;
    double lastEncoderValue = 0.0;
    int displayPage = Wave;
    juce::String touchedParameterId;
    juce::uint32 touchTime = 0;

    Screen screen { *this };
    ScreenContent lastPainted;
    mutable PublishedPreset::Snapshot lastPresetSnapshot;
    mutable juce::uint32 lastPresetVersion = 1; // odd: not a settled version, so the first read copies
    Clock clock;
    MenuLauncher menuLauncher;
    juce::Component::SafePointer<juce::AlertWindow> saveDialog, failureAlert;
    juce::Component::SafePointer<juce::Component> presetMenuWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DisplayPanel)
};

} // namespace brixolan
