#include "ValueTexts.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace brixolan
{

namespace
{

// juce::String's number constructors print through a stream that follows the
// process's global C++ locale, and a host may set a comma locale. to_chars
// never looks at a locale, and writes exactly what the classic "%.*f" and
// "%g" would.
juce::String writeNumber (double value, std::chars_format format, int precision)
{
    char buffer[64];
    const auto result = std::to_chars (buffer, buffer + sizeof (buffer), value, format, precision);

    if (result.ec != std::errc())
        return {};

    return juce::String (buffer, (size_t) (result.ptr - buffer));
}

// d digits after the point; a negative value that rounds to zero keeps its
// sign ("-0.0").
juce::String fixedText (float value, int decimals)
{
    return writeNumber ((double) value, std::chars_format::fixed, decimals);
}

// Six significant digits, trailing zeros and a bare point dropped.
juce::String generalText (float value)
{
    return writeNumber ((double) value, std::chars_format::general, 6);
}

// The product is formed in single precision; juce::roundToInt sends an
// exact half to the even neighbour.
int wholePercent (float value)
{
    return juce::roundToInt (value * 100.0f);
}

juce::String plusSign (float value)
{
    return value > 0.0f ? "+" : "";
}

const char* const morphWaveNames[] = { "SINE", "TRI", "SAW", "SQUARE", "PULSE" };
constexpr int numMorphWaves = 5;

//==============================================================================
// Reading texts back.

struct ParsedNumber
{
    double value = 0.0;
    double resolution = 1.0;   // one unit of the last digit written
    std::string_view rest;     // what follows the number, leading spaces skipped
};

std::string_view skipSpaces (std::string_view s)
{
    while (! s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix (1);

    return s;
}

bool startsWithIgnoringCase (std::string_view s, std::string_view prefix)
{
    if (s.size() < prefix.size())
        return false;

    for (size_t i = 0; i < prefix.size(); ++i)
        if (juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) s[i])
            != juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) prefix[i]))
            return false;

    return true;
}

// Reads the number at the start of s (after spaces) with from_chars, which
// like to_chars ignores the locale. No number reads as 0, as the framework's
// own parsing does.
ParsedNumber readNumber (std::string_view s)
{
    ParsedNumber parsed;
    s = skipSpaces (s);

    auto negative = false;

    if (! s.empty() && (s.front() == '+' || s.front() == '-'))
    {
        negative = s.front() == '-';
        s.remove_prefix (1);
    }

    double magnitude = 0.0;
    const auto result = std::from_chars (s.data(), s.data() + s.size(), magnitude);

    if (result.ec != std::errc())
    {
        parsed.rest = skipSpaces (s);
        return parsed;
    }

    const std::string_view number (s.data(), (size_t) (result.ptr - s.data()));
    const auto exponentAt = number.find_first_of ("eE");
    const auto mantissa = number.substr (0, exponentAt);
    const auto point = mantissa.find ('.');
    auto decimals = point == std::string_view::npos ? 0 : (int) (mantissa.size() - point - 1);

    if (exponentAt != std::string_view::npos)
    {
        int exponent = 0;
        const auto exponentText = number.substr (exponentAt + 1);
        const auto* first = exponentText.data();

        if (! exponentText.empty() && exponentText.front() == '+')
            ++first;

        std::from_chars (first, exponentText.data() + exponentText.size(), exponent);
        decimals -= exponent;
    }

    parsed.value = negative ? -magnitude : magnitude;
    parsed.resolution = std::pow (10.0, (double) -decimals);
    parsed.rest = skipSpaces (s.substr (number.size()));
    return parsed;
}

bool showsText (ValueToTextFunction toText, float value, const juce::String& text)
{
    return toText (value, 0) == text;
}

// Values a few float steps to either side show the same text, so the value
// survives the small rounding of a host's normalised round trip. Negative
// zero counts as fragile: a parameter stores it as plain zero.
bool isRobust (ValueToTextFunction toText, float value, const juce::String& text)
{
    if (value == 0.0f && std::signbit (value))
        return false;

    const auto margin = std::abs (value) * (1.0f / 1048576.0f);

    return showsText (toText, value, text)
        && showsText (toText, value - margin, text)
        && showsText (toText, value + margin, text);
}

// The value to give back for a text: the number read from it where that shows
// the same text again. Where it does not (a text at a branch edge such as
// "10.0 ms" or "1.00 s", a sign that only the unrounded value carries as in
// "+0 %", or a threshold inside a rounding step as in "TRI > SAW 3%"), a value
// a quarter of the last digit to either side, or failing that one of the
// nearest floats. Text that no value shows (typed by hand) keeps the number.
float valueShowing (double nominal, double resolution, ValueToTextFunction toText, const juce::String& text)
{
    const auto exact = (float) nominal;
    const float candidates[] = { exact, (float) (nominal + resolution * 0.25), (float) (nominal - resolution * 0.25) };

    for (auto candidate : candidates)
        if (isRobust (toText, candidate, text))
            return candidate;

    for (auto candidate : candidates)
        if (showsText (toText, candidate, text))
            return candidate;

    auto below = exact;
    auto above = exact;

    for (int step = 0; step < 64; ++step)
    {
        below = std::nextafter (below, -HUGE_VALF);
        above = std::nextafter (above, HUGE_VALF);

        if (showsText (toText, below, text))
            return below;

        if (showsText (toText, above, text))
            return above;
    }

    return exact;
}

// A number, optionally followed by a unit that scales it.
struct ScaledUnit
{
    const char* prefix;
    double scale;
};

float numberFromText (const juce::String& text, ValueToTextFunction toText,
                      std::initializer_list<ScaledUnit> units = {})
{
    const auto trimmed = text.trim();
    const auto utf8 = trimmed.toStdString();
    const auto parsed = readNumber (utf8);
    auto scale = 1.0;

    for (const auto& unit : units)
    {
        if (startsWithIgnoringCase (parsed.rest, unit.prefix))
        {
            scale = unit.scale;
            break;
        }
    }

    return valueShowing (parsed.value * scale, parsed.resolution * scale, toText, trimmed);
}

// Index of the wave name at the start of s, and s after it; -1 when none.
int readWaveName (std::string_view& s)
{
    for (int i = 0; i < numMorphWaves; ++i)
    {
        const std::string_view name (morphWaveNames[i]);

        if (startsWithIgnoringCase (s, name))
        {
            s = skipSpaces (s.substr (name.size()));
            return i;
        }
    }

    return -1;
}

} // namespace

//==============================================================================
juce::String percentText (float value, int)
{
    return juce::String (wholePercent (value)) + " %";
}

juce::String bipolarPercentText (float value, int)
{
    return plusSign (value) + juce::String (wholePercent (value)) + " %";
}

juce::String decibelText (float value, int)
{
    return plusSign (value) + fixedText (value, 1) + " dB";
}

juce::String centsText (float value, int)
{
    return plusSign (value) + fixedText (value, 1) + " ct";
}

juce::String timeText (float value, int)
{
    if (value >= 1000.0f)
        return fixedText (value / 1000.0f, 2) + " s";

    if (value < 10.0f)
        return fixedText (value, 1) + " ms";

    return generalText (value) + " ms";
}

juce::String frequencyText (float value, int)
{
    if (value >= 1000.0f)
        return fixedText (value / 1000.0f, 2) + " kHz";

    if (value < 100.0f)
        return fixedText (value, 1) + " Hz";

    return generalText (value) + " Hz";
}

juce::String bpmText (float value, int)
{
    return fixedText (value, 1) + " BPM";
}

juce::String ratioText (float value, int)
{
    return fixedText (value, 1) + " : 1";
}

juce::String morphText (float value, int)
{
    // Compared this way round so that NaN lands on the first wave.
    const auto index = ! (value >= 0.0f) ? 0 : (value >= 4.0f ? 4 : (int) value);
    const auto fraction = value - (float) index;

    if (fraction < 0.03f || index == numMorphWaves - 1)
        return morphWaveNames[index];

    return juce::String (morphWaveNames[index]) + " > " + morphWaveNames[index + 1] + " "
         + juce::String (wholePercent (fraction)) + "%";
}

juce::String subShapeText (float value, int)
{
    if (value < 0.05f)
        return "SINE";

    if (value > 0.95f)
        return "SQUARE";

    return juce::String (wholePercent (value)) + " % SQR";
}

//==============================================================================
float percentFromText (const juce::String& text)
{
    return numberFromText (text, percentText, { { "%", 0.01 } });
}

float bipolarPercentFromText (const juce::String& text)
{
    return numberFromText (text, bipolarPercentText, { { "%", 0.01 } });
}

float decibelFromText (const juce::String& text)
{
    return numberFromText (text, decibelText);
}

float centsFromText (const juce::String& text)
{
    return numberFromText (text, centsText);
}

float timeFromText (const juce::String& text)
{
    return numberFromText (text, timeText, { { "ms", 1.0 }, { "s", 1000.0 } });
}

float frequencyFromText (const juce::String& text)
{
    return numberFromText (text, frequencyText, { { "k", 1000.0 } });
}

float bpmFromText (const juce::String& text)
{
    return numberFromText (text, bpmText);
}

float ratioFromText (const juce::String& text)
{
    return numberFromText (text, ratioText);
}

float morphFromText (const juce::String& text)
{
    const auto trimmed = text.trim();
    const auto utf8 = trimmed.toStdString();
    std::string_view s (utf8);

    const auto index = readWaveName (s);

    if (index < 0)
        return numberFromText (trimmed, morphText);

    if (s.empty() || s.front() != '>')
        return valueShowing (index, 0.01, morphText, trimmed);

    // "SAW > SQUARE 50%": the second name, then the percentage of the way.
    s = skipSpaces (s.substr (1));
    readWaveName (s);
    const auto percent = readNumber (s);

    return valueShowing (index + percent.value * 0.01, percent.resolution * 0.01, morphText, trimmed);
}

float subShapeFromText (const juce::String& text)
{
    const auto trimmed = text.trim();

    if (trimmed.equalsIgnoreCase ("SINE"))
        return 0.0f;

    if (trimmed.equalsIgnoreCase ("SQUARE"))
        return 1.0f;

    return numberFromText (trimmed, subShapeText, { { "%", 0.01 } });
}

//==============================================================================
const juce::StringArray& subOctaveChoices()
{
    static const juce::StringArray names { "-1 OCT", "-2 OCT" };
    return names;
}

const juce::StringArray& voiceModeChoices()
{
    static const juce::StringArray names { "POLY", "MONO", "LEGATO" };
    return names;
}

const juce::StringArray& filterModeChoices()
{
    static const juce::StringArray names { "LP 24", "LP 12", "BP 12", "HP 24" };
    return names;
}

const juce::StringArray& lfoShapeChoices()
{
    static const juce::StringArray names { "SINE", "TRI", "SAW", "SQUARE", "S&H" };
    return names;
}

const juce::StringArray& lfoDestinationChoices()
{
    static const juce::StringArray names { "PITCH", "CUTOFF", "MORPH", "AMP", "PAN" };
    return names;
}

const juce::StringArray& delayDivisionChoices()
{
    static const juce::StringArray names { "1/4", "1/8 D", "1/8", "1/8 T", "1/16" };
    return names;
}

const juce::StringArray& arpModeChoices()
{
    static const juce::StringArray names { "UP", "DOWN", "UP/DOWN", "RANDOM", "AS PLAYED" };
    return names;
}

const juce::StringArray& arpRateChoices()
{
    static const juce::StringArray names { "1/4", "1/8", "1/8 T", "1/16", "1/16 T", "1/32" };
    return names;
}

//==============================================================================
juce::String stepParameterId (int index)
{
    return "step_" + juce::String (index + 1).paddedLeft ('0', 2);
}

} // namespace brixolan
