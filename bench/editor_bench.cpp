// Editor benchmark: what the open editor costs.
//
// 1. The milliseconds of one full paint of the editor into an image with the
//    software renderer, at 1600 x 1320 and at 1200 x 990 (median of several
//    paints after a first one that fills the caches).
// 2. The share of one core that an open editor on screen takes while it is
//    idle (no user input) and its audio runs in real time on another thread:
//    once with silence and once with a chord playing through the effects,
//    over the given seconds each (default 10). The audio thread's own time
//    is left out. For comparison, the same for an empty window of the same
//    size: what the framework and the window system take anyway.
//
// Usage: editor_bench [seconds]; run it under a display (for example
// xvfb-run). Linux only (per-thread CPU times).

#include "BrixolanProcessor.h"
#include "X11Errors.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <vector>

namespace
{

double cpuSeconds (int who)
{
    rusage usage {};
    getrusage (who, &usage);
    return (double) usage.ru_utime.tv_sec + (double) usage.ru_utime.tv_usec * 1.0e-6
         + (double) usage.ru_stime.tv_sec + (double) usage.ru_stime.tv_usec * 1.0e-6;
}

void setPlain (brixolan::BrixolanProcessor& processor, const juce::String& id, float value)
{
    if (auto* parameter = processor.parameters.getParameter (id))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// Renders 512-sample blocks at the pace of a 48 kHz audio device.
class AudioThread : public juce::Thread
{
public:
    explicit AudioThread (brixolan::BrixolanProcessor& p) : juce::Thread ("audio"), processor (p) {}

    void run() override
    {
        juce::AudioBuffer<float> buffer (2, 512);
        const auto blockMs = 512.0 * 1000.0 / 48000.0;
        auto next = juce::Time::getMillisecondCounterHiRes();

        while (! threadShouldExit())
        {
            juce::MidiBuffer midi;

            if (chordPending.exchange (false))
                for (const auto note : { 48, 55, 60, 64, 67 })
                    midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.9f), 0);

            buffer.clear();
            processor.processBlock (buffer, midi);
            cpuUsed = cpuSeconds (RUSAGE_THREAD);

            next += blockMs;
            const auto wait = next - juce::Time::getMillisecondCounterHiRes();

            if (wait > 0.0)
                juce::Thread::sleep ((int) wait);
        }
    }

    std::atomic<bool> chordPending { false };

    // This thread's CPU time so far, published after every block.
    std::atomic<double> cpuUsed { 0.0 };

private:
    brixolan::BrixolanProcessor& processor;
};

double medianPaintMs (juce::Component& editor, int width, int height, double& firstPaintMs)
{
    editor.setSize (width, height);
    std::vector<double> times;

    for (int i = 0; i < 16; ++i)
    {
        juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        const auto start = juce::Time::getMillisecondCounterHiRes();
        editor.paintEntireComponent (g, false);
        const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;

        if (i == 0)
            firstPaintMs = elapsed;
        else
            times.push_back (elapsed);
    }

    std::sort (times.begin(), times.end());
    return times[times.size() / 2];
}

// Runs the steps one after another on the message loop, each after the
// previous one's delay, then stops the loop.
class Sequence : private juce::Timer
{
public:
    void add (int delayMs, std::function<void()> step) { steps.push_back ({ delayMs, std::move (step) }); }

    void run()
    {
        scheduleNext();
        juce::MessageManager::getInstance()->runDispatchLoop();
    }

private:
    void scheduleNext()
    {
        if (next < steps.size())
            startTimer (juce::jmax (1, steps[next].first));
        else
            juce::MessageManager::getInstance()->stopDispatchLoop();
    }

    void timerCallback() override
    {
        stopTimer();
        steps[next++].second();
        scheduleNext();
    }

    std::vector<std::pair<int, std::function<void()>>> steps;
    size_t next = 0;
};

} // namespace

int main (int argc, char** argv)
{
    const auto seconds = argc > 1 ? juce::jmax (1, juce::String (argv[1]).getIntValue()) : 10;

    juce::ScopedJuceInitialiser_GUI framework;
    brixolan::test::ignoreXErrors();

    brixolan::BrixolanProcessor processor;
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    processor.prepareToPlay (48000.0, 512);

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());

    double firstFull = 0.0, firstInitial = 0.0;
    const auto full = medianPaintMs (*editor, 1600, 1320, firstFull);
    const auto initial = medianPaintMs (*editor, 1200, 990, firstInitial);

    std::printf ("full paint, software renderer (median of 15, first paint in brackets)\n");
    std::printf ("  1600 x 1320: %7.2f ms  (%.2f ms)\n", full, firstFull);
    std::printf ("  1200 x  990: %7.2f ms  (%.2f ms)\n", initial, firstInitial);

    // The empty window is measured with no editor open.
    editor.reset();

    juce::Component emptyWindow;
    emptyWindow.setSize (1200, 990);

    AudioThread audio (processor);
    audio.startThread();

    struct Phase
    {
        const char* name;
        juce::Component* window;
        bool chord;
        double wallStart = 0.0, cpuStart = 0.0, audioStart = 0.0;
        double share = 0.0, audioShare = 0.0;
    };

    Phase phases[] = { { "empty window, silent", &emptyWindow, false },
                       { "editor, silent", nullptr, false },
                       { "editor, chord through effects", nullptr, true } };
    Sequence sequence;
    juce::Component* shown = nullptr;

    for (auto& phase : phases)
    {
        // Show the phase's window and let it settle (first paints, caches)
        // before measuring.
        sequence.add (1, [&]
        {
            if (phase.window == nullptr)
            {
                if (editor == nullptr)
                {
                    editor.reset (processor.createEditor());
                    editor->setSize (1200, 990);
                }

                phase.window = editor.get();
            }

            if (shown != phase.window)
            {
                if (shown != nullptr)
                    shown->removeFromDesktop();

                shown = phase.window;
                shown->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
                shown->setVisible (true);
            }

            if (phase.chord)
            {
                for (const auto* id : { "od_on", "fuzz_on", "comp_on", "chorus_on", "delay_on", "reverb_on" })
                    setPlain (processor, id, 1.0f);

                audio.chordPending = true;
            }
        });

        sequence.add (1500, [&]
        {
            phase.wallStart = juce::Time::getMillisecondCounterHiRes();
            phase.cpuStart = cpuSeconds (RUSAGE_SELF);
            phase.audioStart = audio.cpuUsed;
        });

        sequence.add (seconds * 1000, [&]
        {
            const auto wall = (juce::Time::getMillisecondCounterHiRes() - phase.wallStart) * 0.001;
            const auto audioCpu = audio.cpuUsed - phase.audioStart;
            phase.audioShare = audioCpu / wall;
            phase.share = (cpuSeconds (RUSAGE_SELF) - phase.cpuStart - audioCpu) / wall;
        });
    }

    sequence.run();
    audio.stopThread (2000);

    if (shown != nullptr)
        shown->removeFromDesktop();

    editor.reset();

    std::printf ("idle window on screen at 1200 x 990 with audio running, %d s each, share of one core\n", seconds);
    std::printf ("(all threads but the audio thread; the audio thread's own share in brackets)\n");

    for (const auto& phase : phases)
        std::printf ("  %-32s %6.2f %%   (%5.2f %%)\n", phase.name, 100.0 * phase.share, 100.0 * phase.audioShare);

    std::printf ("  editor above the empty window: %.2f %% silent, %.2f %% with the chord\n",
                 100.0 * (phases[1].share - phases[0].share), 100.0 * (phases[2].share - phases[0].share));

    return 0;
}
