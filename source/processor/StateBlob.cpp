#include "StateBlob.h"

#include <charconv>
#include <cstring>

namespace brixolan::StateBlob
{

namespace
{
    // The framework's marker at the start of its binary XML wrapper.
    constexpr juce::uint32 xmlMarker = 0x21324356;

    bool startsWith (const char* text, size_t remaining, const char* prefix) noexcept
    {
        const auto length = std::strlen (prefix);
        return remaining >= length && std::memcmp (text, prefix, length) == 0;
    }

    // Position just past the first occurrence of terminator at or after
    // position, or numBytes when there is none.
    size_t skipPast (const char* text, size_t numBytes, size_t position, const char* terminator) noexcept
    {
        const auto length = std::strlen (terminator);

        for (; position + length <= numBytes; ++position)
            if (std::memcmp (text + position, terminator, length) == 0)
                return position + length;

        return numBytes;
    }

    juce::String classicNumberText (double value)
    {
        char text[32];
        const auto result = std::to_chars (text, text + sizeof (text), value);
        return juce::String (text, (size_t) (result.ptr - text));
    }

    void writeNumbersWithDecimalPoint (const juce::ValueTree& tree, juce::XmlElement& xml)
    {
        for (int i = 0; i < tree.getNumProperties(); ++i)
        {
            const auto name = tree.getPropertyName (i);
            const auto& value = tree.getProperty (name);

            if (value.isDouble())
                xml.setAttribute (name, classicNumberText ((double) value));
        }

        auto* childXml = xml.getFirstChildElement();

        for (const auto& child : tree)
        {
            if (childXml == nullptr)
                break;

            writeNumbersWithDecimalPoint (child, *childXml);
            childXml = childXml->getNextElement();
        }
    }
}

bool isShallowXml (const char* text, size_t numBytes, int maxDepth)
{
    int depth = 0;
    size_t i = 0;

    while (i < numBytes && text[i] != 0)
    {
        if (text[i] != '<')
        {
            ++i;
            continue;
        }

        const auto remaining = numBytes - i;

        if (startsWith (text + i, remaining, "<!--"))
        {
            i = skipPast (text, numBytes, i + 4, "-->");
        }
        else if (startsWith (text + i, remaining, "<![CDATA["))
        {
            i = skipPast (text, numBytes, i + 9, "]]>");
        }
        else if (startsWith (text + i, remaining, "<!"))
        {
            return false; // a DTD or another declaration: never part of a state
        }
        else if (startsWith (text + i, remaining, "<?"))
        {
            i = skipPast (text, numBytes, i + 2, "?>");
        }
        else if (startsWith (text + i, remaining, "</"))
        {
            depth = juce::jmax (0, depth - 1);
            i = skipPast (text, numBytes, i + 2, ">");
        }
        else
        {
            if (++depth > maxDepth)
                return false;

            // The rest of the start tag; quoted values may hold any character.
            char quote = 0;

            for (++i; i < numBytes && text[i] != 0; ++i)
            {
                const auto c = text[i];

                if (quote != 0)
                {
                    if (c == quote)
                        quote = 0;
                }
                else if (c == '"' || c == '\'')
                {
                    quote = c;
                }
                else if (c == '/' && i + 1 < numBytes && text[i + 1] == '>')
                {
                    --depth;
                    i += 2;
                    break;
                }
                else if (c == '>')
                {
                    ++i;
                    break;
                }
                else if (c == '<')
                {
                    break; // malformed: counted as open, which only errs on the safe side
                }
            }
        }
    }

    return true;
}

std::unique_ptr<juce::XmlElement> read (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8)
        return {};

    const auto* bytes = static_cast<const char*> (data);

    if (juce::ByteOrder::littleEndianInt (bytes) != xmlMarker)
        return {};

    const auto declaredLength = (int) juce::ByteOrder::littleEndianInt (bytes + 4);

    if (declaredLength <= 0)
        return {};

    const auto textLength = juce::jmin (sizeInBytes - 8, declaredLength);

    if (textLength > maxTextBytes || ! isShallowXml (bytes + 8, (size_t) textLength, maxNestingDepth))
        return {};

    return juce::AudioProcessor::getXmlFromBinary (data, sizeInBytes);
}

void write (const juce::ValueTree& state, juce::MemoryBlock& destination)
{
    if (auto xml = state.createXml())
    {
        writeNumbersWithDecimalPoint (state, *xml);
        juce::AudioProcessor::copyXmlToBinary (*xml, destination);
    }
}

} // namespace brixolan::StateBlob
