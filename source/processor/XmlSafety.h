#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace brixolan
{

// XML from outside (preset files, hosts' state blobs) meets the framework's
// parser only after a walk that follows the parser's own rules: the parser
// recurses once per element level, loops for ever on some markup, and reads
// unknown entities as markup, so such text is refused before it is parsed.

// How deep the framework's XML parser would nest while reading this text,
// following its own rules; stops counting once `limit` is passed and returns
// limit + 1 then. Returns -1 for text the parser cannot be trusted with: a
// document type declaration, an entity reference other than the predefined
// and numeric ones, or markup on which the parser would loop for ever.
int measureXmlNesting (const juce::String& text, int limit);

// The parsed document element; null when the text nests deeper than
// maxNesting, is untrusted as above, or is not XML.
std::unique_ptr<juce::XmlElement> parseXmlSafely (const juce::String& text, int maxNesting);

} // namespace brixolan
