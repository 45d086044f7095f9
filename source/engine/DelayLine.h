#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace brixolan
{

// A circular buffer of samples. Storage changes only in resize(), which runs
// from prepare(); every other operation works in place.
struct DelayLine
{
    std::vector<float> buffer;
    int32_t index = 0; // next write position

    // Sizes the line (at least one sample), silences it and rewinds it. The
    // storage is kept when it is already large enough.
    void resize (int32_t newSize)
    {
        buffer.assign (static_cast<std::size_t> (newSize < 1 ? 1 : newSize), 0.0f);
        index = 0;
    }

    void clear() noexcept
    {
        for (auto& s : buffer)
            s = 0.0f;
    }

    int32_t size() const noexcept { return static_cast<int32_t> (buffer.size()); }

    void write (float x) noexcept
    {
        buffer[static_cast<std::size_t> (index)] = x;

        if (++index >= size())
            index = 0;
    }

    // The sample written `delay` samples before the current write position,
    // interpolated linearly between whole delays. The position is formed as a
    // whole delay plus a fraction: subtracting a float delay from the index
    // and wrapping the difference can round to exactly the buffer size and
    // read one past the end.
    float read (float delay) const noexcept
    {
        const int32_t n = size();
        const float maxDelay = static_cast<float> (n - 1);

        if (! (delay >= 0.0f))
            delay = 0.0f;
        else if (delay > maxDelay)
            delay = maxDelay;

        const auto whole = static_cast<int32_t> (delay);
        const float frac = delay - static_cast<float> (whole);

        int32_t newer = index - whole;
        if (newer < 0)
            newer += n;

        int32_t older = newer - 1;
        if (older < 0)
            older += n;

        const float a = buffer[static_cast<std::size_t> (newer)];
        const float b = buffer[static_cast<std::size_t> (older)];
        return a + (b - a) * frac;
    }
};

} // namespace brixolan
