#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace brixolan
{

// What every panel and control of one editor shares: the processor's
// parameter tree, and the callback through which a control reports the
// parameter the user has started to change (the display shows it). The
// editor owns the one record and outlives everything holding a reference.
struct PanelContext
{
    PanelContext() = default;
    PanelContext (const PanelContext&) = delete;
    PanelContext& operator= (const PanelContext&) = delete;

    juce::AudioProcessorValueTreeState* parameters = nullptr;

    // Empty while the panels are being built; call only when set.
    std::function<void (const juce::String& parameterId)> onParameterTouched;

    void reportTouch (const juce::String& parameterId) const
    {
        if (onParameterTouched)
            onParameterTouched (parameterId);
    }
};

} // namespace brixolan
