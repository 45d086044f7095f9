#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace brixolan
{

// The host's state blob: an XML element in the framework's binary wrapper.
//
// A blob comes from outside (a project file, another machine, a damaged
// disk), and the framework's XML parser recurses once per element level and
// mishandles some crafted markup. Reading therefore refuses, before any
// parsing, text that is larger or nested deeper than a state of this system
// can be, and text the parser cannot be trusted with (see XmlSafety.h); a
// refused blob reads as nothing.
namespace StateBlob
{
    static constexpr int maxTextBytes = 1 << 20;
    static constexpr int maxNestingDepth = 32;

    // Null when the blob is not the framework's XML wrapper, cannot be
    // parsed, or is refused as above (see XmlSafety.h).
    std::unique_ptr<juce::XmlElement> read (const void* data, int sizeInBytes);

    // Writes the tree into the wrapper. Numbers are written with a decimal
    // point whatever the process's locale: the framework formats doubles
    // through the global C++ locale, and a host running under a comma locale
    // would otherwise store "0,35", which reads back as 0.
    void write (const juce::ValueTree& state, juce::MemoryBlock& destination);
}

} // namespace brixolan
