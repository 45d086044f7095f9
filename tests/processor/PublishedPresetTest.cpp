#include "PublishedPreset.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace brixolan::test
{
namespace
{

// Index i is always published with the name that nameFor (i) gives, whose
// length varies with i, so a copy mixed from two writes shows as a mismatch.
juce::String nameFor (int i)
{
    return juce::String::repeatedString (juce::String (i % 10), 1 + (i * 37) % 300) + "|" + juce::String (i);
}

TEST (PublishedPreset, AReaderNeverSeesAHalfWrittenPreset)
{
    PublishedPreset published (0, nameFor (0));
    std::atomic<bool> stop { false };

    // Built before the writer starts: publishing itself allocates nothing.
    std::vector<juce::String> names;

    for (int i = 0; i < 1000; ++i)
        names.push_back (nameFor (i));

    std::atomic<int> numWrites { 0 };

    std::thread writer ([&]
    {
        for (int round = 0; ! stop.load(); ++round)
        {
            published.publish (round % 1000, names[(size_t) (round % 1000)]);
            ++numWrites;
        }
    });

    // Reads go on until the reader has tried its share and both sides have
    // done many rounds while the other ran. A read gives up while the writer
    // is in the middle of a publish (on a busy machine the writer may sit
    // there for a while), so only whole reads count.
    int numAttempts = 0;
    int numReads = 0;
    int numMismatches = 0;
    PublishedPreset::Snapshot snapshot;

    const auto done = pollUntil ([&] { return numAttempts >= 200000 && numReads >= 10000 && numWrites.load() >= 10000; }, [&]
    {
        ++numAttempts;

        if (! published.read (snapshot))
            return;

        ++numReads;

        if (snapshot.name != names[(size_t) snapshot.index])
            ++numMismatches;
    });

    stop = true;
    writer.join();

    EXPECT_TRUE (done) << numAttempts << " reads tried, " << numReads << " whole, " << numWrites.load() << " writes";
    EXPECT_EQ (numMismatches, 0);
    EXPECT_GT (numReads, 0);
}

TEST (PublishedPreset, LongNamesAreCutAtACharacterBoundary)
{
    // Three-byte characters: 1024 bytes end inside the 342nd one.
    const auto euro = juce::String::charToString ((juce::juce_wchar) 0x20ac);
    const auto longName = juce::String::repeatedString (euro, 400);

    PublishedPreset published (0, "INIT");
    published.publish (12, longName);

    PublishedPreset::Snapshot snapshot;
    ASSERT_TRUE (published.read (snapshot));
    EXPECT_EQ (snapshot.index, 12);
    EXPECT_EQ (snapshot.name, juce::String::repeatedString (euro, PublishedPreset::maxNameBytes / 3));

    published.publish (-1, "");
    ASSERT_TRUE (published.read (snapshot));
    EXPECT_EQ (snapshot.index, -1);
    EXPECT_EQ (snapshot.name, "");
}

} // namespace
} // namespace brixolan::test
