#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>

namespace brixolan
{

// A copy of the current preset's index and name that any thread may read
// without waiting while another changes it. Hosts change programs and
// restore states on threads of their own, while the editor shows the name
// on the message thread.
//
// A sequence lock over a fixed buffer: the writer never waits, never locks
// and never allocates; a reader retries when a write overlapped its copy.
// Writes must come from one thread at a time: the preset manager publishes
// under its own lock. Names longer than the buffer are cut at a character
// boundary in this copy only.
class PublishedPreset
{
public:
    static constexpr int maxNameBytes = 1024;

    struct Snapshot
    {
        int index = 0;
        juce::String name;
    };

    PublishedPreset (int index, const juce::String& name) noexcept;

    void publish (int index, const juce::String& name) noexcept;

    // Any thread. False, with the snapshot untouched, when writes kept
    // overlapping the copy.
    bool read (Snapshot& snapshot) const;

    // Changes with every publish; a reader that saw the same version twice
    // saw the same index and name.
    juce::uint32 getVersion() const noexcept { return sequence.load (std::memory_order_acquire); }

private:
    static constexpr int numWords = maxNameBytes / 8;

    std::atomic<juce::uint32> sequence { 0 };
    std::atomic<int> index { 0 };
    std::atomic<int> numNameBytes { 0 };
    std::array<std::atomic<std::uint64_t>, numWords> nameWords {};

    JUCE_DECLARE_NON_COPYABLE (PublishedPreset)
};

} // namespace brixolan
