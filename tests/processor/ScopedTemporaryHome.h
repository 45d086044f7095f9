#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace brixolan::test
{

// Points HOME at a fresh, empty folder for the life of the object: the
// framework puts the user's application data under $HOME/.config, so preset
// managers scan and create their user folder there, not in the real home.
class ScopedTemporaryHome
{
public:
    ScopedTemporaryHome()
    {
        if (const char* old = std::getenv ("HOME"))
            previous = std::string (old);

        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getChildFile ("brixolan-test-home-" + juce::Uuid().toString());
        folder.createDirectory();
        ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedTemporaryHome()
    {
        if (previous)
            ::setenv ("HOME", previous->c_str(), 1);
        else
            ::unsetenv ("HOME");

        folder.deleteRecursively();
    }

    ScopedTemporaryHome (const ScopedTemporaryHome&) = delete;
    ScopedTemporaryHome& operator= (const ScopedTemporaryHome&) = delete;

    juce::File getPresetFolder() const { return folder.getChildFile (".config/BRIXOLAN/Presets"); }

    juce::File folder;

private:
    std::optional<std::string> previous;
};

} // namespace brixolan::test
