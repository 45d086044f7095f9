#include "ProcessorFixture.h"
#include "StateBlob.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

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

//==============================================================================
// A host saves states on its thread while programs change, the editor loads
// presets or other host threads restore states. Every state saved is whole,
// keeps the tree's type and names the very preset whose index it carries: a
// session reopened later must not show one preset's name while the host sees
// another program.
class SavedStatesTest : public ProcessorFixture
{
protected:
    void SetUp() override
    {
        processor = makeProcessor();

        for (const auto* name : { "ALPHA", "BRAVO" })
            ASSERT_TRUE (processor->presetManager.saveUserPreset (name));

        for (int i = 0; i < processor->getNumPrograms(); ++i)
            nameOf[i] = processor->presetManager.getPresetName (i);
    }

    // Saves states on this thread until it has saved at least minimumCount
    // and the other threads have done enough. The states are read only afterwards: the
    // framework's XML parser shares one lock between all threads, and reading
    // them here would mostly make the threads wait for each other.
    std::vector<juce::MemoryBlock> saveStatesUntil (size_t minimumCount, const std::function<bool()>& othersDidEnough)
    {
        std::vector<juce::MemoryBlock> saved;

        while (saved.size() < minimumCount || ! othersDidEnough())
        {
            saved.emplace_back();
            processor->getStateInformation (saved.back());
        }

        return saved;
    }

    // Empty when every state is whole and names the preset it carries the
    // index of; otherwise how many are not, and one of them.
    std::string faultsIn (const std::vector<juce::MemoryBlock>& states) const
    {
        const auto numParameters = processor->getParameters().size();
        int numFaulty = 0;
        juce::String example;

        for (const auto& block : states)
        {
            const auto xml = StateBlob::read (block.getData(), (int) block.getSize());
            juce::String fault;

            if (xml == nullptr)
            {
                fault = "an unreadable state";
            }
            else
            {
                const auto index = xml->getIntAttribute ("presetIndex");
                const auto name = xml->getStringAttribute ("presetName");
                const auto expected = nameOf.find (index);

                if (xml->getTagName() != "BRIXOLAN" || xml->getNumChildElements() != numParameters
                    || expected == nameOf.end() || expected->second != name)
                    fault = xml->getTagName() + " with " + juce::String (xml->getNumChildElements())
                            + " children names " + name + " at index " + juce::String (index);
            }

            if (fault.isNotEmpty())
            {
                ++numFaulty;
                example = fault;
            }
        }

        if (numFaulty == 0)
            return {};

        return (juce::String (numFaulty) + " of " + juce::String ((int) states.size()) + " states, e.g. " + example).toStdString();
    }

    std::unique_ptr<BrixolanProcessor> processor;
    std::map<int, juce::String> nameOf;
};

TEST_F (SavedStatesTest, AStateSavedDuringPresetChangesNamesThePresetItCarries)
{
    struct Case
    {
        const char* what;
        std::function<void (BrixolanProcessor&, int round)> change;
    };

    const Case cases[] = {
        { "program changes on another host thread",
          [] (BrixolanProcessor& p, int round) { p.setCurrentProgram (round % p.getNumPrograms()); } },
        { "preset loads by the editor",
          [] (BrixolanProcessor& p, int round)
          { p.presetManager.loadPreset (p.getNumPrograms() - 1 - round % p.getNumPrograms()); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        std::atomic<bool> stop { false };
        std::atomic<int> rounds { 0 };

        std::thread other ([&]
        {
            for (int round = 0; ! stop; ++round)
            {
                c.change (*processor, round);
                rounds = round + 1;
            }
        });

        const auto saved = saveStatesUntil (1500, [&] { return rounds >= 150; });
        stop = true;
        other.join();

        EXPECT_EQ (faultsIn (saved), "");
    }
}

// Two host threads restore states at once (one of them with its root in lower
// case, which must not rename the live tree) while a third saves. Under
// ThreadSanitizer this also checks that a restore never looks at the live
// tree while another one replaces it.
TEST_F (SavedStatesTest, StatesRestoredOnTwoThreadsAtOnceLeaveEverySavedStateWhole)
{
    std::vector<juce::MemoryBlock> states;

    for (const auto program : { 3, 8, processor->getNumPrograms() - 1 })
    {
        processor->setCurrentProgram (program);
        states.emplace_back();
        processor->getStateInformation (states.back());
    }

    auto lowerCase = StateBlob::read (states.back().getData(), (int) states.back().getSize());
    ASSERT_NE (lowerCase, nullptr);
    lowerCase->setTagName ("brixolan");
    states.back().reset();
    juce::AudioProcessor::copyXmlToBinary (*lowerCase, states.back());

    constexpr size_t numRounds = 50;
    std::atomic<int> numDone { 0 };
    std::vector<std::thread> restorers;

    for (size_t t = 0; t < 2; ++t)
        restorers.emplace_back ([&, t]
        {
            for (size_t round = 0; round < numRounds; ++round)
            {
                const auto& state = states[(t + round) % states.size()];
                processor->setStateInformation (state.getData(), (int) state.getSize());
            }

            ++numDone;
        });

    const auto saved = saveStatesUntil (200, [&] { return numDone == 2; });

    for (auto& thread : restorers)
        thread.join();

    EXPECT_EQ (faultsIn (saved), "");
    EXPECT_EQ (processor->parameters.copyState().getType().toString(), "BRIXOLAN");
}

} // namespace
} // namespace brixolan::test
