#pragma once

#include <juce_core/juce_core.h>

namespace brixolan
{

// Value-to-text functions of the float parameters: plain value in, the text
// hosts and the editor show out. The maximum length is ignored: the whole
// text is always returned. Numbers are written with a decimal point whatever
// the process's locale.
juce::String percentText (float value, int maximumLength);
juce::String bipolarPercentText (float value, int maximumLength);
juce::String decibelText (float value, int maximumLength);
juce::String centsText (float value, int maximumLength);
juce::String timeText (float value, int maximumLength);       // value in milliseconds
juce::String frequencyText (float value, int maximumLength);  // value in hertz
juce::String bpmText (float value, int maximumLength);
juce::String ratioText (float value, int maximumLength);
juce::String morphText (float value, int maximumLength);
juce::String subShapeText (float value, int maximumLength);

// Text-to-value functions, one per text kind above: they read what the
// matching function writes (and what a user types), so that a text shown by
// a host and entered again gives back a value with the same text. A bare
// number is taken as the plain value; "%" divides by 100, "s" (not "ms") and
// "k" multiply by 1000; texts without a number give 0.
float percentFromText (const juce::String& text);
float bipolarPercentFromText (const juce::String& text);
float decibelFromText (const juce::String& text);
float centsFromText (const juce::String& text);
float timeFromText (const juce::String& text);
float frequencyFromText (const juce::String& text);
float bpmFromText (const juce::String& text);
float ratioFromText (const juce::String& text);
float morphFromText (const juce::String& text);
float subShapeFromText (const juce::String& text);

using ValueToTextFunction = juce::String (*) (float, int);
using TextToValueFunction = float (*) (const juce::String&);

// The choice names of the choice parameters; a name's position is the
// choice index. Built on first use, shared by the whole process, never
// changed.
const juce::StringArray& subOctaveChoices();
const juce::StringArray& voiceModeChoices();
const juce::StringArray& filterModeChoices();
const juce::StringArray& lfoShapeChoices();
const juce::StringArray& lfoDestinationChoices();
const juce::StringArray& delayDivisionChoices();
const juce::StringArray& arpModeChoices();
const juce::StringArray& arpRateChoices();

// "step_01" ... "step_16" for index 0 ... 15.
juce::String stepParameterId (int index);

} // namespace brixolan
