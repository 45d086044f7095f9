#include "X11Errors.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <cstdlib>

// The plug-in's user-preset folder lives under HOME: give the whole run a
// fresh, empty home so the host sees the factory programs only. The plug-in's
// window opens on the bare virtual display (see X11Errors.h).
int main (int argc, char** argv)
{
    const auto home = juce::File::createTempFile ("brixolan-plugin-home");
    home.createDirectory();
    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI framework;
        brixolan::test::ignoreXErrors();
        ::testing::InitGoogleTest (&argc, argv);
        result = RUN_ALL_TESTS();
    }

    home.deleteRecursively();
    return result;
}
