#include "AssertionRecorder.h"
#include "DeterminismProbe.h"
#include "X11Errors.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <iostream>

// Editor tests run with the framework's GUI side initialised, under a
// virtual display, and with HOME pointing at a fresh folder so no test sees
// or writes the real user presets. An assertion the framework logs fails the
// test that caused it.
//
// Started with --print-image-hashes, the program only prints the
// fingerprints of its seeded decorations, so a test can compare them with
// those of another process.
int main (int argc, char** argv)
{
    if (argc > 1 && std::strcmp (argv[1], "--print-image-hashes") == 0)
    {
        juce::ScopedJuceInitialiser_GUI framework;
        std::cout << brixolan::test::describeImageHashes() << std::endl;
        return 0;
    }

    const auto home = juce::File::createTempFile ("brixolan-editor-home");
    home.createDirectory();
    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI framework;
        brixolan::test::AssertionRecorder assertions;
        brixolan::test::ignoreXErrors();
        ::testing::InitGoogleTest (&argc, argv);
        result = RUN_ALL_TESTS();
    }

    home.deleteRecursively();
    return result;
}
