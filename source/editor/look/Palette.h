#pragma once

#include <juce_graphics/juce_graphics.h>

namespace brixolan
{

// The editor's named colours. Variants (another alpha, a blend towards
// another colour) are derived where they are used.
namespace Palette
{
    inline const juce::Colour background   { 0xff111214 }; // editor fill, title plates, keyboard panel
    inline const juce::Colour panel        { 0xff18191c }; // header and section surfaces, menus, alerts
    inline const juce::Colour well         { 0xff0c0d0f }; // recessed: text buttons, editors, tooltips
    inline const juce::Colour amber        { 0xfff2b705 }; // the accent: outlines, titles, arcs
    inline const juce::Colour amberFaint   { 0x40f2b705 }; // dividers between the groups of a row
    inline const juce::Colour amberOutline { 0xffe5a900 }; // text editor and tooltip outline
    inline const juce::Colour cream        { 0xffe9e4d4 }; // ordinary text
    inline const juce::Colour dimText      { 0xff8d8775 }; // inactive text
    inline const juce::Colour ledAmber     { 0xffffc93c }; // LED light
    inline const juce::Colour glowCore     { 0xfffff4cf }; // hottest light
    inline const juce::Colour lcdAmber     { 0xffffa63a }; // display ink
    inline const juce::Colour lcdDim       { 0xff7a4512 }; // unlit display ink
    inline const juce::Colour lcdEdge      { 0xff1a0e05 }; // rim of the display glass
    inline const juce::Colour copperLight  { 0xfff0c19a };
    inline const juce::Colour copperMid    { 0xffc87a4b };
    inline const juce::Colour copperDark   { 0xff5e3018 };
    inline const juce::Colour tubeOrange   { 0xffff9e2c };
    inline const juce::Colour tubeBack     { 0xff141414 };
} // namespace Palette

} // namespace brixolan
