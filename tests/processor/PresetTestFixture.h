#pragma once

#include "ParameterLayout.h"
#include "PresetManager.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace brixolan::test
{

// The smallest processor that can own the real parameter tree.
class ParameterHost : public juce::AudioProcessor
{
public:
    ParameterHost()
        : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    {
    }

    const juce::String getName() const override { return "ParameterHost"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override { buffer.clear(); }
    using juce::AudioProcessor::processBlock;
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    juce::AudioProcessorValueTreeState parameters { *this, nullptr, "BRIXOLAN", createParameterLayout() };
};

// Points HOME at a fresh folder for the life of the object: the framework puts
// the user's application data under $HOME/.config, so the preset folder is the
// test's own.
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

    juce::File folder;

private:
    std::optional<std::string> previous;
};

using PlainValues = std::map<juce::String, float>;

// The parameters whose values differ, for readable failures; empty when equal.
inline std::string differences (const PlainValues& actual, const PlainValues& expected)
{
    juce::String text;

    for (const auto& [id, value] : expected)
    {
        const auto it = actual.find (id);

        if (it == actual.end())
            text << id << " missing; ";
        else if (it->second != value)
            text << id << " " << juce::String (it->second, 9) << " instead of " << juce::String (value, 9) << "; ";
    }

    if (actual.size() != expected.size())
        text << actual.size() << " values instead of " << expected.size();

    return text.toStdString();
}

class PresetFixture : public ::testing::Test
{
protected:
    juce::RangedAudioParameter& parameter (const juce::String& id)
    {
        auto* p = host.parameters.getParameter (id);
        EXPECT_NE (p, nullptr) << id;
        return *p;
    }

    float plain (const juce::String& id) { return host.parameters.getRawParameterValue (id)->load(); }

    // The plain value that the parameter's default gives.
    static float defaultPlain (const juce::RangedAudioParameter& p)
    {
        return p.convertFrom0to1 (p.getDefaultValue());
    }

    // The tree's plain value goes through the normalised form once more than
    // the parameter's own, so it may differ from the default in the last bits.
    bool isAtDefault (const juce::RangedAudioParameter& p)
    {
        const auto expected = defaultPlain (p);
        return std::abs (plain (p.getParameterID()) - expected) <= 1.0e-6f * juce::jmax (1.0f, std::abs (expected));
    }

    PlainValues snapshot()
    {
        PlainValues values;

        for (auto* p : host.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                values[ranged->getParameterID()] = plain (ranged->getParameterID());

        return values;
    }

    // Moves every parameter away from its default, to a different spot for each
    // seed, so that a later load must set or reset every one of them.
    void setAllAwayFromDefaults (int seed = 1)
    {
        juce::Random random (seed);

        for (auto* p : host.getParameters())
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
            ASSERT_NE (ranged, nullptr);

            do
                ranged->setValueNotifyingHost (random.nextFloat());
            while (isAtDefault (*ranged));
        }
    }

    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    ScopedTemporaryHome home;
    ParameterHost host;
};

} // namespace brixolan::test
