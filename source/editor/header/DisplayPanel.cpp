/*
 * Draws the header's display and carries out its preset buttons, encoder, menu and dialogs. The
 * timer and the user's actions call refreshScreen, which compares a fresh ScreenContent with the
 * one last painted and repaints the screen child if they differ. paintScreen describes the screen
 * again, stores that description and hands it to the current page's draw method. Preset actions go
 * to the processor's preset manager, and their outcome comes back through readCurrentPreset. Menus
 * and dialogs run asynchronously, so their callbacks and the pointers to their windows must cope
 * with either side disappearing first.
 */
#include "DisplayPanel.h"

#include "ValueTexts.h"
#include "header/DisplayPages.h"
#include "header/PresetBrowser.h"
#include "header/SavePresetDialog.h"
#include "look/DrawingHelpers.h"
#include "look/Fonts.h"
#include "look/Palette.h"

#include <cmath>

namespace brixolan
{

namespace
{
    constexpr int lcdX = 10;
    constexpr int lcdY = 8;

    // Whole-pixel sizes shared by layout and painting, so that the bezel, the well and the child
    // components agree on where the LCD ends.
    struct Geometry
    {
        int w = 0;  // LCD width
        int h0 = 0; // height below the top margin
        int hs = 0; // LCD height
    };

    // A panel of 420 x 216 gives w = 400, h0 = 200 and hs = 128, which leaves 72 pixels below the
    // LCD for captions and buttons. A panel smaller than its margins gives zeros rather than
    // negative sizes.
    Geometry getGeometry (int width, int height)
    {
        Geometry geometry;
        geometry.w = juce::jmax (width - 20, 0);
        geometry.h0 = juce::jmax (height - 16, 0);

        // Nearest integer, a tie to the even one (the default rounding mode).
        const auto scaled = (int) std::nearbyint (0.64f * (float) geometry.h0);
        geometry.hs = juce::jmin (geometry.h0, scaled);
        return geometry;
    }

    juce::Colour withAlphaByte (juce::Colour colour, int alpha)
    {
        // The cast selects the overload that takes a byte; the other one takes a float from 0 to
        // 1.
        return colour.withAlpha ((juce::uint8) alpha);
    }

    // The name at the value's integer part; an index outside the list names
    // nothing.
    juce::String choiceName (const juce::StringArray& choices, float value)
    {
        // The range is checked before the cast, because converting an out-of-range float to int is
        // undefined. With four choices, 3.9 names the last one and -0.5 truncates to the first;
        // not a number fails both comparisons and gives an empty text.
        return value > -1.0f && value < (float) choices.size() ? choices[(int) value] : juce::String();
    }
} // namespace

//==============================================================================
DisplayPanel::Screen::Screen (DisplayPanel& ownerToUse)
    : owner (ownerToUse)
{
    // Opaque means that a repaint of the screen does not redraw the panel behind it. In return
    // paintScreen must fill the whole rectangle, corners included.
    setOpaque (true);
    setInterceptsMouseClicks (false, false);
}

void DisplayPanel::Screen::paint (juce::Graphics& g)
{
    ++paintCount;

    // Drawn in the panel's coordinates, clipped to this rectangle.
    g.setOrigin (-getPosition());
    // With the screen at (10, 8) the origin moves by (-10, -8), so paintScreen can use the same
    // lcdX and lcdY as the panel's own paint.
    owner.paintScreen (g);
}

//==============================================================================
bool DisplayPanel::ScreenContent::operator== (const ScreenContent& other) const
{
    // Each field that paintScreen draws from has to be compared here. One left out could change
    // without the screen being repainted.
    return page == other.page && presetLine == other.presetLine && category == other.category
        && showsOverlay == other.showsOverlay && overlayName == other.overlayName
        && overlayValue == other.overlayValue && lines == other.lines && values == other.values;
}

//==============================================================================
DisplayPanel::DisplayPanel (BrixolanProcessor& processorToUse, PanelContext& contextToUse)
    : processor (processorToUse),
      context (contextToUse),
      clock ([] { return juce::Time::getMillisecondCounter(); })
{
    for (auto* button : { &prevButton, &nextButton, &saveButton, &pageButton, &menuButton })
    {
        // The captions are painted above the buttons from their component names, so the text on
        // the button itself is cleared. Clearing it leaves the name alone.
        button->setButtonText ({});
        addAndMakeVisible (*button);
    }

    prevButton.onClick = [this]
    {
        // The current index is read at the click and not remembered from the last one, since the
        // preset can also change by other routes. The -1 tells loadPresetOnward which way to go on
        // if the target does not load.
        loadPresetOnward (PresetBrowser::previousIndex (readCurrentPreset().index, processor.presetManager.getNumPresets()), -1);
    };

    nextButton.onClick = [this]
    {
        loadPresetOnward (PresetBrowser::nextIndex (readCurrentPreset().index, processor.presetManager.getNumPresets()), 1);
    };

    saveButton.onClick = [this] { showSavePresetDialog(); };

    pageButton.onClick = [this]
    {
        // Runs through 0, 1, 2, 3 and back to 0; a further page needs a larger modulus here, a
        // branch in describeScreen and a case in paintScreen.
        displayPage = (displayPage + 1) % 4;
        refreshScreen();
    };

    menuButton.onClick = [this] { showPresetMenu(); };

    prevButton.setTooltip ("PREVIOUS PRESET");
    nextButton.setTooltip ("NEXT PRESET");
    saveButton.setTooltip ("SAVE USER PRESET");
    pageButton.setTooltip ("DISPLAY PAGE: WAVE / FILTER / FX / INFO");
    menuButton.setTooltip ("PRESET MENU");

    presetEncoder.setTooltip ("VALUE / PRESET");
    presetEncoder.onValueChange = [this] { stepEncoder(); };
    addAndMakeVisible (presetEncoder);

    addAndMakeVisible (screen);

    // Takes a first snapshot early, so that a later read that collides with a write normally has a
    // real preset to fall back on.
    readCurrentPreset();

    menuLauncher = [] (juce::PopupMenu menu, const juce::PopupMenu::Options& options, std::function<void (int)> callback)
    {
        menu.showMenuAsync (options, std::move (callback));
    };

    // Twenty checks a second; this is also what takes the parameter overlay away once its time is
    // up, as nothing else announces that.
    startTimer (50);
}

DisplayPanel::~DisplayPanel()
{
    // No refresh should run once the teardown below has begun.
    stopTimer();

    // A dialog must not outlive the editor it belongs to: its handler would
    // find no display, and its look-and-feel goes with the editor.
    closeWindow (saveDialog);
    closeWindow (failureAlert);

    // An open preset menu closes too, reporting no choice, and its windows
    // (submenus included) let go of the look-and-feel they took from the
    // display, which goes with the editor. A click anywhere else closes any
    // open menu, so while this one is open it is the only one.
    if (presetMenuWindow != nullptr)
        juce::PopupMenu::dismissAllActiveMenus();
}

void DisplayPanel::closeWindow (juce::Component::SafePointer<juce::AlertWindow>& window)
{
    // A window the user has already closed has emptied its pointer, so nothing happens then.
    // Otherwise it ends with result 0, which handleSaveDialogResult ignores, and is deleted at
    // once instead of waiting for the deferred deletion that follows a modal state.
    if (auto* w = window.getComponent())
    {
        w->exitModalState (0);
        window.deleteAndZero();
    }
}

void DisplayPanel::setClock (Clock newClock)
{
    // The clock must count milliseconds. A touch time already taken is not converted, so replace
    // the clock before calling showParameter.
    clock = std::move (newClock);
}

void DisplayPanel::setMenuLauncher (MenuLauncher newLauncher)
{
    // The launcher has to pass the chosen item's id to the callback, or 0 for no choice; that is
    // how a menu choice reaches handlePresetMenuResult.
    menuLauncher = std::move (newLauncher);
}

//==============================================================================
juce::Rectangle<int> DisplayPanel::getScreenArea() const
{
    const auto geometry = getGeometry (getWidth(), getHeight());
    return { lcdX, lcdY, geometry.w, geometry.hs };
}

// Shares out the space below the LCD. At 420 x 216, r is 72: captions take 24, the button row 48,
// and the row starts at y = 160. The minimums and maximums keep widths and heights from going
// negative in a very small panel.
void DisplayPanel::resized()
{
    const auto geometry = getGeometry (getWidth(), getHeight());
    const auto w = geometry.w;
    const auto hs = geometry.hs;

    screen.setBounds (getScreenArea());

    const auto r = geometry.h0 - hs;
    const auto captionHeight = juce::jmin (r, juce::jmax (14, r / 3));
    const auto rowHeight = r - captionHeight;
    const auto rowY = lcdY + hs + captionHeight;

    // The encoder may be 14 pixels taller than the button row but takes at most a fifth of the
    // width plus 6. In the 420 x 216 panel the column is min (80, 62) + 6 = 68 wide and the
    // encoder 62 square, centred in it at x = 345.
    const auto encoderColumn = juce::jmin (w, juce::jmin (w / 5, rowHeight + 14) + 6);
    const auto encoderSide = juce::jmin (rowHeight + 14, encoderColumn);
    presetEncoder.setBounds (lcdX + (w - encoderColumn) + (encoderColumn - encoderSide) / 2,
                             rowY - 4 + (rowHeight - encoderSide) / 2,
                             encoderSide, encoderSide);

    // Up to 12 pixels stay free between the last button and the encoder. Of 400 - 68 = 332 that
    // leaves 320, so each of the five slots is 64 wide and holds a 56 pixel button with 4 pixels
    // on either side.
    const auto usable = (w - encoderColumn) - juce::jmin (w - encoderColumn, 12);
    const auto slot = usable / 5;
    int i = 0;

    for (auto* button : { &prevButton, &nextButton, &saveButton, &pageButton, &menuButton })
        button->setBounds (lcdX + i++ * slot + 4, rowY, juce::jmax (slot - 8, 0), juce::jmax (rowHeight - 2, 0));
}

// Divides the glass from top to bottom into preset line, separator and page. Painting and the
// public getters both go through here, so that they cannot disagree.
DisplayPanel::InnerLayout DisplayPanel::getInnerLayout() const
{
    const auto lcd = getScreenArea().toFloat();
    const auto w = lcd.getWidth();
    const auto hs = lcd.getHeight();

    InnerLayout layout;
    const auto left = (float) lcdX + 0.035f * w;
    const auto top = (float) lcdY + 0.08f * hs;
    const auto innerWidth = juce::jmax (w - 2.0f * 0.035f * w, 0.0f);
    const auto innerHeight = juce::jmax (hs - 2.0f * 0.08f * hs, 0.0f);
    layout.inner = { left, top, innerWidth, innerHeight };

    // A text line is seven dots high, hence the division by 7. An LCD 128 high has about 107.5
    // inside its margins, which gives 3.38 and is limited to 3.2; the page dot comes to about
    // 1.84.
    layout.presetDot = juce::jlimit (1.2f, 3.2f, innerHeight * 0.22f / 7.0f);
    layout.pageDot = juce::jlimit (1.0f, 2.2f, innerHeight * 0.12f / 7.0f);
    layout.topLineHeight = juce::jmin (innerHeight, 7.0f * layout.presetDot + 2.0f);

    // Each gap is capped by the height still left, so the page can shrink to nothing but not below
    // it. In the example 107.5 - 24.4 leaves 83.1, less gaps of 4.8 and about 3.7, and the page
    // gets about 74.6.
    auto remaining = innerHeight - layout.topLineHeight;
    const auto gap = juce::jmin (remaining, 1.5f * layout.presetDot);
    layout.separatorY = top + layout.topLineHeight + gap;
    remaining -= gap;

    const auto pageGap = juce::jmin (remaining, 2.0f * layout.pageDot);
    layout.page = { left, layout.separatorY + pageGap, innerWidth, remaining - pageGap };
    return layout;
}

juce::Rectangle<float> DisplayPanel::getPageArea() const
{
    return getInnerLayout().page;
}

float DisplayPanel::getPageDotPitch() const
{
    return getInnerLayout().pageDot;
}

// The 0.55 share is repeated in getTextColumn and drawDivider; change all three together, or the
// graph, the line and the text will overlap or drift apart.
juce::Rectangle<float> DisplayPanel::getGraphArea (juce::Rectangle<float> area, float)
{
    return area.withWidth (juce::jmin (area.getWidth(), 0.55f * area.getWidth()));
}

// Takes what the graph leaves, less five dots of spacing. For an area 372 wide and a dot of 1.8,
// the graph has 204.6, the spacing 5.4 + 3.6, and the column the remaining 158.4.
juce::Rectangle<float> DisplayPanel::getTextColumn (juce::Rectangle<float> area, float dot)
{
    const auto w = area.getWidth();
    const auto g = juce::jmin (w, 0.55f * w);
    const auto q = juce::jmin (w - g, 3.0f * dot);
    const auto r = juce::jmin (w - g - q, 2.0f * dot);
    return { area.getX() + g + q + r, area.getY(), w - g - q - r, area.getHeight() };
}

void DisplayPanel::drawDivider (juce::Graphics& g, juce::Rectangle<float> area, float dot)
{
    const auto w = area.getWidth();
    const auto graphWidth = juce::jmin (w, 0.55f * w);
    const auto q = juce::jmin (w - graphWidth, 3.0f * dot);
    g.setColour (withAlphaByte (Palette::lcdAmber, 204));
    // The line starts halfway across the three-dot gap beside the graph: with the same numbers, at
    // 204.6 + 5.4 - 2.7 = 207.3.
    g.fillRect (juce::Rectangle<float> (area.getX() + graphWidth + q - 1.5f * dot, area.getY(),
                                        juce::jmax (0.6f * dot, 1.0f), area.getHeight()));
}

//==============================================================================
PublishedPreset::Snapshot DisplayPanel::readCurrentPreset() const
{
    // Copied again only when it has changed. A read that keeps colliding
    // with a host's writes leaves the last one shown, and is tried again.
    const auto& published = processor.presetManager.getPublishedPreset();
    // The version is taken before the copy. If a write falls between the two, the number stored is
    // already out of date and the next call copies again; taken afterwards, it could mark an old
    // copy as current. An odd version leads to another copy even when it equals the last one.
    const auto version = published.getVersion();

    if (((version & 1u) != 0 || version != lastPresetVersion) && published.read (lastPresetSnapshot))
        lastPresetVersion = version;

    return lastPresetSnapshot;
}

float DisplayPanel::getParameterValue (const juce::String& parameterId) const
{
    // An id the parameter tree does not know reads as 0 instead of failing, so a misspelt id shows
    // up as a wrong picture and not as a crash.
    if (auto* value = context.parameters->getRawParameterValue (parameterId))
        return value->load();

    return 0.0f;
}

juce::String DisplayPanel::getParameterValueText (const juce::String& parameterId) const
{
    if (auto* parameter = context.parameters->getParameter (parameterId))
        return parameter->getCurrentValueAsText().toUpperCase();

    return {};
}

// The last condition matters to describeScreen, which uses the touched parameter's pointer without
// checking it again. An id that names no parameter therefore never raises the overlay.
bool DisplayPanel::overlayIsActive() const
{
    // An unsigned difference, so a wrap of the counter changes nothing.
    return touchedParameterId.isNotEmpty()
        && (juce::uint32) (clock() - touchTime) <= overlayMilliseconds
        && context.parameters->getParameter (touchedParameterId) != nullptr;
}

// Collects what the page will show, so that refreshScreen can compare it and the page methods can
// draw without reading parameters themselves. The order in which each branch fills values is the
// order in which its page method indexes them.
DisplayPanel::ScreenContent DisplayPanel::describeScreen() const
{
    ScreenContent content;
    content.page = displayPage;

    const auto current = readCurrentPreset();
    const auto& presets = processor.presetManager;
    content.presetLine = PresetBrowser::presetNumberText (current.index) + " " + current.name;
    content.category = presets.getPresetCategory (current.index);

    // The other two pages have no text column to cover, so they leave showsOverlay unset.
    if (displayPage == Wave || displayPage == Filter)
    {
        if (overlayIsActive())
        {
            auto* parameter = context.parameters->getParameter (touchedParameterId);
            content.showsOverlay = true;
            content.overlayName = parameter->getName (24).toUpperCase();
            content.overlayValue = getParameterValueText (touchedParameterId);
        }
    }

    if (displayPage == Filter)
    {
        const auto mode = getParameterValue ("filter_mode");
        content.values = { getParameterValue ("filter_cutoff"), getParameterValue ("filter_reso"), mode };

        // The lines stay empty while the overlay covers them. The values above are still recorded,
        // so the curve follows the knob being turned.
        if (! content.showsOverlay)
            content.lines = { "CUT:  " + getParameterValueText ("filter_cutoff"),
                              "RES:  " + getParameterValueText ("filter_reso"),
                              "MODE: " + choiceName (filterModeChoices(), mode) };
    }
    else if (displayPage == Fx)
    {
        // Reduced to 0 or 1, so a parameter causes a repaint when it crosses 0.5 and not at each
        // small movement.
        for (const auto& indicator : DisplayPages::fxIndicators)
            content.values.push_back (getParameterValue (indicator.parameterId) > 0.5f ? 1.0f : 0.0f);
    }
    else if (displayPage == Info)
    {
        content.lines = DisplayPages::infoLines (processor.engine.meters);
    }
    else
    {
        // This branch also takes a page number that matches none of the above, just as
        // paintScreen's default case draws the wave page.
        content.values = { getParameterValue ("osc1_morph"), getParameterValue ("osc1_pw"),
                           getParameterValue ("osc2_morph"), getParameterValue ("osc2_pw") };

        if (! content.showsOverlay)
            content.lines = { "PRESET: " + PresetBrowser::presetNumberText (current.index) + "/"
                                  + PresetBrowser::presetNumberText (presets.getNumPresets() - 1),
                              "BPM:    " + DisplayPages::fixedText (getParameterValue ("arp_tempo"), 1),
                              "MODE:   " + choiceName (voiceModeChoices(), getParameterValue ("voice_mode")) };
    }

    return content;
}

void DisplayPanel::refreshScreen()
{
    // lastPainted is updated in paintScreen and not here, so a request still waiting to be painted
    // is simply repeated, and the framework merges the requests into one paint.
    if (describeScreen() != lastPainted)
        screen.repaint();
}

void DisplayPanel::timerCallback()
{
    // The pages read their values when painted; repaint only when one of
    // them, the preset or the overlay would show differently.
    refreshScreen();
}

// Starts or restarts the overlay's time. On the FX and INFO pages nothing appears, but the touch
// is still remembered: switching to WAVE or FILTER before the time is up shows it.
void DisplayPanel::showParameter (const juce::String& parameterId)
{
    touchedParameterId = parameterId;
    touchTime = clock();
    refreshScreen();
}

//==============================================================================
void DisplayPanel::paint (juce::Graphics& g)
{
    const auto geometry = getGeometry (getWidth(), getHeight());
    const auto w = (float) geometry.w;
    const auto hs = (float) geometry.hs;
    const auto wf = (float) getWidth();
    const auto hf = (float) getHeight();

    // Bezel.
    const juce::Rectangle<float> bezel (1.0f, 1.0f, juce::jmax (wf - 2.0f, 0.0f), juce::jmax (hf - 2.0f, 0.0f));
    fillTexturedPanel (g, bezel, juce::Colour (0xff0e0e10), 9.0f);
    g.setColour (juce::Colour (0x12ffffff));
    g.drawRoundedRectangle ({ 2.0f, 2.0f, juce::jmax (wf - 4.0f, 0.0f), juce::jmax (hf - 4.0f, 0.0f) }, 8.0f, 1.0f);
    g.setColour (juce::Colours::black);
    g.drawRoundedRectangle (bezel, 9.0f, 1.2f);

    // The LCD's well; the glass itself is the screen child, opaque over it.
    g.setColour (juce::Colours::black);
    g.fillRoundedRectangle ({ 7.0f, 5.0f, juce::jmax (w + 6.0f, 0.0f), juce::jmax (hs + 6.0f, 0.0f) }, 6.0f);

    // The outer half of the LCD's frame lies on the well.
    g.setColour (juce::Colour (0xe6000000));
    g.drawRoundedRectangle ({ (float) lcdX, (float) lcdY, w, hs }, 4.0f, 1.5f);

    // Button captions above the buttons.
    g.setFont (makeUiFont (juce::jlimit (9.0f, 13.0f, (float) prevButton.getHeight() * 0.5f)));
    g.setColour (Palette::cream);
    // The caption's box runs from 4 pixels below the LCD to 2 above the button: at 420 x 216, from
    // 140 to 158. If there is no room, its height becomes 0 instead of negative.
    const auto captionTop = lcdY + geometry.hs + 4;

    for (auto* button : { &prevButton, &nextButton, &saveButton, &pageButton, &menuButton })
    {
        const auto b = button->getBounds();
        g.drawText (button->getName(),
                    juce::Rectangle<int> (b.getX(), juce::jmin (captionTop, b.getY() - 2), b.getWidth(),
                                          juce::jmax (0, b.getY() - 2 - captionTop)),
                    juce::Justification::centredBottom, true);
    }

    // The guide from the buttons to the encoder.
    const auto guideY = (float) (menuButton.getY() + menuButton.getHeight() / 2);
    // The line ends 12 percent inside the encoder's bounds, to meet a round knob and not the
    // corner of its square. Children are painted after their parent, so the encoder's own drawing
    // lies over that end.
    g.setColour (withAlphaByte (Palette::amber, 204));
    g.drawLine ((float) menuButton.getRight() + 4.0f, guideY,
                (float) presetEncoder.getX() + 0.12f * (float) presetEncoder.getWidth(), guideY, 1.2f);
}

void DisplayPanel::paintScreen (juce::Graphics& g)
{
    // Described afresh, because values may have moved since refreshScreen asked for the paint, and
    // the window system can also ask for one. Storing exactly what is drawn keeps the next
    // comparison truthful.
    const auto content = describeScreen();
    lastPainted = content;

    const auto lcd = getScreenArea();
    const auto lcdF = lcd.toFloat();
    const auto w = lcdF.getWidth();
    const auto hs = lcdF.getHeight();

    // The well shows at the glass's rounded corners.
    g.setColour (juce::Colours::black);
    g.fillRect (lcd);

    // Glass.
    juce::ColourGradient glass (juce::Colour (0xff2a1408), (float) lcdX + w / 2.0f, (float) lcdY + hs / 2.0f,
                                Palette::lcdEdge, (float) lcdX, (float) lcdY, true);
    // The gradient is radial, from the middle of the glass to its top left corner, so the edge
    // colour is reached at the corners.
    g.setGradientFill (glass);
    g.fillRoundedRectangle (lcdF, 4.0f);
    drawLcdGrid (g, lcdF);

    const auto layout = getInnerLayout();
    const auto& inner = layout.inner;
    const auto p = layout.presetDot;
    const auto d = layout.pageDot;
    const auto t = layout.topLineHeight;

    // Preset line and category.
    drawDotMatrixText (g, content.presetLine,
                       { inner.getX(), inner.getY(), juce::jmax (0.78f * inner.getWidth(), 0.0f), t },
                       Palette::lcdAmber, juce::Justification::centredLeft, p);
    // The preset line has the left 78 percent and the category the right 20, which leaves 2
    // percent between two long texts.
    drawDotMatrixText (g, content.category,
                       { inner.getX() + inner.getWidth() - 0.2f * inner.getWidth(), inner.getY(), 0.2f * inner.getWidth(), t },
                       withAlphaByte (Palette::lcdAmber, 178), juce::Justification::centredRight, d);

    // Separator.
    g.setColour (withAlphaByte (Palette::lcdAmber, 204));
    g.fillRect (juce::Rectangle<float> (inner.getX(), layout.separatorY, inner.getWidth(), juce::jmax (0.6f * d, 1.0f)));

    // The choice must match the branches of describeScreen: the page methods index content.values
    // without checking its size, so the wrong method would read past the end.
    switch (content.page)
    {
        case Filter: drawFilterPage (g, layout.page, d, content); break;
        case Fx:     drawFxPage (g, layout.page, d, content); break;
        case Info:   drawInfoPage (g, layout.page, d, content); break;
        default:     drawWavePage (g, layout.page, d, content); break;
    }

    // Glare on the glass.
    {
        // The saved state ends with this block, so the clip region holds for the glare alone.
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (lcd);

        juce::Path glare;
        glare.startNewSubPath ((float) lcdX + 0.55f * w, (float) lcdY);
        glare.lineTo ((float) lcdX + w, (float) lcdY);
        glare.lineTo ((float) lcdX + w, (float) lcdY + 0.25f * hs);
        glare.lineTo ((float) lcdX + 0.35f * w, (float) lcdY + hs);
        glare.closeSubPath();
        g.setColour (juce::Colour (0x09ffffff));
        g.fillPath (glare);
    }

    // Frame.
    g.setColour (juce::Colour (0xe6000000));
    // The stroke is centred on the screen's edge, so its outer half is clipped away here. paint
    // draws the same rectangle, radius and width for that half; keep the two alike.
    g.drawRoundedRectangle (lcdF, 4.0f, 1.5f);
}

//==============================================================================
void DisplayPanel::drawTextLines (juce::Graphics& g, juce::Rectangle<float> area, float dot,
                                  const juce::StringArray& lines) const
{
    // Without this an empty list would divide the height by zero below.
    if (lines.isEmpty())
        return;

    const auto rowHeight = area.getHeight() / (float) lines.size();

    for (int i = 0; i < lines.size(); ++i)
        drawDotMatrixText (g, lines[i], { area.getX(), area.getY() + (float) i * rowHeight, area.getWidth(), rowHeight },
                           Palette::lcdAmber, juce::Justification::centredLeft, dot);
}

// Returns whether it drew anything, so the caller knows to fill the column with its ordinary lines
// instead. The name gets the upper 42 percent, the value the rest with dots half as large again.
bool DisplayPanel::drawParameterOverlay (juce::Graphics& g, juce::Rectangle<float> area, float dot,
                                         const ScreenContent& content) const
{
    if (! content.showsOverlay)
        return false;

    const auto nameHeight = juce::jmin (area.getHeight(), 0.42f * area.getHeight());
    drawDotMatrixText (g, content.overlayName, area.withHeight (nameHeight),
                       withAlphaByte (Palette::lcdAmber, 191), juce::Justification::centredLeft, dot);
    drawDotMatrixText (g, content.overlayValue,
                       { area.getX(), area.getY() + nameHeight, area.getWidth(), area.getHeight() - nameHeight },
                       Palette::lcdAmber, juce::Justification::centredLeft, 1.5f * dot);
    return true;
}

void DisplayPanel::drawWaveform (juce::Graphics& g, juce::Rectangle<float> graph, float morph, float pulseWidth,
                                 juce::Colour colour, float thickness) const
{
    const auto dot = getPageDotPitch();
    // About one segment per dot, but at least 32, so that a narrow graph still shows the shapes:
    // 204 pixels with a dot of 2 give 102 segments. The loop includes the last index, which puts a
    // point on the graph's right edge.
    const auto numPoints = juce::jmax (32, (int) (graph.getWidth() / juce::jmax (dot, 1.0f)));
    const auto centreY = graph.getY() + 0.5f * graph.getHeight();
    const auto amplitude = 0.42f * graph.getHeight();

    juce::Path path;

    for (int i = 0; i <= numPoints; ++i)
    {
        const juce::Point<float> point (graph.getX() + graph.getWidth() * (float) i / (float) numPoints,
                                        DisplayPages::waveformSample (morph, pulseWidth, i, numPoints, centreY, amplitude));

        if (i == 0)
            path.startNewSubPath (point);
        else
            path.lineTo (point);
    }

    // The glow is the same path at a quarter of the alpha and three times the width. It goes down
    // first so that the sharp line lies on top.
    const auto alpha = juce::jmin (255, juce::roundToInt ((float) colour.getAlpha() * 0.25f));
    g.setColour (colour.withAlpha ((juce::uint8) alpha));
    g.strokePath (path, juce::PathStrokeType (3.0f * thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour (colour);
    g.strokePath (path, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void DisplayPanel::drawWavePage (juce::Graphics& g, juce::Rectangle<float> area, float d, const ScreenContent& content) const
{
    drawDivider (g, area, d);

    const auto graph = getGraphArea (area, d);
    const auto osc1Morph = content.values[0], osc1Width = content.values[1];
    const auto osc2Morph = content.values[2], osc2Width = content.values[3];

    // Point count, centre and amplitude repeat the formulas of drawWaveform, so that the dotted
    // fill ends on the trace. Change them in both places.
    const auto numPoints = juce::jmax (32, (int) (graph.getWidth() / juce::jmax (d, 1.0f)));
    const auto centreY = graph.getY() + 0.5f * graph.getHeight();
    const auto amplitude = 0.42f * graph.getHeight();

    // Dotted fill under oscillator 1's trace.
    g.setColour (withAlphaByte (Palette::lcdAmber, 71));

    for (int i = 0; i <= numPoints; i += 2)
    {
        // Every second point gets a column of dots between the centre line and the trace,
        // whichever is higher first. The loop below ends because the page dot is at least 1, so y
        // advances by 2 pixels or more each time.
        const auto traceY = DisplayPages::waveformSample (osc1Morph, osc1Width, i, numPoints, centreY, amplitude);
        const auto x = graph.getX() + graph.getWidth() * (float) i / (float) numPoints;

        for (auto y = juce::jmin (centreY, traceY); y <= juce::jmax (centreY, traceY); y += 2.0f * d)
            g.fillRect (juce::Rectangle<float> (x, y, 0.7f * d, 0.7f * d));
    }

    // Oscillator 2 is drawn first, dimmer and thinner, so that oscillator 1 stays readable where
    // they cross.
    drawWaveform (g, graph, osc2Morph, osc2Width, Palette::lcdDim, juce::jmax (0.6f * d, 1.0f));
    drawWaveform (g, graph, osc1Morph, osc1Width, Palette::lcdAmber, juce::jmax (0.9f * d, 1.2f));

    const auto column = getTextColumn (area, d);

    if (! drawParameterOverlay (g, column, d, content))
        drawTextLines (g, column, d, content.lines);
}

void DisplayPanel::drawFilterPage (juce::Graphics& g, juce::Rectangle<float> area, float d, const ScreenContent& content) const
{
    drawDivider (g, area, d);

    const auto graph = getGraphArea (area, d);
    const auto cutoff = content.values[0], resonance = content.values[1];
    // Checked before the cast, as in choiceName. Anything outside the four modes, not a number
    // included, is drawn as mode 0, the same response filterLevelDb gives an unknown mode.
    const auto mode = content.values[2] > -1.0f && content.values[2] < 4.0f ? (int) content.values[2] : 0;

    juce::Path curve;

    for (int i = 0; i < DisplayPages::numFilterCurvePoints; ++i)
    {
        const auto level = DisplayPages::filterLevelDb (cutoff, resonance, mode, DisplayPages::filterCurveFrequency (i));
        // The 54 dB from -36 to +18 fill the graph's height. A level of 0 dB gives 1 - 36 / 54, a
        // third of the way down from the top.
        const juce::Point<float> point (graph.getX() + (float) i * graph.getWidth() / (float) (DisplayPages::numFilterCurvePoints - 1),
                                        graph.getY() + (1.0f - (level + 36.0f) / 54.0f) * graph.getHeight());

        if (i == 0)
            curve.startNewSubPath (point);
        else
            curve.lineTo (point);
    }

    // A wide faint stroke under the sharp one, as for the waveforms, but with mitred joints and
    // plain ends.
    g.setColour (withAlphaByte (Palette::lcdAmber, 64));
    g.strokePath (curve, juce::PathStrokeType (2.5f * d, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    g.setColour (Palette::lcdAmber);
    g.strokePath (curve, juce::PathStrokeType (juce::jmax (0.9f * d, 1.2f), juce::PathStrokeType::mitered,
                                               juce::PathStrokeType::butt));

    const auto column = getTextColumn (area, d);

    if (! drawParameterOverlay (g, column, d, content))
        drawTextLines (g, column, d, content.lines);
}

void DisplayPanel::drawFxPage (juce::Graphics& g, juce::Rectangle<float> area, float d, const ScreenContent& content) const
{
    // Four rows in two columns hold exactly the eight indicators. More entries in fxIndicators
    // would start a third column outside the area.
    const auto rowHeight = area.getHeight() / 4.0f;
    const auto columnWidth = area.getWidth() / 2.0f;
    const auto side = juce::jmin (4.0f * d, rowHeight / 2.0f);

    for (int n = 0; n < (int) DisplayPages::fxIndicators.size(); ++n)
    {
        const auto lit = content.values[(size_t) n] > 0.5f;
        // The first four entries fill the left column. Entry 5, DELAY, goes to column 5 / 4 = 1
        // and row 5 % 4 = 1.
        const auto cx = area.getX() + (float) (n / 4) * columnWidth;
        const auto ry = area.getY() + (float) (n % 4) * rowHeight;

        g.setColour (lit ? Palette::lcdAmber : withAlphaByte (Palette::lcdDim, 128));
        g.fillRect (juce::Rectangle<float> (cx, ry + rowHeight / 2.0f - side / 2.0f, side, side));

        // The label starts three dots after the lamp and ends at its column's edge, so a long one
        // cannot run into the next column.
        const auto labelX = cx + 3.0f * d + side;
        drawDotMatrixText (g, DisplayPages::fxIndicators[(size_t) n].label,
                           { labelX, ry, juce::jmax (cx + columnWidth - labelX, 0.0f), rowHeight },
                           lit ? Palette::lcdAmber : Palette::lcdDim, juce::Justification::centredLeft, d);
    }
}

void DisplayPanel::drawInfoPage (juce::Graphics& g, juce::Rectangle<float> area, float d, const ScreenContent& content) const
{
    drawTextLines (g, area, d, content.lines);
}

//==============================================================================
void DisplayPanel::loadPreset (int index)
{
    // The user chose this very preset: when it cannot be loaded, say so.
    // (Stepping passes over such a preset without a word.)
    juce::File fileTried;

    // The failed call supplies the file it tried, which the message then names. The refresh below
    // shows the result at once instead of at the next tick.
    if (! processor.presetManager.loadPreset (index, &fileTried))
        showLoadFailure (fileTried);

    refreshScreen();
}

// Treats the encoder's value as a running count and acts on the difference since the last step.
// Returning at 0 leaves lastEncoderValue alone, so small turns add up: three of 0.4 make 1.2 and
// load one preset onward.
void DisplayPanel::stepEncoder()
{
    const auto value = presetEncoder.getValue();
    const auto steps = (juce::int64) (value - lastEncoderValue);

    if (steps == 0)
        return;

    lastEncoderValue = value;
    // A fast turn can cover several steps in one call; they become a single jump, so the presets
    // in between are not loaded.
    const auto target = PresetBrowser::steppedIndex (readCurrentPreset().index, steps, processor.presetManager.getNumPresets());
    loadPresetOnward (target, steps < 0 ? -1 : 1);
}

void DisplayPanel::loadPresetOnward (int target, int direction)
{
    auto& presets = processor.presetManager;
    // The count bounds the search. If nothing loads, it gives up after one attempt more than there
    // are presets; without the bound it would circle for good.
    const auto numPresets = presets.getNumPresets();

    // Only a user file that is gone or unreadable fails to load; go on past
    // it in the same direction rather than stopping in front of it for good.
    for (int tries = 0; ! presets.loadPreset (target) && tries < numPresets; ++tries)
        target = direction < 0 ? PresetBrowser::previousIndex (target, numPresets)
                               : PresetBrowser::nextIndex (target, numPresets);

    refreshScreen();
}

void DisplayPanel::showPresetMenu()
{
    auto menu = PresetBrowser::buildPresetMenu (processor.presetManager, readCurrentPreset().index);
    const auto options = juce::PopupMenu::Options().withTargetComponent (&menuButton).withDeletionCheck (*this);

    // The framework keeps the menu and its handler until a choice is made,
    // which may be after the editor is closed.
    auto* modalBefore = juce::Component::getCurrentlyModalComponent();

    // The modal component is noted before this call and compared after it. A launcher that opens
    // no window leaves it unchanged, and then nothing is remembered for the destructor to close.
    menuLauncher (std::move (menu), options, [safeThis = juce::Component::SafePointer<DisplayPanel> (this)] (int result)
    {
        if (safeThis != nullptr)
            safeThis->handlePresetMenuResult (result);
    });

    // The menu's window enters its modal state as it opens; remember it, so
    // that it can close with the display.
    if (auto* modalAfter = juce::Component::getCurrentlyModalComponent(); modalAfter != modalBefore)
        presetMenuWindow = modalAfter;
}

void DisplayPanel::handlePresetMenuResult (int result)
{
    // The commands are tested first, because a positive result that is none of them is taken for a
    // preset. Presets use their index plus one, as 0 means that the menu closed without a choice:
    // result 1 loads preset 0.
    switch (result)
    {
        case PresetBrowser::initPatchCommand: loadPreset (0); return;
        case PresetBrowser::saveAsCommand:    showSavePresetDialog(); return;
        case PresetBrowser::rescanCommand:    processor.presetManager.rescanUserPresets(); refreshScreen(); return;
        default: break;
    }

    if (result > 0)
        loadPreset (result - 1);
}

void DisplayPanel::showSavePresetDialog()
{
    // One dialog at a time.
    if (saveDialog != nullptr)
    {
        // Asking again brings the open dialog forward and keeps what has been typed in it.
        saveDialog->toFront (true);
        return;
    }

    auto* dialog = new SavePresetDialog (readCurrentPreset().name, this);
    // A pointer that clears itself when the window goes, which is how the check above learns that
    // a new dialog may open.
    saveDialog = dialog;

    // The window is alive while its callback runs and deletes itself after.
    dialog->enterModalState (true, juce::ModalCallbackFunction::create ([safeThis = juce::Component::SafePointer<DisplayPanel> (this)] (int result)
    {
        if (safeThis != nullptr)
            safeThis->handleSaveDialogResult (result);
    }), true);
}

void DisplayPanel::handleSaveDialogResult (int result)
{
    // Only result 1 saves. Cancelling and closeWindow give other results, and the dialog must
    // still exist for its text to be read.
    if (result != 1 || saveDialog == nullptr)
        return;

    const auto typedName = saveDialog->getTextEditorContents (SavePresetDialog::nameFieldName);

    // The text goes to the manager as typed, and the same text goes to the failure report, which
    // cleans it again to find the reason.
    if (! processor.presetManager.saveUserPreset (typedName))
        showSaveFailure (typedName);

    refreshScreen();
}

void DisplayPanel::showSaveFailure (const juce::String& typedName)
{
    // An empty cleaned name means that nothing usable was typed; any other is put down to writing
    // the file, and the message shows the file name and folder.
    const auto name = PresetManager::cleanPresetName (typedName);

    showFailure ("SAVE FAILED",
                 name.isEmpty()
                     ? juce::String ("Spaces and / : * ? alone do not make a name.\n"
                                     "Please type another name. Nothing was saved.")
                     : "The file \"" + name + PresetManager::fileExtension + "\" could not be written in the user preset folder:\n"
                           + PresetManager::getPresetDirectory().getFullPathName() + "\nNothing was saved.");
}

void DisplayPanel::showLoadFailure (const juce::File& file)
{
    // The file is looked up after the failure, which tells a file that is there but unreadable
    // from one that has gone. Rescanning is suggested for the second, where the list is out of
    // date.
    showFailure ("LOAD FAILED",
                 file.existsAsFile()
                     ? "The file \"" + file.getFileName() + "\" could not be read as a preset.\nNothing was changed."
                     : "The file \"" + file.getFileName() + "\" is no longer in the user preset folder.\n"
                           "Nothing was changed. RESCAN USER PRESETS updates the list.");
}

void DisplayPanel::showFailure (const juce::String& title, const juce::String& message)
{
    // One report at a time: a new one replaces the one still open.
    closeWindow (failureAlert);

    auto* alert = new juce::AlertWindow (title, message, juce::MessageBoxIconType::NoIcon, this);
    alert->addButton ("OK", 0, juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress (juce::KeyPress::escapeKey));
    failureAlert = alert;
    // The last argument makes the window delete itself when dismissed, so failureAlert merely
    // observes it. No callback is needed, as nothing depends on the answer.
    alert->enterModalState (true, nullptr, true);
}

} // namespace brixolan
