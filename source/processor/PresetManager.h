#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace brixolan
{

// The single list of presets: the factory presets first (indexes 0 .. F - 1),
// then the user preset files in case-insensitive name order (F .. F + U - 1).
// Loads presets into the parameter tree, saves the current state as a user
// preset file and rescans the user folder. Takes no lock: it runs on the
// message thread or on the host's thread for program changes, and the audio
// thread sees its work only through the parameters' atomic values.
class PresetManager
{
public:
    explicit PresetManager (juce::AudioProcessorValueTreeState& parameterTree);

    // "Presets" inside "BRIXOLAN" inside the user's application-data folder,
    // created when nothing exists at that path.
    static juce::File getPresetDirectory();

    void rescanUserPresets();

    juce::String getPresetName (int index) const;
    juce::String getPresetCategory (int index) const;

    // Any index is accepted and clamped into the list.
    void loadPreset (int index);

    // Saves the current parameter values under the cleaned, upper-case name;
    // true when the file was written.
    bool saveUserPreset (const juce::String& typedName);

    void resetToDefaults();

    static bool compareFileNames (const juce::File& a, const juce::File& b);

    // What a typed name becomes as a preset name (and file name, before the
    // extension); empty when nothing usable is left.
    static juce::String cleanPresetName (const juce::String& typedName);

    static constexpr const char* fileExtension = ".brixolan";

    juce::AudioProcessorValueTreeState* apvts;
    juce::Array<juce::File> userPresetFiles;
    int currentIndex = 0;
    juce::String currentName { "INIT" };

private:
    void applyValue (const juce::String& parameterId, float plainValue);
    void applyUserPreset (const juce::XmlElement& root);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManager)
};

} // namespace brixolan
