#include "DelayLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace brixolan
{
namespace
{

// The sample written k samples before the write position.
double sampleAtDelay (const DelayLine& line, int64_t k)
{
    const int64_t n = line.size();
    return line.buffer[static_cast<std::size_t> (((line.index - k) % n + n) % n)];
}

// The linear interpolation the read must give, between the two whole delays
// around the requested one (split exactly in double precision).
double referenceRead (const DelayLine& line, double delay)
{
    const double whole = std::floor (delay);
    const double frac = delay - whole;
    const auto k = static_cast<int64_t> (whole);
    return (1.0 - frac) * sampleAtDelay (line, k) + frac * sampleAtDelay (line, k + 1);
}

void fillDistinct (DelayLine& line)
{
    for (int32_t i = 0; i < line.size(); ++i)
        line.write (std::sin (0.37f * static_cast<float> (i)) + 0.01f * static_cast<float> (i % 7));
}

// Delays just above and below each whole value are the ones whose float
// position index - delay lands a hair below zero and, wrapped, on the buffer
// size itself; under AddressSanitizer such a read fails at once.
TEST (DelayLine, FractionalReadsStayInsideTheBufferForEveryIndexAndDelay)
{
    for (int32_t size : { 5, 7, 340, 1004 })
    {
        DelayLine line;
        line.resize (size);
        fillDistinct (line);

        for (int32_t index = 0; index < size; ++index)
        {
            line.index = index;

            for (int32_t whole = 0; whole < size - 1; ++whole)
            {
                const float w = static_cast<float> (whole);
                const float delays[] = { w,
                                         std::nextafter (w, 1.0e9f),
                                         w + 0.25f,
                                         w + 0.5f,
                                         w + 0.999f,
                                         std::nextafter (w + 1.0f, 0.0f) };

                for (float d : delays)
                    ASSERT_NEAR (line.read (d), referenceRead (line, d), 1.0e-5)
                        << "size " << size << " index " << index << " delay " << d;
            }
        }
    }
}

TEST (DelayLine, FractionalReadsStayInsideALongLine)
{
    // A 2.1 s line at 48 kHz, as the delay uses it; the float spacing near
    // its size is coarse, so tiny negative positions round to it readily.
    DelayLine line;
    line.resize (100804);
    fillDistinct (line);

    for (int32_t index : { 0, 1, 2, 3, 17, 4095, 50000, 100800, 100803 })
    {
        line.index = index;

        for (int32_t whole = 0; whole < line.size() - 1; whole += (whole < 64 ? 1 : 997))
        {
            const float w = static_cast<float> (whole);

            for (float d : { w, std::nextafter (w, 1.0e9f), w + 0.5f, std::nextafter (w + 1.0f, 0.0f) })
                ASSERT_NEAR (line.read (d), referenceRead (line, static_cast<double> (d)), 1.0e-5)
                    << "index " << index << " delay " << d;
        }

        // The delay of the index itself (a position of exactly zero) and a
        const auto own = static_cast<float> (index);
        EXPECT_NEAR (line.read (own), line.buffer[0], 1.0e-6);
        // hair more (delays beyond the line's length read as its length).
        const float above = std::nextafter (own, 1.0e9f);
        EXPECT_NEAR (line.read (above), referenceRead (line, std::fmin (above, 100803.0f)), 1.0e-5);
    }
}

TEST (DelayLine, WholeDelaysReturnEarlierWrites)
{
    DelayLine line;
    line.resize (8);

    for (int32_t i = 1; i <= 20; ++i)
        line.write (static_cast<float> (i));

    // Counted from the next write position: delay 1 is the latest sample.
    for (int32_t d = 1; d <= 7; ++d)
        EXPECT_EQ (line.read (static_cast<float> (d)), static_cast<float> (21 - d));
}

TEST (DelayLine, ResizeSilencesAndKeepsLargeEnoughStorage)
{
    DelayLine line;
    line.resize (64);
    fillDistinct (line);
    line.index = 9;
    const float* storage = line.buffer.data();

    line.resize (32);

    EXPECT_EQ (line.buffer.data(), storage);
    EXPECT_EQ (line.size(), 32);
    EXPECT_EQ (line.index, 0);

    for (float s : line.buffer)
        EXPECT_EQ (s, 0.0f);
}

} // namespace
} // namespace brixolan
