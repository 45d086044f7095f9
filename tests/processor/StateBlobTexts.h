#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

namespace brixolan::test
{

// The framework's binary wrapper around any text, parseable or not: marker,
// length, the text and a terminating null, as copyXmlToBinary lays it out.
inline juce::MemoryBlock wrapText (const std::string& text)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt ((int) text.size());
    out.write (text.data(), text.size());
    out.writeByte (0);
    return out.getMemoryBlock();
}

// A state whose root holds `depth` PARAM elements, each inside the one
// before: the parser nests depth + 1 levels deep.
inline std::string deeplyNested (int depth)
{
    std::string text = "<BRIXOLAN presetName=\"DEEP\">";
    for (int i = 0; i < depth; ++i)
        text += "<PARAM id=\"filter_cutoff\" value=\"300\">";
    for (int i = 0; i < depth; ++i)
        text += "</PARAM>";
    return text + "</BRIXOLAN>";
}

struct CraftedText
{
    const char* name;
    std::string text;
};

// State texts that the framework's parser mishandles, each small enough to
// pass the size limit; only ever to be parsed behind the nesting check.
inline std::vector<CraftedText> textsTheParserMishandles()
{
    const auto openTags = [] (int count) { return juce::String::repeatedString ("<b>", count).toStdString(); };

    return {
        // The parser makes no progress on an instruction followed by text.
        { "InstructionBeforeText", "<BRIXOLAN><?p?>x</BRIXOLAN>" },
        // A quote where an attribute name belongs ends the start tag, so the
        // tags "inside" it nest for real.
        { "TagsAfterAStrayQuote", "<BRIXOLAN><a \"" + openTags (5000) + "\"></a></BRIXOLAN>" },
        { "TagsAfterAStrayQuoteToOverflowTheStack", "<BRIXOLAN><a \"" + openTags (300000) + "\"></a></BRIXOLAN>" },
        // An unknown entity's name that starts with '<' is parsed as markup:
        // elements where the text says there are none.
        { "MarkupAsAnEntityName", "<BRIXOLAN>&<a><a>;</BRIXOLAN>" },
        { "WellFormedMarkupAsAnEntityName", "<BRIXOLAN>&<PARAM id=\"od_on\" value=\"0\"/>;</BRIXOLAN>" },
    };
}

} // namespace brixolan::test
