/*
 * Checks that ParameterCache turns the raw values of the parameter tree into an EngineParams
 * record. The tests write raw values straight into the tree, have the cache fill a record and
 * compare its fields, so the cache has to read the current values at each fill. They cover
 * rounding and other conversions, the defaults, the mapping of each parameter to bytes of its own,
 * and the absence of allocations. A list macro applies one operation to all named fields; the step
 * flags are an array and are handled by separate loops.
 */
#include "AllocationCounter.h"
#include "ParameterCache.h"
#include "ParameterTreeFixture.h"
#include "ValueTexts.h"

#include <cstring>
#include <functional>
#include <set>

namespace brixolan
{
namespace
{

// Every named field of the record.
#define BRIXOLAN_ENGINE_FIELDS(X)                                                                                  \
    X (osc1_morph) X (osc1_pw) X (osc1_octave) X (osc1_semi) X (osc1_fine) X (osc1_level)                          \
    X (osc2_morph) X (osc2_pw) X (osc2_octave) X (osc2_semi) X (osc2_fine) X (osc2_level)                          \
    X (sub_level) X (sub_shape) X (sub_octave) X (noise_level) X (unison_voices) X (unison_detune)                 \
    X (stereo_width) X (analog_drift) X (glide) X (voice_mode) X (filter_cutoff) X (filter_reso)                   \
    X (filter_drive) X (filter_env) X (filter_key) X (filter_mode) X (fenv_attack) X (fenv_decay)                  \
    X (fenv_sustain) X (fenv_release) X (aenv_attack) X (aenv_decay) X (aenv_sustain) X (aenv_release)             \
    X (velocity) X (lfo1_rate) X (lfo1_amount) X (lfo1_shape) X (lfo1_dest) X (lfo2_rate) X (lfo2_amount)          \
    X (lfo2_shape) X (lfo2_dest) X (tube_drive) X (tube_bias) X (tube_warmth) X (tube_mix) X (od_on)               \
    X (od_drive) X (od_tone) X (od_level) X (fuzz_on) X (fuzz_amount) X (fuzz_tone) X (fuzz_level) X (eq_on)       \
    X (eq_low) X (eq_mid) X (eq_mid_freq) X (eq_high) X (comp_on) X (comp_threshold) X (comp_ratio)                \
    X (comp_attack) X (comp_release) X (comp_makeup) X (chorus_on) X (chorus_rate) X (chorus_depth)                \
    X (chorus_mix) X (delay_on) X (delay_time) X (delay_feedback) X (delay_mix) X (delay_sync)                     \
    X (delay_division) X (reverb_on) X (reverb_size) X (reverb_damp) X (reverb_mix) X (arp_on) X (arp_mode)        \
    X (arp_rate) X (arp_octaves) X (arp_gate) X (arp_swing) X (arp_latch) X (seq_length) X (arp_tempo)             \
    X (master_volume) X (bend_range)

// Gives a value that cannot be mistaken for the original. Bool needs its own branch: adding to
// true would give true again. For numbers, 1000 is far beyond the tolerance of the comparison, as
// 2000 becomes 3000.
template <typename T>
T differentFrom (T value)
{
    if constexpr (std::is_same_v<T, bool>)
        return ! value;
    else
        return value + T (1000);
}

class ParameterCacheTest : public test::ParameterTreeTest
{
protected:
    // Fills a fresh record, so a field that the fill missed would keep the record's own default
    // and could go unnoticed. The defaults test therefore fills a record of its own.
    EngineParams filled() const
    {
        EngineParams out;
        cache.fillEngineParams (out);
        return out;
    }

    // Built after the base fixture's processor and destroyed before it, so the parameters outlive
    // the cache.
    ParameterCache cache { processor.parameters };
};

TEST_F (ParameterCacheTest, FindsEveryParameterOfTheLayout)
{
    EXPECT_TRUE (cache.isComplete());
}

TEST (ParameterCacheCompleteness, ReportsATreeThatLacksParameters)
{
    // A tree with one parameter only: a layout and a cache out of step.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    // The initialiser above is declared first and thus destroyed last, after the processor and its
    // tree, which need JUCE's message system.
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "osc1_morph", 1 },
                                                             "Osc 1 Wave Morph", 0.0f, 4.0f, 2.0f));
    // The layout owns its parameters through unique pointers, so it can only be moved.
    test::ParameterTreeProcessor lonely (std::move (layout));

    EXPECT_FALSE (ParameterCache (lonely.parameters).isComplete());
}

TEST_F (ParameterCacheTest, ConvertsRawValuesAsTheEngineExpectsThem)
{
    struct ConversionCase
    {
        const char* id;
        float raw;
        // Returning double lets bool, int and float fields share one comparison.
        std::function<double (const EngineParams&)> field;
        double expected;
    };

    // Switches count as on only above 0.5. Halves round away from zero: 2.5 gives 3 and -2.5 gives
    // -3. For sub_octave the choice index becomes an octave offset, index 0 giving -1 and index 1
    // giving -2. The fractional float values used here are exact in binary, so EXPECT_EQ holds for
    // them.
    const ConversionCase cases[] = {
        { "od_on", 0.5f, [] (auto& p) { return p.od_on; }, 0 },
        { "od_on", 0.51f, [] (auto& p) { return p.od_on; }, 1 },
        { "arp_latch", 1.0f, [] (auto& p) { return p.arp_latch; }, 1 },
        { "eq_on", 0.0f, [] (auto& p) { return p.eq_on; }, 0 },
        { "osc1_semi", 2.5f, [] (auto& p) { return p.osc1_semi; }, 3 },
        { "osc1_semi", -2.5f, [] (auto& p) { return p.osc1_semi; }, -3 },
        { "osc2_octave", -1.49f, [] (auto& p) { return p.osc2_octave; }, -1 },
        { "unison_voices", 6.5f, [] (auto& p) { return p.unison_voices; }, 7 },
        { "voice_mode", 2.0f, [] (auto& p) { return p.voice_mode; }, 2 },
        { "arp_rate", 4.6f, [] (auto& p) { return p.arp_rate; }, 5 },
        { "sub_octave", 0.0f, [] (auto& p) { return p.sub_octave; }, -1 },
        { "sub_octave", 1.0f, [] (auto& p) { return p.sub_octave; }, -2 },
        { "bend_range", 24.0f, [] (auto& p) { return p.bend_range; }, 24 },
        { "bend_range", 2.5f, [] (auto& p) { return p.bend_range; }, 3 },
        { "filter_cutoff", 1234.5f, [] (auto& p) { return p.filter_cutoff; }, 1234.5 },
        { "master_volume", -60.0f, [] (auto& p) { return p.master_volume; }, -60 },
        { "filter_env", -0.75f, [] (auto& p) { return p.filter_env; }, -0.75 },
    };

    for (const auto& c : cases)
    {
        auto& value = raw (c.id);
        const auto saved = value.load();

        // Storing into the raw value bypasses the snapping of the parameter's range, which is how
        // 2.5 can reach the cache for a whole-number parameter.
        value.store (c.raw);
        EXPECT_EQ (c.field (filled()), c.expected) << c.id << " at " << c.raw;
        // Puts the default back, so that each case starts from the same state.
        value.store (saved);
    }
}

TEST_F (ParameterCacheTest, EachStepSwitchesItsOwnFlag)
{
    for (int step = 0; step < numSteps; ++step)
    {
        auto& value = raw (stepParameterId (step));
        value.store (0.0f);
        const auto out = filled();
        // Back to on, the default, so that just one step is off in each round. With step 3 off,
        // flag 3 alone must read false.
        value.store (1.0f);

        for (int i = 0; i < numSteps; ++i)
            EXPECT_EQ (out.steps[i], i != step) << "step " << step << ", flag " << i;
    }
}

TEST_F (ParameterCacheTest, DefaultsFillTheRecordWithTheLayoutsDefaults)
{
    // The record's own defaults, but where the layout's differ.
    EngineParams expected;
    // These values mirror the defaults of the layout. Changing a default there, or in the record,
    // means changing this list too.
    expected.osc2_fine = 6.0f;
    expected.osc2_level = 0.5f;
    expected.sub_level = 0.3f;
    expected.lfo2_rate = 0.3f;
    expected.lfo2_shape = toInt (LfoShape::Triangle);
    expected.lfo2_dest = toInt (LfoDestination::Morph);
    expected.chorus_rate = 0.3f;

    // Start from a record that differs in every field, so a field the fill
    // misses shows.
    EngineParams out;
// Bools flip and numbers move by 1000, so any field left untouched by the fill fails the
// comparison below.
#define BRIXOLAN_POISON(field) out.field = differentFrom (expected.field);
    BRIXOLAN_ENGINE_FIELDS (BRIXOLAN_POISON)
#undef BRIXOLAN_POISON

    for (auto& step : out.steps)
        step = false;

    cache.fillEngineParams (out);

    // Defaults come back through the normalised form (2000 Hz reads 1999.9999,
    // 6 ct 5.999992).
#define BRIXOLAN_COMPARE(field) \
    EXPECT_NEAR ((double) out.field, (double) expected.field, 1.0e-5 + std::abs ((double) expected.field) * 1.0e-6) << #field;
    // The tolerance has a fixed and a relative part. For 2000 it is about 0.002, which lets
    // 1999.9999 pass; for 6 it is 0.000016, and 5.999992 is off by 0.000008. A whole-number field
    // that is wrong by one still fails.
    BRIXOLAN_ENGINE_FIELDS (BRIXOLAN_COMPARE)
#undef BRIXOLAN_COMPARE

    for (int i = 0; i < numSteps; ++i)
        EXPECT_TRUE (out.steps[i]) << i;
}

// Changing any one parameter changes its own bytes of the record and no
// other parameter's.
TEST_F (ParameterCacheTest, EveryParameterReachesAFieldOfItsOwn)
{
    const auto bytesOf = [] (const EngineParams& p)
    {
        std::array<unsigned char, sizeof (EngineParams)> bytes;
        std::memcpy (bytes.data(), &p, sizeof (p));
        return bytes;
    };

    // Padding bytes are never written: start both records from the same bytes.
    EngineParams base;
    std::memset (static_cast<void*> (&base), 0, sizeof (base));
    cache.fillEngineParams (base);
    const auto baseBytes = bytesOf (base);

    // Offsets of the bytes that some earlier parameter has changed. A second claim on an offset
    // means that two parameters feed the same field.
    std::set<size_t> claimed;

    for (auto* param : processor.getParameters())
    {
        auto* p = static_cast<juce::RangedAudioParameter*> (param);
        SCOPED_TRACE (p->getParameterID());

        auto& value = raw (p->getParameterID());
        const auto saved = value.load();
        const auto& range = p->getNormalisableRange();
        // Picks the end of the range farther from the current value, so the value is sure to
        // change. Cutoff at 2000 is 1980 from the start and 18000 from the end, so it goes to
        // 20000. On a tie, as for 0 in -2 to 2, the end is taken.
        value.store (std::abs (saved - range.start) > std::abs (saved - range.end) ? range.start : range.end);

        EngineParams changed;
        std::memset (static_cast<void*> (&changed), 0, sizeof (changed));
        cache.fillEngineParams (changed);
        // Restored before the comparison, so the next parameter is again the only one that differs
        // from the base record.
        value.store (saved);

        const auto changedBytes = bytesOf (changed);
        auto moved = 0;

        for (size_t i = 0; i < changedBytes.size(); ++i)
        {
            if (changedBytes[i] != baseBytes[i])
            {
                ++moved;
                EXPECT_TRUE (claimed.insert (i).second) << "byte " << i << " is filled from two parameters";
            }
        }

        // One byte is enough, as a field need not change in full: a float going from 0 to 1 alters
        // two of its four bytes. No change at all means that the parameter never reaches the
        // record.
        EXPECT_GT (moved, 0);
    }
}

TEST_F (ParameterCacheTest, FillingAllocatesNothing)
{
    EngineParams out;
    // Counting starts after the record is built, so only the fill itself is measured.
    test::ScopedAllocationCounter allocations;
    cache.fillEngineParams (out);
    EXPECT_EQ (allocations.count(), 0u);
}

} // namespace
} // namespace brixolan
