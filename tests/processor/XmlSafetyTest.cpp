// The check in front of the framework's XML parser, compared with the parser
// itself.

#include "XmlSafety.h"

#include <gtest/gtest.h>

namespace brixolan::test
{
namespace
{

struct NestingCase
{
    const char* what;
    juce::String text;
    int expected; // -1: not trusted
};

juce::String repeated (const char* s, int n) { return juce::String::repeatedString (s, n); }

// The probe must see at least the depth the framework's parser reaches, also
// where markup hides in comments, quotes, text or broken tags.
TEST (XmlNestingTest, FollowsTheParsersReadingOfTheText)
{
    const NestingCase cases[] = {
        { "self-closing root", "<a/>", 0 },
        { "empty root", "<a></a>", 1 },
        { "preset shape", "<?xml version=\"1.0\"?>\r\n\r\n<B n=\"x\">\r\n  <P id=\"a\" value=\"1\"/>\r\n</B>\r\n", 1 },
        { "three levels", "<a><b><c></c></b></a>", 3 },
        { "siblings do not add up", "<a><b></b><b></b><b><c/></b></a>", 2 },
        { "close tags in a comment", "<a><!--</a></a>--><b><c></c></b></a>", 3 },
        { "markup in quotes", "<a x=\"</a><b>\" y='<c>'><d></d></a>", 2 },
        { "markup in CDATA", "<a><![CDATA[</a></a>]]><b></b></a>", 2 },
        { "markup in an instruction", "<a><?p </a></a>?><b></b></a>", 2 },
        { "gap after the bracket", "<a>< b>< c></c></b></a>", 3 },
        { "comment in the gap", "<a><<!-- x -->b></b></a>", 2 },
        { "'/>' in quotes closes nothing", "<a x=\"/>\"><b><c/></b></a>", 2 },
        { "'/>' in text closes nothing", "<a>" + repeated ("<b>/>", 40) + "</a>", 33 },
        { "broken tags still open", "<a>" + repeated ("<b c=\"x\" d>", 10) + "</a>", 1 },
        { "unterminated tag opens nothing", "<a><b x=\"1\"", 1 },
        { "attribute without a quote", "<a><b c=x><d></d></b></a>", 2 },
        { "entities are inert", "<a t=\"&lt;&amp;&#60;&#x3C;\">&gt;&quot;&apos;<b></b></a>", 2 },
        { "deep", repeated ("<a>", 100000), 33 },
        { "quote that opens no value hides nothing", "<r><a \"" + repeated ("<b>", 5000) + "\"></a></r>", 33 },
        { "unterminated comment", "<a><b><!-- ", 2 },
        { "unknown entity in text", "<a>&x;</a>", -1 },
        { "entity text that is markup", "<a>&<b><b><b>;</a>", -1 },
        { "entity text that is markup, at the root's level", "<r>&<a><a>;</r>", -1 },
        { "unknown entity in quotes", "<a b=\"&x;\"/>", -1 },
        { "numeric entity out of range", "<a>&#x110000;</a>", -1 },
        { "numeric entity without digits", "<a>&#;</a>", -1 },
        { "instruction before text loops the parser", "<a><?p?>x</a>", -1 },
        { "instruction before text in the root", "<BRIXOLAN><?p?>x</BRIXOLAN>", -1 },
        { "instruction between texts", "<a><b>x <?p ?> y</b></a>", -1 },
        { "instruction before an element", "<a><?p?><b></b></a>", 2 },
        { "document type", "<!DOCTYPE a [<!ENTITY e \"&e;\">]><a>&e;</a>", -1 },
        { "not XML", "hello", 0 },
        { "empty", "", 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (measureXmlNesting (c.text, 32), c.expected) << c.what;
}

int treeDepth (const juce::XmlElement& e)
{
    int deepest = 0;

    for (auto* child : e.getChildIterator())
        if (! child->isTextElement())
            deepest = juce::jmax (deepest, treeDepth (*child));

    return deepest + 1;
}

// Wherever the parser does read a document, the probe's depth is the depth of
// what it built: the same, or one less when the deepest elements are
// self-closing (they never open a level of their own). Random mixtures of
// markup fragments find the corners of the parser's reading.
TEST (XmlNestingTest, AgreesWithTheParserOnEveryDocumentItReads)
{
    const char* fragments[] = { "<a>", "</a>", "<b/>", "<c x='1'>", "</c>", "<!--", "-->", "\"", "'", " y=",
                                "<![CDATA[", "]]>", "<?p", "?>", "text", "&lt;", ">", "/>", "<", " ", "< d>", "\r\n" };
    juce::Random random (11);
    int documentsRead = 0;

    for (int i = 0; i < 200000; ++i)
    {
        juce::String text ("<r>");

        for (int n = random.nextInt (24); --n >= 0;)
            text << fragments[random.nextInt ((int) std::size (fragments))];

        text << "</r>";

        // Only text that the probe trusts may reach the parser: the rest may
        // hang it.
        const auto probed = measureXmlNesting (text, 64);

        if (probed < 0)
            continue;

        if (const auto xml = juce::parseXML (text))
        {
            ++documentsRead;
            const auto built = treeDepth (*xml);
            EXPECT_TRUE (probed == built || probed == built - 1) << text << " probed " << probed << ", built " << built;
        }
    }

    EXPECT_GT (documentsRead, 1000);
}

// The parse is refused exactly where the measured depth passes the limit or
// the text is untrusted; what is let through is the parser's own reading.
TEST (ParseXmlSafelyTest, ParsesOnlyWithinTheLimit)
{
    const auto nested = [] (int depth) { return repeated ("<a>", depth) + repeated ("</a>", depth); };

    EXPECT_NE (parseXmlSafely (nested (4), 4), nullptr);
    EXPECT_EQ (parseXmlSafely (nested (5), 4), nullptr);
    EXPECT_EQ (parseXmlSafely ("<a>&x;</a>", 4), nullptr);
    EXPECT_EQ (parseXmlSafely ("<a><?p?>x</a>", 4), nullptr);
    EXPECT_EQ (parseXmlSafely ("hello", 4), nullptr);

    const auto xml = parseXmlSafely ("<?xml version=\"1.0\"?><a n=\"&lt;1&gt;\"><b/></a>", 4);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("n"), "<1>");
    EXPECT_NE (xml->getChildByName ("b"), nullptr);
}

} // namespace
} // namespace brixolan::test
