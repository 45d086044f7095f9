/*
 * Runs four effect stages through parameter changes, processing and a reset, and expects the
 * allocation counter to read zero at the end.
 */
#include "Fuzz.h"
#include "Overdrive.h"
#include "ThreeBandEq.h"
#include "TubeStage.h"

#include "AllocationCounter.h"
#include "ScopedFlushDenormals.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

namespace brixolan
{
namespace
{

TEST (StageAllocation, SetParamsAndProcessAllocateNothing)
{
    test::ScopedFlushDenormals ftz;

    TubeStage tube;
    Overdrive overdrive;
    Fuzz fuzz;
    ThreeBandEq eq;
    tube.prepare (48000.0);
    overdrive.prepare (48000.0);
    fuzz.prepare (48000.0);
    eq.prepare (48000.0);

    auto left = test::makeNoise (512, 1.0f);
    auto right = test::makeNoise (512, 1.0f, 0x9e3779b9u);

    // Created after prepare and the noise buffers, whose allocations are not under test.
    test::ScopedAllocationCounter counter;
    for (int block = 0; block < 8; ++block)
    {
        // Runs from 0 to 0.875, so each block brings new parameters and setParams cannot pass
        // merely by finding nothing changed.
        const float amount = 0.125f * static_cast<float> (block);
        tube.setParams (amount, amount, amount, 1.0f);
        tube.process (left.data(), right.data(), 512);
        overdrive.setParams (amount, 0.5f, 0.7f);
        overdrive.process (left.data(), right.data(), 512);
        fuzz.setParams (amount, 0.5f, 0.5f);
        fuzz.process (left.data(), right.data(), 512);
        eq.setParams (amount, -amount, 1000.0f + amount, amount);
        eq.process (left.data(), right.data(), 512);
    }
    tube.reset();
    overdrive.reset();
    fuzz.reset();
    eq.reset();

    EXPECT_EQ (counter.count(), 0u);
}

} // namespace
} // namespace brixolan
