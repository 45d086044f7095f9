#pragma once

#include "PublishedPreset.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace brixolan
{

// The single list of presets: the factory presets first (indexes 0 .. F - 1),
// then the user preset files in case-insensitive name order (F .. F + U - 1).
// Loads presets into the parameter tree, saves the current state as a user
// preset file and rescans the user folder. The audio thread never calls it
// and sees its work only through the parameters' atomic values.
//
// The editor calls it on the message thread while a host may ask for program
// names, change programs or restore a state on threads of its own, so the
// list of user files and the current preset are guarded by a lock. It is
// held only while they are read or replaced, never while parameters change
// (which calls back into the host), or files are read or written.
//
// The current preset's index and name are also published, without a lock,
// for readers that must not wait (the editor's display).
class PresetManager
{
public:
    explicit PresetManager (juce::AudioProcessorValueTreeState& parameterTree);

    // "Presets" inside "BRIXOLAN" inside the user's application-data folder,
    // created when nothing exists at that path.
    static juce::File getPresetDirectory();

    // Rebuilds the list of user files. When the current preset is a user
    // file, it stays current: its index follows the file to its new place;
    // when the file is gone, the name stays and the index leaves the list (-1).
    void rescanUserPresets();

    // Factory presets plus user files.
    int getNumPresets() const;

    juce::String getPresetName (int index) const;
    juce::String getPresetCategory (int index) const;

    // Any index is accepted and clamped into the list. A user file that is
    // gone or cannot be read changes nothing and does not become current:
    // false then. A loaded file becomes current at its place in the list as
    // the list is when its values are set (another thread may rescan). When
    // fileTried is given, it receives the user file the load took from the
    // list (none for a factory preset), so that a failure can name it.
    bool loadPreset (int index, juce::File* fileTried = nullptr);

    // Saves the current parameter values under the cleaned, upper-case name;
    // true when the file was written. The written file becomes current at its
    // place in the list, as the list is at that moment.
    bool saveUserPreset (const juce::String& typedName);

    void resetToDefaults();

    static bool compareFileNames (const juce::File& a, const juce::File& b);

    // What a typed name becomes as a preset name (and file name, before the
    // extension); empty when nothing usable is left.
    static juce::String cleanPresetName (const juce::String& typedName);

    static constexpr const char* fileExtension = ".brixolan";

    struct CurrentPreset
    {
        int index = 0;
        juce::String name;
    };

    int getCurrentIndex() const;
    juce::String getCurrentName() const;

    // The current index and name together, as one preset: asked for one
    // after the other, a change in between would pair one preset's name
    // with another's index.
    CurrentPreset getCurrentPreset() const;

    // A copy of the user files in list order.
    juce::Array<juce::File> getUserPresetFiles() const;

    // Makes index and name current without loading anything (a restored
    // host state names its preset this way) and publishes them.
    void setCurrentPreset (int index, const juce::String& name);

    // The current preset from any thread; see PublishedPreset.
    const PublishedPreset& getPublishedPreset() const noexcept { return published; }

    juce::AudioProcessorValueTreeState* apvts;

    // Runs on the saving thread inside saveUserPreset, after the save's own
    // rescan has listed the written file and before that file becomes
    // current. Empty unless a test sets it, to change the list at exactly
    // that moment as another thread's rescan might.
    std::function<void()> afterSaveRescan;

private:
    juce::CriticalSection lock;
    juce::Array<juce::File> userPresetFiles;
    int currentIndex = 0;
    juce::String currentName { "INIT" };
    PublishedPreset published { 0, "INIT" };

    juce::File getUserFile (int index) const;
    static juce::String nameOfUserFile (const juce::File& file);
    void applyValue (const juce::String& parameterId, float plainValue);
    void applyUserPreset (const juce::XmlElement& root);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManager)
};

} // namespace brixolan
