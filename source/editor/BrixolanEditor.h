#pragma once

#include "MainPanel.h"
#include "PanelContext.h"
#include "look/BrixolanLookAndFeel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace brixolan
{

class BrixolanProcessor;

// The plug-in window. It draws the instrument's fixed 1600 x 1320 main
// panel scaled uniformly to the window, keeps the window's aspect ratio,
// routes touched parameters to the display, and makes its look-and-feel the
// process-wide default while it is open, so menus, alerts and tooltips take
// the hardware look.
class BrixolanEditor : public juce::AudioProcessorEditor
{
public:
    static constexpr int initialWidth = 1200;
    static constexpr int initialHeight = 990;

    explicit BrixolanEditor (BrixolanProcessor&);
    ~BrixolanEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    MainPanel* getMainPanel() const noexcept { return mainPanel.get(); }

    // The scale the main panel is drawn at.
    float getPanelScale() const noexcept { return panelScale; }

private:
    BrixolanProcessor& pluginProcessor;
    BrixolanLookAndFeel lookAndFeel;
    PanelContext context;
    std::unique_ptr<MainPanel> mainPanel;
    juce::TooltipWindow tooltipWindow;

    // A window of zero width or height would give a singular transform: it
    // keeps the last usable scale.
    float panelScale = 0.75f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrixolanEditor)
};

} // namespace brixolan
