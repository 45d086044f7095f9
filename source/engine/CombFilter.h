#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace brixolan
{

// A feedback comb with a one-pole damping filter in its loop (the reverb's
// building block). Storage changes only in resize(), which runs from prepare().
struct CombFilter
{
    std::vector<float> buffer;
    int32_t index = 0;
    float filterStore = 0.0f;

    void resize (int32_t newSize)
    {
        buffer.assign (static_cast<std::size_t> (newSize < 1 ? 1 : newSize), 0.0f);
        index = 0;
        filterStore = 0.0f;
    }

    // Silences the comb; the position stays where it is.
    void clear() noexcept
    {
        for (auto& s : buffer)
            s = 0.0f;

        filterStore = 0.0f;
    }

    int32_t size() const noexcept { return static_cast<int32_t> (buffer.size()); }

    float process (float x, float room, float damp) noexcept
    {
        float& slot = buffer[static_cast<std::size_t> (index)];
        const float out = slot;
        filterStore = damp * filterStore + (1.0f - damp) * out;
        slot = filterStore * room + x;

        if (++index >= size())
            index = 0;

        return out;
    }
};

} // namespace brixolan
