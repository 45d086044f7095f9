#include "PresetBrowser.h"

#include <map>

namespace brixolan::PresetBrowser
{

namespace
{
    // The remainder of a truncating division, whose sign follows the dividend.
    juce::int64 remainder (juce::int64 dividend, int numPresets)
    {
        return dividend % (juce::int64) juce::jmax (numPresets, 1);
    }
} // namespace

int previousIndex (int currentIndex, int numPresets)
{
    return (int) remainder ((juce::int64) currentIndex + numPresets - 1, numPresets);
}

int nextIndex (int currentIndex, int numPresets)
{
    return (int) remainder ((juce::int64) currentIndex + 1, numPresets);
}

int steppedIndex (int currentIndex, juce::int64 steps, int numPresets)
{
    // Steps beyond one turn of the list are whole turns: dropping them first
    // keeps the sum far from the 64-bit limits.
    const auto n = juce::jmax (numPresets, 1);
    const auto sum = remainder (currentIndex, n) + remainder (steps, n);
    return (int) ((remainder (sum, n) + n) % n);
}

juce::String presetNumberText (int index)
{
    if (index < 0)
        return "---";

    return juce::String ((juce::int64) index + 1).paddedLeft ('0', 3);
}

juce::String menuItemText (int index, const juce::String& name)
{
    return presetNumberText (index) + "  " + name;
}

juce::PopupMenu buildPresetMenu (const PresetManager& presets, int currentIndex)
{
    std::map<juce::String, juce::PopupMenu> menus;
    juce::StringArray categories;

    // Item IDs stop below the commands' IDs: a list that long cannot exist,
    // but an item must never be taken for a command.
    const auto numItems = juce::jmin (presets.getNumPresets(), (int) initPatchCommand - 1);

    for (int j = 0; j < numItems; ++j)
    {
        const auto category = presets.getPresetCategory (j);

        if (! categories.contains (category))
            categories.add (category);

        menus[category].addItem (j + 1, menuItemText (j, presets.getPresetName (j)), true, j == currentIndex);
    }

    juce::PopupMenu menu;

    for (const auto& category : categories)
        menu.addSubMenu (category, menus[category]);

    menu.addSeparator();
    menu.addItem (initPatchCommand, "INIT PATCH");
    menu.addItem (saveAsCommand, "SAVE AS...");
    menu.addItem (rescanCommand, "RESCAN USER PRESETS");
    return menu;
}

} // namespace brixolan::PresetBrowser
