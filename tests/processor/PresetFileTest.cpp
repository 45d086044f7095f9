#include "PresetFile.h"

#include <gtest/gtest.h>

#include <limits>

namespace brixolan::test
{
namespace
{

// Under the classic locale the framework's own text for a double is the
// reference; the preset writer must match it digit for digit.
TEST (PresetValueTextTest, MatchesTheFrameworksNumberTextInTheClassicLocale)
{
    std::vector<double> values { 0.0, 1.0, -1.0, 364.0, -60.0, 20000.0, 0.5, 1.0e7, 1.0e-6, 1.0e-5, 1.0e6,
                                 12345678901.0, 0.00012345678901234567, 0.0012345678901234567,
                                 0.012345678901234567, 0.12345678901234567, 1.2345678901234567,
                                 12.345678901234567, 123.45678901234567, 1234.5678901234567,
                                 12345.678901234567, 123456.78901234567, -3.7e-27, 1.0e40,
                                 (double) 0.35f, (double) 1999.9999f, (double) 0.05f, (double) -0.1f };

    juce::Random random (7);

    for (int i = 0; i < 20000; ++i)
    {
        // Floats over the whole span of parameter ranges and beyond.
        const auto magnitude = std::pow (10.0f, random.nextFloat() * 14.0f - 7.0f);
        values.push_back ((double) (random.nextBool() ? magnitude : -magnitude));
    }

    for (auto v : values)
        EXPECT_EQ (presetValueText (v), juce::var (v).toString()) << juce::String (v, 20);
}

TEST (PresetValueTextTest, NonFiniteValuesAreWrittenAsZero)
{
    for (auto v : { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                    -std::numeric_limits<double>::infinity() })
        EXPECT_EQ (presetValueText (v), "0.0");
}

//==============================================================================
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
        { "'/>' in text closes nothing", "<a>" + repeated ("<b>/>", 40) + "</a>", 33 },
        { "broken tags still open", "<a>" + repeated ("<b c=\"x\" d>", 10) + "</a>", 1 },
        { "attribute without a quote", "<a><b c=x><d></d></b></a>", 2 },
        { "entities are inert", "<a t=\"&lt;&amp;&#60;&#x3C;\">&gt;&quot;&apos;<b></b></a>", 2 },
        { "deep", repeated ("<a>", 100000), 33 },
        { "unterminated comment", "<a><b><!-- ", 2 },
        { "unknown entity in text", "<a>&x;</a>", -1 },
        { "entity text that is markup", "<a>&<b><b><b>;</a>", -1 },
        { "unknown entity in quotes", "<a b=\"&x;\"/>", -1 },
        { "numeric entity out of range", "<a>&#x110000;</a>", -1 },
        { "numeric entity without digits", "<a>&#;</a>", -1 },
        { "instruction before text loops the parser", "<a><?p?>x</a>", -1 },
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

} // namespace
} // namespace brixolan::test
