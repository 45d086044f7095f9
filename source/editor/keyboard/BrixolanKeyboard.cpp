/*
 * Draws the on-screen keys from fixed colours and proportions of the rectangle passed in, and lets
 * go of the notes held by mouse or touch. Both drawing methods paint in layers from back to front,
 * so the order of the fills decides what shows, and they keep nothing between calls. Letting go
 * works through the framework's own focus handling, and the destructor takes the same path as an
 * explicit release.
 */
#include "BrixolanKeyboard.h"

#include "look/Fonts.h"
#include "look/Palette.h"

namespace brixolan
{

BrixolanKeyboard::BrixolanKeyboard (juce::MidiKeyboardState& state, Orientation orientation)
    : juce::MidiKeyboardComponent (state, orientation)
{
}

BrixolanKeyboard::~BrixolanKeyboard()
{
    // This runs before the base class is destroyed, while its record of held keys still exists.
    // The note-offs go into the keyboard state, so that state must outlive this component.
    releaseHeldKeys();
}

void BrixolanKeyboard::releaseHeldKeys()
{
    // Losing the focus is where the framework's keyboard sends the note-offs
    // of exactly the keys it holds itself and forgets them, so that their
    // mouse-up sends nothing more.
    juce::MidiKeyboardComponent::focusLost (juce::Component::focusChangedDirectly);
}

juce::String BrixolanKeyboard::getNoteName (int midiNoteNumber)
{
    // The last argument sets the octave of note 60 to 3, so 36 gives "C1" and 84 gives "C5".
    return juce::MidiMessage::getMidiNoteName (midiNoteNumber, true, true, 3);
}

// The two unnamed colours are ignored: changing the component's line or text colour does not alter
// these keys.
void BrixolanKeyboard::drawWhiteNote (int midiNoteNumber, juce::Graphics& g, juce::Rectangle<float> area,
                                      bool isDown, bool isOver, juce::Colour, juce::Colour)
{
    const auto x = area.getX();
    const auto y = area.getY();
    // An inset of 0.6 on each side leaves a 1.2 gap between neighbouring keys; the clamps keep a
    // very narrow key from getting a negative width.
    const juce::Rectangle<float> k (x + 0.6f, y, juce::jmax (area.getWidth() - 1.2f, 0.0f), juce::jmax (area.getHeight(), 0.0f));
    const auto kx = k.getX();
    const auto kw = k.getWidth();
    const auto kh = k.getHeight();
    const auto bottom = y + kh;

    // Ivory body, a shade darker while pressed.
    g.setGradientFill (juce::ColourGradient (juce::Colour (isDown ? 0xffe2d9c4 : 0xfff7f3ea), kx, y,
                                             juce::Colour (isDown ? 0xffcfc5ae : 0xffe4dccb), kx, bottom, false));
    g.fillRoundedRectangle (k, 2.5f);

    // The front lip; a pressed key shows less of it.
    const auto lipH = kh * (isDown ? 0.025f : 0.055f);
    // For a key 100 high the lip starts at 94.5, or at 97.5 while pressed.
    const auto lipTop = bottom - lipH;
    g.setColour (juce::Colour (0xffbdb4a0));
    g.fillRoundedRectangle (kx, lipTop, kw, juce::jmax (bottom - lipTop, 0.0f), 2.5f);

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xb2));
    g.drawLine (kx + 1.0f, y, kx + 1.0f, lipTop, 1.0f);

    g.setColour (juce::Colour (0xff8e887a));
    g.drawLine (kx + kw, y, kx + kw, bottom, 1.0f);

    // Down wins over hover, so a pressed key under the mouse gets the glow alone.
    if (isDown)
    {
        // A pressed key glows from its front.
        g.setGradientFill (juce::ColourGradient (Palette::ledAmber.withAlpha ((juce::uint8) 0), kx, y + 0.4f * kh,
                                                 Palette::ledAmber.withAlpha ((juce::uint8) 0x8c), kx, bottom, false));
        g.fillRoundedRectangle (k, 2.5f);
    }
    else if (isOver)
    {
        g.setColour (Palette::ledAmber.withAlpha ((juce::uint8) 0x14));
        g.fillRoundedRectangle (k, 2.5f);
    }

    // The shadow of the key cover.
    g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha ((juce::uint8) 0x66), kx, y,
                                             juce::Colours::transparentBlack, kx, y + 0.07f * kh, false));
    // Painted after the glow and hover tint, so the shadow darkens those too.
    g.fillRect (kx, y, kw, juce::jmax (0.07f * kh, 0.0f));

    // Multiples of 12 are the Cs. The text height follows the key width, 8.4 for a width of 20,
    // and stops growing at 11.
    if (midiNoteNumber % 12 == 0 && kw > 14.0f)
    {
        g.setColour (juce::Colour (0xff7c7566));
        g.setFont (makeUiFont (juce::jmin (0.42f * kw, 11.0f)));
        g.drawText (getNoteName (midiNoteNumber), juce::Rectangle<float> (kx, y, kw, juce::jmax (kh - (lipH + 3.0f), 0.0f)),
                    juce::Justification::centredBottom, false);
    }
}

void BrixolanKeyboard::drawBlackNote (int, juce::Graphics& g, juce::Rectangle<float> area,
                                      bool isDown, bool isOver, juce::Colour)
{
    const auto x = area.getX();
    const auto y = area.getY();
    const auto w = area.getWidth();
    const auto h = area.getHeight();

    // The drop shadow reaches past the key's area to the right and below; the body painted next
    // covers the rest of it.
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x73));
    g.fillRoundedRectangle (x + 1.5f, y + 2.0f, w, h, 2.0f);

    g.setColour (juce::Colour (0xff070708));
    g.fillRoundedRectangle (area, 2.0f);

    // The top face; pressing the key shrinks its front slope.
    const auto ratio = isDown ? 0.05f : 0.12f;
    // At a height of 60 the face is 52.8 high, or 57 while pressed.
    const juce::Rectangle<float> face (x + 0.11f * w, y, juce::jmax (0.78f * w, 0.0f), juce::jmax (h - ratio * h, 0.0f));
    const auto fx = face.getX();
    const auto fw = face.getWidth();
    const auto fh = face.getHeight();
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2c2c31), fx, y, juce::Colour (0xff101012), fx, y + fh, false));
    g.fillRoundedRectangle (face, 1.5f);

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x29));
    // The highlight runs from 6% to 80% of the face's height, so it lengthens with the face on a
    // press.
    g.fillRoundedRectangle (fx + 0.08f * fw, y + 0.06f * fh, juce::jmax (0.22f * fw, 0.0f),
                            juce::jmax (juce::jmax (0.94f * fh, 0.0f) - 0.2f * fh, 0.0f), 1.0f);

    g.setColour (juce::Colour (0xff3b3b40));
    // Fills the height the face leaves free, which is why it must use the same fh.
    g.fillRoundedRectangle (x + 0.05f * w, y + fh, juce::jmax (0.9f * w, 0.0f), juce::jmax (h - fh, 0.0f), 1.5f);

    // Comes last so that the tint covers face and slope alike.
    if (isDown)
    {
        g.setColour (Palette::ledAmber.withAlpha ((juce::uint8) 0x59));
        g.fillRoundedRectangle (area, 2.0f);
    }
    else if (isOver)
    {
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x0f));
        g.fillRoundedRectangle (area, 2.0f);
    }
}

} // namespace brixolan
