/*
 * Checks how deep a text's elements nest before juce::parseXML sees it. A probe moves one cursor
 * through the text, building nothing: readNextElement and readChildElements call each other once
 * per level, as the parser would, and share the cursor, the depth counters and three flags that
 * are set but not cleared. The walk ends at the end of the text, at a level past the limit, or at
 * markup it refuses. parseXmlSafely runs the probe first and passes the text on only when the
 * measured depth is within its limit.
 */
#include "XmlSafety.h"

#include <string>

namespace brixolan
{

namespace
{

// Walks the text the way juce::XmlDocument does (same character classes, same
// recovery after errors), without building anything, to learn how deep the
// parser's recursion would go before letting it loose on the text. Its own
// recursion stops one level past the limit.
class XmlNestingProbe
{
public:
    XmlNestingProbe (juce::String::CharPointerType text, int limitToUse) noexcept
        : input (text), limit (limitToUse)
    {
    }

    // Runs once per probe, since nothing resets the cursor or the flags. The depth counts elements
    // that have an opening and a closing tag: <a/> gives 0, <a><b/></a> gives 1 and
    // <a><b>x</b></a> gives 2.
    int measure() noexcept
    {
        skipNextWhiteSpace();

        if (juce::CharacterFunctions::compareUpTo (input, juce::CharPointer_ASCII ("<?xml"), 5) == 0)
        {
            auto headerEnd = juce::CharacterFunctions::find (input, juce::CharPointer_ASCII ("?>"));

            // An unclosed header leaves no element to walk, so the depth is 0 and the verdict on
            // the text is left to the parser.
            if (headerEnd.isEmpty())
                return 0;

            input = headerEnd + 2;
            skipNextWhiteSpace();
        }

        // A document type declaration brings in entity definitions, which the
        // parser expands recursively; neither a preset nor a state carries one.
        if (juce::CharacterFunctions::compareUpTo (input, juce::CharPointer_ASCII ("<!DOCTYPE"), 9) == 0)
            return -1;

        readNextElement();

        if (untrusted)
            return -1;

        return deepest;
    }

private:
    static bool isIdentifierChar (juce::juce_wchar c) noexcept
    {
        // One bit per character code: code / 32 picks the word and the remainder the bit, so code
        // 65 is bit 1 of word 2. Five words cover codes 0 to 159; higher codes go to the
        // letter-or-digit test below.
        static const juce::uint32 legalChars[] = { 0, 0x7ff6000, 0x87fffffe, 0x7fffffe, 0 };

        if ((juce::uint32) c < (juce::uint32) juce::numElementsInArray (legalChars) * 32)
            return (legalChars[(juce::uint32) c >> 5] & (1u << (c & 31))) != 0;

        return juce::CharacterFunctions::isLetterOrDigit (c)
            || c == '_' || c == '-' || c == ':' || c == '.';
    }

    // Takes the pointer by value, so the cursor stays put and a caller sees an empty name when the
    // result equals the start. The terminating zero is no identifier character, which ends the
    // loop at the end of the text.
    static juce::String::CharPointerType findEndOfToken (juce::String::CharPointerType p) noexcept
    {
        while (isIdentifierChar (*p))
            ++p;

        return p;
    }

    // Running out of data is not included: loops that must end there test outOfData or the zero
    // character themselves.
    bool stopped() const noexcept { return tooDeep || untrusted; }

    juce::juce_wchar readNextChar() noexcept
    {
        auto c = input.getAndAdvance();

        if (c == 0)
        {
            // getAndAdvance has already stepped over the terminator. Stepping back keeps the
            // cursor on it, so later reads find the end again instead of running past the text.
            outOfData = true;
            --input;
        }

        return c;
    }

    // Comments and processing instructions count as white space here. Several can follow one
    // another with blanks between, hence the loop. Reaching the end of the text sets outOfData,
    // even after a complete root element.
    void skipNextWhiteSpace() noexcept
    {
        for (;;)
        {
            input.incrementToEndOfWhitespace();

            if (input.isEmpty())
            {
                outOfData = true;
                break;
            }

            if (*input == '<')
            {
                if (input[1] == '!' && input[2] == '-' && input[3] == '-')
                {
                    // The search starts behind the opening four characters, so the dashes of <!--
                    // cannot serve as part of the closing mark. indexOf counts from the moved
                    // cursor, and the 3 added below passes the mark itself.
                    input += 4;
                    auto closeComment = input.indexOf (juce::CharPointer_ASCII ("-->"));

                    if (closeComment < 0)
                    {
                        outOfData = true;
                        break;
                    }

                    input += closeComment + 3;
                    continue;
                }

                if (input[1] == '?')
                {
                    input += 2;
                    auto closeBracket = input.indexOf (juce::CharPointer_ASCII ("?>"));

                    if (closeBracket < 0)
                    {
                        outOfData = true;
                        break;
                    }

                    input += closeBracket + 2;
                    continue;
                }
            }

            break;
        }
    }

    // The parser expands the predefined and numeric entities in place and
    // nothing else without a document type; anything else could expand into
    // markup, so the text is not trusted then. On success the input has
    // moved past the ';', as the parser's own reading does.
    void skipEntity() noexcept
    {
        auto p = input + 1;

        // The semicolon is part of each name, so "&amp" without one matches nothing here and ends
        // as untrusted. Case is ignored: "&AMP;" passes.
        for (auto* name : { "amp;", "quot;", "apos;", "lt;", "gt;" })
        {
            const auto length = (int) std::char_traits<char>::length (name);

            if (p.compareIgnoreCaseUpTo (juce::CharPointer_ASCII (name), length) == 0)
            {
                input = p + length;
                return;
            }
        }

        if (*p == '#')
        {
            ++p;
            const bool hex = (*p == 'x' || *p == 'X');

            if (hex)
                ++p;

            // The digit limits keep code far inside 64 bits. For "&#x41;" the loop computes 4 * 16
            // + 1 = 65. A text ending before the ';' stops it too, because the zero character is
            // no digit.
            const int maxDigits = hex ? 8 : 12;
            juce::int64 code = 0;
            int digits = 0;

            for (; *p != ';'; ++p)
            {
                const auto digit = hex ? juce::CharacterFunctions::getHexDigitValue (*p)
                                       : ((*p >= '0' && *p <= '9') ? (int) (*p - '0') : -1);

                if (digit < 0 || ++digits > maxDigits)
                {
                    untrusted = true;
                    return;
                }

                code = code * (hex ? 16 : 10) + digit;
            }

            // "&#;" has no digits and "&#0;" would put a terminator into the text, so both are
            // refused, as is a value above the last Unicode code point.
            if (digits > 0 && code > 0 && code <= 0x10ffff)
            {
                input = p + 1;
                return;
            }
        }

        untrusted = true;
    }

    void readQuotedString() noexcept
    {
        // The opening quote decides which character closes the value; the other kind of quote
        // inside it is ordinary text.
        const auto quote = readNextChar();

        for (;;)
        {
            const auto c = *input;

            if (c == quote)
            {
                ++input;
                return;
            }

            if (c == 0)
            {
                outOfData = true;
                return;
            }

            if (c == '&')
            {
                skipEntity();

                // After a refused entity the cursor still stands on the '&', so going on would
                // read the same entity again without end.
                if (stopped())
                    return;
            }
            else
            {
                ++input;
            }
        }
    }

    // Mirrors XmlDocument::readNextElement; false where the parser returns null.
    bool readNextElement() noexcept
    {
        skipNextWhiteSpace();

        if (outOfData || *input != '<')
            return false;

        ++input;
        auto endOfToken = findEndOfToken (input);

        // A blank or comment between '<' and the name is skipped once, so "< a>" is still read as
        // an element. Without a name after that, there is no element.
        if (endOfToken == input)
        {
            skipNextWhiteSpace();
            endOfToken = findEndOfToken (input);

            if (endOfToken == input)
                return false;
        }

        input = endOfToken;

        // Each round reads one attribute or the end of the tag. Only a plain '>' leads to
        // children; "/>" ends the element without adding a level.
        for (;;)
        {
            skipNextWhiteSpace();
            const auto c = *input;

            if (c == '/' && input[1] == '>')
            {
                input += 2;
                break;
            }

            if (c == '>')
            {
                ++input;
                readChildElements();
                break;
            }

            if (isIdentifierChar (c))
            {
                input = findEndOfToken (input);
                skipNextWhiteSpace();

                // A name without '=' ends this element early but still counts as one that was
                // read, so the caller goes on from the character after the one just consumed.
                if (readNextChar() != '=')
                    return true;

                skipNextWhiteSpace();
                const auto nextChar = *input;

                if (nextChar == '"' || nextChar == '\'')
                {
                    readQuotedString();

                    if (stopped())
                        return true;

                    continue;
                }
            }

            // Anything else in the tag, such as the unquoted value in <a b=c>, ends the element
            // with its children unread. What follows is then taken as content of the enclosing
            // level.
            break;
        }

        return true;
    }

    // Mirrors XmlDocument::readChildElements.
    void readChildElements() noexcept
    {
        // Tested before going down, which bounds the stack: with a limit of 3 the fourth level
        // only records 4 and returns. This path skips the decrement at the end, which no longer
        // matters because stopped() makes each caller leave.
        if (++depth > limit)
        {
            tooDeep = true;
            deepest = limit + 1;
            return;
        }

        deepest = juce::jmax (deepest, depth);

        for (;;)
        {
            const auto preWhitespaceInput = input;
            skipNextWhiteSpace();

            if (outOfData)
                break;

            // The parser never moves backwards past the start of a round, so
            // a round that consumes nothing repeats for ever: it does that
            // for an instruction followed by text, as in <a><?p?>x</a>.
            const auto roundStart = preWhitespaceInput;

            if (*input == '<')
            {
                const auto c1 = input[1];

                if (c1 == '/')
                {
                    // The name in the closing tag is not compared, so any closing tag ends the
                    // innermost open level.
                    const auto closeTag = input.indexOf ((juce::juce_wchar) '>');

                    if (closeTag >= 0)
                        input += closeTag + 1;

                    break;
                }

                if (c1 == '!' && juce::CharacterFunctions::compareUpTo (input + 2, juce::CharPointer_ASCII ("[CDATA["), 7) == 0)
                {
                    // Inside CDATA, '<' and '&' are plain characters, so neither elements nor
                    // entities are looked for until the closing mark.
                    input += 9;

                    for (;;)
                    {
                        const auto c0 = *input;

                        if (c0 == 0)
                        {
                            outOfData = true;
                            break;
                        }

                        if (c0 == ']' && input[1] == ']' && input[2] == '>')
                        {
                            input += 3;
                            break;
                        }

                        ++input;
                    }
                }
                else if (! readNextElement() || stopped())
                {
                    break;
                }
            }
            else
            {
                // White space in front of text belongs to the text, so the block is read from
                // before it. This also moves back over comments and instructions that were
                // skipped.
                input = preWhitespaceInput;

                if (! readCharacterBlock() || stopped())
                    break;
            }

            // In the example above, the skip passes <?p?>, the rewind returns to it, and
            // readCharacterBlock stops at its '<' without moving. The end of the text is excluded,
            // as the next round leaves the loop there.
            if (input == roundStart && ! outOfData)
            {
                untrusted = true;
                break;
            }
        }

        // Brings the count back for the next sibling: <a><b></b><c></c></a> measures 2, not 3.
        --depth;
    }

    // The text between elements; false where the parser leaves readChildElements.
    bool readCharacterBlock() noexcept
    {
        for (;;)
        {
            const auto c = *input;

            if (c == '<')
            {
                if (input[1] == '!' && input[2] == '-' && input[3] == '-')
                {
                    input += 4;
                    const auto closeComment = input.indexOf (juce::CharPointer_ASCII ("-->"));

                    if (closeComment < 0)
                    {
                        outOfData = true;
                        return false;
                    }

                    input += closeComment + 3;
                    continue;
                }

                // The cursor stays on the '<', so the caller's next round decides whether it is a
                // closing tag, CDATA or a child element.
                return true;
            }

            if (c == 0)
            {
                outOfData = true;
                return false;
            }

            if (c == '&')
            {
                skipEntity();

                if (stopped())
                    return false;

                continue;
            }

            while (*input != '<' && *input != '&')
            {
                if (*input == 0)
                {
                    outOfData = true;
                    return false;
                }

                ++input;
            }
        }
    }

    juce::String::CharPointerType input;
    const int limit;
    // depth is the number of levels open now and falls again as they close; deepest keeps the
    // highest value reached and is what measure returns.
    int depth = 0;
    int deepest = 0;
    bool outOfData = false;
    bool tooDeep = false;
    bool untrusted = false;
};

} // namespace

//==============================================================================
int measureXmlNesting (const juce::String& text, int limit)
{
    return XmlNestingProbe (text.getCharPointer(), limit).measure();
}

std::unique_ptr<juce::XmlElement> parseXmlSafely (const juce::String& text, int maxNesting)
{
    const auto nesting = measureXmlNesting (text, maxNesting);

    // A refused text gives -1 and one that is too deep gives maxNesting + 1, so both ends need
    // testing. Exactly maxNesting levels still pass.
    if (nesting < 0 || nesting > maxNesting)
        return {};

    return juce::parseXML (text);
}

} // namespace brixolan
