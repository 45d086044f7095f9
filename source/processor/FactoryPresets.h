#pragma once

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

namespace brixolan
{

// One built-in preset: a sparse list of plain parameter values. Loading it
// returns every parameter to its default first, so anything not listed here
// takes the layout's default.
struct FactoryPreset
{
    juce::String name;
    juce::String category;
    std::vector<std::pair<juce::String, float>> values;
};

// The built-in presets, in list order. Built on first use and never changed;
// the number of factory presets is the size of this table.
const std::vector<FactoryPreset>& getFactoryPresets();

} // namespace brixolan
