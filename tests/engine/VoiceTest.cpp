/*
 * Checks a synth voice by playing notes through it and comparing the measured sound, or the
 * voice's own state, with values worked out by hand. Most audio tests start from one plain patch,
 * change a few fields, render through a warm-up helper and then measure pitch, level or spectrum
 * on the returned buffers. The state tests copy a voice as a snapshot, act on it and compare
 * members directly. A voice has to be started before it makes sound, and its render adds into the
 * buffers it is given. Fresh voices begin from the same random state, which is what lets some
 * tests demand bit-identical output from two separate renders.
 */
#include "Voice.h"

#include "AllocationCounter.h"
#include "DspMath.h"
#include "ScopedFlushDenormals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace brixolan
{
namespace
{

constexpr float sampleRate = 48000.0f;
constexpr double pi = 3.14159265358979323846;

struct Stereo
{
    std::vector<float> left, right;
};

// One sine on oscillator 1, quiet enough that the filter's saturation stays
// linear, a wide-open filter and a flat amp envelope at full level.
EngineParams plainPatch()
{
    // Fields not set here keep their EngineParams defaults. Zero drift, glide and detune keep the
    // pitch constant so it can be compared with a formula, and zero velocity sensitivity makes the
    // level independent of how hard the note is struck.
    EngineParams p;
    p.osc1_morph = 0.0f;
    p.osc1_level = 0.05f;
    p.osc2_morph = 0.0f;
    p.osc2_level = 0.0f;
    p.sub_level = 0.0f;
    p.noise_level = 0.0f;
    p.unison_voices = 1;
    p.unison_detune = 0.0f;
    p.stereo_width = 0.0f;
    p.analog_drift = 0.0f;
    p.glide = 0.0f;
    p.filter_cutoff = 20000.0f;
    p.filter_reso = 0.0f;
    p.filter_drive = 0.0f;
    p.filter_env = 0.0f;
    p.filter_key = 0.0f;
    p.aenv_attack = 0.0f;
    p.aenv_sustain = 1.0f;
    p.velocity = 0.0f;
    return p;
}

// Renders in the engine's sub-blocks of 32 samples.
Stereo render (Voice& voice, const EngineParams& params, int numSamples, const ModState& mod = {})
{
    test::ScopedFlushDenormals ftz;
    // The buffers must start at zero because the voice adds to what is already there.
    Stereo out { std::vector<float> (static_cast<size_t> (numSamples), 0.0f),
                 std::vector<float> (static_cast<size_t> (numSamples), 0.0f) };

    for (int offset = 0; offset < numSamples; offset += 32)
    {
        // The last block takes what is left: 50 samples would be rendered as 32 and then 18.
        const int length = std::min (32, numSamples - offset);
        voice.render (out.left.data() + offset, out.right.data() + offset, length, params, mod);
    }

    return out;
}

// Starts a note and renders past the filter's settling before measuring.
Stereo playNote (const EngineParams& params, int note, int numSamples, const ModState& mod = {})
{
    // A new voice for each call means two calls with equivalent settings start from the same
    // random phases and can be compared sample for sample. The first 2048 samples, about 43 ms,
    // are rendered and dropped; the second render continues the same note.
    Voice voice;
    voice.start (note, 1.0f, params, false);
    render (voice, params, 2048, mod);
    return render (voice, params, numSamples, mod);
}

// Frequency from the interpolated upward zero crossings of the signal.
double measureFrequency (const std::vector<float>& x)
{
    // The first and last crossing are kept together with their count. N crossings enclose N - 1
    // periods, so 441 crossings over 48000 samples give 440 Hz. Using the whole span spreads the
    // error of a single crossing over many periods.
    double first = -1.0, last = -1.0;
    int crossings = 0;

    for (size_t i = 1; i < x.size(); ++i)
    {
        if (x[i - 1] < 0.0f && x[i] >= 0.0f)
        {
            // Linear interpolation between the two samples: -0.25 followed by 0.75 puts the
            // crossing 0.25 of a sample after the first. The divisor cannot be zero, since one
            // value is below zero and the other is not.
            const double t = static_cast<double> (i - 1) + x[i - 1] / static_cast<double> (x[i - 1] - x[i]);
            if (crossings == 0)
                first = t;
            last = t;
            ++crossings;
        }
    }

    // Silence or a signal shorter than one period has no measurable span, so it reports 0 instead
    // of dividing by zero.
    if (crossings < 2)
        return 0.0;
    return (crossings - 1) / (last - first) * sampleRate;
}

// Gives the peak of a sine from its power. The mean square of a sine with peak A is A * A / 2,
// hence the factor 2 under the root. It uses all samples, so it does not depend on one landing on
// the crest.
double amplitude (const std::vector<float>& x)
{
    double sum = 0.0;
    for (float v : x)
        sum += static_cast<double> (v) * v;
    return std::sqrt (2.0 * sum / static_cast<double> (x.size()));
}

// Magnitude of the Hann-windowed signal at one frequency.
double magnitudeAt (const std::vector<float>& x, double hz)
{
    // A direct correlation with a cosine and a sine at w radians per sample, which allows
    // frequencies between DFT bins. The result is not normalised by length, so compare only
    // magnitudes from signals of the same length.
    const double w = 2.0 * pi * hz / sampleRate;
    const double n = static_cast<double> (x.size());
    double re = 0.0, im = 0.0;

    for (size_t i = 0; i < x.size(); ++i)
    {
        // The Hann window fades both ends to near zero, which keeps a strong tone from leaking
        // into the reading of another one several hertz away.
        const double window = 0.5 - 0.5 * std::cos (2.0 * pi * static_cast<double> (i) / n);
        re += window * x[i] * std::cos (w * static_cast<double> (i));
        im -= window * x[i] * std::sin (w * static_cast<double> (i));
    }

    return std::sqrt (re * re + im * im);
}

// The strongest frequency within a window around a guess.
double peakNear (const std::vector<float>& x, double guess, double halfWidth, double step)
{
    // A plain scan: a half width of 4 Hz with a step of 0.25 Hz tries 33 frequencies. Starting
    // from -1 lets the first candidate replace the guess even in silence, and on a tie the lower
    // frequency stays.
    double best = guess, bestMagnitude = -1.0;
    for (double f = guess - halfWidth; f <= guess + halfWidth; f += step)
    {
        const double m = magnitudeAt (x, f);
        if (m > bestMagnitude)
        {
            bestMagnitude = m;
            best = f;
        }
    }
    return best;
}

// Takes an offset from A440 in semitones, so 12 gives 880 Hz and -12 gives 220 Hz. MIDI notes must
// have 69 subtracted first.
double hzOf (double semitonesFromA440) { return 440.0 * std::pow (2.0, semitonesFromA440 / 12.0); }

//==============================================================================
struct TuningCase
{
    // The name becomes part of the generated test name, so it may hold only letters, digits and
    // underscores. Octave, semi, fine (in cents) and pitchMod (in semitones) add up to one offset
    // from the note.
    std::string name;
    int oscillator;
    int note;
    int octave;
    int semi;
    float fine;
    float pitchMod;
    double expectedHz;
};

class VoiceTuning : public ::testing::TestWithParam<TuningCase> {};

// Measures one second of sound. The relative tolerance of 2.0e-4 is about a third of a cent, or
// 0.088 Hz at 440 Hz, so an error of one cent in any offset fails at every pitch.
TEST_P (VoiceTuning, RenderedPeriodMatchesThePitch)
{
    const auto& c = GetParam();
    auto p = plainPatch();

    if (c.oscillator == 1)
    {
        p.osc1_octave = c.octave;
        p.osc1_semi = c.semi;
        p.osc1_fine = c.fine;
    }
    else
    {
        // Oscillator 1 is muted so that the crossings belong to oscillator 2 alone.
        p.osc1_level = 0.0f;
        p.osc2_level = 0.05f;
        p.osc2_octave = c.octave;
        p.osc2_semi = c.semi;
        p.osc2_fine = c.fine;
    }

    ModState mod;
    mod.pitch = c.pitchMod;

    const auto out = playNote (p, c.note, 48000, mod);
    EXPECT_NEAR (measureFrequency (out.left), c.expectedHz, c.expectedHz * 2.0e-4);
    EXPECT_NEAR (measureFrequency (out.right), c.expectedHz, c.expectedHz * 2.0e-4);
}

// For osc2Offsets, note 60 plus one octave, 2 semitones and 25 cents lies 5.25 semitones above
// A440, about 595.9 Hz. For limitedIncrement, note 127 two octaves up would be about 50.2 kHz, so
// the limit of 21600 Hz is expected instead.
INSTANTIATE_TEST_SUITE_P (
    Voice, VoiceTuning,
    ::testing::Values (
        TuningCase { "a440", 1, 69, 0, 0, 0.0f, 0.0f, 440.0 },
        TuningCase { "octaveUp", 1, 69, 1, 0, 0.0f, 0.0f, 880.0 },
        TuningCase { "twoOctavesDown", 1, 69, -2, 0, 0.0f, 0.0f, 110.0 },
        TuningCase { "fifthUp", 1, 69, 0, 7, 0.0f, 0.0f, hzOf (7.0) },
        TuningCase { "semitonesDown", 1, 81, 0, -12, 0.0f, 0.0f, 440.0 },
        TuningCase { "fineUp", 1, 69, 0, 0, 50.0f, 0.0f, hzOf (0.5) },
        TuningCase { "fineDown", 1, 69, 0, 0, -100.0f, 0.0f, hzOf (-1.0) },
        TuningCase { "pitchModulation", 1, 69, 0, 0, 0.0f, 2.0f, hzOf (2.0) },
        TuningCase { "osc2A440", 2, 69, 0, 0, 0.0f, 0.0f, 440.0 },
        TuningCase { "osc2Offsets", 2, 60, 1, 2, 25.0f, 0.0f, hzOf (60.0 - 69.0 + 12.0 + 2.0 + 0.25) },
        TuningCase { "osc2PitchModulation", 2, 69, -1, 0, 0.0f, -12.0f, 110.0 },
        // Above 0.45 cycles per sample the increment is held at the limit.
        TuningCase { "limitedIncrement", 1, 127, 2, 0, 0.0f, 0.0f, 0.45 * sampleRate },
        TuningCase { "osc2LimitedIncrement", 2, 127, 3, 12, 0.0f, 0.0f, 0.45 * sampleRate }),
    [] (const auto& info) { return info.param.name; });

// Two and four octaves above note 127 ask for about 50 kHz and 201 kHz, both past the 21.6 kHz
// limit. Exact equality is stricter than a frequency check: it fails if the unlimited pitch still
// affects the waveform in some way.
TEST (Voice, PitchesAboveTheLimitPlayIdentically)
{
    auto p = plainPatch();
    p.osc1_morph = 2.0f;
    p.osc1_octave = 2;
    const auto high = playNote (p, 127, 4096);
    p.osc1_octave = 4;
    const auto higher = playNote (p, 127, 4096);

    EXPECT_EQ (high.left, higher.left);
    EXPECT_EQ (high.right, higher.right);
}

// Octave settings far outside the knob's range act like any other setting
// beyond the increment limits: the top one plays at the limited increment
// and the bottom one stands still, for both oscillators.
TEST (Voice, ExtremeOctavesPlayAtTheIncrementLimits)
{
    // Multiplied by 12 semitones, the extreme values no longer fit a 32-bit integer, so these
    // cases also cover the pitch arithmetic. The references of 1000 octaves either way are far
    // past the limits without that problem.
    struct Case { const char* name; int oscillator; int32_t extreme; int32_t reference; };
    const Case cases[] = {
        { "osc1 highest", 1, std::numeric_limits<int32_t>::max(), 1000 },
        { "osc1 lowest", 1, std::numeric_limits<int32_t>::min(), -1000 },
        { "osc2 highest", 2, std::numeric_limits<int32_t>::max(), 1000 },
        { "osc2 lowest", 2, std::numeric_limits<int32_t>::min(), -1000 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto p = plainPatch();
        p.osc1_morph = 2.0f;
        p.osc2_morph = 2.0f;
        p.osc1_level = c.oscillator == 1 ? 0.05f : 0.0f;
        p.osc2_level = c.oscillator == 2 ? 0.05f : 0.0f;
        // A reference into the patch, so both renders below differ in this one field only.
        auto& octave = c.oscillator == 1 ? p.osc1_octave : p.osc2_octave;

        octave = c.extreme;
        const auto extreme = playNote (p, 60, 2048);
        octave = c.reference;
        const auto reference = playNote (p, 60, 2048);

        EXPECT_EQ (extreme.left, reference.left);
        EXPECT_EQ (extreme.right, reference.right);
    }
}

//==============================================================================
struct SingleCopyCase
{
    // The count may be zero or negative, which must play as one copy. effectivePan is panMod after
    // limiting to -1..1; a NaN is expected to end up at -1, hard left.
    std::string name;
    int unisonVoices;
    float panMod;
    float effectivePan;
};

class VoiceSingleCopy : public ::testing::TestWithParam<SingleCopyCase> {};

// Expects the constant-power pan law: pan -1..1 maps to an angle of 0 to 90 degrees, with cosine
// for left and sine for right. At -0.5 the angle is 22.5 degrees, so the peak of 0.05 * 0.35 =
// 0.0175 becomes about 0.0162 on the left and 0.0067 on the right.
TEST_P (VoiceSingleCopy, HasUnitGainAndOnlyTheModulationPan)
{
    const auto& c = GetParam();
    auto p = plainPatch();
    p.unison_voices = c.unisonVoices;
    p.unison_detune = 1.0f; // neither detune nor spread applies to one copy
    p.stereo_width = 1.0f;

    ModState mod;
    mod.pan = c.panMod;

    const auto out = playNote (p, 69, 24000, mod);
    const double angle = (c.effectivePan + 1.0) * pi * 0.25;
    const double peak = 0.05 * 0.35;

    EXPECT_NEAR (amplitude (out.left), peak * std::cos (angle), peak * 0.01);
    EXPECT_NEAR (amplitude (out.right), peak * std::sin (angle), peak * 0.01);
    // Near full right the left channel holds almost no signal to find crossings in, so the pitch
    // is read from the right one there.
    EXPECT_NEAR (measureFrequency (c.effectivePan < 0.9f ? out.left : out.right), 440.0, 0.1);
}

INSTANTIATE_TEST_SUITE_P (
    Voice, VoiceSingleCopy,
    ::testing::Values (
        SingleCopyCase { "zeroCopiesCentre", 0, 0.0f, 0.0f },
        SingleCopyCase { "oneCopyCentre", 1, 0.0f, 0.0f },
        SingleCopyCase { "negativeCountLeft", -3, -1.0f, -1.0f },
        SingleCopyCase { "oneCopyHalfLeft", 1, -0.5f, -0.5f },
        SingleCopyCase { "oneCopyRightish", 1, 0.6f, 0.6f },
        SingleCopyCase { "oneCopyFullRight", 1, 1.0f, 1.0f },
        SingleCopyCase { "panBeyondRange", 1, 3.0f, 1.0f },
        SingleCopyCase { "panNotANumber", 1, std::numeric_limits<float>::quiet_NaN(), -1.0f }),
    [] (const auto& info) { return info.param.name; });

struct GainCase
{
    // The expected gains follow (1 - sensitivity * (1 - noteVelocity)) * ampMod. For halfSensitive
    // that is 1 - 0.5 * 0.8 = 0.6; with zero sensitivity the velocity drops out.
    std::string name;
    float sensitivity;
    float noteVelocity;
    float ampMod;
    double expectedGain;
};

class VoiceGain : public ::testing::TestWithParam<GainCase> {};

// Starts the voice itself because playNote always strikes at velocity 1. The pan is centred, so
// the reference level is the single-copy peak times cos 45 degrees, about 0.0124. The tolerance is
// a share of that reference, not of the expected gain, so the silent case still has a usable
// margin.
TEST_P (VoiceGain, VelocityAndAmpModulationScaleTheOutput)
{
    const auto& c = GetParam();
    auto p = plainPatch();
    p.velocity = c.sensitivity;
    ModState mod;
    mod.amp = c.ampMod;

    Voice voice;
    voice.start (69, c.noteVelocity, p, false);
    render (voice, p, 2048, mod);
    const auto out = render (voice, p, 24000, mod);

    const double centred = 0.05 * 0.35 * std::cos (pi * 0.25);
    EXPECT_NEAR (amplitude (out.left), centred * c.expectedGain, centred * 0.01);
}

INSTANTIATE_TEST_SUITE_P (
    Voice, VoiceGain,
    ::testing::Values (
        GainCase { "insensitive", 0.0f, 0.2f, 1.0f, 1.0 },
        GainCase { "halfSensitive", 0.5f, 0.2f, 1.0f, 0.6 },
        GainCase { "fullySensitive", 1.0f, 0.2f, 1.0f, 0.2 },
        GainCase { "fullVelocity", 1.0f, 1.0f, 1.0f, 1.0 },
        GainCase { "ampModulation", 0.5f, 1.0f, 0.5f, 0.5 },
        GainCase { "silencedByModulation", 0.0f, 1.0f, 0.0f, 0.0 }),
    [] (const auto& info) { return info.param.name; });

//==============================================================================
struct CutoffCase
{
    // Each case shifts a 1000 Hz base by octaves. Key tracking counts from note 60, so note 84 at
    // half tracking gives 2 * 0.5 = 1 octave. A full envelope amount spans six octaves, so level
    // 0.5 gives three and 8000 Hz. cutoffMod is in octaves; pitchMod must have no effect.
    std::string name;
    int note;
    float keyTracking;
    float envAmount;
    float envLevel;
    float cutoffMod;
    float pitchMod;
    float expectedCutoff;
};

class VoiceCutoff : public ::testing::TestWithParam<CutoffCase> {};

// Reads the filter coefficients after a single sub-block instead of measuring sound. A separate
// filter set to the expected cutoff supplies the reference, so the test does not repeat the
// coefficient formula.
TEST_P (VoiceCutoff, FollowsKeyEnvelopeAndModulation)
{
    const auto& c = GetParam();
    auto p = plainPatch();
    p.filter_cutoff = 1000.0f;
    p.filter_key = c.keyTracking;
    p.filter_env = c.envAmount;
    p.filter_reso = 0.4f;

    Voice voice;
    voice.start (c.note, 1.0f, p, false);
    // This must come after start and before the render: the cutoff is taken from the level on
    // entry, before the envelope moves on within the block.
    voice.filterEnv.level = c.envLevel; // the level before the sub-block counts
    ModState mod;
    mod.cutoff = c.cutoffMod;
    mod.pitch = c.pitchMod;
    render (voice, p, 32, mod);

    LadderFilter expected;
    expected.setParams (c.expectedCutoff, 0.4f, 0.0f, toInt (FilterMode::Lp24));
    // g gets a small relative tolerance because the voice computes its cutoff while the expected
    // one is a round constant. k is compared exactly further down, since the same resonance goes
    // into both filters.
    EXPECT_NEAR (voice.filterLeft.g, expected.g, expected.g * 1.0e-5f);
    EXPECT_NEAR (voice.filterRight.g, expected.g, expected.g * 1.0e-5f);
    EXPECT_EQ (voice.filterLeft.k, expected.k);
}

INSTANTIATE_TEST_SUITE_P (
    Voice, VoiceCutoff,
    ::testing::Values (
        CutoffCase { "middleC", 60, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1000.0f },
        CutoffCase { "fullTrackingOctaveUp", 72, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 2000.0f },
        CutoffCase { "halfTrackingTwoOctavesUp", 84, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 2000.0f },
        CutoffCase { "noTracking", 96, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1000.0f },
        CutoffCase { "bendDoesNotTrack", 60, 1.0f, 0.0f, 0.0f, 0.0f, 12.0f, 1000.0f },
        CutoffCase { "envelopeThreeOctaves", 60, 0.0f, 1.0f, 0.5f, 0.0f, 0.0f, 8000.0f },
        CutoffCase { "negativeEnvelope", 60, 0.0f, -0.5f, 1.0f, 0.0f, 0.0f, 125.0f },
        CutoffCase { "modulationOctaveDown", 60, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f, 500.0f }),
    [] (const auto& info) { return info.param.name; });

//==============================================================================
struct UnisonCase
{
    // The sign tells which way the copies fan out. With 50.0 the copy at s = -1 is 50 cents flat;
    // with -45.0 the same copy is 45 cents sharp, so oscillator 2 mirrors oscillator 1.
    std::string name;
    int oscillator;
    double centsPerSpread; // detune of the copy at spread s, in cents per unit of s
};

class VoiceUnison : public ::testing::TestWithParam<UnisonCase> {};

TEST_P (VoiceUnison, SevenCopiesSpreadInPitchAndAcrossTheChannels)
{
    const auto& c = GetParam();
    auto p = plainPatch();
    p.osc1_level = c.oscillator == 1 ? 0.02f : 0.0f;
    p.osc2_level = c.oscillator == 2 ? 0.02f : 0.0f;
    p.unison_voices = 7;
    p.unison_detune = 1.0f;
    p.stereo_width = 1.0f;

    const int note = 93; // 1760 Hz: the copies lie about 17 Hz apart
    const auto out = playNote (p, note, 48000);

    // With full width the copies are spread over both channels by different amounts. The sum of
    // the channels contains all seven, so one signal serves the whole pitch check.
    std::vector<float> mono (out.left.size());
    for (size_t i = 0; i < mono.size(); ++i)
        mono[i] = out.left[i] + out.right[i];

    for (int i = 0; i < 7; ++i)
    {
        // Maps the copy index to a spread of -1..1 in steps of one third: copy 0 gives -1, copy 3
        // gives 0 and copy 6 gives 1. For oscillator 1, copy 0 is then expected near 1709.9 Hz.
        // The 4 Hz search range ends well before the neighbouring copies.
        const double s = 2.0 * i / 6.0 - 1.0;
        const double expected = hzOf (note - 69 + c.centsPerSpread * s * 0.01);
        EXPECT_NEAR (peakNear (mono, expected, 4.0, 0.25), expected, 0.75) << "copy " << i;
    }

    // Full width puts the outer copies hard left and hard right.
    const double lowHz = hzOf (note - 69 - std::fabs (c.centsPerSpread) * 0.01);
    const double highHz = hzOf (note - 69 + std::fabs (c.centsPerSpread) * 0.01);
    // The copy at s = -1 sits on the left in both cases. It is the flat one only when the detune
    // per spread is positive, so the sides swap for oscillator 2.
    const bool flatCopyLeft = c.centsPerSpread > 0.0;
    const auto& flatSide = flatCopyLeft ? out.left : out.right;
    const auto& sharpSide = flatCopyLeft ? out.right : out.left;

    // Each outer copy may show up on the opposite channel with at most 1% of the magnitude of the
    // copy that belongs there.
    EXPECT_LT (magnitudeAt (flatSide, highHz), 0.01 * magnitudeAt (flatSide, lowHz));
    EXPECT_LT (magnitudeAt (sharpSide, lowHz), 0.01 * magnitudeAt (sharpSide, highHz));
}

INSTANTIATE_TEST_SUITE_P (
    Voice, VoiceUnison,
    ::testing::Values (UnisonCase { "osc1", 1, 50.0 },
                       UnisonCase { "osc2Mirrored", 2, -45.0 }),
    [] (const auto& info) { return info.param.name; });

TEST (Voice, StereoWidthMovesEnergyBetweenChannels)
{
    // Two copies: at zero width both sit in the centre; at full width the
    // flat copy is alone on the left and the sharp copy alone on the right.
    auto p = plainPatch();
    p.unison_voices = 2;
    p.unison_detune = 1.0f;

    p.stereo_width = 0.0f;
    const auto centred = playNote (p, 69, 24000);
    // Both copies have the same pan at zero width, so the channels must match at each sample even
    // though the two detuned copies beat against each other.
    for (size_t i = 0; i < centred.left.size(); ++i)
        ASSERT_NEAR (centred.left[i], centred.right[i], 1.0e-6f) << i;

    p.stereo_width = 1.0f;
    const auto wide = playNote (p, 69, 48000);
    // Each channel now carries a single sine, so crossings measure it cleanly: about 427.5 Hz on
    // the left and 452.9 Hz on the right.
    EXPECT_NEAR (measureFrequency (wide.left), hzOf (-0.5), 0.1);
    EXPECT_NEAR (measureFrequency (wide.right), hzOf (0.5), 0.1);

    // Half width: each copy is louder on its own side, yet still on both.
    p.stereo_width = 0.5f;
    const auto half = playNote (p, 69, 48000);
    const double flatOnLeft = magnitudeAt (half.left, hzOf (-0.5));
    const double flatOnRight = magnitudeAt (half.right, hzOf (-0.5));
    // At half width the flat copy has pan -0.5, an angle of pi / 8. Its right-to-left ratio is sin
    // / cos = tan(pi / 8), about 0.414.
    EXPECT_NEAR (flatOnRight / flatOnLeft, std::tan (pi / 8.0), 0.02);
}

//==============================================================================
struct SubCase
{
    // subOctave is limited to -2..-1, so 0 acts as -1 and -5 as -2. The expected pitch is the note
    // plus osc1Semi plus the limited offset; osc1Octave is varied to show that it has no part in
    // it.
    std::string name;
    int osc1Octave;
    int osc1Semi;
    int subOctave;
    double expectedHz;
};

class VoiceSub : public ::testing::TestWithParam<SubCase> {};

// Oscillator 1 is muted but its semitone setting must still steer the sub. In followsSemitones, 7
// - 12 = -5 semitones gives about 329.6 Hz, whatever the two octaves set on the oscillator.
TEST_P (VoiceSub, FollowsOscillatorOneWithoutItsOctave)
{
    const auto& c = GetParam();
    auto p = plainPatch();
    p.osc1_level = 0.0f;
    p.sub_level = 0.05f;
    p.osc1_octave = c.osc1Octave;
    p.osc1_semi = c.osc1Semi;
    p.sub_octave = c.subOctave;

    const auto out = playNote (p, 69, 48000);
    EXPECT_NEAR (measureFrequency (out.left), c.expectedHz, c.expectedHz * 2.0e-4);
}

INSTANTIATE_TEST_SUITE_P (
    Voice, VoiceSub,
    ::testing::Values (
        SubCase { "oneOctaveDown", 0, 0, -1, 220.0 },
        SubCase { "ignoresOscillatorOctave", 1, 0, -1, 220.0 },
        SubCase { "twoOctavesDown", -1, 0, -2, 110.0 },
        SubCase { "followsSemitones", 2, 7, -1, hzOf (7.0 - 12.0) },
        SubCase { "offsetAboveRangeIsOneOctave", 0, 0, 0, 220.0 },
        SubCase { "offsetBelowRangeIsTwoOctaves", 0, 0, -5, 110.0 }),
    [] (const auto& info) { return info.param.name; });

TEST (Voice, SubPhaseStaysInOneCycleAtTheHighestPitch)
{
    // Note 127, +12 semitones, +100 cents and a full bend of 24 semitones put
    // the sub above the sample rate; its phase must still wrap.
    auto p = plainPatch();
    p.osc1_level = 0.0f;
    p.sub_level = 0.5f;
    p.sub_shape = 1.0f;
    p.osc1_semi = 12;
    p.osc1_fine = 100.0f;
    ModState mod;
    // The pitch adds up to 127 + 12 + 1 + 24 = 164. One octave below that is about 53 kHz, or 1.1
    // cycles per sample, so subtracting 1 once per sample would not bring the phase back into
    // range.
    mod.pitch = 24.0f;

    test::ScopedFlushDenormals ftz;
    Voice voice;
    voice.start (127, 1.0f, p, false);
    // The buffers are not cleared between blocks. An infinity or NaN from an early block therefore
    // stays in the sum, and the one check at the end covers the whole run.
    float left[32] = {}, right[32] = {};

    for (int block = 0; block < 300; ++block)
    {
        voice.render (left, right, 32, p, mod);
        ASSERT_GE (voice.subPhase, 0.0f) << block;
        ASSERT_LT (voice.subPhase, 1.0f) << block;
    }

    for (int j = 0; j < 32; ++j)
        EXPECT_TRUE (std::isfinite (left[j]) && std::isfinite (right[j]));
}

//==============================================================================
TEST (Voice, SawIsBandLimited)
{
    // A 5 kHz saw at 48 kHz: its aliases fall between the harmonics. Compare
    // the share of energy away from the harmonics with that of a naive saw
    // through the same filter.
    auto p = plainPatch();
    p.osc1_morph = 2.0f;
    p.osc1_fine = 7.64f; // note 111 + 7.64 cents is 5000 Hz
    // At 5000 Hz the harmonics below half the sample rate are 5, 10, 15 and 20 kHz. The sixth, 30
    // kHz, folds to 18 kHz, so aliases land clear of the harmonics and can be told apart by
    // frequency.
    const double hz = hzOf (111.0764 - 69.0);

    const int n = 4800; // 10 Hz bins
    const auto voiceOut = playNote (p, 111, n);

    std::vector<float> naive (n);
    {
        test::ScopedFlushDenormals ftz;
        LadderFilter filter;
        // The same cutoff, resonance and drive as the plain patch, so the difference between the
        // two spectra comes from the oscillators.
        filter.setParams (20000.0f, 0.0f, 0.0f, toInt (FilterMode::Lp24));
        const auto inc = static_cast<float> (hz / sampleRate);
        float phase = 0.0f;
        for (int i = 0; i < n + 2048; ++i)
        {
            // The input has the level of one centred copy, which keeps the filter in its linear
            // range. The overall scale does not matter later, because the comparison uses a ratio
            // of energies.
            const float y = filter.process ((2.0f * phase - 1.0f) * 0.05f * 0.7071f);
            // Drops the same 2048 settling samples that playNote drops.
            if (i >= 2048)
                naive[static_cast<size_t> (i - 2048)] = y;
            phase += inc;
            if (phase >= 1.0f)
                phase -= 1.0f;
        }
    }

    // Hann-windowed DFT by table: bin frequencies are whole multiples of
    // the sample rate over n.
    std::vector<double> cosTable (n), sinTable (n), window (n);
    for (int i = 0; i < n; ++i)
    {
        cosTable[static_cast<size_t> (i)] = std::cos (2.0 * pi * i / n);
        sinTable[static_cast<size_t> (i)] = std::sin (2.0 * pi * i / n);
        window[static_cast<size_t> (i)] = 0.5 - 0.5 * cosTable[static_cast<size_t> (i)];
    }

    const auto offHarmonicShare = [&] (const std::vector<float>& x)
    {
        double harmonic = 0.0, other = 0.0;
        // Starting at bin 3 leaves out a constant offset, which the Hann window spreads into the
        // bin next to zero.
        for (int bin = 3; bin < n / 2; ++bin)
        {
            double re = 0.0, im = 0.0;
            for (int i = 0; i < n; ++i)
            {
                // The tables hold one full cycle of n steps, so the angle index wraps: bin 500 at
                // sample 10 gives 5000 % 4800 = 200. This avoids a sine and cosine call for each
                // of the millions of products.
                const auto k = static_cast<size_t> ((static_cast<long> (bin) * i) % n);
                const double v = window[static_cast<size_t> (i)] * x[static_cast<size_t> (i)];
                re += v * cosTable[k];
                im -= v * sinTable[k];
            }

            const double f = bin * static_cast<double> (sampleRate) / n;
            // Rounds to the closest multiple of the saw's pitch. Bin 1001 at 10010 Hz lies 10 Hz
            // from the second harmonic and counts as harmonic; 18000 Hz lies 2000 Hz from the
            // fourth and counts as other. Near 2000 Hz the nearest multiple is 0, which is no
            // harmonic, hence the test for a positive value.
            const double nearest = std::round (f / hz) * hz;
            (nearest > 0.0 && std::fabs (f - nearest) <= 40.0 ? harmonic : other) += re * re + im * im;
        }
        return other / (harmonic + other);
    };

    const double bandLimited = offHarmonicShare (voiceOut.left);
    const double plain = offHarmonicShare (naive);
    // The voice may have at most a tenth of the naive saw's share of off-harmonic energy. A
    // relative bound avoids tying the test to an absolute noise floor.
    EXPECT_LT (bandLimited, 0.1 * plain) << "band-limited " << bandLimited << ", naive " << plain;
}

//==============================================================================
uint32_t advanced (uint32_t state, int draws)
{
    // The state is taken by value, so the caller's generator is left alone. The tests use it to
    // predict where a voice's generator must stand after a known number of draws.
    for (int i = 0; i < draws; ++i)
        xorshift32 (state);
    return state;
}

// A voice that has been sounding for a while, with settled filter states.
Voice soundingVoice (const EngineParams& p)
{
    // Returned by value, so a test can keep one copy as the snapshot and change another.
    Voice voice;
    voice.start (60, 0.8f, p, false);
    render (voice, p, 4096);
    return voice;
}

TEST (Voice, StartDrawsAllFourteenPhasesWhateverTheUnisonCount)
{
    for (int unison : { 1, 4, 7 })
    {
        auto p = plainPatch();
        p.unison_voices = unison;
        Voice voice;
        voice.start (64, 1.0f, p, false);

        // Seven copies on two oscillators make 14 draws, taken even for copies that are not
        // playing. The generator's position after start, and so the noise that follows, therefore
        // does not depend on the unison count.
        EXPECT_EQ (voice.noiseRng, advanced (0x12345678u, 14)) << unison;
        for (int i = 0; i < Voice::maxUnison; ++i)
        {
            EXPECT_GT (voice.osc1Phase[i], 0.0f) << unison << " copy " << i;
            EXPECT_LT (voice.osc1Phase[i], 1.0f);
            EXPECT_GT (voice.osc2Phase[i], 0.0f);
            EXPECT_LT (voice.osc2Phase[i], 1.0f);
        }
        EXPECT_NE (voice.osc1Phase[6], voice.osc2Phase[6]);
    }
}

TEST (Voice, LegatoStartOnASoundingVoiceChangesOnlyThePitchTarget)
{
    auto p = plainPatch();
    p.osc2_level = 0.05f;
    p.analog_drift = 1.0f;
    const Voice before = soundingVoice (p);

    Voice voice = before;
    // Set by hand so that the check below proves the legato start clears it.
    voice.released = true;
    voice.start (67, 0.3f, p, true);

    EXPECT_EQ (voice.note, 67);
    EXPECT_EQ (voice.targetPitch, 67.0f);
    EXPECT_EQ (voice.currentPitch, 67.0f); // glide off: the pitch jumps
    EXPECT_EQ (voice.velocity, 0.3f);
    EXPECT_FALSE (voice.released);
    EXPECT_EQ (voice.age, 0u);

    // Phases, drift, generators, filters and envelopes carry on untouched.
    EXPECT_EQ (0, std::memcmp (voice.osc1Phase, before.osc1Phase, sizeof (voice.osc1Phase)));
    // Compares the phases of all copies bit by bit, including those the patch does not play.
    EXPECT_EQ (0, std::memcmp (voice.osc2Phase, before.osc2Phase, sizeof (voice.osc2Phase)));
    EXPECT_EQ (0, std::memcmp (voice.osc1Drift, before.osc1Drift, sizeof (voice.osc1Drift)));
    EXPECT_EQ (voice.subPhase, before.subPhase);
    EXPECT_EQ (voice.noiseRng, before.noiseRng);
    EXPECT_EQ (voice.driftRng, before.driftRng);
    EXPECT_EQ (voice.filterLeft.s1, before.filterLeft.s1);
    EXPECT_EQ (voice.filterRight.s4, before.filterRight.s4);
    EXPECT_EQ (voice.ampEnv.stage, before.ampEnv.stage);
    EXPECT_EQ (voice.ampEnv.level, before.ampEnv.level);
    EXPECT_EQ (voice.filterEnv.stage, before.filterEnv.stage);
}

TEST (Voice, LegatoStartWithGlideMovesThePitchOverTheFollowingBlocks)
{
    auto p = plainPatch();
    p.glide = 20.0f;
    Voice voice = soundingVoice (p);
    voice.start (72, 1.0f, p, true);
    // Right after start the pitch is still the old one; only rendering moves it. The ten blocks
    // below last about 6.7 ms, a third of the 20 ms time constant, so the pitch must rise each
    // time without reaching 72.
    EXPECT_EQ (voice.currentPitch, 60.0f);

    float previous = voice.currentPitch;
    for (int block = 0; block < 10; ++block)
    {
        render (voice, p, 32);
        EXPECT_GT (voice.currentPitch, previous) << block;
        EXPECT_LT (voice.currentPitch, 72.0f) << block;
        previous = voice.currentPitch;
    }

    // Ten time constants later it has arrived, and it sounds there.
    render (voice, p, 9600);
    // 9600 samples are 200 ms. The remaining distance shrinks to at most 12 * exp(-10), about
    // 0.0005 semitones, which is inside the tolerance.
    EXPECT_NEAR (voice.currentPitch, 72.0f, 1.0e-3f);
    EXPECT_NEAR (measureFrequency (render (voice, p, 24000).left), hzOf (3.0), 0.1);
}

TEST (Voice, LegatoStartOnAnIdleVoiceIsAFullStart)
{
    auto p = plainPatch();
    p.glide = 200.0f;
    Voice voice;
    // Legato is requested, but there is no sounding note to continue. The long glide makes the
    // check meaningful: a legato path would leave the pitch short of 72.
    voice.start (72, 1.0f, p, true);

    EXPECT_EQ (voice.currentPitch, 72.0f); // no glide from silence
    EXPECT_EQ (voice.ampEnv.stage, toInt (EnvelopeStage::Attack));
    EXPECT_EQ (voice.filterEnv.stage, toInt (EnvelopeStage::Attack));
    EXPECT_EQ (voice.noiseRng, advanced (0x12345678u, 14));
}

TEST (Voice, RetriggerKeepsFilterStatesAndEnvelopeLevelsButResetsPhases)
{
    auto p = plainPatch();
    p.sub_level = 0.05f;
    p.aenv_sustain = 0.6f;
    const Voice before = soundingVoice (p);
    // With a zero state, keeping and clearing would look the same, so the test insists on nonzero
    // values first.
    ASSERT_NE (before.filterLeft.s1, 0.0f);
    ASSERT_NE (before.subPhase, 0.0f);

    Voice voice = before;
    voice.start (62, 1.0f, p, false);

    EXPECT_EQ (voice.filterLeft.s1, before.filterLeft.s1);
    EXPECT_EQ (voice.filterLeft.s3, before.filterLeft.s3);
    EXPECT_EQ (voice.filterRight.s2, before.filterRight.s2);
    // The attack begins at the level the old note had reached, not at zero. The sustain of 0.6
    // keeps that level apart from both 0 and 1.
    EXPECT_EQ (voice.ampEnv.level, before.ampEnv.level);
    EXPECT_EQ (voice.ampEnv.stage, toInt (EnvelopeStage::Attack));
    EXPECT_EQ (voice.filterEnv.stage, toInt (EnvelopeStage::Attack));
    EXPECT_EQ (voice.subPhase, 0.0f);
    // The generator carries on from its current state and is not seeded again, so a repeated note
    // gets new phases.
    EXPECT_EQ (voice.noiseRng, advanced (before.noiseRng, 14));
    EXPECT_NE (voice.osc1Phase[0], before.osc1Phase[0]);
    EXPECT_EQ (voice.currentPitch, 62.0f);
}

TEST (Voice, StartFromIdleClearsTheFilterStates)
{
    auto p = plainPatch();
    p.aenv_release = 1.0f;
    Voice voice = soundingVoice (p);
    voice.ampEnv.release();
    voice.filterEnv.release();
    render (voice, p, 2048);
    // Both conditions are needed: the envelope has finished within the 2048 samples, yet the
    // filter still holds a remainder that start has to clear.
    ASSERT_TRUE (voice.ampEnv.isIdle());
    ASSERT_NE (voice.filterLeft.s1, 0.0f);

    voice.start (60, 1.0f, p, false);

    for (const auto* f : { &voice.filterLeft, &voice.filterRight })
    {
        EXPECT_EQ (f->s1, 0.0f);
        EXPECT_EQ (f->s2, 0.0f);
        EXPECT_EQ (f->s3, 0.0f);
        EXPECT_EQ (f->s4, 0.0f);
    }
}

TEST (Voice, IdleVoiceAddsNothingAndDoesNotAge)
{
    auto p = plainPatch();
    p.aenv_release = 1.0f;
    // Full noise makes a mistake visible: an idle voice that still rendered would change the
    // buffers and advance its noise generator.
    p.noise_level = 1.0f;

    Voice fresh;
    Voice finished = soundingVoice (p);
    finished.ampEnv.release();
    finished.filterEnv.release();
    render (finished, p, 2048);
    ASSERT_TRUE (finished.ampEnv.isIdle());

    // Covers both ways of being idle, never started and run to the end of its release.
    for (Voice* voice : { &fresh, &finished })
    {
        const Voice before = *voice;
        // Nonzero contents, different on each side, reveal a voice that clears or overwrites the
        // buffers as well as one that adds to them.
        std::vector<float> left (64, 0.25f), right (64, -0.25f);
        voice->render (left.data(), right.data(), 32, p, {});
        voice->render (left.data() + 32, right.data() + 32, 32, p, {});

        EXPECT_EQ (left, std::vector<float> (64, 0.25f));
        EXPECT_EQ (right, std::vector<float> (64, -0.25f));
        EXPECT_EQ (voice->age, before.age);
        EXPECT_EQ (voice->noiseRng, before.noiseRng);
        EXPECT_EQ (voice->driftRng, before.driftRng);
        EXPECT_EQ (voice->osc1Phase[0], before.osc1Phase[0]);
        EXPECT_EQ (voice->filterLeft.s1, before.filterLeft.s1);
    }
}

TEST (Voice, RenderAgesBySubBlockAndAddsIntoTheBuffers)
{
    auto p = plainPatch();
    Voice voice;
    voice.start (69, 1.0f, p, false);

    // Adding into a buffer equals the rendered signal plus what was there.
    Voice twin = voice;
    // The twin was copied after start and so has the same phases and envelopes. Any difference
    // between the two outputs can come only from the initial contents. The right channel goes to a
    // shared scratch buffer and is not checked.
    std::vector<float> added (32, 0.5f), alone (32, 0.0f), scratch (32, 0.0f);
    voice.render (added.data(), scratch.data(), 32, p, {});
    twin.render (alone.data(), scratch.data(), 32, p, {});

    for (int j = 0; j < 32; ++j)
        EXPECT_FLOAT_EQ (added[static_cast<size_t> (j)], 0.5f + alone[static_cast<size_t> (j)]) << j;

    // A block shorter than 32 ages the voice by its real length: 32 + 17 = 49.
    voice.render (added.data(), scratch.data(), 17, p, {});
    EXPECT_EQ (voice.age, 49u);
}

TEST (Voice, FullPatchRendersFiniteAudioWithoutAllocating)
{
    auto p = plainPatch();
    p.osc1_morph = 2.5f;
    p.osc2_morph = 3.7f;
    p.osc1_level = 0.8f;
    p.osc2_level = 0.8f;
    p.sub_level = 1.0f;
    p.sub_shape = 0.5f;
    p.noise_level = 1.0f;
    p.unison_voices = 7;
    p.unison_detune = 1.0f;
    p.stereo_width = 1.0f;
    p.analog_drift = 1.0f;
    p.filter_reso = 1.0f;
    p.filter_drive = 1.0f;
    p.filter_env = 1.0f;
    p.glide = 100.0f;

    test::ScopedFlushDenormals ftz;
    Voice voice;
    voice.start (40, 1.0f, p, false);
    // As the output piles up over all blocks, the finite check after the loop also catches a bad
    // value from any earlier one.
    float left[32] = {}, right[32] = {};
    ModState mod;
    mod.morph = 0.4f;
    mod.cutoff = 2.0f;

    // Counting starts after the setup, and the loop calls the voice directly because the render
    // helper allocates its result vectors. The legato start at block 100 falls inside the counted
    // stretch, so it must not allocate either.
    test::ScopedAllocationCounter allocations;
    for (int block = 0; block < 200; ++block)
    {
        if (block == 100)
            voice.start (88, 0.7f, p, true);
        voice.render (left, right, 32, p, mod);
    }
    EXPECT_EQ (allocations.count(), 0u);

    for (int j = 0; j < 32; ++j)
        EXPECT_TRUE (std::isfinite (left[j]) && std::isfinite (right[j])) << j;
    // With full drift over 6400 samples, the drift value of each copy must still lie within -1..1.
    for (int i = 0; i < Voice::maxUnison; ++i)
    {
        EXPECT_GE (voice.osc1Drift[i], -1.0f);
        EXPECT_LE (voice.osc1Drift[i], 1.0f);
    }
}

} // namespace
} // namespace brixolan
