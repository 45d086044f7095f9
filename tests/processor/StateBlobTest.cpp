// Reading a state blob: only text that the framework's parser handles safely
// and that nests no deeper than a state can is parsed; the rest reads as
// nothing, without being parsed.

#include "StateBlob.h"
#include "StateBlobTexts.h"

#include <gtest/gtest.h>

#include <string>

namespace brixolan::test
{
namespace
{

// One text and whether it must be read. A declaredLength of 0 or more replaces the length in the
// wrapper, so the header can disagree with the bytes that follow.
struct BlobTextCase
{
    std::string name;
    std::string text;
    bool read;
    int declaredLength = -1; // -1: the length of the text
};

void PrintTo (const BlobTextCase& c, std::ostream* os) { *os << c.name; }

class StateBlobReadTest : public ::testing::TestWithParam<BlobTextCase>
{
};

TEST_P (StateBlobReadTest, ReadsOnlySafeShallowText)
{
    const auto& c = GetParam();
    auto blob = wrapText (c.text);

    // Word 1 of the wrapper is the length, stored little-endian, so it is swapped on a big-endian
    // machine.
    if (c.declaredLength >= 0)
        static_cast<juce::uint32*> (blob.getData())[1] = juce::ByteOrder::swapIfBigEndian ((juce::uint32) c.declaredLength);

    const auto xml = StateBlob::read (blob.getData(), (int) blob.getSize());

    if (c.read)
    {
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getTagName(), "BRIXOLAN");
    }
    else
    {
        EXPECT_EQ (xml, nullptr);
    }
}

// Grows a state in width only: the children close themselves, so the depth stays at two levels for
// any count. A check that counted start tags without their ends would refuse it.
std::string manySiblings (int count)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<BRIXOLAN presetName=\"INIT\">";
    for (int i = 0; i < count; ++i)
        text += "<PARAM id=\"p" + std::to_string (i) + "\" value=\"0.5\"/>";
    return text + "</BRIXOLAN>";
}

std::vector<BlobTextCase> blobTextCases()
{
    const auto deep = deeplyNested (StateBlob::maxNestingDepth);

    // The limit counts the root: maxNestingDepth - 1 elements inside it are read, one more is
    // refused. The text with the null is built with an explicit length of 12, since a plain
    // literal would end at the null. The declared length 11 covers exactly "<BRIXOLAN/>", so the
    // refused declaration behind it is not seen.
    std::vector<BlobTextCase> cases {
        { "SiblingsDoNotAddUp", manySiblings (109), true },
        { "NestingAtTheLimit", deeplyNested (StateBlob::maxNestingDepth - 1), true },
        { "NestingBeyondTheLimit", deep, false },
        { "QuotedCloseDoesNotClose", "<BRIXOLAN x=\"/>\">" + deep.substr (deep.find ('>') + 1), false },
        { "DocumentTypeRefused", "<!DOCTYPE BRIXOLAN [<!ENTITY e \"x\">]><BRIXOLAN/>", false },
        { "TextAfterANullIsNotRead", std::string ("<BRIXOLAN/>\0", 12) + deep, true },
        { "TextBeyondTheDeclaredLengthIsNotRead", "<BRIXOLAN/><!DOCTYPE x>" + deep, true, 11 },
    };

    for (auto& crafted : textsTheParserMishandles())
        cases.push_back ({ crafted.name, crafted.text, false });

    return cases;
}

INSTANTIATE_TEST_SUITE_P (Texts, StateBlobReadTest, ::testing::ValuesIn (blobTextCases()),
                          [] (const auto& info) { return info.param.name; });

TEST (StateBlobTest, ReadsWhatItWrites)
{
    juce::ValueTree tree ("BRIXOLAN");
    tree.setProperty ("presetName", "COBALT PAD", nullptr);
    juce::ValueTree child ("PARAM");
    child.setProperty ("id", "tube_drive", nullptr);
    child.setProperty ("value", 0.35f, nullptr);
    tree.appendChild (child, nullptr);

    juce::MemoryBlock blob;
    StateBlob::write (tree, blob);
    const auto xml = StateBlob::read (blob.getData(), (int) blob.getSize());

    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("presetName"), "COBALT PAD");
    ASSERT_NE (xml->getChildByName ("PARAM"), nullptr);
    // The comparison is exact: the written text must carry enough digits to give back the same
    // float.
    EXPECT_EQ ((float) xml->getChildByName ("PARAM")->getDoubleAttribute ("value"), 0.35f);
}

} // namespace
} // namespace brixolan::test
