/*
 * Paints the framework's widgets by turning each component's state into a few numbers, such as a
 * level, an angle or a pixel position, and passing these to the shared drawing helpers. The
 * drawing methods keep nothing between calls: style flags come from the component's own properties
 * and geometry from its current size, so a repaint is enough to show a change. The constructor
 * only fills the colour table that the framework's own drawing code looks up. Within each method
 * the order of calls is the stacking order, back to front.
 */
#include "BrixolanLookAndFeel.h"

#include "DrawingHelpers.h"
#include "Fonts.h"
#include "KnobRenderer.h"
#include "Palette.h"

#include <cmath>

namespace brixolan
{

namespace
{
    // Both comparisons are strict, so 0 has to lie inside the range: -1 to 1 and -60 to 6 qualify,
    // while 0 to 1 does not.
    bool isBipolar (const juce::Slider& slider)
    {
        return slider.getMinimum() < 0.0 && slider.getMaximum() > 0.0;
    }

    // Angles are in radians, clockwise from twelve o'clock, as addCentredArc takes them;
    // radialLine follows the same convention, which keeps ticks and arcs aligned.
    void strokeArc (juce::Graphics& g, float cx, float cy, float radius, float from, float to,
                    const juce::PathStrokeType& stroke)
    {
        juce::Path arc;
        arc.addCentredArc (cx, cy, radius, radius, 0.0f, from, to, true);
        g.strokePath (arc, stroke);
    }

    // Sine drives x and minus cosine drives y because screen y grows downwards: angle 0 points
    // straight up and a quarter turn points right. The two distances are measured from the centre.
    void radialLine (juce::Graphics& g, float cx, float cy, float angle, float from, float to, float thickness)
    {
        const auto s = std::sin (angle);
        const auto c = std::cos (angle);
        g.drawLine (cx + from * s, cy - from * c, cx + to * s, cy - to * c, thickness);
    }

    // Alpha is kept and each product is cut to a whole number, so a red of 100 at factor 0.5 gives
    // 50. The factor has to stay within 0 to 1, or a product may no longer fit in eight bits.
    juce::Colour scaledChannels (juce::Colour colour, float factor)
    {
        return juce::Colour ((juce::uint8) ((float) colour.getRed() * factor),
                             (juce::uint8) ((float) colour.getGreen() * factor),
                             (juce::uint8) ((float) colour.getBlue() * factor),
                             colour.getAlpha());
    }
} // namespace

// Widgets find these entries by ID, unless a component has set its own colour for the same ID,
// which then wins.
BrixolanLookAndFeel::BrixolanLookAndFeel()
{
    setColour (juce::ResizableWindow::backgroundColourId, Palette::background);
    setColour (juce::Label::textColourId, Palette::cream);
    setColour (juce::Slider::textBoxTextColourId, Palette::cream);
    // Fully transparent, so a slider's text box shows no frame.
    setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00000000));
    setColour (juce::TextButton::buttonColourId, Palette::well);
    setColour (juce::TextButton::textColourOffId, Palette::cream);
    setColour (juce::TextButton::textColourOnId, Palette::background);
    setColour (juce::PopupMenu::backgroundColourId, Palette::panel);
    setColour (juce::PopupMenu::textColourId, Palette::cream);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, Palette::amber);
    setColour (juce::PopupMenu::highlightedTextColourId, Palette::background);
    setColour (juce::PopupMenu::headerTextColourId, Palette::amber);
    setColour (juce::AlertWindow::backgroundColourId, Palette::panel);
    setColour (juce::AlertWindow::textColourId, Palette::cream);
    setColour (juce::AlertWindow::outlineColourId, Palette::amber);
    setColour (juce::TextEditor::backgroundColourId, Palette::well);
    setColour (juce::TextEditor::textColourId, Palette::lcdAmber);
    setColour (juce::TextEditor::outlineColourId, Palette::amberOutline);
    setColour (juce::TextEditor::focusedOutlineColourId, Palette::amber);
    setColour (juce::TooltipWindow::backgroundColourId, Palette::well);
    setColour (juce::TooltipWindow::textColourId, Palette::cream);
    setColour (juce::ScrollBar::thumbColourId, Palette::amber.withAlpha ((juce::uint8) 0xb2));
    setColour (juce::ScrollBar::trackColourId, Palette::well);
    setColour (juce::BubbleComponent::backgroundColourId, juce::Colour (0xf0101012));
    setColour (juce::BubbleComponent::outlineColourId, Palette::amber);
    setColour (juce::TooltipWindow::outlineColourId, Palette::amberOutline);
}

//==============================================================================
void BrixolanLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                bool isHighlighted, bool isDown)
{
    // The 2.5 pixel margin holds what the helpers draw outside the face: the LED key's well
    // reaches 2 pixels beyond it and the push button's shadow 2 pixels below it. Buttons under 5
    // pixels get an empty face instead of a negative size.
    const juce::Rectangle<float> face (2.5f, 2.5f,
                                       (float) juce::jmax (0, button.getWidth() - 5),
                                       (float) juce::jmax (0, button.getHeight() - 5));

    // Whether clicking toggles the button decides its look, not whether it is currently on.
    if (button.getClickingTogglesState())
    {
        const auto on = button.getToggleState();
        // A property that was never set reads as a void value, which converts to false.
        const auto hot = (bool) button.getProperties()[hotProperty];
        // Gives 1 for any key that is on, 0.25 for a hot key that is off and 0 otherwise. A hot
        // key that is on differs from other lit ones only through the flag passed next.
        const auto level = on ? 1.0f : (hot ? 0.25f : 0.0f);

        drawLedKey (g, face, level, hot && on, isDown);

        // A faint white veil of 13/255 marks hovering. It is left out while pressed, when the key
        // already shows its lowered face.
        if (isHighlighted && ! isDown)
        {
            g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x0d));
            g.fillRoundedRectangle (face, 3.0f);
        }

        return;
    }

    drawPushButtonFace (g, face, isDown, isHighlighted);
}

// Half the height, at most 13: a 20 pixel button gets 10, and from 26 pixels on the size stays at
// 13. drawButtonText repeats the formula, so change both together or measured and drawn text will
// differ.
juce::Font BrixolanLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    return makeUiFont (juce::jmin ((float) buttonHeight * 0.5f, 13.0f));
}

void BrixolanLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool isDown)
{
    const auto text = button.getButtonText();

    if (text.isEmpty())
        return;

    g.setFont (makeUiFont (juce::jmin ((float) button.getHeight() * 0.5f, 13.0f)));
    // Dark brown reads better than cream on a lit amber key.
    g.setColour (button.getClickingTogglesState() && button.getToggleState() ? juce::Colour (0xff3a2600)
                                                                              : Palette::cream);
    // The text drops a pixel while pressed to follow the face, and is kept to a single line with 4
    // pixels free on each side.
    g.drawFittedText (text, 4, 1 + (isDown ? 1 : 0), juce::jmax (0, button.getWidth() - 8),
                      juce::jmax (0, button.getHeight() - 2), juce::Justification::centred, 1);
}

juce::Font BrixolanLookAndFeel::getPopupMenuFont()
{
    return makeUiFont (15.0f);
}

juce::Font BrixolanLookAndFeel::getSliderPopupFont (juce::Slider&)
{
    return makeUiFont (14.0f);
}

juce::Font BrixolanLookAndFeel::getLabelFont (juce::Label&)
{
    return makeUiFont (12.0f);
}

//==============================================================================
float BrixolanLookAndFeel::getArcOriginAngle (juce::Slider& slider, float startAngle, float endAngle)
{
    if (! isBipolar (slider))
        return startAngle;

    // A range symmetric about 0 starts its arc exactly at the middle; any
    // other range that spans 0 (VOLUME's -60 to +6 dB) starts at 0's angle.
    if (slider.getMinimum() == -slider.getMaximum())
        return (startAngle + endAngle) * 0.5f;

    // Using the slider's own mapping puts 0 where the pointer would show it, even on a skewed
    // range. For a linear -60 to 6 the proportion is 60/66, about 0.91, so the arc starts near the
    // far end.
    const auto proportion = (float) slider.valueToProportionOfLength (0.0);
    return startAngle + proportion * (endAngle - startAngle);
}

// Everything is scaled from s, the side of the largest square centred in the given area. Here
// sliderPos is a proportion from 0 to 1, unlike the pixel position drawLinearSlider receives.
void BrixolanLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                            float startAngle, float endAngle, juce::Slider& slider)
{
    const auto w = (float) width;
    const auto h = (float) height;
    const auto s = juce::jmin (w, h);
    const auto x0 = (float) x + (w - s) * 0.5f;
    const auto y0 = (float) y + (h - s) * 0.5f;
    const auto cx = x0 + s * 0.5f;
    const auto cy = y0 + s * 0.5f;
    const auto angle = startAngle + sliderPos * (endAngle - startAngle);

    // The encoder gets a fixed arc of 2.2 radians to either side of the top and no ticks, value
    // arc or disabled veil. Only its knob turns with the value.
    if (slider.getProperties()[styleProperty].toString() == "encoder")
    {
        g.setColour (Palette::amber.withAlpha ((juce::uint8) 0xcc));
        strokeArc (g, cx, cy, 0.48f * s, -2.2f, 2.2f,
                   juce::PathStrokeType (1.4f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
        drawEncoderKnob (g, { x0 + 0.12f * s, y0 + 0.12f * s, 0.76f * s, 0.76f * s }, angle);
        return;
    }

    const auto big = s > 72.0f;
    // The longest marks add 0.055 s to this radius, which makes 0.5 s, exactly the edge of the
    // square. Enlarging either number pushes the scale out of the component's area.
    const auto radius = 0.445f * s;
    const auto k = big ? 1.3f : 1.0f;

    g.setColour (Palette::amber.withAlpha ((juce::uint8) 0x66));
    strokeArc (g, cx, cy, radius, startAngle, endAngle,
               juce::PathStrokeType (k, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    const auto bipolar = isBipolar (slider);
    const auto origin = getArcOriginAngle (slider, startAngle, endAngle);
    // The value may lie on either side of the origin, so the ends are sorted; the tick test below
    // relies on arcFrom being the smaller.
    const auto arcFrom = juce::jmin (angle, origin);
    const auto arcTo = juce::jmax (angle, origin);

    // Below 0.01 radians the rounded stroke ends would still leave a blob at the origin, so
    // nothing is drawn.
    if (std::abs (angle - origin) > 0.01f)
    {
        g.setColour (Palette::amber);
        strokeArc (g, cx, cy, radius, arcFrom, arcTo,
                   juce::PathStrokeType (1.8f * k, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    // Both counts are a multiple of five plus one, so the first and last ticks are major: 31 ticks
    // have 7 major ones and 21 have 5.
    const auto numTicks = big ? 31 : 21;
    const auto divisor = (float) (numTicks - 1);

    for (int i = 0; i < numTicks; ++i)
    {
        const auto proportion = (float) i / divisor;
        const auto theta = startAngle + (endAngle - startAngle) * proportion;
        const auto major = i % 5 == 0;
        // The 0.001 margin keeps rounding from dropping a tick that sits right at the value. With
        // 21 ticks and a range symmetric about 0, a position of 0.75 lights ticks 10 to 15; a
        // unipolar slider there lights 0 to 15.
        const auto lit = bipolar ? (arcFrom - 0.001f <= theta && theta <= arcTo + 0.001f)
                                 : proportion <= sliderPos + 0.001f;

        g.setColour (lit ? Palette::amber : Palette::amber.withAlpha ((juce::uint8) 0x66));
        radialLine (g, cx, cy, theta, radius, radius + s * (major ? 0.05f : 0.028f), major ? 1.5f * k : k);
    }

    g.setColour (Palette::amber.withAlpha ((juce::uint8) 0xcc));

    for (auto endAngleOfScale : { startAngle, endAngle })
        radialLine (g, cx, cy, endAngleOfScale, radius, radius + 0.055f * s, 1.5f * k);

    const auto capSide = 0.74f * s;
    drawKnobCap (g, { cx - capSide * 0.5f, cy - capSide * 0.5f, capSide, capSide });
    drawKnobPointer (g, { cx, cy }, 0.72f * 0.37f * s, angle);

    // This comes last because the veil has to dim the scale, cap and pointer together.
    if (! slider.isEnabled())
    {
        g.setColour (Palette::background.withAlpha ((juce::uint8) 0x8c));
        g.fillEllipse (x0, y0, s, s);
    }
}

void BrixolanLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                            float minSliderPos, float maxSliderPos,
                                            juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // Other styles keep the base class's drawing.
    if (style != juce::Slider::LinearVertical)
    {
        juce::LookAndFeel_V4::drawLinearSlider (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos,
                                                style, slider);
        return;
    }

    const auto fx = (float) x;
    const auto fy = (float) y;
    const auto w = (float) width;
    const auto h = (float) height;
    const auto cx = fx + w * 0.5f;
    // The cap takes 13% of the track, held between 11 and 20 pixels: a 100 pixel track gives 13.
    const auto capH = juce::jlimit (11.0f, 20.0f, 0.13f * h);
    const auto capW = juce::jmin (32.0f, 0.9f * w);

    // The framework has already inset the track by the thumb's radius, and
    // the cap's centre travels over all of it: the scale spans the same.
    for (int i = 0; i <= 10; ++i)
    {
        const auto ty = fy + (float) i * h / 10.0f;
        const auto major = i % 5 == 0;
        // Major marks reach 0.62 of the cap's width from the centre, past its edge at 0.5, so they
        // stay visible beside the cap. Minor ones end at 0.45 and vanish beneath it.
        const auto halfLength = (major ? 0.62f : 0.45f) * capW;

        g.setColour (Palette::amber.withAlpha (major ? 0.8f : 0.45f));
        g.drawLine (cx - halfLength, ty, cx - 0.2f * capW, ty, major ? 1.3f : 1.0f);
        g.drawLine (cx + 0.2f * capW, ty, cx + halfLength, ty, major ? 1.3f : 1.0f);
    }

    const auto slotH = h - 0.3f * capH;
    const auto slotY = fy + h * 0.5f - slotH * 0.5f;
    g.setColour (juce::Colour (0xff030304));
    g.fillRoundedRectangle (cx - 2.5f, slotY, 5.0f, slotH, 2.5f);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x14));
    g.drawLine (cx + 3.0f, slotY + 2.0f, cx + 3.0f, slotY + slotH - 2.0f, 0.8f);

    const auto capTop = sliderPos - capH * 0.5f;
    const auto capX = cx - capW * 0.5f;
    const juce::Rectangle<float> cap (capX, capTop, capW, capH);

    // A black glow set slightly low serves as the cap's shadow; the cap then covers its middle.
    drawRadialGlow (g, { cx, sliderPos + 0.4f * capH }, 0.7f * capW, juce::Colours::black, 0.7f);

    juce::ColourGradient body (Palette::copperLight, capX, capTop, Palette::copperDark, capX, capTop + capH, false);
    body.addColour (0.42, Palette::copperMid);
    body.addColour (0.58, scaledChannels (Palette::copperMid, 0.8f));
    g.setGradientFill (body);
    g.fillRoundedRectangle (cap, 2.5f);

    // Knurling, from a generator seeded afresh so the pattern never changes.
    g.saveState();
    g.reduceClipRegion (juce::roundToInt (capX), juce::roundToInt (capTop), juce::roundToInt (capW), juce::roundToInt (capH));
    juce::Random random (3);

    // Steps of 0.9 cut to whole pixels skip no row but hit some twice: from 11.0 and 11.9 both
    // land on row 11, and 12.8 lands on row 12.
    for (auto yy = capTop + 1.0f; yy < capTop + capH - 1.0f; yy += 0.9f)
    {
        const auto shade = random.nextBool() ? juce::Colours::white : juce::Colours::black;
        g.setColour (shade.withAlpha ((juce::uint8) 0x0d));

        if (capW - 2.0f > 0.0f)
            g.fillRect (capX + 1.0f, (float) (int) yy, capW - 2.0f, 1.0f);
    }

    g.restoreState();

    g.setColour (juce::Colour (0xff0d0d0e));
    // The groove spans one pixel above and below sliderPos, so it marks the exact value.
    g.fillRect (capX + 3.0f, capTop + (capH - 2.0f) * 0.5f, capW - 6.0f, 2.0f);

    g.setColour (Palette::copperLight.withAlpha ((juce::uint8) 0x80));
    g.drawLine (capX + 3.0f, sliderPos + 1.6f, capX + capW - 3.0f, sliderPos + 1.6f, 0.6f);

    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0xcc));
    g.drawRoundedRectangle (cap, 2.5f, 0.8f);
}

} // namespace brixolan
