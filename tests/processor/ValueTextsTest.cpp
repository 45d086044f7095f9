/*
 * Checks the functions that turn parameter values into display text and typed text back into
 * values, along with the choice lists and the step parameter IDs. One table of values and texts
 * drives both directions: first value to text, then text to value to text again. A sweep repeats
 * the round trip densely over whole ranges, and a further table covers text as a user might type
 * it. These tests run under a classic and a comma locale, which the fixture installs and removes,
 * because the texts must not depend on the process's global locale.
 */
#include "ValueTexts.h"

#include <gtest/gtest.h>

#include <locale>
#include <string>

namespace brixolan
{
namespace
{

// A locale that writes "1.234,5", as a German host process might install.
struct CommaNumpunct : std::numpunct<char>
{
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

enum class TestLocale { classic, comma };

// Supplies the suffix of the test name; GoogleTest allows only letters, digits and underscores
// there.
std::string localeName (const ::testing::TestParamInfo<TestLocale>& info)
{
    return info.param == TestLocale::classic ? "Classic" : "Comma";
}

// Runs each test once under the classic locale and once with the comma
// locale installed as the process's global C++ locale.
class ValueTextsTest : public ::testing::TestWithParam<TestLocale>
{
protected:
    void SetUp() override
    {
        if (GetParam() == TestLocale::comma)
        {
            // The new locale takes ownership of the facet. The old locale is stored before the
            // assertion below can fail, and GoogleTest still calls TearDown after a failed SetUp,
            // so the comma locale does not leak into later tests.
            previous = std::locale::global (std::locale (std::locale::classic(), new CommaNumpunct));

            // The trap is live: the framework's own number texts now use commas.
            ASSERT_EQ (juce::String (1234.5f, 1), "1.234,5");
        }
    }

    void TearDown() override
    {
        std::locale::global (previous);
    }

    // Under the classic parameter SetUp stores nothing, so TearDown installs this initial value.
    std::locale previous = std::locale::classic();
};

INSTANTIATE_TEST_SUITE_P (Locales, ValueTextsTest,
                          ::testing::Values (TestLocale::classic, TestLocale::comma), localeName);

struct TextCase
{
    const char* function;
    ValueToTextFunction toText;
    TextToValueFunction toValue;
    float value;
    const char* text;
};

// Expands to the first three members of TextCase and Sweep, in their order: BRIXOLAN_TEXT (time)
// gives "time", timeText, timeFromText. Both functions of a pair must follow this naming, and
// reordering those members breaks the tables.
#define BRIXOLAN_TEXT(kind) #kind, kind##Text, kind##FromText

const TextCase textCases[] = {
    { BRIXOLAN_TEXT (percent), 0.0f, "0 %" },
    { BRIXOLAN_TEXT (percent), 0.3f, "30 %" },
    { BRIXOLAN_TEXT (percent), 0.004f, "0 %" },
    { BRIXOLAN_TEXT (percent), 0.006f, "1 %" },
    { BRIXOLAN_TEXT (percent), 1.0f, "100 %" },
    { BRIXOLAN_TEXT (percent), 0.125f, "12 %" },
    { BRIXOLAN_TEXT (bipolarPercent), 0.3f, "+30 %" },
    { BRIXOLAN_TEXT (bipolarPercent), -0.25f, "-25 %" },
    { BRIXOLAN_TEXT (bipolarPercent), 0.0f, "0 %" },
    { BRIXOLAN_TEXT (bipolarPercent), 0.004f, "+0 %" },
    { BRIXOLAN_TEXT (bipolarPercent), -0.004f, "0 %" },
    { BRIXOLAN_TEXT (decibel), -6.0f, "-6.0 dB" },
    { BRIXOLAN_TEXT (decibel), 0.0f, "0.0 dB" },
    { BRIXOLAN_TEXT (decibel), 3.0f, "+3.0 dB" },
    { BRIXOLAN_TEXT (decibel), 24.0f, "+24.0 dB" },
    { BRIXOLAN_TEXT (decibel), 0.04f, "+0.0 dB" },
    { BRIXOLAN_TEXT (decibel), -0.04f, "-0.0 dB" },
    { BRIXOLAN_TEXT (decibel), -1234.5f, "-1234.5 dB" },
    { BRIXOLAN_TEXT (cents), 6.0f, "+6.0 ct" },
    { BRIXOLAN_TEXT (cents), -12.5f, "-12.5 ct" },
    { BRIXOLAN_TEXT (cents), -100.0f, "-100.0 ct" },
    { BRIXOLAN_TEXT (cents), 0.0f, "0.0 ct" },
    { BRIXOLAN_TEXT (cents), 0.04f, "+0.0 ct" },
    { BRIXOLAN_TEXT (cents), -0.04f, "-0.0 ct" },
    { BRIXOLAN_TEXT (time), 0.5f, "0.5 ms" },
    { BRIXOLAN_TEXT (time), 5.0f, "5.0 ms" },
    { BRIXOLAN_TEXT (time), 9.94f, "9.9 ms" },
    { BRIXOLAN_TEXT (time), 9.99f, "10.0 ms" },
    { BRIXOLAN_TEXT (time), 10.0f, "10 ms" },
    { BRIXOLAN_TEXT (time), 12.34f, "12.34 ms" },
    { BRIXOLAN_TEXT (time), 123.456f, "123.456 ms" },
    { BRIXOLAN_TEXT (time), 375.0f, "375 ms" },
    { BRIXOLAN_TEXT (time), 999.99f, "999.99 ms" },
    { BRIXOLAN_TEXT (time), 999.9999f, "1000 ms" },
    { BRIXOLAN_TEXT (time), 1000.0f, "1.00 s" },
    { BRIXOLAN_TEXT (time), 1234.0f, "1.23 s" },
    { BRIXOLAN_TEXT (time), 10000.0f, "10.00 s" },
    { BRIXOLAN_TEXT (frequency), 0.02f, "0.0 Hz" },
    { BRIXOLAN_TEXT (frequency), 0.3f, "0.3 Hz" },
    { BRIXOLAN_TEXT (frequency), 20.0f, "20.0 Hz" },
    { BRIXOLAN_TEXT (frequency), 99.96f, "100.0 Hz" },
    { BRIXOLAN_TEXT (frequency), 100.0f, "100 Hz" },
    { BRIXOLAN_TEXT (frequency), 440.0f, "440 Hz" },
    { BRIXOLAN_TEXT (frequency), 440.5f, "440.5 Hz" },
    { BRIXOLAN_TEXT (frequency), 999.9999f, "1000 Hz" },
    { BRIXOLAN_TEXT (frequency), 1000.0f, "1.00 kHz" },
    { BRIXOLAN_TEXT (frequency), 2000.0f, "2.00 kHz" },
    { BRIXOLAN_TEXT (frequency), 20000.0f, "20.00 kHz" },
    { BRIXOLAN_TEXT (bpm), 120.0f, "120.0 BPM" },
    { BRIXOLAN_TEXT (ratio), 3.0f, "3.0 : 1" },
    { BRIXOLAN_TEXT (ratio), 20.0f, "20.0 : 1" },
    { BRIXOLAN_TEXT (morph), 0.0f, "SINE" },
    { BRIXOLAN_TEXT (morph), 0.02f, "SINE" },
    { BRIXOLAN_TEXT (morph), 2.0f, "SAW" },
    { BRIXOLAN_TEXT (morph), 2.5f, "SAW > SQUARE 50%" },
    { BRIXOLAN_TEXT (morph), 1.031f, "TRI > SAW 3%" },
    { BRIXOLAN_TEXT (morph), 1.03f, "TRI" },
    { BRIXOLAN_TEXT (morph), 3.99f, "SQUARE > PULSE 99%" },
    { BRIXOLAN_TEXT (morph), 2.999f, "SAW > SQUARE 100%" },
    { BRIXOLAN_TEXT (morph), 4.0f, "PULSE" },
    { BRIXOLAN_TEXT (morph), -0.5f, "SINE" },
    { BRIXOLAN_TEXT (morph), 4.5f, "PULSE" },
    { BRIXOLAN_TEXT (subShape), 0.049f, "SINE" },
    { BRIXOLAN_TEXT (subShape), 0.05f, "5 % SQR" },
    { BRIXOLAN_TEXT (subShape), 0.5f, "50 % SQR" },
    { BRIXOLAN_TEXT (subShape), 0.95f, "95 % SQR" },
    { BRIXOLAN_TEXT (subShape), 0.951f, "SQUARE" },
};

TEST_P (ValueTextsTest, FunctionsWriteTheirTexts)
{
    for (const auto& c : textCases)
    {
        // Names the row in a failure message, since one test walks the whole table.
        SCOPED_TRACE (juce::String (c.function) + " " + juce::String (c.value, 6).toStdString());

        EXPECT_EQ (c.toText (c.value, 0), c.text);

        // The host's maximum length never cuts the text.
        EXPECT_EQ (c.toText (c.value, 2), c.text);
    }
}

// Compares texts, not values, as rounding loses digits: 12.5 % shows "12 %" and may come back as
// 0.12. The strict rows are those at a format switch: "10.0 ms" must read as slightly less than
// 10, because 10 itself would show "10 ms". In the same way "+0.0 dB" must read as slightly more
// than 0.
TEST_P (ValueTextsTest, EveryExampleTextReadsBackToAValueWithTheSameText)
{
    for (const auto& c : textCases)
    {
        SCOPED_TRACE (juce::String (c.function) + " \"" + c.text + "\"");
        EXPECT_EQ (c.toText (c.toValue (c.text), 0), c.text);
    }
}

struct ReadCase
{
    TextToValueFunction toValue;
    const char* text;
    float value;
};

TEST_P (ValueTextsTest, TypedTextsGiveTheValuesTheyName)
{
    // A unit scales the number: "1.20 s" is 1200 ms and "2k" is 2000 Hz. A bare number is taken in
    // the parameter's own unit, shape names match in lower case too, and text without a number,
    // empty or "fast", gives 0.
    const ReadCase cases[] = {
        { percentFromText, "30 %", 0.3f },
        { percentFromText, "30%", 0.3f },
        { percentFromText, "0.3", 0.3f },         // a bare number is the plain value, as before
        { bipolarPercentFromText, "-25 %", -0.25f },
        { bipolarPercentFromText, "+30 %", 0.3f },
        { decibelFromText, "-6.0 dB", -6.0f },
        { decibelFromText, "+3", 3.0f },
        { centsFromText, "+6.0 ct", 6.0f },
        { timeFromText, "1.20 s", 1200.0f },
        { timeFromText, "1.5s", 1500.0f },
        { timeFromText, "375 ms", 375.0f },
        { timeFromText, "12.34", 12.34f },
        { frequencyFromText, "2.00 kHz", 2000.0f },
        { frequencyFromText, "2k", 2000.0f },
        { frequencyFromText, "440 Hz", 440.0f },
        { frequencyFromText, "0.3", 0.3f },
        { frequencyFromText, "1e3", 1000.0f },
        { bpmFromText, "120.0 BPM", 120.0f },
        { ratioFromText, "3.0 : 1", 3.0f },
        { morphFromText, "SAW > SQUARE 50%", 2.5f },
        { morphFromText, "saw", 2.0f },
        { morphFromText, "PULSE", 4.0f },
        { morphFromText, "1.5", 1.5f },
        { subShapeFromText, "SINE", 0.0f },
        { subShapeFromText, "SQUARE", 1.0f },
        { subShapeFromText, "50 % SQR", 0.5f },
        { percentFromText, "", 0.0f },
        { timeFromText, "fast", 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // The fixed 0.003 leaves room for a reader that steps just off a format switch; the
        // relative part allows for float rounding at large values. For 2000 the two add up to
        // 0.005.
        EXPECT_NEAR (c.toValue (c.text), c.value, std::abs (c.value) * 1.0e-6f + 0.003f);
    }
}

TEST_P (ValueTextsTest, EveryTextShownAcrossTheRangesReadsBackStable)
{
    struct Sweep
    {
        const char* function;
        ValueToTextFunction toText;
        TextToValueFunction toValue;
        // Both ends are tested, as the loop runs from 0 to points inclusive.
        float start, end;
    };

    const Sweep sweeps[] = {
        { BRIXOLAN_TEXT (percent), 0.0f, 1.0f },
        { BRIXOLAN_TEXT (bipolarPercent), -1.0f, 1.0f },
        { BRIXOLAN_TEXT (decibel), -60.0f, 24.0f },
        { BRIXOLAN_TEXT (cents), -100.0f, 100.0f },
        { BRIXOLAN_TEXT (time), 0.1f, 10000.0f },
        { BRIXOLAN_TEXT (frequency), 0.02f, 20000.0f },
        { BRIXOLAN_TEXT (bpm), 40.0f, 240.0f },
        { BRIXOLAN_TEXT (ratio), 1.0f, 20.0f },
        { BRIXOLAN_TEXT (morph), 0.0f, 4.0f },
        { BRIXOLAN_TEXT (subShape), 0.0f, 1.0f },
    };

    constexpr int points = 20000;

    for (const auto& s : sweeps)
    {
        SCOPED_TRACE (s.function);
        // Counted per sweep: after five failures the loop moves on to the next function, so one
        // broken format does not flood the log with thousands of messages.
        auto failures = 0;

        for (int i = 0; i <= points && failures < 5; ++i)
        {
            // Logarithmic spacing for the wide ranges, so every branch is visited densely.
            const auto t = (float) i / (float) points;
            // The first test also keeps a start of 0 or below out of the division and the power.
            // Time spans 0.1 to 10000, a ratio of 100000, and gets logarithmic steps of about 0.06
            // %; bpm spans a ratio of 6 and gets even steps of 0.01.
            const auto value = s.start > 0.0f && s.end / s.start > 100.0f
                                 ? s.start * std::pow (s.end / s.start, t)
                                 : s.start + (s.end - s.start) * t;

            const auto text = s.toText (value, 0);
            // The first text is the reference, so a value may shift in the round trip as long as
            // its text does not.
            const auto again = s.toText (s.toValue (text), 0);

            if (again != text)
            {
                ++failures;
                ADD_FAILURE() << value << ": \"" << text << "\" read back as \"" << again << "\"";
            }
        }
    }
}

// A choice parameter's value is an index into its list, so 2 in voiceModeChoices() means LEGATO.
// The order is therefore checked along with the names: moving an entry would change what a stored
// index selects.
TEST (ChoiceLists, HoldTheNamesInIndexOrder)
{
    struct ListCase
    {
        // A reference, not a copy, so the list must outlive the call that returned it.
        const juce::StringArray& list;
        juce::StringArray names;
    };

    const ListCase cases[] = {
        { subOctaveChoices(), { "-1 OCT", "-2 OCT" } },
        { voiceModeChoices(), { "POLY", "MONO", "LEGATO" } },
        { filterModeChoices(), { "LP 24", "LP 12", "BP 12", "HP 24" } },
        { lfoShapeChoices(), { "SINE", "TRI", "SAW", "SQUARE", "S&H" } },
        { lfoDestinationChoices(), { "PITCH", "CUTOFF", "MORPH", "AMP", "PAN" } },
        { delayDivisionChoices(), { "1/4", "1/8 D", "1/8", "1/8 T", "1/16" } },
        { arpModeChoices(), { "UP", "DOWN", "UP/DOWN", "RANDOM", "AS PLAYED" } },
        { arpRateChoices(), { "1/4", "1/8", "1/8 T", "1/16", "1/16 T", "1/32" } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.list, c.names);

    // Two calls give the same address, so callers share one list instead of building one each
    // time. An index past the end, 7 in a list of four, gives an empty string.
    EXPECT_EQ (&voiceModeChoices(), &voiceModeChoices());
    EXPECT_EQ (&arpRateChoices(), &arpRateChoices());
    EXPECT_EQ (filterModeChoices()[7], juce::String());
}

// The argument counts from 0 and the ID from 1. Indices 8 and 9 cover the change from a padded to
// a full two-digit number, and 15 gives the last ID, "step_16".
TEST (StepParameterId, PadsTheStepNumberToTwoDigits)
{
    EXPECT_EQ (stepParameterId (0), "step_01");
    EXPECT_EQ (stepParameterId (8), "step_09");
    EXPECT_EQ (stepParameterId (9), "step_10");
    EXPECT_EQ (stepParameterId (15), "step_16");
}

} // namespace
} // namespace brixolan
