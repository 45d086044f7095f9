/*
 * Converts between a state tree and the framework's binary XML wrapper. Reading checks marker,
 * length and size limit before any text reaches the guarded parser. Writing builds the XML,
 * replaces its floating-point attributes with locale-independent text, and only then wraps it.
 */
#include "StateBlob.h"

#include "XmlSafety.h"

#include <charconv>

namespace brixolan::StateBlob
{

namespace
{
    // The framework's marker at the start of its binary XML wrapper.
    constexpr juce::uint32 xmlMarker = 0x21324356;

    juce::String classicNumberText (double value)
    {
        // The shortest round-trip form of a double needs at most 24 characters, so 32 always
        // suffice.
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

        // createXml makes one element per child in the same order, so tree and XML are walked in
        // step.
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

std::unique_ptr<juce::XmlElement> read (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8)
        return {};

    const auto* bytes = static_cast<const char*> (data);

    if (juce::ByteOrder::littleEndianInt (bytes) != xmlMarker)
        return {};

    // A length of 2^31 or more turns negative here and is refused below.
    const auto declaredLength = (int) juce::ByteOrder::littleEndianInt (bytes + 4);

    if (declaredLength <= 0)
        return {};

    // The declared length may exceed the data: 100 bytes declaring 500 yield 92 after the header.
    const auto textLength = juce::jmin (sizeInBytes - 8, declaredLength);

    if (textLength > maxTextBytes)
        return {};

    // The same text the framework's getXmlFromBinary would parse.
    return parseXmlSafely (juce::String::fromUTF8 (bytes + 8, textLength), maxNestingDepth);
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
