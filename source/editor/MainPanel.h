#pragma once

#include "PanelContext.h"
#include "header/HeaderPanel.h"
#include "keyboard/KeyboardPanel.h"
#include "sections/SectionPanel.h"

#include <memory>

namespace brixolan
{

class BrixolanProcessor;

// The whole instrument in its fixed logical space of 1600 x 1320 pixels:
// the header strip, the nine parameter sections in four rows and the
// keyboard panel, over the rack background with its two rails. The editor
// scales it to the window; nothing here lays out for other sizes.
class MainPanel : public juce::Component
{
public:
    static constexpr int logicalWidth = 1600;
    static constexpr int logicalHeight = 1320;

    MainPanel (BrixolanProcessor&, PanelContext&);
    ~MainPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // The nine sections in member order (oscillators first, arpeggiator last).
    juce::Array<juce::Component*> collectSections() const;

    HeaderPanel header;
    std::unique_ptr<SectionPanel> oscillatorSection;
    std::unique_ptr<SectionPanel> filterSection;
    std::unique_ptr<SectionPanel> envelopeSection;
    std::unique_ptr<SectionPanel> bassPadSection;
    std::unique_ptr<SectionPanel> driveSection;
    std::unique_ptr<SectionPanel> equalizerSection;
    std::unique_ptr<SectionPanel> compressorSection;
    std::unique_ptr<SectionPanel> effectsSection;
    std::unique_ptr<SectionPanel> arpSection;
    KeyboardPanel keyboardPanel;

private:
    void layoutContent();
    static void alignTimers (juce::Component&);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainPanel)
};

} // namespace brixolan
