/*
 * Checks the display panel of the header from outside: its layout, the text it describes, the
 * pixels it paints, how long a touched parameter stays on show, and what it asks to have
 * repainted. Each test sets parameters, meters, presets or the test clock on a real processor,
 * brings the wanted page up through PAGE clicks, then reads describeScreen() or paints the editor
 * into an image. Expected pixel positions start from the panel's own area getters, while the
 * filter response is computed here separately. The repaint tests swap the plain editor for a
 * window that counts paints, and there settle() must come before a change, as it sets the
 * baselines for the counts.
 */
#include "CountingPaintsAndTicks.h"
#include "DisplayFixture.h"
#include "HeadlessWindow.h"
#include "ImageTesting.h"
#include "header/DisplayPages.h"
#include "header/PresetBrowser.h"
#include "look/Palette.h"

#include <cmath>
#include <complex>
#include <functional>
#include <limits>
#include <locale>

namespace brixolan::test
{
namespace
{

using Page = DisplayPanel::DisplayPage;

//==============================================================================
TEST_F (DisplayFixture, LaysOutTheHeaderSizeAsDrawn)
{
    EXPECT_EQ (display->getScreenArea(), juce::Rectangle<int> (10, 8, 422, 115));

    // The buttons step by 69 pixels, which is the width of 61 plus a gap of 8: 14, 83, 152, 221,
    // 290. The last one ends at 351, 20 pixels short of the encoder.
    const int buttonX[] = { 14, 83, 152, 221, 290 };
    const char* names[] = { "PREV", "NEXT", "SAVE", "PAGE", "MENU" };

    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (button (names[i]).getBounds(), juce::Rectangle<int> (buttonX[i], 144, 61, 42)) << names[i];

    EXPECT_EQ (encoder().getBounds(), juce::Rectangle<int> (371, 133, 58, 58));
}

TEST_F (DisplayFixture, AtAnySizeTheButtonsAreEqualAndTheEncoderSquare)
{
    // The drawn size comes first, then a smaller and a larger one, then sizes too small for a
    // usable display, down to an empty one where a layout could yield negative or unequal sizes.
    const std::pair<int, int> sizes[] = { { 442, 196 }, { 300, 120 }, { 900, 400 }, { 61, 40 }, { 20, 16 }, { 0, 0 } };

    for (const auto& [width, height] : sizes)
    {
        SCOPED_TRACE (juce::String (width) + " x " + juce::String (height));
        display->setSize (width, height);

        const auto encoderBounds = encoder().getBounds();
        EXPECT_EQ (encoderBounds.getWidth(), encoderBounds.getHeight());

        // PREV is the yardstick, so the other four buttons are compared with it instead of with a
        // fixed width, which would differ for each size.
        for (auto* name : { "NEXT", "SAVE", "PAGE", "MENU" })
            EXPECT_EQ (button (name).getWidth(), button ("PREV").getWidth()) << name;

        // Painting any size, also an empty one, is safe.
        paintComponent (*editor);
    }
}

//==============================================================================
// The texts of the pages, for the values the processor holds.
struct TextCase
{
    const char* what;
    // Runs after the display has been rebuilt and before the page is chosen, so the change reaches
    // a display that already exists.
    std::function<void()> setUp;
    int page;
    const char* presetLine;
    const char* category;
    std::vector<juce::String> lines;
};

class DisplayTexts : public DisplayFixture
{
};

TEST_F (DisplayTexts, PagesShowTheirValues)
{
    // Writes the four meters together so that no case inherits a value from the one before. The
    // step counts from 0 and is shown from 1, so step 0 reads "1", and -1 means no step and reads
    // "--".
    const auto setMeters = [] (EngineMeters& m, int voices, int step, float glow, float reduction)
    {
        m.activeVoices = voices;
        m.arpStep = step;
        m.tubeGlow = glow;
        m.compGainReductionDb = reduction;
    };

    // The preset number shown is the index plus one, padded to three digits: index 2 gives 003 and
    // 999 gives 1000. The largest int gives 2147483648, which no longer fits an int, so the sum
    // needs a wider type. A negative index shows dashes. Indices outside the factory list get the
    // category USER.
    const TextCase cases[] = {
        { "INIT on WAVE", [&] {}, Page::Wave, "001 INIT", "INIT",
          { "PRESET: 001/011", "BPM:    120.0", "MODE:   POLY" } },
        { "a factory preset", [&] { processor.presetManager.loadPreset (2); }, Page::Wave,
          "003 DEEP SUB BASS", "BASS", { "PRESET: 003/011", "BPM:    120.0", "MODE:   LEGATO" } },
        { "tempo and mode", [&] { setPlain ("arp_tempo", 87.25f); setPlain ("voice_mode", 1.0f); },
          Page::Wave, "001 INIT", "INIT", { "PRESET: 001/011", "BPM:    87.3", "MODE:   MONO" } },
        { "FILTER", [&] { setPlain ("filter_cutoff", 2000.0f); setPlain ("filter_reso", 0.2f); },
          Page::Filter, "001 INIT", "INIT", { "CUT:  2.00 KHZ", "RES:  20 %", "MODE: LP 24" } },
        { "FILTER low cutoff", [&] { setPlain ("filter_cutoff", 440.0f); setPlain ("filter_reso", 0.55f); setPlain ("filter_mode", 3.0f); },
          Page::Filter, "001 INIT", "INIT", { "CUT:  440 HZ", "RES:  55 %", "MODE: HP 24" } },
        { "INFO", [&] { setMeters (processor.engine.meters, 3, -1, 0.42f, 3.5f); },
          Page::Info, "001 INIT", "INIT", { "VOICES:    3/16", "ARP STEP:  --", "TUBE GLOW: 42%", "COMP GR:   -3.5DB" } },
        { "INFO, first step, no reduction", [&] { setMeters (processor.engine.meters, 16, 0, 1.0f, 0.0f); },
          Page::Info, "001 INIT", "INIT", { "VOICES:    16/16", "ARP STEP:  1", "TUBE GLOW: 100%", "COMP GR:   -0.0DB" } },
        { "FX has no lines", [&] {}, Page::Fx, "001 INIT", "INIT", {} },
        { "a restored index beyond the list", [&] { processor.presetManager.setCurrentPreset (999, "FAR"); },
          Page::Wave, "1000 FAR", "USER", { "PRESET: 1000/011", "BPM:    120.0", "MODE:   POLY" } },
        { "a restored index at the integer limit",
          [&] { processor.presetManager.setCurrentPreset (std::numeric_limits<int>::max(), "EDGE"); },
          Page::Wave, "2147483648 EDGE", "USER", { "PRESET: 2147483648/011", "BPM:    120.0", "MODE:   POLY" } },
        { "a negative restored index", [&] { processor.presetManager.setCurrentPreset (-7, "BROKEN"); },
          Page::Wave, "--- BROKEN", "USER", { "PRESET: ---/011", "BPM:    120.0", "MODE:   POLY" } },
        // Last: the file stays in the list.
        { "a user preset", [&] { writeUserPreset ("My Pad.brixolan");
                                 processor.presetManager.rescanUserPresets();
                                 // With eleven factory presets at 0 to 10, index 11 is the first
                                 // user preset. The rescan has to come first, since it is what
                                 // brings the new file into the list.
                                 processor.presetManager.loadPreset (11); },
          Page::Wave, "012 MY PAD", "USER", { "PRESET: 012/012", "BPM:    120.0", "MODE:   POLY" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        closeEditor();
        // Loading INIT undoes the parameter changes of the previous case. Without it the MONO set
        // by one case would still be there when a later one expects POLY.
        processor.presetManager.loadPreset (0);
        setMeters (processor.engine.meters, 0, -1, 0.0f, 0.0f);
        // A new display has no touched parameter and starts on its first page, so neither carries
        // over between cases.
        makeDisplay();
        c.setUp();
        showPage (c.page);

        const auto content = display->describeScreen();
        EXPECT_EQ (content.presetLine, c.presetLine);
        EXPECT_EQ (content.category, c.category);
        // Joining the lines compares their number, order and text in one go, and a failure prints
        // the whole column. For FX both sides are the empty string.
        EXPECT_EQ (content.lines.joinIntoString ("|"), juce::StringArray (c.lines.data(), (int) c.lines.size()).joinIntoString ("|"));
        EXPECT_FALSE (content.showsOverlay);
    }
}

// A host that runs with decimal commas changes no display text.
TEST_F (DisplayTexts, NumbersKeepTheirDecimalPointInACommaLocale)
{
    struct CommaDecimals : std::numpunct<char>
    {
        char do_decimal_point() const override { return ','; }
    };

    // 2.25 is exact in binary, so rounding it to one decimal is a tie, and the text expected below
    // is 2.2 and not 2.3.
    processor.engine.meters.compGainReductionDb = 2.25f;
    // The new locale takes ownership of the facet and deletes it when the last copy is gone, so
    // the bare new needs no delete. The previous global locale is kept to be put back.
    const auto previous = std::locale::global (std::locale (std::locale::classic(), new CommaDecimals()));
    const auto wave = display->describeScreen();
    showPage (Page::Info);
    const auto info = display->describeScreen();
    // Restored before the first expectation of this test, so a failure there cannot leave decimal
    // commas to the tests that follow. A failed assertion inside showPage returns from showPage
    // alone, so this line is still reached.
    std::locale::global (previous);

    ASSERT_EQ (juce::String (0.5, 1), "0.5") << "the locale is back";
    EXPECT_EQ (wave.lines[1], "BPM:    120.0");
    EXPECT_EQ (info.lines[3], "COMP GR:   -2.2DB");
}

//==============================================================================
// The FX page lights an indicator exactly for each switch that is on.
TEST_F (DisplayFixture, FxIndicatorsFollowTheSwitches)
{
    showPage (Page::Fx);
    const auto area = display->getPageArea();
    const auto d = display->getPageDotPitch();
    const auto rowHeight = area.getHeight() / 4.0f;
    // The square's side is four dots, but at most half a row, so that it still fits when the page
    // is small. This has to match how the page draws it, or the sample points below miss the
    // squares.
    const auto side = juce::jmin (4.0f * d, rowHeight / 2.0f);

    // All off and all on would also pass if two indicators had swapped switches. The two mixed
    // rows set each indicator apart from its neighbour in the list in at least one of them.
    const std::vector<std::vector<bool>> patterns = {
        { false, false, false, false, false, false, false, false },
        { true, true, true, true, true, true, true, true },
        { true, false, true, false, false, true, false, true },
        { false, true, false, false, true, false, true, false },
    };

    for (const auto& pattern : patterns)
    {
        for (size_t n = 0; n < pattern.size(); ++n)
            setPlain (DisplayPages::fxIndicators[n].parameterId, pattern[n] ? 1.0f : 0.0f);

        const auto image = paintComponent (*editor);

        for (int n = 0; n < 8; ++n)
        {
            // The indicators fill the left column from the top, then the right one. For n = 5 the
            // integer division gives column 1 and the remainder row 1, so x is half the width in
            // and the square is centred 1.5 rows down.
            const auto x = area.getX() + (float) (n / 4) * area.getWidth() / 2.0f;
            const auto y = area.getY() + (float) (n % 4) * rowHeight + rowHeight / 2.0f - side / 2.0f;
            // Shrinking by a pixel on each side and sampling the centre keeps clear of the blended
            // edge. The display sits at the editor's origin, so its coordinates are also those of
            // the image.
            const auto square = juce::Rectangle<float> (x, y, side, side).reduced (1.0f).getSmallestIntegerContainer();
            const auto pixel = image.getPixelAt (square.getCentreX(), square.getCentreY());

            // Full ink (under the glass's faint glare) or the dim unlit ink.
            if (pattern[(size_t) n])
                EXPECT_TRUE (pixel.getRed() >= 250 && pixel.getGreen() >= 160) << DisplayPages::fxIndicators[(size_t) n].label;
            else
                EXPECT_LT (pixel.getRed(), 140) << DisplayPages::fxIndicators[(size_t) n].label;
        }
    }
}

//==============================================================================
// The FILTER page draws the ladder's analytic response: where the drawn
// curve crosses -3 dB is where the response (computed here on its own, in
// double precision) does.
struct CurveCase
{
    float cutoff, resonance;
    // The plain value of filter_mode, used both to set the parameter and to pick the formula in
    // responseDb.
    int mode;
    bool rising; // the crossing looked for goes up (left to right)
};

// Evaluates the transfer function on the imaginary axis with the frequency normalised to the
// cutoff, so s = j at the cutoff itself. Each p1 is one pole. Without resonance, mode 1 is already
// down 6 dB there (1/|1 + j|² = 1/2), so its -3 dB point lies below the cutoff, not on it.
double responseDb (const CurveCase& c, double frequency)
{
    using Complex = std::complex<double>;
    const auto k = (double) c.resonance * 4.0 * 0.98;
    const Complex s (0.0, frequency / (double) c.cutoff);
    const auto p1 = 1.0 + s;

    // The numerators set the level. In mode 2 the factor 2 brings the peak to 0 dB at the cutoff
    // when there is no resonance. In the default mode 1 + k/2 makes up part of the loss at low
    // frequencies: resonance 0.1 gives k = 0.392 and 1.196/1.392, about -1.3 dB, which still
    // starts above the -3 dB looked for.
    switch (c.mode)
    {
        case 1:  return 20.0 * std::log10 (std::abs (1.0 / (p1 * p1 + k / 4.0)));
        case 2:  return 20.0 * std::log10 (std::abs (2.0 * s / (p1 * p1 + k / 4.0)));
        case 3:  return 20.0 * std::log10 (std::abs (s * s * s * s / (p1 * p1 * p1 * p1 + k)));
        default: return 20.0 * std::log10 (std::abs ((1.0 + k / 2.0) / (p1 * p1 * p1 * p1 + k)));
    }
}

// The log-frequency position 0..1 (20 Hz to 20 kHz) of the first -3 dB
// crossing in the given direction.
double crossingPosition (const CurveCase& c)
{
    double previous = responseDb (c, 20.0);

    for (int i = 1; i <= 100000; ++i)
    {
        const auto position = i / 100000.0;
        // The range spans a factor of 1000, so a third of the way along is 200 Hz and two thirds
        // is 2 kHz.
        const auto level = responseDb (c, 20.0 * std::pow (1000.0, position));

        // Equality counts on the new side, so a sample that lands exactly on -3 dB is not passed
        // over. The direction matters in mode 2, whose curve crosses the level once on the way up
        // and once on the way down.
        if (c.rising ? (previous < -3.0 && level >= -3.0) : (previous > -3.0 && level <= -3.0))
            return position;

        previous = level;
    }

    // No position can be negative, so the caller can tell that there was no crossing.
    return -1.0;
}

// Where the drawn curve's core passes a pixel row, between two x positions:
// the centroid of the pixels at full ink in that row.
double inkCentroid (const juce::Image& image, int row, int fromX, int toX)
{
    double sum = 0.0, weight = 0.0;

    for (int x = juce::jmax (fromX, 0); x <= juce::jmin (toX, image.getWidth() - 1); ++x)
    {
        // Red above 150 is the weight, so the dark glass and dim ink count for nothing and
        // brighter pixels pull harder. The 0.5 added next refers the sum to pixel centres, which
        // gives a position finer than one pixel.
        const auto w = juce::jmax (0, (int) image.getPixelAt (x, row).getRed() - 150);
        sum += (x + 0.5) * w;
        weight += w;
    }

    return weight > 0.0 ? sum / weight : -1.0;
}

TEST_F (DisplayFixture, FilterCurveCrossesMinus3dBWhereTheResponseDoes)
{
    const CurveCase cases[] = {
        { 1000.0f, 0.0f, 0, false },
        { 300.0f, 0.1f, 0, false },
        { 6000.0f, 0.0f, 1, false },
        { 2000.0f, 0.0f, 2, true },
        { 2000.0f, 0.0f, 2, false },
        { 500.0f, 0.0f, 3, true },
        { 150.0f, 0.3f, 3, true },
    };

    showPage (Page::Filter);
    const auto area = display->getPageArea();
    const auto graph = DisplayPanel::getGraphArea (area, display->getPageDotPitch());
    // The -3 dB level lies 33/54, about 0.61, of the graph's height above its bottom edge. The
    // subtraction from 1 is there because y grows downwards.
    const auto rowY = graph.getY() + (1.0f - 33.0f / 54.0f) * graph.getHeight();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.cutoff) + " Hz, resonance " + juce::String (c.resonance) + ", mode " + juce::String (c.mode));
        setPlain ("filter_cutoff", c.cutoff);
        setPlain ("filter_reso", c.resonance);
        setPlain ("filter_mode", (float) c.mode);

        // Set values are snapped to their parameters' steps: use the ones held.
        auto actual = c;
        actual.cutoff = processor.parameters.getRawParameterValue ("filter_cutoff")->load();
        actual.resonance = processor.parameters.getRawParameterValue ("filter_reso")->load();

        const auto position = crossingPosition (actual);
        ASSERT_GE (position, 0.0);
        // Position is linear in log frequency, as is the graph's x axis, so it scales directly to
        // the width.
        const auto expectedX = graph.getX() + position * graph.getWidth();

        const auto image = paintComponent (*editor);

        // The row holding -3 dB; the crossing lies between its centroid and
        // that of the next row in proportion.
        const auto row = (int) std::floor (rowY - 0.5f);
        const auto fraction = rowY - 0.5f - (float) row;
        // Looking 12 pixels to either side keeps distant ink out of the centroid, such as the
        // other flank of the mode 2 curve. A curve drawn further off than that leaves no ink to
        // find and fails the checks below.
        const auto window = 12;
        const auto a = inkCentroid (image, row, (int) expectedX - window, (int) expectedX + window);
        const auto b = inkCentroid (image, row + 1, (int) expectedX - window, (int) expectedX + window);
        ASSERT_GE (a, 0.0);
        ASSERT_GE (b, 0.0);
        EXPECT_NEAR (a + (b - a) * fraction, expectedX, 1.0);
    }
}

//==============================================================================
struct OverlayCase
{
    int page;
    // Milliseconds of the test clock between the touch and the look at the screen.
    juce::uint32 elapsed;
    bool shows;
};

TEST_F (DisplayFixture, TheTouchedParameterShowsForTwoAndAHalfSecondsOnWaveAndFilter)
{
    setPlain ("filter_cutoff", 1200.0f);

    // The limit is inclusive: at 2500 ms the overlay still shows, at 2501 it is gone. On FX and
    // INFO it does not show even at once.
    const OverlayCase cases[] = {
        { Page::Wave, 0, true },      { Page::Wave, 2500, true },   { Page::Wave, 2501, false },
        { Page::Filter, 1000, true }, { Page::Filter, 2500, true }, { Page::Filter, 2501, false },
        { Page::Fx, 0, false },       { Page::Info, 0, false },     { Page::Info, 2000, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("page " + juce::String (c.page) + " after " + juce::String (c.elapsed) + " ms");
        showPage (c.page);
        // Touching after the page change stamps the parameter with the current clock, so each case
        // starts its time anew although the clock keeps running on from case to case.
        display->showParameter ("filter_cutoff");
        now += c.elapsed;

        const auto content = display->describeScreen();
        EXPECT_EQ (content.showsOverlay, c.shows);

        if (c.shows)
        {
            EXPECT_EQ (content.overlayName, "CUTOFF");
            EXPECT_EQ (content.overlayValue, "1.20 KHZ");
            EXPECT_TRUE (content.lines.isEmpty()) << "the overlay takes the text lines' place";
        }
        else if (c.page != Page::Fx)
        {
            EXPECT_FALSE (content.lines.isEmpty());
        }
    }
}

TEST_F (DisplayFixture, TheOverlayNamesAndValuesEveryKindOfParameter)
{
    struct ValueCase
    {
        const char* id;
        float value;
        const char* name;
        const char* text;
    };

    // A switch in both states, a choice, a signed whole number, and a morph between named shapes.
    // The morph value 2.5 is halfway between shape 2, SAW, and shape 3, SQUARE.
    const ValueCase cases[] = {
        { "od_on", 1.0f, "OVERDRIVE ON", "ON" },
        { "od_on", 0.0f, "OVERDRIVE ON", "OFF" },
        { "filter_mode", 1.0f, "FILTER MODE", "LP 12" },
        { "osc1_semi", -7.0f, "OSC 1 SEMITONE", "-7" },
        { "osc1_morph", 2.5f, "OSC 1 WAVE MORPH", "SAW > SQUARE 50%" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        setPlain (c.id, c.value);
        display->showParameter (c.id);
        const auto content = display->describeScreen();
        ASSERT_TRUE (content.showsOverlay);
        EXPECT_EQ (content.overlayName, juce::String (c.name));
        EXPECT_EQ (content.overlayValue, juce::String (c.text));
    }

    // The clock has not moved since the last case, whose overlay is still within its time, so it
    // is the unknown id that takes it away. An empty id likewise shows nothing.
    display->showParameter ("no_such_parameter");
    EXPECT_FALSE (display->describeScreen().showsOverlay);
    display->showParameter ({});
    EXPECT_FALSE (display->describeScreen().showsOverlay);
}

TEST_F (DisplayFixture, TheOverlayOutlastsAWrapOfTheMillisecondCounter)
{
    // Adding 0x200 carries the 32-bit counter over to 0x100. The unsigned difference of the two is
    // still 0x200, or 512 ms, which holds as long as the age is worked out by unsigned
    // subtraction. After 2500 ms more the age is 3012 and the overlay ends.
    now = 0xffffff00u;
    display->showParameter ("filter_reso");
    now += 0x200u; // wrapped past zero, 512 ms later
    EXPECT_TRUE (display->describeScreen().showsOverlay);
    now += 2500u;
    EXPECT_FALSE (display->describeScreen().showsOverlay);
}

// A touch made on FX or INFO shows on WAVE or FILTER for the rest of its time;
// what the overlay shows is what is painted in the text column.
TEST_F (DisplayFixture, SwitchingPagesWithinTheTimeShowsTheOverlay)
{
    showPage (Page::Fx);
    display->showParameter ("master_volume");
    now += 1000;
    showPage (Page::Wave);
    ASSERT_TRUE (display->describeScreen().showsOverlay);

    const auto column = DisplayPanel::getTextColumn (display->getPageArea(), display->getPageDotPitch()).getSmallestIntegerContainer();
    const auto withOverlay = paintComponent (*editor);
    // Together with the 1000 ms before, this makes 2501, the first moment without the overlay.
    // Nothing else changes between the two images, so a difference in the text column comes from
    // the overlay alone.
    now += 1501;
    const auto withoutOverlay = paintComponent (*editor);

    EXPECT_FALSE (imagesEqual (withOverlay.getClippedImage (column), withoutOverlay.getClippedImage (column)));

    // The graph beside the text must come out the same, which shows that the overlay stays within
    // its column.
    const auto graph = DisplayPanel::getGraphArea (display->getPageArea(), display->getPageDotPitch()).getSmallestIntegerContainer();
    EXPECT_TRUE (imagesEqual (withOverlay.getClippedImage (graph), withoutOverlay.getClippedImage (graph)));
}

//==============================================================================
// The display in a window that paints what is asked of it: what repaints,
// counted. The window paints only when the test tells it to, so every paint
// counted is one the display or its parent asked for.
class DisplayRepaints : public DisplayFixture
{
protected:
    // JUCE paints what lies behind a component that is not opaque before the component itself, so
    // this count also rises when the display asks for more than its opaque parts.
    struct CountingParent : public HeadlessWindow
    {
        void paint (juce::Graphics& g) override
        {
            ++paints;
            g.fillAll (juce::Colours::darkgrey);
        }

        int paints = 0;
    };

    using CountingDisplay = test::CountingPaintsAndTicks<DisplayPanel>;

    void SetUp() override
    {
        // The base constructor has already made a display in a plain editor. That one goes first,
        // and the display pointer is set again below so that the inherited helpers act on the
        // counting display.
        closeEditor();
        counted = new CountingDisplay (processor, context);
        counted->setClock ([this] { return now; });
        counted->setBounds (20, 20, 442, 196);
        // The window is 40 pixels larger each way than the display, which leaves a 20 pixel rim
        // where the parent is visible.
        window.setBounds (0, 0, 482, 236);
        window.addAndMakeVisible (counted);
        display = counted;
        window.addToDesktop (0);
        window.setVisible (true);
        settle();
    }

    // Deletes the display while the window and processor are both alive. The pointer is cleared
    // because the fixture's destructor and helpers share it, and the window's destructor does not
    // delete its children.
    void TearDown() override
    {
        window.removeFromDesktop();
        window.deleteAllChildren();
        display = nullptr;
    }

    bool aButtonIsDown() const
    {
        for (auto* child : display->getChildren())
            if (auto* b = dynamic_cast<juce::Button*> (child); b != nullptr && b->getState() != juce::Button::buttonNormal)
                return true;

        return false;
    }

    // Lets what is under way end, painting as it goes (a clicked button's
    // flash ends once the button has been painted down), paints what is
    // pending, then counts afresh.
    void settle()
    {
        ASSERT_TRUE (pollUntil ([this] { return ! aButtonIsDown(); }, [this]
        {
            dispatchOneMessageOrYield();
            window.paintPendingRepaints();
        })) << "a button stayed down";
        window.paintPendingRepaints();
        window.paints = counted->paints = 0;
        // The screen's own count is not reset but remembered, and newScreenPaints() reports the
        // difference from here.
        screenPaints = display->getScreenPaintCount();
    }

    // Runs the message loop until the display's timer has ticked the given
    // number of times more, then paints what the window was asked to.
    void runTicks (int count)
    {
        const auto target = counted->ticks + count;
        // The ticks still owed are taken from those asked for to report progress: with 12 asked
        // and 7 outstanding the message says 5.
        ASSERT_TRUE (runMessageLoopUntil ([&] { return counted->ticks >= target; }))
            << "the display's timer ticked " << count - (target - counted->ticks) << " of " << count << " times";
        // Repaints asked for during several ticks are gathered by the window and painted here
        // together, so tests expect at least one paint and not one for each tick.
        window.paintPendingRepaints();
    }

    int newScreenPaints() const { return display->getScreenPaintCount() - screenPaints; }

    CountingParent window;
    CountingDisplay* counted = nullptr;
    int screenPaints = 0;
};

TEST_F (DisplayRepaints, AnIdleDisplayPaintsNothing)
{
    ASSERT_GT (display->getScreenPaintCount(), 0) << "the window has painted the display once";

    for (auto page : { Page::Wave, Page::Filter, Page::Fx, Page::Info })
    {
        SCOPED_TRACE (page);
        showPage (page);
        // Showing the page has itself repainted the screen and the PAGE button. Settling drops
        // those paints from the counts before the idle stretch begins.
        settle();
        runTicks (12);
        EXPECT_EQ (newScreenPaints(), 0);
        EXPECT_EQ (counted->paints, 0);
        EXPECT_EQ (window.paints, 0);
    }
}

TEST_F (DisplayRepaints, ChangesRepaintTheScreenAlone)
{
    struct Change
    {
        const char* what;
        std::function<void()> make;
    };

    // The page change is made as the button's click does, without the
    // button's own pressed look, which repaints the button.
    const Change changes[] = {
        { "a page change", [&] { button ("PAGE").onClick(); } },
        { "a touched parameter", [&] { display->showParameter ("tube_drive"); } },
        { "the touched parameter's value", [&] { setPlain ("tube_drive", 0.8f); } },
        { "the overlay's end", [&] { now += 2501; } },
        { "a page's value", [&] { setPlain ("filter_cutoff", 300.0f); } },
        { "a preset loaded by the host", [&] { processor.setCurrentProgram (4); } },
        { "a meter on the INFO page", [&] { showPage (Page::Info); settle(); processor.engine.meters.activeVoices = 5; } },
    };

    for (const auto& change : changes)
    {
        SCOPED_TRACE (change.what);
        showPage (Page::Filter);
        settle();
        change.make();
        // Writing a meter sends no notice, so the display can learn of it only when its timer
        // looks, and the ticks have to run before the counts mean anything.
        runTicks (2);
        EXPECT_GE (newScreenPaints(), 1);
        EXPECT_EQ (counted->paints, 0) << "the bezel, captions and buttons are not repainted";
        EXPECT_EQ (window.paints, 0) << "nothing beneath the display is repainted";
    }

    // A change the page does not show repaints nothing.
    showPage (Page::Fx);
    // Neither the oscillator morph nor the voice count is on the FX page, so both may change
    // without a paint.
    settle();
    setPlain ("osc1_morph", 3.0f);
    processor.engine.meters.activeVoices = 9;
    runTicks (2);
    EXPECT_EQ (newScreenPaints(), 0);
}

//==============================================================================
// The preset line a host thread changes meanwhile is read whole: its number
// and its name always belong together.
TEST_F (DisplayFixture, APresetChangedOnAHostThreadIsShownWhole)
{
    std::atomic<bool> stop { false };
    std::atomic<int> changes { 0 };

    std::thread host ([&]
    {
        for (int i = 0; ! stop.load(); ++i)
        {
            // Number and name are handed over in one call, and they match for each index used, so
            // a mixed pair on the screen can only come from the reading side.
            processor.presetManager.setCurrentPreset (i % numFactory, processor.presetManager.getPresetName (i % numFactory));
            ++changes;
        }
    });

    // As many reads as it takes for both sides to have done their share
    // while the other ran.
    const int rounds = 20000;
    int reads = 0, mismatches = 0;

    // Ends when both sides have reached the quota. Counting the reads alone could finish before
    // the host thread had made enough changes to collide with.
    const auto done = pollUntil ([&] { return reads >= rounds && changes.load() >= rounds; }, [&]
    {
        const auto line = display->describeScreen().presetLine;
        // The index comes from the line itself, because the current index may already have moved
        // on. "003 DEEP SUB BASS" gives 3 and so index 2. A torn line such as "003 INIT" would be
        // rebuilt as "003 DEEP SUB BASS" and counted as a mismatch.
        const auto index = line.upToFirstOccurrenceOf (" ", false, false).getIntValue() - 1;

        if (line != PresetBrowser::presetNumberText (index) + " " + processor.presetManager.getPresetName (index))
            ++mismatches;

        ++reads;
    });

    // The thread uses locals of this test by reference and must be joined before they go, so this
    // comes ahead of the expectations.
    stop = true;
    host.join();
    EXPECT_TRUE (done) << reads << " reads, " << changes.load() << " changes";
    EXPECT_EQ (mismatches, 0);
}

//==============================================================================
// Each page differs from the others; with BRIXOLAN_PNG_DIR set, the pages
// are also written there as PNG files to look at.
TEST_F (DisplayFixture, EveryPageLooksDifferent)
{
    // A preset and meters away from their resting values give the pages something to show.
    processor.presetManager.loadPreset (4);
    processor.engine.meters.activeVoices = 3;
    processor.engine.meters.tubeGlow = 0.42f;
    processor.engine.meters.compGainReductionDb = 3.5f;
    processor.engine.meters.arpStep = 6;

    // In the order of the page numbers 0 to 3, which index it below.
    const char* names[] = { "wave", "filter", "fx", "info" };
    std::vector<std::uint64_t> hashes;
    const auto folder = juce::SystemStats::getEnvironmentVariable ("BRIXOLAN_PNG_DIR", {});

    for (int page = 0; page < 4; ++page)
    {
        showPage (page);
        const auto image = paintComponent (*editor, Palette::panel);
        hashes.push_back (hashImage (image));

        if (folder.isNotEmpty())
            savePng (image, juce::File (folder).getChildFile (juce::String ("display-") + names[page] + ".png"));
    }

    if (folder.isNotEmpty())
    {
        showPage (Page::Wave);
        display->showParameter ("filter_cutoff");
        savePng (paintComponent (*editor, Palette::panel), juce::File (folder).getChildFile ("display-overlay.png"));

        // Three times the size, for the details.
        const auto zoomed = paintImage (442 * 3, 196 * 3, [&] (juce::Graphics& g)
        {
            // Scaling the graphics context draws shapes and text anew at the larger size, where
            // enlarging the finished image would only blur it.
            g.addTransform (juce::AffineTransform::scale (3.0f));
            editor->paintEntireComponent (g, false);
        }, Palette::panel);
        savePng (zoomed, juce::File (folder).getChildFile ("display-wave-x3.png"));
    }

    // Starting j after i compares each of the six pairs once and no page with itself.
    for (size_t i = 0; i < hashes.size(); ++i)
        for (size_t j = i + 1; j < hashes.size(); ++j)
            EXPECT_NE (hashes[i], hashes[j]) << names[i] << " and " << names[j];
}

} // namespace
} // namespace brixolan::test
