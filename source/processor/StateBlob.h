#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace brixolan
{

// The host's state blob: an XML element in the framework's binary wrapper.
//
// A blob comes from outside (a project file, another machine, a damaged
// disk), and the framework's XML parser recurses once per element level, so
// a crafted blob could exhaust the stack. Reading therefore refuses, before
// any parsing, text that is larger or nested deeper than a state of this
// system can be, and documents with a DTD; a refused blob reads as nothing.
namespace StateBlob
{
    static constexpr int maxTextBytes = 1 << 20;
    static constexpr int maxNestingDepth = 32;

    // Null when the blob is not the framework's XML wrapper, cannot be
    // parsed, or is refused as above.
    std::unique_ptr<juce::XmlElement> read (const void* data, int sizeInBytes);

    // True when the text nests elements at most maxDepth levels deep and
    // holds no DTD or other markup declaration. Counts conservatively: text
    // that the parser would reject early may be counted deeper than it is.
    bool isShallowXml (const char* text, size_t numBytes, int maxDepth);

    // Writes the tree into the wrapper. Numbers are written with a decimal
    // point whatever the process's locale: the framework formats doubles
    // through the global C++ locale, and a host running under a comma locale
    // would otherwise store "0,35", which reads back as 0.
    void write (const juce::ValueTree& state, juce::MemoryBlock& destination);
}

} // namespace brixolan
