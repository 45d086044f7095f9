// Loads the built BRIXOLAN.vst3 bundle through JUCE's own VST3 hosting, as a
// host would, and checks what a host sees and hears.

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <memory>

namespace
{

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

class HostedPluginTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        juce::OwnedArray<juce::PluginDescription> types;
        juce::VST3PluginFormat format;
        format.findAllTypesForFile (types, BRIXOLAN_VST3_BUNDLE);
        ASSERT_EQ (types.size(), 1) << "no plug-in found in " << BRIXOLAN_VST3_BUNDLE;
        description = std::make_unique<juce::PluginDescription> (*types[0]);
    }

    static void TearDownTestSuite() { description.reset(); }

    std::unique_ptr<juce::AudioPluginInstance> createInstance()
    {
        juce::VST3PluginFormat format;
        juce::String error;
        auto instance = format.createInstanceFromDescription (*description, sampleRate, blockSize, error);
        EXPECT_NE (instance, nullptr) << error;
        return instance;
    }

    inline static std::unique_ptr<juce::PluginDescription> description;
};

TEST_F (HostedPluginTest, LoadsAsAnInstrumentWithItsNameVendorAndVersion)
{
    EXPECT_EQ (description->name, "BRIXOLAN");
    EXPECT_EQ (description->manufacturerName, "Tovrick Audio Zerodadadod");
    EXPECT_EQ (description->version, "1.0.5");
    EXPECT_EQ (description->pluginFormatName, "VST3");
    EXPECT_TRUE (description->isInstrument);
    EXPECT_TRUE (description->category.contains ("Instrument"));
    EXPECT_TRUE (description->category.contains ("Synth"));
    EXPECT_EQ (description->numInputChannels, 0);
    EXPECT_EQ (description->numOutputChannels, 2);

    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);
    EXPECT_EQ (instance->getName(), "BRIXOLAN");
    EXPECT_TRUE (instance->acceptsMidi());
    EXPECT_FALSE (instance->producesMidi());
    EXPECT_EQ (instance->getTotalNumInputChannels(), 0);
    EXPECT_EQ (instance->getTotalNumOutputChannels(), 2);
}

} // namespace
