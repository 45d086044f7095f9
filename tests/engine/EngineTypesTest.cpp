/*
 * Pins the default values, field order and enumeration numbers of the engine's plain data types.
 * The expected values are written out as literals, so a changed default, a moved field or a
 * renumbered choice fails here until both places agree. Objects are only default constructed and
 * read, and no audio is processed.
 */
#include "EngineTypes.h"

#include <gtest/gtest.h>

namespace brixolan
{
namespace
{

TEST (EngineTypes, ParamsHoldTheRecordDefaults)
{
    const EngineParams p;

    // Fields whose record default differs from the parameter default.
    EXPECT_EQ (p.osc2_fine, 0.0f);
    EXPECT_EQ (p.osc2_level, 0.8f);
    EXPECT_EQ (p.sub_level, 0.0f);
    EXPECT_EQ (p.lfo2_rate, 1.0f);
    EXPECT_EQ (p.lfo2_shape, toInt (LfoShape::Sine));
    EXPECT_EQ (p.lfo2_dest, toInt (LfoDestination::Cutoff));
    EXPECT_EQ (p.chorus_rate, 0.6f);

    // A sample of the others, the unusual kinds among them.
    EXPECT_EQ (p.sub_octave, -1);
    EXPECT_EQ (p.unison_voices, 1);
    EXPECT_EQ (p.voice_mode, toInt (VoiceMode::Poly));
    EXPECT_EQ (p.filter_cutoff, 2000.0f);
    EXPECT_EQ (p.delay_division, toInt (DelayDivision::DottedEighth));
    EXPECT_EQ (p.arp_rate, toInt (ArpRate::Sixteenth));
    EXPECT_TRUE (p.eq_on);
    EXPECT_TRUE (p.delay_sync);
    EXPECT_FALSE (p.od_on);
    EXPECT_FALSE (p.arp_on);
    EXPECT_EQ (p.seq_length, 16);
    EXPECT_EQ (p.arp_tempo, 120.0f);
    EXPECT_EQ (p.master_volume, -6.0f);
    EXPECT_EQ (p.bend_range, 2.0f);

    // The loop covers the whole array, so a step that starts switched off fails whatever its
    // position.
    for (bool step : p.steps)
        EXPECT_TRUE (step);
}

TEST (EngineTypes, ParamsEndWithVolumeAndBendRange)
{
    // The snapshot is copied as one block; its last two fields are the two
    // that lead the parameter layout.
    EXPECT_EQ (offsetof (EngineParams, bend_range) + sizeof (float), sizeof (EngineParams));
    // Together with the check above, this leaves no padding between the two floats or after the
    // last one.
    EXPECT_EQ (offsetof (EngineParams, master_volume) + sizeof (float), offsetof (EngineParams, bend_range));
    // Here and in the next check only the relative order counts; other fields may lie between the
    // two.
    EXPECT_LT (offsetof (EngineParams, osc1_morph), offsetof (EngineParams, osc1_pw));
    EXPECT_LT (offsetof (EngineParams, steps), offsetof (EngineParams, seq_length));
}

TEST (EngineTypes, MetersStartAtTheirInitialValues)
{
    const EngineMeters m;
    EXPECT_EQ (m.tubeGlow.load(), 0.0f);
    EXPECT_EQ (m.peakLeft.load(), 0.0f);
    EXPECT_EQ (m.peakRight.load(), 0.0f);
    EXPECT_EQ (m.compGainReductionDb.load(), 0.0f);
    // The step starts at -1 because 0 is a valid index and could not be told from the first step.
    EXPECT_EQ (m.arpStep.load(), -1);
    EXPECT_EQ (m.activeVoices.load(), 0);
}

// One number is pinned per enumeration. Where the values are numbered in sequence, inserting or
// removing an entry before the pinned one shifts it and fails the check.
TEST (EngineTypes, EnumerationsEqualChoiceIndexes)
{
    EXPECT_EQ (toInt (VoiceMode::Legato), 2);
    EXPECT_EQ (toInt (FilterMode::Hp24), 3);
    EXPECT_EQ (toInt (LfoShape::SampleAndHold), 4);
    EXPECT_EQ (toInt (LfoDestination::Pan), 4);
    EXPECT_EQ (toInt (ArpMode::AsPlayed), 4);
    EXPECT_EQ (toInt (ArpRate::ThirtySecond), 5);
    EXPECT_EQ (toInt (DelayDivision::Sixteenth), 4);
}

TEST (EngineTypes, ModStateAndHostPositionDefaults)
{
    const ModState m;
    EXPECT_EQ (m.pitch, 0.0f);
    EXPECT_EQ (m.cutoff, 0.0f);
    EXPECT_EQ (m.morph, 0.0f);
    // The amplitude starts at 1, unlike the other fields checked here, which start at 0.
    EXPECT_EQ (m.amp, 1.0f);
    EXPECT_EQ (m.pan, 0.0f);

    const HostPosition h;
    EXPECT_FALSE (h.valid);
    EXPECT_FALSE (h.isPlaying);
}

} // namespace
} // namespace brixolan
