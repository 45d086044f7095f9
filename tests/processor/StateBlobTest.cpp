// The guard in front of the framework's XML parser: blobs nested deeper than
// a state can be are refused before parsing, and the depth count is never
// fooled into counting too shallow.

#include "StateBlob.h"

#include <gtest/gtest.h>

#include <string>

namespace brixolan::test
{
namespace
{

struct DepthCase
{
    const char* name;
    std::string text;
    int maxDepth;
    bool accepted;
};

void PrintTo (const DepthCase& c, std::ostream* os) { *os << c.name; }

class NestingDepthTest : public ::testing::TestWithParam<DepthCase>
{
};

TEST_P (NestingDepthTest, CountsElementLevels)
{
    const auto& c = GetParam();
    EXPECT_EQ (StateBlob::isShallowXml (c.text.data(), c.text.size(), c.maxDepth), c.accepted);
}

std::string manySiblings (int count)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<BRIXOLAN presetName=\"INIT\">";
    for (int i = 0; i < count; ++i)
        text += "<PARAM id=\"p" + std::to_string (i) + "\" value=\"0.5\"/>";
    return text + "</BRIXOLAN>";
}

INSTANTIATE_TEST_SUITE_P (
    Texts, NestingDepthTest,
    ::testing::Values (
        DepthCase { "EmptyElement", "<A/>", 1, true },
        DepthCase { "ChildWithinTheLimit", "<A><B/></A>", 2, true },
        DepthCase { "ChildBeyondTheLimit", "<A><B/></A>", 1, false },
        DepthCase { "SiblingsDoNotAddUp", manySiblings (109), 2, true },
        DepthCase { "ClosedLevelsAreLeft", "<A><B><C/></B><B><C/></B></A>", 3, true },
        DepthCase { "QuotedCloseDoesNotClose", "<A x=\"/>\"><B><C/></B></A>", 2, false },
        DepthCase { "SingleQuotedCloseDoesNotClose", "<A x='/>'><B><C/></B></A>", 2, false },
        DepthCase { "QuotedEndTagDoesNotClose", "<A x=\"</A>\"><B><C/></B></A>", 2, false },
        DepthCase { "TagsInACommentDoNotCount", "<A><!-- <B><C><D> --></A>", 1, true },
        DepthCase { "TagsInCDataDoNotCount", "<A><![CDATA[<B><C><D>]]></A>", 1, true },
        DepthCase { "HeaderDoesNotCount", "<?xml version=\"1.0\"?><A/>", 1, true },
        DepthCase { "SpaceAfterTheBracketStillCounts", "< A>< B>< C/></B></A>", 2, false },
        DepthCase { "UnterminatedTagCounts", "<A><B x=\"1\"", 1, false },
        DepthCase { "DocumentTypeRefused", "<!DOCTYPE A [<!ENTITY e \"x\">]><A/>", 8, false },
        DepthCase { "TextAfterANullIsNotRead", std::string ("<A/>\0<B><C><D>", 14), 1, true }),
    [] (const auto& info) { return std::string (info.param.name); });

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
    EXPECT_EQ ((float) xml->getChildByName ("PARAM")->getDoubleAttribute ("value"), 0.35f);
}

} // namespace
} // namespace brixolan::test
