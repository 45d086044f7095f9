// Writes pictures of the whole editor, for looking at it: at its full
// logical size (1600 x 1320) and at its initial window size (1200 x 990),
// once with the default sound and once with every section lit (all effects
// and the arpeggiator on, a chord playing).
//
// Usage: editor_screenshots [output folder]; run it under a display (for
// example xvfb-run). Without an argument the pictures go to the build
// folder's "screenshots".

#include "BrixolanEditor.h"
#include "BrixolanProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <iostream>
#include <vector>

namespace
{

void renderBlocks (brixolan::BrixolanProcessor& processor, int numBlocks, juce::MidiBuffer midi = {})
{
    juce::AudioBuffer<float> buffer (2, 512);

    for (int i = 0; i < numBlocks; ++i)
    {
        buffer.clear();
        processor.processBlock (buffer, midi);
        midi.clear();
    }
}

void setPlain (brixolan::BrixolanProcessor& processor, const juce::String& id, float value)
{
    if (auto* parameter = processor.parameters.getParameter (id))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

bool writePng (juce::Component& component, const juce::File& file)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    {
        juce::Graphics g (image);
        component.paintEntireComponent (g, false);
    }

    file.deleteFile();
    juce::FileOutputStream stream (file);
    return stream.openedOk() && juce::PNGImageFormat().writeImageToStream (image, stream);
}

// One editor on a processor whose audio keeps running on the message loop's
// ticks, so meters, the tube window and the step row follow the engine as
// in a host.
struct Scene
{
    explicit Scene (bool lit)
    {
        processor.setRateAndBufferSizeDetails (48000.0, 512);
        processor.prepareToPlay (48000.0, 512);
        juce::MidiBuffer chord;

        if (lit)
        {
            for (const auto* id : { "od_on", "fuzz_on", "eq_on", "comp_on", "chorus_on", "delay_on", "reverb_on", "arp_on" })
                setPlain (processor, id, 1.0f);

            setPlain (processor, "seq_length", 12.0f);
            setPlain (processor, "osc1_morph", 1.4f);
            setPlain (processor, "osc2_morph", 3.2f);

            for (const auto note : { 48, 55, 60, 64 })
                chord.addEvent (juce::MidiMessage::noteOn (1, note, 0.9f), 0);
        }

        renderBlocks (processor, 40, chord);
        editor.reset (processor.createEditor());
    }

    brixolan::BrixolanProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

class ScreenshotTour : private juce::Timer
{
public:
    explicit ScreenshotTour (juce::File outputFolder) : folder (std::move (outputFolder))
    {
        for (const auto lit : { false, true })
        {
            steps.push_back ([this, lit] { scene = std::make_unique<Scene> (lit); });

            for (const auto size : { juce::Point<int> (1600, 1320), juce::Point<int> (1200, 990) })
            {
                steps.push_back ([this, size] { scene->editor->setSize (size.x, size.y); });

                for (int i = 0; i < 20; ++i)
                    steps.push_back ([this] { renderBlocks (scene->processor, 2); });

                steps.push_back ([this, lit, size]
                {
                    const auto name = juce::String (lit ? "editor-lit-" : "editor-default-") + juce::String (size.x)
                                      + "x" + juce::String (size.y) + ".png";
                    const auto file = folder.getChildFile (name);

                    if (writePng (*scene->editor, file))
                        std::cout << file.getFullPathName() << std::endl;
                    else
                        ok = false;
                });
            }

            steps.push_back ([this] { scene.reset(); });
        }

        startTimer (20);
    }

    bool ok = true;

private:
    void timerCallback() override
    {
        if (next < steps.size())
        {
            steps[next++]();
            return;
        }

        stopTimer();
        juce::MessageManager::getInstance()->stopDispatchLoop();
    }

    juce::File folder;
    std::unique_ptr<Scene> scene;
    std::vector<std::function<void()>> steps;
    size_t next = 0;
};

} // namespace

int main (int argc, char** argv)
{
    const juce::File folder (argc > 1 ? juce::File::getCurrentWorkingDirectory().getChildFile (argv[1])
                                      : juce::File (BRIXOLAN_SCREENSHOT_DIR));
    folder.createDirectory();

    juce::ScopedJuceInitialiser_GUI framework;
    bool ok = false;
    {
        ScreenshotTour tour (folder);
        juce::MessageManager::getInstance()->runDispatchLoop();
        ok = tour.ok;
    }

    return ok ? 0 : 1;
}
