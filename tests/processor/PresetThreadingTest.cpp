#include "ProcessorFixture.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace brixolan::test
{
namespace
{

using PresetThreadingTest = ProcessorFixture;

// The editor loads, saves and rescans presets on the message thread while a
// host asks for program names, changes programs and restores states on a
// thread of its own. Neither may see the other's list or name half-changed
// (under AddressSanitizer a torn string or list shows as a fault), and the
// published preset must stay readable.
TEST_F (PresetThreadingTest, TheEditorAndAHostThreadUseThePresetsAtOnce)
{
    auto processor = makeProcessor();
    auto& presets = processor->presetManager;

    for (const auto* name : { "ALPHA", "BRAVO", "CHARLIE" })
        ASSERT_TRUE (presets.saveUserPreset (name));

    juce::MemoryBlock state;
    processor->getStateInformation (state);

    std::atomic<bool> stop { false };
    std::atomic<int> hostRounds { 0 };

    std::thread host ([&]
    {
        while (! stop)
        {
            const auto count = processor->getNumPrograms();

            for (int i = 0; i < count + 2; ++i)
                processor->getProgramName (i);

            processor->setCurrentProgram (hostRounds % juce::jmax (1, count));
            processor->setStateInformation (state.getData(), (int) state.getSize());
            ++hostRounds;
        }
    });

    int editorRounds = 0;
    const auto deadline = std::chrono::steady_clock::now() + waitDeadline;

    for (; (editorRounds < 300 || hostRounds < 50) && std::chrono::steady_clock::now() < deadline; ++editorRounds)
    {
        presets.loadPreset (editorRounds % presets.getNumPresets());
        presets.rescanUserPresets();

        if (editorRounds % 25 == 0)
            presets.saveUserPreset ("DELTA " + juce::String (editorRounds % 3));

        // A read gives up while the host is in the middle of a publish (on a
        // busy machine it may sit there for a while); a whole copy follows.
        PublishedPreset::Snapshot snapshot;
        EXPECT_TRUE (waitUntil ([&] { return presets.getPublishedPreset().read (snapshot); }));
        EXPECT_EQ (snapshot.name.isEmpty(), false);
    }

    stop = true;
    host.join();
    EXPECT_GE (hostRounds.load(), 50) << "after " << editorRounds << " rounds of the editor";

    // Afterwards the lists and names agree again.
    const auto files = presets.getUserPresetFiles();
    EXPECT_EQ (presets.getNumPresets(), 11 + files.size());
    EXPECT_EQ (processor->getNumPrograms(), 11 + files.size());

    for (int i = 0; i < files.size(); ++i)
        EXPECT_EQ (presets.getPresetName (11 + i), files[i].getFileNameWithoutExtension().toUpperCase());
}

} // namespace
} // namespace brixolan::test
