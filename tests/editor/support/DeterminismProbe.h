#pragma once

#include <juce_core/juce_core.h>

namespace brixolan::test
{

// One line per seeded decoration, "image", its name and the fingerprint of
// its pixels.
juce::String describeImageHashes();

} // namespace brixolan::test
