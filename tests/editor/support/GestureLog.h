#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>

namespace brixolan::test
{

// The parameter gestures a processor reports to its host, as a host that
// records automation in touch mode sees them: which parameters are held now,
// and every end that came without a begin. Parameters are named by their ID
// where they have one (the processor's own), else by their name (a hosted
// plug-in's, as the host sees them).
class GestureLog : public juce::AudioProcessorListener
{
public:
    explicit GestureLog (juce::AudioProcessor& processorToWatch) : processor (processorToWatch)
    {
        processor.addListener (this);
    }

    ~GestureLog() override { processor.removeListener (this); }

    int begins (const juce::String& key) const { return get (begun, key); }
    int ends (const juce::String& key) const { return get (ended, key); }
    int numBegins() const noexcept { return totalBegins; }
    int numGestureEvents() const noexcept { return events.size(); }

    // The parameters whose gestures have begun and not yet ended.
    juce::StringArray held() const
    {
        juce::StringArray keys;

        for (const auto& [key, count] : begun)
            if (count > get (ended, key))
                keys.add (key);

        return keys;
    }

    // Every begin and end in the order they came, or those of one parameter,
    // for failure messages.
    juce::String describe() const
    {
        return events.isEmpty() ? juce::String ("no gestures") : events.joinIntoString (", ");
    }

    juce::String describe (const juce::String& key) const
    {
        juce::StringArray ofParameter;

        for (const auto& event : events)
            if (event.fromFirstOccurrenceOf (" ", false, false) == key)
                ofParameter.add (event);

        return ofParameter.isEmpty() ? juce::String ("no gestures of " + key) : ofParameter.joinIntoString (", ");
    }

    // Ends of gestures that were not open.
    const juce::StringArray& unmatchedEnds() const noexcept { return endsWithoutBegin; }

private:
    static int get (const std::map<juce::String, int>& counts, const juce::String& key)
    {
        const auto found = counts.find (key);
        return found != counts.end() ? found->second : 0;
    }

    juce::String keyOf (int index) const
    {
        auto* parameter = processor.getParameters()[index];

        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
            return withId->paramID;

        return parameter != nullptr ? parameter->getName (1024) : "#" + juce::String (index);
    }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        const auto key = keyOf (index);
        ++begun[key];
        ++totalBegins;
        events.add ("begin " + key);
    }

    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        const auto key = keyOf (index);
        events.add ("end " + key);

        if (get (ended, key) >= get (begun, key))
            endsWithoutBegin.add (key);

        ++ended[key];
    }

    juce::AudioProcessor& processor;
    std::map<juce::String, int> begun, ended;
    int totalBegins = 0;
    juce::StringArray events, endsWithoutBegin;

    JUCE_DECLARE_NON_COPYABLE (GestureLog)
};

} // namespace brixolan::test
