#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

namespace brixolan::test
{

// Index of the first sample at or after `from` whose magnitude exceeds
// `threshold`, or -1 when there is none.
inline long firstIndexAbove (const std::vector<float>& x, float threshold, std::size_t from = 0)
{
    for (std::size_t i = from; i < x.size(); ++i)
        if (std::fabs (x[i]) > threshold)
            return static_cast<long> (i);

    return -1;
}

inline double energy (const std::vector<float>& x, std::size_t begin, std::size_t end)
{
    double sum = 0.0;

    for (std::size_t i = begin; i < end && i < x.size(); ++i)
        sum += static_cast<double> (x[i]) * x[i];

    return sum;
}

inline bool allFinite (const std::vector<float>& x)
{
    for (float v : x)
        if (! std::isfinite (v))
            return false;

    return true;
}

} // namespace brixolan::test
