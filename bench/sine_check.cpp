// Checks the engine's batch sine against the library's over every float in
// [0, limit) and prints how many differ (0 is the only good answer) and how
// fast both are. Usage: sine_check [limit, default 8: the engine's
// arguments lie in [0, 2 pi), the chorus's up to 2.5 pi]

#include "Sines.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <vector>

namespace
{

double seconds()
{
    timespec t {};
    clock_gettime (CLOCK_MONOTONIC, &t);
    return static_cast<double> (t.tv_sec) + 1.0e-9 * static_cast<double> (t.tv_nsec);
}

float fromBits (uint32_t bits)
{
    float f;
    std::memcpy (&f, &bits, sizeof f);
    return f;
}

} // namespace

int main (int argc, char** argv)
{
    const float limit = argc > 1 ? static_cast<float> (std::atof (argv[1])) : 8.0f;

    constexpr int batch = 32;
    float x[batch], y[batch];
    long checked = 0, different = 0;
    bool done = false;

    for (uint32_t bits = 0; ! done; bits += batch)
    {
        for (int i = 0; i < batch; ++i)
            x[i] = fromBits (bits + static_cast<uint32_t> (i));

        brixolan::sines (x, y, batch);

        for (int i = 0; i < batch; ++i)
        {
            if (! (x[i] < limit))
            {
                done = true;
                break;
            }

            ++checked;
            const float expected = std::sin (x[i]);
            if (std::memcmp (&y[i], &expected, sizeof expected) != 0)
            {
                if (different < 10)
                    std::printf ("  differs at %.9g: %.9g, library %.9g\n", x[i], y[i], expected);
                ++different;
            }
        }
    }

    std::printf ("%ld floats in [0, %g): %ld differ from std::sin\n", checked, limit, different);

    // Speed on phases spread over the cycle, as the oscillators give them.
    std::vector<float> args (1 << 12), out (args.size());
    std::mt19937 rng (1);
    for (auto& a : args)
        a = std::uniform_real_distribution<float> (0.0f, 1.0f) (rng) * 6.2831855f;

    double batchBest = 1.0e9, libraryBest = 1.0e9;
    float sink = 0.0f;
    for (int round = 0; round < 200; ++round)
    {
        const double t0 = seconds();
        for (std::size_t i = 0; i < args.size(); i += batch)
            brixolan::sines (args.data() + i, out.data() + i, batch);
        const double t1 = seconds();
        sink += out[7];
        for (std::size_t i = 0; i < args.size(); ++i)
            out[i] = std::sin (args[i]);
        const double t2 = seconds();
        sink += out[9];
        batchBest = std::min (batchBest, t1 - t0);
        libraryBest = std::min (libraryBest, t2 - t1);
    }

    const double n = static_cast<double> (args.size());
    std::printf ("per sine: batch %.2f ns, std::sin %.2f ns%s\n", batchBest / n * 1.0e9, libraryBest / n * 1.0e9,
                 std::isfinite (sink) ? "" : " (non-finite)");
    return different == 0 ? 0 : 1;
}
