/*
 * Checks BrixolanLookAndFeel by painting real components off screen and sampling pixels, or by
 * comparing whole images with ones drawn directly by the helper functions or by the framework. The
 * fixture owns one look-and-feel and the knobs that use it; makeKnob builds a knob, and
 * brightnessAt and litTicks turn its image into numbers or flags. Knob tests place their probes
 * with the same start and end angles that makeKnob gives the slider, so the two must stay in step.
 * Colours, fonts and the arc origin are queried directly, without painting.
 */
#include "ImageTesting.h"
#include "look/BrixolanLookAndFeel.h"
#include "look/DrawingHelpers.h"
#include "look/Palette.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace brixolan
{
namespace
{

// Angles run clockwise from straight up: the sweep starts at 225 degrees, lower left, and ends at
// 495, lower right, covering 270 degrees with its middle at the top.
constexpr float startAngle = juce::MathConstants<float>::pi * 1.25f;
constexpr float endAngle = juce::MathConstants<float>::pi * 2.75f;

class LookAndFeelTest : public ::testing::Test
{
protected:
    // The fixture owns the knob, so the reference stays valid until the test ends. Adding further
    // knobs does not move it, because the array holds pointers.
    juce::Slider& makeKnob (double minimum, double maximum, double value, int size = 200)
    {
        auto* slider = knobs.add (new juce::Slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox));
        slider->setRotaryParameters (startAngle, endAngle, true);
        slider->setRange (minimum, maximum);
        slider->setValue (value, juce::dontSendNotification);
        slider->setSize (size, size);
        slider->setLookAndFeel (&lookAndFeel);
        return *slider;
    }

    // The summed brightness of a 3 x 3 patch at an angle and radius from the
    // knob's centre.
    static float brightnessAt (const juce::Image& image, float angle, float radius, float centre = 100.0f)
    {
        // Sine goes with x and a negated cosine with y because angle 0 points up and y grows
        // downwards. At radius 92 and a quarter turn, the patch is centred on (192, 100).
        const auto x = juce::roundToInt (centre + radius * std::sin (angle));
        const auto y = juce::roundToInt (centre - radius * std::cos (angle));
        return test::meanBrightness (image, { x - 1, y - 1, 3, 3 });
    }

    // For a 200-pixel knob: 31 ticks from radius 89 outwards. A tick is lit
    // when it is as bright as on a unipolar knob at its maximum, where all
    // are lit.
    std::vector<bool> litTicks (double minimum, double maximum, double value)
    {
        // Lit is judged against a second knob painted at its maximum, tick by tick, so no absolute
        // brightness has to be written into the tests.
        const auto image = test::paintComponent (makeKnob (minimum, maximum, value));
        const auto full = test::paintComponent (makeKnob (0.0, 1.0, 1.0));
        std::vector<bool> lit;

        for (int i = 0; i < 31; ++i)
        {
            // 31 ticks leave 30 gaps of 9 degrees, which puts tick 15 exactly at the top. Radius
            // 92 samples just outside the inner end of the tick.
            const auto theta = startAngle + (endAngle - startAngle) * (float) i / 30.0f;
            lit.push_back (brightnessAt (image, theta, 92.0f) >= 0.95f * brightnessAt (full, theta, 92.0f));
        }

        return lit;
    }

    // Must stay above the knobs: members are destroyed in reverse order, and the sliders refer to
    // this object until they are gone.
    BrixolanLookAndFeel lookAndFeel;
    juce::OwnedArray<juce::Slider> knobs; // destroyed before the look-and-feel
};

TEST_F (LookAndFeelTest, ColourTable)
{
    // Rows naming a Palette entry check which colour an id maps to, not its shade. The rows with
    // literal values also pin the alpha, such as 0xb2 for the scroll bar thumb.
    const std::vector<std::pair<int, juce::Colour>> expected {
        { juce::ResizableWindow::backgroundColourId, Palette::background },
        { juce::Label::textColourId, Palette::cream },
        { juce::Slider::textBoxTextColourId, Palette::cream },
        { juce::Slider::textBoxOutlineColourId, juce::Colour (0x00000000) },
        { juce::TextButton::buttonColourId, Palette::well },
        { juce::TextButton::textColourOffId, Palette::cream },
        { juce::TextButton::textColourOnId, Palette::background },
        { juce::PopupMenu::backgroundColourId, Palette::panel },
        { juce::PopupMenu::textColourId, Palette::cream },
        { juce::PopupMenu::highlightedBackgroundColourId, Palette::amber },
        { juce::PopupMenu::highlightedTextColourId, Palette::background },
        { juce::PopupMenu::headerTextColourId, Palette::amber },
        { juce::AlertWindow::backgroundColourId, Palette::panel },
        { juce::AlertWindow::textColourId, Palette::cream },
        { juce::AlertWindow::outlineColourId, Palette::amber },
        { juce::TextEditor::backgroundColourId, Palette::well },
        { juce::TextEditor::textColourId, Palette::lcdAmber },
        { juce::TextEditor::outlineColourId, Palette::amberOutline },
        { juce::TextEditor::focusedOutlineColourId, Palette::amber },
        { juce::TooltipWindow::backgroundColourId, Palette::well },
        { juce::TooltipWindow::textColourId, Palette::cream },
        { juce::ScrollBar::thumbColourId, juce::Colour (0xb2f2b705) },
        { juce::ScrollBar::trackColourId, Palette::well },
        { juce::BubbleComponent::backgroundColourId, juce::Colour (0xf0101012) },
        { juce::BubbleComponent::outlineColourId, Palette::amber },
        { juce::TooltipWindow::outlineColourId, Palette::amberOutline },
    };

    for (const auto& [id, colour] : expected)
        EXPECT_EQ (lookAndFeel.findColour (id), colour) << juce::String::toHexString (id);
}

TEST_F (LookAndFeelTest, PointerSitsAtTheValueAngle)
{
    // The range is 0 to 1, so a value is also its share of the sweep. At 0.5 the pointer is
    // straight up, and the patches are centred on (100, 62) for the pointer and (100, 138) for the
    // cap.
    for (auto value : { 0.0, 0.1, 0.37, 0.5, 0.9, 1.0 })
    {
        const auto image = test::paintComponent (makeKnob (0.0, 1.0, value));
        const auto angle = startAngle + (float) value * (endAngle - startAngle);

        // The dark pointer spans 0.45 to 0.93 of its radius (53.3 px); the
        // copper cap shows on the opposite side.
        EXPECT_LT (brightnessAt (image, angle, 38.0f), 0.12f) << value;
        EXPECT_GT (brightnessAt (image, angle + juce::MathConstants<float>::pi, 38.0f), 0.3f) << value;
    }
}

TEST_F (LookAndFeelTest, UnipolarKnobLightsTicksUpToItsValue)
{
    // The first tick stays lit even at the minimum, so a unipolar knob never goes completely dark.
    const auto atMinimum = litTicks (0.0, 1.0, 0.0);
    EXPECT_TRUE (atMinimum[0]);

    for (int i = 1; i < 31; ++i)
        EXPECT_FALSE (atMinimum[(size_t) i]) << i;

    // Half of 30 gaps is 15, and the tick at the value itself counts, so ticks 0 to 15 are lit.
    const auto atHalf = litTicks (0.0, 1.0, 0.5);

    for (int i = 0; i < 31; ++i)
        EXPECT_EQ (atHalf[(size_t) i], i <= 15) << i;
}

TEST_F (LookAndFeelTest, BipolarKnobLightsTicksFromTheCentre)
{
    const auto atCentre = litTicks (-12.0, 12.0, 0.0);

    for (int i = 0; i < 31; ++i)
        EXPECT_EQ (atCentre[(size_t) i], i == 15) << i;

    // -12 lies a quarter of the way through -24 to 24, at tick position 7.5. The first tick inside
    // the span to zero is therefore 8, and the last is 15, at zero itself.
    const auto below = litTicks (-24.0, 24.0, -12.0);

    for (int i = 0; i < 31; ++i)
        EXPECT_EQ (below[(size_t) i], i >= 8 && i <= 15) << i;
}

TEST_F (LookAndFeelTest, ArcStartsAtTheAngleOfZero)
{
    // VOLUME: -60 .. +6 dB, 0 dB at 60/66 of the travel; a symmetric range
    // at the middle.
    auto& volume = makeKnob (-60.0, 6.0, -27.0);
    const auto zeroDb = startAngle + (60.0f / 66.0f) * (endAngle - startAngle);
    EXPECT_NEAR (BrixolanLookAndFeel::getArcOriginAngle (volume, startAngle, endAngle), zeroDb, 1.0e-5f);
    EXPECT_FLOAT_EQ (BrixolanLookAndFeel::getArcOriginAngle (makeKnob (-12.0, 12.0, 0.0), startAngle, endAngle),
                     (startAngle + endAngle) * 0.5f);
    // With zero at the minimum, the origin is simply the start of the sweep.
    EXPECT_FLOAT_EQ (BrixolanLookAndFeel::getArcOriginAngle (makeKnob (0.0, 1.0, 0.0), startAngle, endAngle), startAngle);

    // Drawn: at -27 dB the value arc runs from -27 dB up to 0 dB only.
    const auto image = test::paintComponent (volume);
    // -27 dB is 33 of 66 dB above the minimum, so the value sits at the middle of the sweep. One
    // probe falls between the value and 0 dB; the others fall below the value and above 0 dB,
    // where the arc must be dark.
    const auto middle = (startAngle + endAngle) * 0.5f;
    const auto onArc = [&] (float angle) { return brightnessAt (image, angle, 89.0f); };
    EXPECT_GT (onArc ((middle + zeroDb) * 0.5f), 2.0f * onArc ((startAngle + middle) * 0.5f));
    EXPECT_GT (onArc ((middle + zeroDb) * 0.5f), 2.0f * onArc ((zeroDb + endAngle) * 0.5f));
}

TEST_F (LookAndFeelTest, FaderScaleEndsWhereTheCapCentreStops)
{
    juce::Slider fader (juce::Slider::LinearVertical, juce::Slider::NoTextBox);
    fader.setLookAndFeel (&lookAndFeel);
    fader.setRange (0.0, 1.0);
    fader.setBounds (0, 0, 47, 123);

    // The column right of the cap where only the long major ticks reach.
    const auto majorTickRows = [&] (const juce::Image& image)
    {
        // Each run of bright rows becomes one position, the average of its pixel centres weighted
        // by brightness, so a tick blurred over two rows keeps its true place. Equal brightness in
        // rows 10 and 11 gives 11.0. A run is stored when the dark row after it is reached.
        std::vector<float> rows;
        const auto x = 23 + 18;
        float weight = 0.0f, sum = 0.0f;

        for (int y = 0; y < image.getHeight(); ++y)
        {
            const auto b = image.getPixelAt (x, y).getBrightness();

            if (b > 0.05f)
            {
                weight += b;
                sum += b * ((float) y + 0.5f);
            }
            else if (weight > 0.0f)
            {
                rows.push_back (sum / weight);
                weight = sum = 0.0f;
            }
        }

        return rows;
    };

    fader.setValue (0.5, juce::dontSendNotification);
    const auto rows = majorTickRows (test::paintComponent (fader));
    // Exactly three ticks must be found before front and back are used, as both are undefined on
    // an empty vector.
    ASSERT_EQ (rows.size(), 3u);
    EXPECT_NEAR (rows.front(), (float) fader.getPositionOfValue (1.0), 0.6f);
    EXPECT_NEAR (rows.back(), (float) fader.getPositionOfValue (0.0), 0.6f);

    // And the cap is centred there at the ends: its dark groove straddles
    // the position.
    for (auto value : { 0.0, 1.0 })
    {
        // The pixel four rows above the groove must be bright. Without that check, a dark
        // background with no cap at all would pass.
        fader.setValue (value, juce::dontSendNotification);
        const auto image = test::paintComponent (fader);
        const auto position = (int) std::floor (fader.getPositionOfValue (value));
        const auto groove = image.getPixelAt (23 + 8, position);
        EXPECT_LT (groove.getBrightness(), 0.1f) << value;
        EXPECT_GT (image.getPixelAt (23 + 8, position - 4).getBrightness(), 0.3f) << value;
    }
}

TEST_F (LookAndFeelTest, EncoderStyleSelectsTheBlackEncoder)
{
    // Copper has far more red than blue, while a black cap is nearly neutral, so the difference
    // tells the two styles apart whatever the shading. The style name is case-sensitive: "Encoder"
    // still gives the copper knob.
    const auto redMinusBlueAtCap = [&] (const juce::String& style)
    {
        auto& knob = makeKnob (0.0, 1.0, 0.5, 58);
        knob.getProperties().set (BrixolanLookAndFeel::styleProperty, style);
        const auto pixel = test::paintComponent (knob).getPixelAt (29 - 10, 29 + 6);
        return (int) pixel.getRed() - (int) pixel.getBlue();
    };

    EXPECT_LT (std::abs (redMinusBlueAtCap ("encoder")), 12);
    EXPECT_GT (redMinusBlueAtCap ("Encoder"), 40);
    EXPECT_GT (redMinusBlueAtCap ({}), 40);
}

TEST_F (LookAndFeelTest, DisabledKnobIsDimmedButNotTheEncoder)
{
    auto& knob = makeKnob (0.0, 1.0, 0.5);
    // The 80-pixel square around the centre covers the cap and pointer but not the ticks. It is
    // measured before the knob is disabled, as the reference for the drop of at least 30 percent.
    const auto enabled = test::meanBrightness (test::paintComponent (knob), { 60, 60, 80, 80 });
    knob.setEnabled (false);
    EXPECT_LT (test::meanBrightness (test::paintComponent (knob), { 60, 60, 80, 80 }), 0.7f * enabled);

    auto& encoder = makeKnob (0.0, 1.0, 0.5);
    encoder.getProperties().set (BrixolanLookAndFeel::styleProperty, "encoder");
    const auto before = test::paintComponent (encoder);
    encoder.setEnabled (false);
    EXPECT_TRUE (test::imagesEqual (before, test::paintComponent (encoder)));
}

TEST_F (LookAndFeelTest, TogglingButtonIsAnLedKeyThatShowsTheHotStep)
{
    juce::TextButton key;
    key.setClickingTogglesState (true);
    key.setLookAndFeel (&lookAndFeel);
    key.setSize (60, 40);

    const auto expected = [] (float level, bool lit)
    {
        // The face is inset by 2.5 pixels on every side of the 60 x 40 button. The comparison is
        // pixel for pixel, so a change to that inset in the look-and-feel has to be made here as
        // well.
        return test::paintImage (60, 40, [&] (juce::Graphics& g) { drawLedKey (g, { 2.5f, 2.5f, 55.0f, 35.0f }, level, lit, false); });
    };

    // A hot step raises a key that is off to a dim 0.25 without lighting it. On a key that is on,
    // the level stays at 1 and hot shows through the lit flag instead.
    struct Case { bool on; bool hot; float level; bool lit; };

    for (const auto& c : { Case { false, false, 0.0f, false }, Case { false, true, 0.25f, false },
                           Case { true, false, 1.0f, false }, Case { true, true, 1.0f, true } })
    {
        key.setToggleState (c.on, juce::dontSendNotification);
        key.getProperties().set (BrixolanLookAndFeel::hotProperty, c.hot);
        EXPECT_TRUE (test::imagesEqual (test::paintComponent (key), expected (c.level, c.lit)))
            << "on " << c.on << " hot " << c.hot;
    }

    // A push button (not toggling) is the dark push face.
    juce::TextButton push;
    push.setLookAndFeel (&lookAndFeel);
    push.setSize (60, 40);
    EXPECT_TRUE (test::imagesEqual (test::paintComponent (push), test::paintImage (60, 40, [] (juce::Graphics& g)
    {
        drawPushButtonFace (g, { 2.5f, 2.5f, 55.0f, 35.0f }, false, false);
    })));
}

TEST_F (LookAndFeelTest, FontsForLabelsButtonsAndMenus)
{
    juce::Label label;
    juce::TextButton button;
    juce::Slider slider;

    const auto check = [] (const juce::Font& font, float height, const char* what)
    {
        EXPECT_FLOAT_EQ (font.getHeight(), height) << what;
        // A fatal failure here leaves only the lambda, so the lines below never use a null
        // typeface and the remaining fonts are still checked.
        ASSERT_NE (font.getTypefacePtr(), nullptr) << what;
        EXPECT_EQ (font.getTypefacePtr()->getName(), "Inter") << what;
        EXPECT_EQ (font.getTypefacePtr()->getStyle(), "Semi Bold") << what;
    };

    check (lookAndFeel.getLabelFont (label), 12.0f, "label");
    check (lookAndFeel.getTextButtonFont (button, 20), 10.0f, "short button");
    check (lookAndFeel.getTextButtonFont (button, 40), 13.0f, "tall button");
    check (lookAndFeel.getPopupMenuFont(), 15.0f, "menu");
    check (lookAndFeel.getSliderPopupFont (slider), 14.0f, "slider pop-up");
}

TEST_F (LookAndFeelTest, HorizontalSliderIsDrawnAsTheFrameworkDrawsIt)
{
    // Declared before the slider so that it outlives it. The same slider is painted under both
    // look-and-feels, so its bounds and value cannot account for a difference.
    juce::LookAndFeel_V4 framework;
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    slider.setBounds (0, 0, 150, 30);
    slider.setValue (0.3, juce::dontSendNotification);

    slider.setLookAndFeel (&framework);
    const auto expected = test::paintComponent (slider);
    slider.setLookAndFeel (&lookAndFeel);
    const auto actual = test::paintComponent (slider);
    slider.setLookAndFeel (nullptr);

    EXPECT_TRUE (test::imagesEqual (expected, actual));
}

} // namespace
} // namespace brixolan
