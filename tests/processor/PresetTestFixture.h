#pragma once

#include "ParameterTreeFixture.h"
#include "PresetManager.h"
#include "ScopedTemporaryHome.h"

#include <cmath>
#include <map>
#include <string>

namespace brixolan::test
{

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

// The real parameter tree, with HOME pointed at a fresh folder.
class PresetFixture : public ParameterTreeTest
{
protected:
    float plain (const juce::String& id) { return raw (id).load(); }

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

        for (auto* p : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                values[ranged->getParameterID()] = plain (ranged->getParameterID());

        return values;
    }

    // Moves every parameter away from its default, to a different spot for each
    // seed, so that a later load must set or reset every one of them.
    void setAllAwayFromDefaults (int seed = 1)
    {
        juce::Random random (seed);

        for (auto* p : processor.getParameters())
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
            ASSERT_NE (ranged, nullptr);

            do
                ranged->setValueNotifyingHost (random.nextFloat());
            while (isAtDefault (*ranged));
        }
    }

    ScopedTemporaryHome home;
};

} // namespace brixolan::test
