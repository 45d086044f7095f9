#pragma once

#include "PresetManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <limits>

namespace brixolan
{

// The display's preset browser: stepping through the preset list, the
// preset numbers it shows, and the preset menu. Indexes here may be
// anything a host state carried, the integer limits included: the
// arithmetic is done in 64 bits and never overflows.
namespace PresetBrowser
{
    // The menu's commands. Preset j is the item j + 1, so these are IDs that
    // no preset item can take, however many user presets there are.
    enum CommandId : int
    {
        initPatchCommand = std::numeric_limits<int>::max() - 2,
        saveAsCommand = std::numeric_limits<int>::max() - 1,
        rescanCommand = std::numeric_limits<int>::max()
    };

    // PREV and NEXT: one step back or on, wrapping at the ends of a list of
    // numPresets. A negative current index (a damaged host state) may give a
    // negative result, which loading clamps to the first preset.
    int previousIndex (int currentIndex, int numPresets);
    int nextIndex (int currentIndex, int numPresets);

    // The encoder: any number of steps, wrapping in both directions; always
    // within 0 .. numPresets - 1.
    int steppedIndex (int currentIndex, juce::int64 steps, int numPresets);

    // The preset number shown for an index: index + 1 with at least three
    // digits ("001", "1000"); an index below 0 has no number ("---").
    juce::String presetNumberText (int index);

    // "001  INIT": the menu's text for a preset.
    juce::String menuItemText (int index, const juce::String& name);

    // One submenu per category, in the order the categories first appear in
    // the list (so "USER" comes last), then a separator and the three
    // commands. The current preset's item is ticked.
    juce::PopupMenu buildPresetMenu (const PresetManager& presets, int currentIndex);
} // namespace PresetBrowser

} // namespace brixolan
