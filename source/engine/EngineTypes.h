/*
 * Defines the plain records and integer codes that carry settings into the engine and readings out
 * of it. The engine's setParams copies a whole EngineParams, a HostPosition comes with each
 * process call, a ModState takes one sub-block's modulation to the voices, and ArpEvent entries
 * cut a block at note boundaries. EngineMeters carries values the other way. Choices travel as
 * int32_t, so a switch on them has to cope with a number that matches no enumerator.
 */
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace brixolan
{

// The engine's integer settings. Each enumerator equals the parameter's
// choice index; the records hold them as plain 32-bit integers.
enum class VoiceMode : int32_t { Poly = 0, Mono = 1, Legato = 2 };

// LadderFilter plays a number outside this list as Lp24.
enum class FilterMode : int32_t { Lp24 = 0, Lp12 = 1, Bp12 = 2, Hp24 = 3 };

// Lfo::tick plays a number outside this list as a sine.
enum class LfoShape : int32_t { Sine = 0, Triangle = 1, Saw = 2, Square = 3, SampleAndHold = 4 };

enum class LfoDestination : int32_t { Pitch = 0, Cutoff = 1, Morph = 2, Amp = 3, Pan = 4 };

enum class ArpMode : int32_t { Up = 0, Down = 1, UpDown = 2, Random = 3, AsPlayed = 4 };

enum class ArpRate : int32_t
{
    Quarter = 0,
    Eighth = 1,
    EighthTriplet = 2,
    Sixteenth = 3,
    SixteenthTriplet = 4,
    ThirtySecond = 5
};

// The order is also the index into the table in delayDivisionFraction, so a new or moved entry
// needs the same change there, along with its upper clamp of 4.
enum class DelayDivision : int32_t
{
    Quarter = 0,
    DottedEighth = 1,
    Eighth = 2,
    EighthTriplet = 3,
    Sixteenth = 4
};

// Being constexpr, the result can stand in a case label, as in applyLfo, and in the default values
// below.
template <typename Enum>
constexpr int32_t toInt (Enum e) noexcept { return static_cast<int32_t> (e); }

static constexpr int numSteps = 16;

// One complete set of sound settings, handed to the engine once per block.
// Field names equal the parameter IDs; the defaults are the record's own
// (several differ from the parameters' defaults).
struct EngineParams
{
    float osc1_morph = 2.0f;
    float osc1_pw = 0.5f;
    int32_t osc1_octave = 0;
    int32_t osc1_semi = 0;
    float osc1_fine = 0.0f;
    float osc1_level = 0.8f;
    float osc2_morph = 2.0f;
    float osc2_pw = 0.5f;
    int32_t osc2_octave = 0;
    int32_t osc2_semi = 0;
    float osc2_fine = 0.0f;
    float osc2_level = 0.8f;
    float sub_level = 0.0f;
    float sub_shape = 0.0f;
    int32_t sub_octave = -1;
    float noise_level = 0.0f;
    int32_t unison_voices = 1;
    float unison_detune = 0.15f;
    float stereo_width = 0.5f;
    float analog_drift = 0.1f;
    float glide = 0.0f;
    // A change of this value makes setParams release every voice and forget the stacked mono keys.
    int32_t voice_mode = toInt (VoiceMode::Poly);
    float filter_cutoff = 2000.0f;
    float filter_reso = 0.2f;
    float filter_drive = 0.0f;
    float filter_env = 0.3f;
    float filter_key = 0.5f;
    int32_t filter_mode = toInt (FilterMode::Lp24);
    float fenv_attack = 5.0f;
    float fenv_decay = 400.0f;
    float fenv_sustain = 0.3f;
    float fenv_release = 400.0f;
    float aenv_attack = 5.0f;
    float aenv_decay = 300.0f;
    float aenv_sustain = 0.8f;
    float aenv_release = 400.0f;
    float velocity = 0.5f;
    float lfo1_rate = 1.0f;
    // The engine adds the mod wheel to this depth and limits the sum to 0..1, so at 0 the wheel
    // alone still brings in LFO 1.
    float lfo1_amount = 0.0f;
    int32_t lfo1_shape = toInt (LfoShape::Sine);
    int32_t lfo1_dest = toInt (LfoDestination::Cutoff);
    float lfo2_rate = 1.0f;
    float lfo2_amount = 0.0f;
    int32_t lfo2_shape = toInt (LfoShape::Sine);
    int32_t lfo2_dest = toInt (LfoDestination::Cutoff);
    float tube_drive = 0.3f;
    float tube_bias = 0.2f;
    float tube_warmth = 0.5f;
    float tube_mix = 1.0f;
    bool od_on = false;
    float od_drive = 0.4f;
    float od_tone = 0.6f;
    float od_level = 0.7f;
    bool fuzz_on = false;
    float fuzz_amount = 0.5f;
    float fuzz_tone = 0.5f;
    float fuzz_level = 0.5f;
    bool eq_on = true;
    float eq_low = 0.0f;
    float eq_mid = 0.0f;
    float eq_mid_freq = 1000.0f;
    float eq_high = 0.0f;
    bool comp_on = false;
    float comp_threshold = -18.0f;
    float comp_ratio = 3.0f;
    float comp_attack = 10.0f;
    float comp_release = 150.0f;
    float comp_makeup = 0.0f;
    bool chorus_on = false;
    float chorus_rate = 0.6f;
    float chorus_depth = 0.4f;
    float chorus_mix = 0.4f;
    bool delay_on = false;
    // In milliseconds. 375 equals a dotted eighth at 120 BPM (500 ms x 0.75), so the free and the
    // synced default agree at that tempo.
    float delay_time = 375.0f;
    float delay_feedback = 0.35f;
    float delay_mix = 0.25f;
    bool delay_sync = true;
    int32_t delay_division = toInt (DelayDivision::DottedEighth);
    bool reverb_on = false;
    float reverb_size = 0.6f;
    float reverb_damp = 0.4f;
    float reverb_mix = 0.25f;
    bool arp_on = false;
    int32_t arp_mode = toInt (ArpMode::Up);
    int32_t arp_rate = toInt (ArpRate::Sixteenth);
    int32_t arp_octaves = 1;
    float arp_gate = 0.6f;
    float arp_swing = 0.0f;
    bool arp_latch = false;
    bool steps[numSteps] = { true, true, true, true, true, true, true, true,
                             true, true, true, true, true, true, true, true };
    int32_t seq_length = 16;
    // Also the tempo handed to the effects whenever the host position is not valid.
    float arp_tempo = 120.0f;
    float master_volume = -6.0f;
    // Multiplied by the pitch bend: a bend of 0.5 with a range of 2 gives a pitch offset of 1.
    float bend_range = 2.0f;
};

// Timing of one rendered segment.
struct HostPosition
{
    double bpm = 120.0;
    double ppqPosition = 0.0;
    bool isPlaying = false;
    // While false, process ignores bpm for the effects and takes arp_tempo instead.
    bool valid = false;
};

// The engine's published values: one writer (the audio thread), relaxed
// atomics, read field by field by the editor's timers.
struct EngineMeters
{
    std::atomic<float> tubeGlow { 0.0f };
    std::atomic<float> peakLeft { 0.0f };
    std::atomic<float> peakRight { 0.0f };
    std::atomic<float> compGainReductionDb { 0.0f };
    // -1 means that no step is shown; process stores it in each block rendered with the
    // arpeggiator off.
    std::atomic<int32_t> arpStep { -1 };
    std::atomic<int32_t> activeVoices { 0 };

    EngineMeters() = default;
    EngineMeters (const EngineMeters&) = delete;
    EngineMeters& operator= (const EngineMeters&) = delete;
};

// Modulation offsets of one sub-block of at most 32 samples.
struct ModState
{
    float pitch = 0.0f;
    float cutoff = 0.0f;
    float morph = 0.0f;
    // A factor, so its neutral value is 1; the other fields are sums that start from 0.
    float amp = 1.0f;
    float pan = 0.0f;
};

// One arpeggiator note event inside the current rendered range.
struct ArpEvent
{
    // Counted from the start of the buffer given to process, which renders up to this sample
    // before it applies the event.
    int32_t sampleOffset = 0;
    bool noteOn = false;
    int32_t note = 0;
    float velocity = 0.0f;
};

// These records must stay copyable as raw bytes: a member such as std::string or std::vector would
// stop the build here, before a copy could allocate on the audio thread.
static_assert (std::is_trivially_copyable_v<EngineParams>);
static_assert (std::is_trivially_copyable_v<HostPosition>);
static_assert (std::is_trivially_copyable_v<ModState>);
static_assert (std::is_trivially_copyable_v<ArpEvent>);
static_assert (! std::is_copy_constructible_v<EngineMeters>);
// Lock-free atomics mean that the audio thread cannot be held up by a lock while the editor reads
// a meter.
static_assert (std::atomic<float>::is_always_lock_free && std::atomic<int32_t>::is_always_lock_free);

} // namespace brixolan
