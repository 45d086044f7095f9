#pragma once

#include "BrixolanProcessor.h"
#include "PanelContext.h"
#include "sections/SectionPanel.h"

#include <memory>

namespace brixolan
{

// The nine parameter sections of the main panel, each filled with its
// groups and labelled controls, every control bound through the context's
// parameter tree. Together they hold one control for every parameter except
// the header's five knobs and the 16 step toggles.
std::unique_ptr<SectionPanel> buildOscillatorSection (PanelContext& context);
std::unique_ptr<SectionPanel> buildFilterSection (PanelContext& context);
std::unique_ptr<SectionPanel> buildEnvelopeSection (PanelContext& context);
std::unique_ptr<SectionPanel> buildBassPadSection (PanelContext& context);
std::unique_ptr<SectionPanel> buildDriveSection (PanelContext& context);
std::unique_ptr<SectionPanel> buildEqualizerSection (PanelContext& context);
std::unique_ptr<SectionPanel> buildCompressorSection (PanelContext& context);
std::unique_ptr<SectionPanel> buildEffectsSection (PanelContext& context);

// A SectionWithExtra: it owns the step-sequencer row that its second group
// shows.
std::unique_ptr<SectionPanel> buildArpSection (PanelContext& context, BrixolanProcessor& processor);

} // namespace brixolan
