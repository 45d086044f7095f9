#include "PresetManager.h"

#include "FactoryPresets.h"
#include "PresetFile.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace brixolan
{

namespace
{
    int numFactoryPresets() noexcept
    {
        return (int) getFactoryPresets().size();
    }

    // A "value" as the framework reads a number from text: the leading number,
    // 0 when there is none. "nan" and "inf" read as numbers there; a value that
    // is not finite counts as no number at all.
    float readPlainValue (const juce::XmlElement& param)
    {
        const auto value = param.getStringAttribute ("value").getDoubleValue();

        if (! std::isfinite (value))
            return 0.0f;

        constexpr auto largest = (double) std::numeric_limits<float>::max();
        return (float) juce::jlimit (-largest, largest, value);
    }

    bool isControlCharacter (juce::juce_wchar c) noexcept
    {
        return c < 0x20 || (c >= 0x7f && c < 0xa0);
    }
} // namespace

//==============================================================================
PresetManager::PresetManager (juce::AudioProcessorValueTreeState& parameterTree)
    : apvts (&parameterTree)
{
    rescanUserPresets();
}

juce::File PresetManager::getPresetDirectory()
{
    const auto folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                            .getChildFile ("BRIXOLAN")
                            .getChildFile ("Presets");

    if (! folder.exists())
        folder.createDirectory();

    return folder;
}

void PresetManager::rescanUserPresets()
{
    // The folder is read before the lock is taken.
    auto files = getPresetDirectory().findChildFiles (juce::File::findFiles, false, juce::String ("*") + fileExtension);
    std::sort (files.begin(), files.end(), compareFileNames);

    const juce::ScopedLock sl (lock);

    const auto numFactory = numFactoryPresets();
    const auto currentIsUserFile = currentIndex >= numFactory && currentIndex - numFactory < userPresetFiles.size();
    const auto currentFile = currentIsUserFile ? userPresetFiles.getReference (currentIndex - numFactory) : juce::File();

    userPresetFiles.swapWith (files);

    // Files added or removed ahead of the current one move it: follow the
    // file itself, so that index, name and file keep agreeing. A current file
    // that is gone keeps its name, which still describes the sound, but no
    // longer has a place in the list.
    if (currentIsUserFile)
    {
        const auto position = userPresetFiles.indexOf (currentFile);
        setCurrentPreset (position >= 0 ? numFactory + position : -1, currentName);
    }
}

int PresetManager::getNumPresets() const
{
    const juce::ScopedLock sl (lock);
    return numFactoryPresets() + userPresetFiles.size();
}

juce::Array<juce::File> PresetManager::getUserPresetFiles() const
{
    const juce::ScopedLock sl (lock);
    return userPresetFiles;
}

juce::File PresetManager::getUserFile (int index) const
{
    const juce::ScopedLock sl (lock);
    return userPresetFiles[index - numFactoryPresets()];
}

int PresetManager::getCurrentIndex() const
{
    const juce::ScopedLock sl (lock);
    return currentIndex;
}

juce::String PresetManager::getCurrentName() const
{
    const juce::ScopedLock sl (lock);
    return currentName;
}

PresetManager::CurrentPreset PresetManager::getCurrentPreset() const
{
    const juce::ScopedLock sl (lock);
    return { currentIndex, currentName };
}

void PresetManager::setCurrentPreset (int index, const juce::String& name)
{
    // Publishing under the lock keeps its writers to one at a time.
    const juce::ScopedLock sl (lock);
    currentIndex = index;
    currentName = name;
    published.publish (index, name);
}

bool PresetManager::compareFileNames (const juce::File& a, const juce::File& b)
{
    const auto nameA = a.getFileName();
    const auto nameB = b.getFileName();
    const auto order = nameA.compareIgnoreCase (nameB);

    // Names equal but for letter case can both exist on a case-sensitive file
    // system; keep their order fixed from one scan to the next.
    return order != 0 ? order < 0 : nameA.compare (nameB) < 0;
}

juce::String PresetManager::getPresetName (int index) const
{
    const auto numFactory = numFactoryPresets();

    if (index >= 0 && index < numFactory)
        return getFactoryPresets()[(size_t) index].name;

    if (index >= numFactory)
        if (const auto file = getUserFile (index); file != juce::File())
            return nameOfUserFile (file);

    return {};
}

juce::String PresetManager::nameOfUserFile (const juce::File& file)
{
    return file.getFileNameWithoutExtension().toUpperCase();
}

juce::String PresetManager::getPresetCategory (int index) const
{
    if (index >= 0 && index < numFactoryPresets())
        return getFactoryPresets()[(size_t) index].category;

    return "USER";
}

void PresetManager::resetToDefaults()
{
    for (auto* parameter : apvts->processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            ranged->setValueNotifyingHost (ranged->getDefaultValue());
}

void PresetManager::applyValue (const juce::String& parameterId, float plainValue)
{
    if (auto* parameter = apvts->getParameter (parameterId))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

void PresetManager::applyUserPreset (const juce::XmlElement& root)
{
    resetToDefaults();

    // Only the root's own PARAM children count, in document order, so a later
    // duplicate wins; other tags, deeper elements and unknown IDs are ignored.
    for (auto* child : root.getChildIterator())
        if (child->getTagName() == "PARAM")
            applyValue (child->getStringAttribute ("id"), readPlainValue (*child));
}

bool PresetManager::loadPreset (int index, juce::File* fileTried)
{
    // The index is clamped and the file taken from one view of the list, so
    // that a rescan on another thread cannot pair one file's values with
    // another's name or place.
    const auto files = getUserPresetFiles();
    const auto numFactory = numFactoryPresets();
    const auto last = juce::jmax (numFactory + files.size() - 1, 0);
    const auto i = index < 0 ? 0 : juce::jmin (index, last);

    if (i < numFactory)
    {
        const auto& preset = getFactoryPresets()[(size_t) i];
        resetToDefaults();

        for (const auto& [parameterId, value] : preset.values)
            applyValue (parameterId, value);

        setCurrentPreset (i, preset.name);
        return true;
    }

    const auto file = files[i - numFactory];

    if (fileTried != nullptr)
        *fileTried = file;

    const auto xml = readPresetXml (file);

    // A file that is gone or unreadable changes no value; naming it as the
    // current preset would claim a sound that was never loaded.
    if (xml == nullptr)
        return false;

    applyUserPreset (*xml);

    // The list may have been rescanned while the values were set: the file
    // becomes current at its place in the list as it is now. One that is gone
    // by then keeps its name, which describes the loaded sound, but no place,
    // as a rescan after the load would leave it.
    const juce::ScopedLock sl (lock);
    const auto position = userPresetFiles.indexOf (file);
    setCurrentPreset (position >= 0 ? numFactory + position : -1, nameOfUserFile (file));
    return true;
}

juce::String PresetManager::cleanPresetName (const juce::String& typedName)
{
    auto name = juce::File::createLegalFileName (typedName.trim());

    juce::String printable;

    for (auto c : name)
        if (! isControlCharacter (c))
            printable += juce::String::charToString (c);

    return printable.trim().toUpperCase();
}

bool PresetManager::saveUserPreset (const juce::String& typedName)
{
    const auto name = cleanPresetName (typedName);

    if (name.isEmpty())
        return false;

    // A name such as "~X" would be read as a path from the home folder.
    const auto folder = getPresetDirectory();
    const auto target = folder.getChildFile (name + fileExtension);

    if (target.getParentDirectory() != folder)
        return false;

    auto xml = apvts->copyState().createXml();

    if (xml == nullptr)
        return false;

    // The framework writes numbers in the process's locale, which may use a
    // decimal comma; write every value as the classic locale does instead.
    for (auto* param : xml->getChildIterator())
        if (param->getTagName() == "PARAM")
            if (auto* raw = apvts->getRawParameterValue (param->getStringAttribute ("id")))
                param->setAttribute ("value", presetValueText ((double) raw->load()));

    xml->setAttribute ("presetName", name);

    if (! writePresetXml (*xml, target))
        return false;

    rescanUserPresets();

    // Find the written file by the platform's own file identity: on a
    // case-sensitive system "my bass" and "MY BASS" are two different files.
    // The identities are read outside the lock; the file found is the entry
    // as the list holds it.
    const auto written = target.getFileIdentifier();
    const auto files = getUserPresetFiles();
    auto listed = files.contains (target) ? target : juce::File();

    for (int i = 0; listed == juce::File() && written != 0 && i < files.size(); ++i)
        if (files.getReference (i).getFileIdentifier() == written)
            listed = files.getReference (i);

    if (afterSaveRescan)
        afterSaveRescan();

    // Another thread may have rescanned since: the entry becomes current at
    // its place in the list as it is now. A file that was written but is not
    // listed (a name the file system swallows, or removed meanwhile) leaves
    // the current preset as it was, rather than pointing the index at
    // another file.
    if (listed != juce::File())
    {
        const juce::ScopedLock sl (lock);

        if (const auto position = userPresetFiles.indexOf (listed); position >= 0)
            setCurrentPreset (numFactoryPresets() + position, name);
    }

    return true;
}

} // namespace brixolan
