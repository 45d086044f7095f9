#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace brixolan
{

// A user preset file is outside input. Anything larger, or nested deeper, than
// these limits is treated as unreadable: a real preset is a few kilobytes with
// two levels of elements, and the framework's XML parser recurses once per level.
constexpr juce::int64 maxPresetFileBytes = 1 << 20;
constexpr int maxPresetNesting = 32;

// Reads a preset file into XML; null when the file is missing, not a regular
// file, too large, too deeply nested or untrusted (see XmlSafety.h), or not XML.
std::unique_ptr<juce::XmlElement> readPresetXml (const juce::File& file);

// A parameter value as decimal text, exactly as the framework writes a double
// under the classic locale, whatever the process's locale.
juce::String presetValueText (double value);

// Writes the XML in the framework's default text format to a hidden temporary
// file beside `target`, then moves it over `target`, so that a half-written
// file never carries the preset extension. False when anything failed; no
// temporary file is left behind then.
bool writePresetXml (const juce::XmlElement& xml, const juce::File& target);

} // namespace brixolan
