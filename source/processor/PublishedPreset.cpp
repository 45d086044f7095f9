/*
 * Stores the name as 64-bit atomic words between two increments of a counter, which is therefore
 * odd while a write is under way. The reader copies the words out and keeps the copy only if the
 * counter was even before and unchanged after.
 */
#include "PublishedPreset.h"

#include <cstring>

namespace brixolan
{

static_assert (std::atomic<std::uint64_t>::is_always_lock_free && std::atomic<juce::uint32>::is_always_lock_free);

PublishedPreset::PublishedPreset (int initialIndex, const juce::String& initialName) noexcept
{
    publish (initialIndex, initialName);
}

void PublishedPreset::publish (int newIndex, const juce::String& newName) noexcept
{
    // The framework's strings hold UTF-8 here, so this neither converts nor
    // allocates.
    const auto* bytes = newName.toRawUTF8();
    auto numBytes = juce::jmin ((int) newName.getNumBytesAsUTF8(), maxNameBytes);

    // Never cut a character in two.
    if (numBytes < (int) newName.getNumBytesAsUTF8())
        while (numBytes > 0 && (((unsigned char) bytes[numBytes]) & 0xc0) == 0x80)
            --numBytes;

    const auto start = sequence.load (std::memory_order_relaxed);
    sequence.store (start + 1, std::memory_order_relaxed);
    // Keeps the stores below from becoming visible ahead of the odd count.
    std::atomic_thread_fence (std::memory_order_release);

    index.store (newIndex, std::memory_order_relaxed);
    numNameBytes.store (numBytes, std::memory_order_relaxed);

    // A 10-byte name fills two words, the second with 2 bytes and six zeros; later words keep old
    // bytes, which the length hides.
    for (int word = 0; word * 8 < numBytes; ++word)
    {
        std::uint64_t packed = 0;
        std::memcpy (&packed, bytes + word * 8, (size_t) juce::jmin (8, numBytes - word * 8));
        nameWords[(size_t) word].store (packed, std::memory_order_relaxed);
    }

    sequence.store (start + 2, std::memory_order_release);
}

bool PublishedPreset::read (Snapshot& snapshot) const
{
    char bytes[maxNameBytes];

    for (int attempt = 0; attempt < 64; ++attempt)
    {
        const auto before = sequence.load (std::memory_order_acquire);

        if ((before & 1u) != 0)
            continue;

        const auto copiedIndex = index.load (std::memory_order_relaxed);
        const auto numBytes = juce::jlimit (0, maxNameBytes, numNameBytes.load (std::memory_order_relaxed));

        for (int word = 0; word * 8 < numBytes; ++word)
        {
            const auto packed = nameWords[(size_t) word].load (std::memory_order_relaxed);
            std::memcpy (bytes + word * 8, &packed, (size_t) juce::jmin (8, numBytes - word * 8));
        }

        // Pairs with the writer's release fence: if a load above saw a newer write's data, the
        // check below sees a changed count.
        std::atomic_thread_fence (std::memory_order_acquire);

        if (sequence.load (std::memory_order_relaxed) != before)
            continue;

        // The string is built only now, because a torn copy could hold broken UTF-8.
        snapshot.index = copiedIndex;
        snapshot.name = juce::String::fromUTF8 (bytes, numBytes);
        return true;
    }

    return false;
}

} // namespace brixolan
