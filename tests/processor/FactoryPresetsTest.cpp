/*
 * Compares the built-in preset list with a hand-kept table of names, categories and value counts,
 * then loads presets through a PresetManager and reads the parameters back. The position in the
 * list is the index passed to loadPreset, so reordering the list breaks the table and the literal
 * indices in the tests below. The list tests check ids and ranges without loading; the load tests
 * go through the fixture's processor, whose parameters the manager shares.
 */
#include "FactoryPresets.h"
#include "PresetTestFixture.h"
#include "ValueTexts.h"

#include <cmath>
#include <set>

namespace brixolan::test
{
namespace
{

struct ExpectedPreset
{
    const char* name;
    const char* category;
    size_t numValues;
};

// Row order is the preset index: row 3 is TUBE REESE, row 9 GLASS SEQUENCE. A preset that gains or
// loses a value needs its count changed here too.
const ExpectedPreset expectedPresets[] = {
    { "INIT", "INIT", 0 },
    { "COBALT PAD", "PAD", 31 },
    { "DEEP SUB BASS", "BASS", 22 },
    { "TUBE REESE", "BASS", 25 },
    { "ACID MORPH 303", "ARP", 26 },
    { "FUZZ LEAD", "LEAD", 19 },
    { "AMBER STRINGS", "PAD", 19 },
    { "PULSE KEYS", "KEYS", 16 },
    { "WOBBLE MONSTER", "BASS", 17 },
    { "GLASS SEQUENCE", "ARP", 23 },
    { "NOISE DRONE", "FX", 20 },
};

bool isWholeNumber (float v) { return std::floor (v) == v; }

// Relative above 1 and absolute below it: 1500 may be off by 0.015, while 0.5 and 0 may be off by
// 0.00001.
float tolerance (float expected) { return 1.0e-5f * juce::jmax (1.0f, std::abs (expected)); }

class FactoryPresetsTest : public PresetFixture
{
protected:
    PresetManager manager { processor.parameters };
};

TEST_F (FactoryPresetsTest, NamesCategoriesAndSizesInListOrder)
{
    const auto& presets = getFactoryPresets();
    // Must stop the test on a mismatch, because the loop indexes the table by the size of the
    // list.
    ASSERT_EQ (presets.size(), std::size (expectedPresets));
    // Two calls must return the same object, not a list built anew for each caller.
    EXPECT_EQ (&presets, &getFactoryPresets());

    for (size_t i = 0; i < presets.size(); ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (presets[i].name, expectedPresets[i].name);
        EXPECT_EQ (presets[i].category, expectedPresets[i].category);
        EXPECT_EQ (presets[i].values.size(), expectedPresets[i].numValues);
        EXPECT_EQ (manager.getPresetName ((int) i), expectedPresets[i].name);
        EXPECT_EQ (manager.getPresetCategory ((int) i), expectedPresets[i].category);
    }

    // Eleven presets occupy 0 to 10, so 11 is the first index past the end.
    for (int outside : { -1, 11, 1000 })
    {
        EXPECT_EQ (manager.getPresetName (outside), "");
        EXPECT_EQ (manager.getPresetCategory (outside), "USER");
    }
}

TEST_F (FactoryPresetsTest, EveryValueNamesOneParameterOnceAndLiesInItsRange)
{
    for (const auto& preset : getFactoryPresets())
    {
        std::set<juce::String> seen;

        for (const auto& [id, value] : preset.values)
        {
            SCOPED_TRACE ((preset.name + " " + id).toStdString());
            EXPECT_TRUE (seen.insert (id).second) << "listed twice";

            auto* p = processor.parameters.getParameter (id);
            ASSERT_NE (p, nullptr);

            const auto& range = p->getNormalisableRange();
            EXPECT_GE (value, range.start);
            EXPECT_LE (value, range.end);

            // Parameters of other types move in whole steps, so a listed 1.5 would match none of
            // their settings.
            if (dynamic_cast<juce::AudioParameterFloat*> (p) == nullptr)
                EXPECT_TRUE (isWholeNumber (value));
        }
    }
}

// Each preset is loaded over a state where every parameter is away from its
// default: the listed values must arrive and everything else must be back at
// its default, so nothing of an earlier state survives.
TEST_F (FactoryPresetsTest, LoadingSetsTheListedValuesAndDefaultsEverywhereElse)
{
    const auto& presets = getFactoryPresets();

    for (int i = 0; i < (int) presets.size(); ++i)
    {
        SCOPED_TRACE (presets[(size_t) i].name);
        setAllAwayFromDefaults (i + 1);
        manager.loadPreset (i);

        EXPECT_EQ (manager.getCurrentIndex(), i);
        EXPECT_EQ (manager.getCurrentName(), presets[(size_t) i].name);

        // Keyed by parameter id, so that the loop can tell a listed parameter from one that must
        // be at its default.
        PlainValues listed (presets[(size_t) i].values.begin(), presets[(size_t) i].values.end());

        for (auto* p : processor.getParameters())
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
            const auto id = ranged->getParameterID();

            if (auto it = listed.find (id); it != listed.end())
                EXPECT_NEAR (plain (id), it->second, tolerance (it->second)) << id;
            else
                EXPECT_TRUE (isAtDefault (*ranged)) << id;
        }
    }
}

TEST_F (FactoryPresetsTest, SpotValuesArriveInTheirOwnUnits)
{
    struct Spot { int preset; const char* id; float value; };
    // These numbers are written out by hand. The test above compares the list with itself, so it
    // would not notice a value edited in the list.
    const Spot spots[] = {
        { 1, "unison_voices", 7.0f },  { 1, "filter_cutoff", 1500.0f }, { 2, "sub_octave", 0.0f },
        { 2, "comp_threshold", -20.0f }, { 3, "osc2_fine", 18.0f },     { 4, "arp_mode", 2.0f },
        { 6, "eq_high", -3.0f },       { 6, "filter_mode", 1.0f },      { 9, "delay_feedback", 0.5f },
        { 10, "lfo2_dest", 4.0f },     { 10, "aenv_release", 5000.0f }, { 10, "osc1_octave", -2.0f },
    };

    for (const auto& spot : spots)
    {
        manager.loadPreset (spot.preset);
        EXPECT_NEAR (plain (spot.id), spot.value, tolerance (spot.value)) << spot.preset << " " << spot.id;
    }
}

TEST_F (FactoryPresetsTest, GlassSequenceRestsOnSteps3_7_12And15Only)
{
    // Steps that already had the wanted value could hide a load that skips them.
    setAllAwayFromDefaults();
    manager.loadPreset (9);

    const std::set<int> resting { 3, 7, 12, 15 };

    // Steps count from 1 here but from 0 in the id helper: resting step 3 is stepParameterId (2)
    // and must read 0.
    for (int step = 1; step <= 16; ++step)
        EXPECT_EQ (plain (stepParameterId (step - 1)), resting.count (step) != 0 ? 0.0f : 1.0f) << step;
}

} // namespace
} // namespace brixolan::test
