/*
 * Builds the sections from one shared context and places them by a fixed table of rows under the
 * header, leaving the rest of the height to the keyboard. Construction ends by putting the running
 * timers in step. A resize goes through layoutContent(), which refreshes the sections first and
 * then gives them their bounds, while painting draws just the rack background and rails behind the
 * children.
 */
#include "MainPanel.h"

#include "BrixolanProcessor.h"
#include "look/DrawingHelpers.h"
#include "look/Palette.h"
#include "sections/SectionContents.h"

#include <utility>
#include <vector>

namespace brixolan
{

MainPanel::MainPanel (BrixolanProcessor& processor, PanelContext& context)
    : header (processor, context),
      keyboardPanel (processor)
{
    oscillatorSection = buildOscillatorSection (context);
    filterSection = buildFilterSection (context);
    envelopeSection = buildEnvelopeSection (context);
    bassPadSection = buildBassPadSection (context);
    driveSection = buildDriveSection (context);
    equalizerSection = buildEqualizerSection (context);
    compressorSection = buildCompressorSection (context);
    effectsSection = buildEffectsSection (context);
    arpSection = buildArpSection (context, processor);

    addAndMakeVisible (header);

    for (auto* section : collectSections())
        addAndMakeVisible (section);

    addAndMakeVisible (keyboardPanel);

    // Comes last, since the walk finds only children that have already been added.
    alignTimers (*this);
}

MainPanel::~MainPanel() = default;

void MainPanel::alignTimers (juce::Component& component)
{
    // The panels' timers started one after another while the panel was
    // built. Restarted together, those with one period tick together: one
    // wake-up of the message thread every 33 ms instead of one per panel.
    if (auto* timer = dynamic_cast<juce::Timer*> (&component); timer != nullptr && timer->isTimerRunning())
        timer->startTimer (timer->getTimerInterval());

    for (auto* child : component.getChildren())
        alignTimers (*child);
}

juce::Array<juce::Component*> MainPanel::collectSections() const
{
    juce::Array<juce::Component*> sections;

    // The list holds addresses because an initializer list copies its elements, which a unique_ptr
    // does not allow. Empty sections are left out, so callers can use the entries without a null
    // check.
    for (const auto* section : { &oscillatorSection, &filterSection, &envelopeSection, &bassPadSection, &driveSection,
                                 &equalizerSection, &compressorSection, &effectsSection, &arpSection })
        if (*section != nullptr)
            sections.add (section->get());

    return sections;
}

void MainPanel::paint (juce::Graphics& g)
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();

    fillTexturedPanel (g, { 0.0f, 0.0f, width, height }, Palette::background, 0.0f);

    // At the logical width of 1600 the rails cover x 0 to 16 and 1584 to 1600; the dark line
    // beside them falls just inside, at 16 and 1583.
    for (const auto railX : { 0.0f, width - 16.0f })
    {
        fillTexturedPanel (g, { railX, 0.0f, 16.0f, height }, juce::Colour (0xff1b1c1f), 0.0f);

        if (height > 0.0f)
        {
            g.setColour (juce::Colour (0xcc000000));
            g.fillRect (railX == 0.0f ? 16.0f : width - 17.0f, 0.0f, 1.0f, height);
        }

        const auto cx = railX + 8.0f;

        for (const auto fraction : { 0.1f, 0.36f, 0.64f, 0.9f })
        {
            const juce::Rectangle<float> slot (cx - 4.5f, height * fraction - 11.0f, 9.0f, 22.0f);
            g.setColour (juce::Colour (0xff020203));
            g.fillRoundedRectangle (slot, 4.5f);
            g.setColour (juce::Colour (0x1affffff));
            g.drawRoundedRectangle (slot.translated (0.0f, 0.8f), 4.5f, 0.6f);
        }
    }
}

void MainPanel::resized()
{
    layoutContent();
}

void MainPanel::layoutContent()
{
    // A pass refreshes every section, also when its bounds stay the same.
    for (auto* section : collectSections())
    {
        section->setVisible (true);
        // setBounds() further down calls resized() only when the size changes, hence this direct
        // call; it still sees the old bounds.
        section->resized();
        section->repaint();
    }

    // The rows from the top: the gap above each, its height, and its
    // sections from the left with their widths (the last takes the rest).
    struct Row
    {
        int gapAbove, height;
        std::vector<std::pair<SectionPanel*, int>> sections;
    };

    const Row rows[] = {
        { 10, 330, { { oscillatorSection.get(), 650 }, { filterSection.get(), 290 }, { envelopeSection.get(), 0 } } },
        { 8, 150, { { bassPadSection.get(), 600 }, { driveSection.get(), 520 }, { equalizerSection.get(), 0 } } },
        { 8, 150, { { compressorSection.get(), 470 }, { effectsSection.get(), 0 } } },
        { 8, 156, { { arpSection.get(), 0 } } },
    };

    constexpr int gapBetweenSections = 10;
    constexpr int gapAboveKeyboard = 10;

    auto area = getLocalBounds().withTrimmedLeft (24).withTrimmedRight (24).withTrimmedTop (16).withTrimmedBottom (16);
    header.setBounds (area.removeFromTop (220));

    for (const auto& row : rows)
    {
        area.removeFromTop (row.gapAbove);
        auto rowArea = area.removeFromTop (row.height);
        auto remaining = (int) row.sections.size();

        for (const auto& [section, width] : row.sections)
        {
            // The count falls before the test, so the last section gets all that is left and its
            // table width of 0 goes unused. In the first row, 650 and 290 plus two gaps of 10
            // leave 1552 - 960 = 592.
            const auto bounds = --remaining > 0 ? rowArea.removeFromLeft (width) : rowArea;

            if (section != nullptr)
                section->setBounds (bounds);

            rowArea.removeFromLeft (gapBetweenSections);
        }
    }

    // The margins leave a height of 1288. The header's 220, the rows with their gaps (340, 158,
    // 158 and 164) and this gap of 10 leave 238 for the keyboard, so a taller row takes its extra
    // pixels from there.
    area.removeFromTop (gapAboveKeyboard);
    keyboardPanel.setBounds (area);
}

} // namespace brixolan
