/*
 * Renders voices, effects and whole engine blocks by working directly on the state inside the
 * objects passed in. A block clears its buffers, adds the voices in stretches cut at arpeggiator
 * events and at the sub-block limit, then runs the effects chain in place over the full length.
 * Phases, filter memories, random states and smoothed gains carry over from call to call. A
 * comparison therefore needs two separate objects that start in the same state, and the order of
 * random draws and filter steps matters.
 */
#include "ReferenceRender.h"

#include "DspMath.h"
#include "Oscillator.h"

#include <cmath>

namespace brixolan::test
{
namespace
{
    // Keeps a phase step, in cycles per sample, within 0 to 0.45. The negated test also turns NaN
    // into 0, which leaves the phase standing still.
    float limitIncrement (float increment)
    {
        if (! (increment > 0.0f))
            return 0.0f;
        return increment < 0.45f ? increment : 0.45f;
    }

    // Clamps to -1 to 1; NaN fails the first comparison and becomes -1.
    float limitUnit (float value)
    {
        if (! (value >= -1.0f))
            return -1.0f;
        return value > 1.0f ? 1.0f : value;
    }

    // One subtraction is enough to wrap because the phase starts below 1 and the step is below 1:
    // 0.8 plus 0.45 gives 1.25, then 0.25.
    float advance (float phase, float inc)
    {
        phase += inc;
        if (phase >= 1.0f)
            phase -= 1.0f;
        return phase;
    }

    // Runs the shaper at twice the sample rate, on a point halfway to the previous driven sample
    // and then on the sample itself. The peak is taken before shaping and raised in place, so
    // passing the same variable for both channels yields the louder one.
    void referenceTubeChannel (const TubeStage& tube, TubeStage::Channel& c, float* buffer, int32_t n, float& peak)
    {
        // Lowers the level as drive rises: 1 at drive 0, about 0.36 at drive 1.
        const float trim = 1.0f / (1.0f + 1.8f * tube.drive);

        for (int32_t i = 0; i < n; ++i)
        {
            const float dry = buffer[i];
            const float u = c.shelf.process (dry) * tube.driveGain;
            const float magnitude = std::fabs (u);
            if (magnitude > peak)
                peak = magnitude;

            // The midpoint needs the previous driven sample, so prevDriven is overwritten after it
            // has been read.
            const float mid = (u + c.prevDriven) * 0.5f;
            c.prevDriven = u;

            const float a1 = onePoleLowPass (mid, c.upS, c.upG);
            // The result is dropped on purpose: the call is needed to move downS on by the half
            // step, and the output keeps the second of the two filtered values.
            onePoleLowPass (TubeStage::shape (a1, tube.bias), c.downS, c.downG);

            const float a2 = onePoleLowPass (u, c.upS, c.upG);
            const float d = onePoleLowPass (TubeStage::shape (a2, tube.bias), c.downS, c.downG);

            const float blocked = dcBlock (d, c.dcX1, c.dcY1, c.dcR);
            const float out = onePoleLowPass (blocked, c.toneS, c.toneG) * trim;

            buffer[i] = (out - dry) * tube.mix + dry;
        }
    }

    // Splits the signal into a low part and the remainder, and drives the low part far less: with
    // a preGain of 10 the lows get a gain of 2 and the highs 10.
    void referenceOverdriveChannel (const Overdrive& od, Overdrive::Channel& c, float* buffer, int32_t n)
    {
        const float lowGain = 1.0f + 0.1f * od.preGain;

        for (int32_t i = 0; i < n; ++i)
        {
            const float x = buffer[i];
            const float low = onePoleLowPass (x, c.splitS, c.splitG);
            const float high = x - low;
            // The 0.1 offset makes the clipping uneven between positive and negative swings. The
            // constant subtracted on the next line is close to tanh (0.1), so silence comes out
            // near zero before the DC blocker.
            const float v = low * lowGain + od.preGain * high + 0.1f;
            const float s = fastTanh (v) - 0.09970469f;
            const float blocked = dcBlock (s, c.dcX1, c.dcY1, c.dcR);
            buffer[i] = onePoleLowPass (blocked, c.toneS, c.toneG) * od.outGain;
        }
    }

    void referenceFuzzChannel (const Fuzz& fuzz, Fuzz::Channel& c, float* buffer, int32_t n)
    {
        for (int32_t i = 0; i < n; ++i)
        {
            const float x = buffer[i];
            // Subtracting the low-passed signal leaves a high-pass, so the lows are thinned out
            // before the gain and the clipper.
            const float h = (x - onePoleLowPass (x, c.hpS, c.hpG)) * fuzz.gain;
            const float blocked = dcBlock (Fuzz::clip (h), c.dcX1, c.dcY1, c.dcR);
            buffer[i] = onePoleLowPass (blocked, c.toneS, c.toneG) * fuzz.outGain;
        }
    }

    void referenceVoices (SynthEngine& engine, float* left, float* right, int32_t numSamples)
    {
        for (int32_t offset = 0; offset < numSamples; offset += SynthEngine::maxSubBlock)
        {
            const int32_t len = numSamples - offset < SynthEngine::maxSubBlock ? numSamples - offset
                                                                               : SynthEngine::maxSubBlock;
            // Modulation is computed once per sub-block, ahead of the voices, and all voices share
            // it. Sub-blocks are counted from the start of this call, so the way a caller splits a
            // block also moves the points where modulation changes.
            const ModState mod = engine.computeModulation (len);

            for (auto& v : engine.voices)
                renderVoiceReference (v, left + offset, right + offset, len, engine.params, mod);
        }
    }
} // namespace

// Pitch, drift, cutoff and pan are worked out once per call and held for all n samples, while
// phases, envelopes, noise and filters move per sample. The result is added to the buffers, so the
// caller has to clear them first.
void renderVoiceReference (Voice& v, float* left, float* right, int32_t n,
                           const EngineParams& params, const ModState& mod)
{
    if (v.ampEnv.isIdle())
        return;

    // A negative count would turn into a huge unsigned number, hence the guard.
    v.age += static_cast<uint64_t> (n > 0 ? n : 0);

    v.ampEnv.setParams (params.aenv_attack, params.aenv_decay, params.aenv_sustain, params.aenv_release);
    v.filterEnv.setParams (params.fenv_attack, params.fenv_decay, params.fenv_sustain, params.fenv_release);

    // Covers n samples of an exponential approach in one step, with glide as the time constant in
    // milliseconds. At 48 kHz, a glide of 100 and n of 32 leave exp (-32 / 4800), about 99.3 %, of
    // the distance. Zero or less jumps to the target.
    if (params.glide > 0.0f)
        v.currentPitch = std::exp (-static_cast<float> (n) / (params.glide * 0.001f * v.sampleRate))
                             * (v.currentPitch - v.targetPitch) + v.targetPitch;
    else
        v.currentPitch = v.targetPitch;

    // All maxUnison copies draw, oscillator 1 before oscillator 2, even when fewer of them sound.
    // The random sequence thus does not depend on the unison setting.
    for (int i = 0; i < Voice::maxUnison; ++i)
    {
        v.osc1Drift[i] = limitUnit (v.osc1Drift[i] * 0.995f + bipolarRandom (v.driftRng) * 0.08f);
        v.osc2Drift[i] = limitUnit (v.osc2Drift[i] * 0.995f + bipolarRandom (v.driftRng) * 0.08f);
    }

    // The exponent counts octaves: with filter_key at 1, pitch 72 doubles the cutoff, and a full
    // envelope at filter_env 1 adds six octaves. The envelope level is the one left by the
    // previous call, since it is advanced further down.
    const float cutoff = params.filter_cutoff
                       * std::exp2 ((v.currentPitch - 60.0f) * params.filter_key / 12.0f
                                    + params.filter_env * 6.0f * v.filterEnv.level + mod.cutoff);
    v.filterLeft.setParams (cutoff, params.filter_reso, params.filter_drive, params.filter_mode);
    v.filterRight.setParams (cutoff, params.filter_reso, params.filter_drive, params.filter_mode);

    int unison = params.unison_voices < 2 ? 1 : params.unison_voices;
    if (unison > Voice::maxUnison)
        unison = Voice::maxUnison;
    // Scales the summed copies by the inverse root of their number, so four copies are each
    // halved.
    const float norm = 1.0f / std::sqrt (static_cast<float> (unison));

    const float base = v.currentPitch + mod.pitch;
    const float octave1 = 12.0f * static_cast<float> (params.osc1_octave);
    const float octave2 = 12.0f * static_cast<float> (params.osc2_octave);
    // Float addition rounds at each step, so regrouping these terms can change the last bits of
    // the pitch.
    const float pitch1 = static_cast<float> (params.osc1_semi) + (octave1 + base) + 0.01f * params.osc1_fine;
    const float pitch2 = octave2 + base + static_cast<float> (params.osc2_semi) + 0.01f * params.osc2_fine;

    float f1[Voice::maxUnison], f2[Voice::maxUnison], gainL[Voice::maxUnison], gainR[Voice::maxUnison];

    for (int i = 0; i < unison; ++i)
    {
        // Spreads the copies evenly from -1 to 1, for example -1, 0 and 1 for three. A single copy
        // takes 0, which also avoids dividing by zero.
        const float s = unison >= 2 ? 2.0f * static_cast<float> (i) / static_cast<float> (unison - 1) - 1.0f : 0.0f;
        const float cents1 = 6.0f * params.analog_drift * v.osc1Drift[i] + 50.0f * params.unison_detune * s;
        // Oscillator 2 is detuned the opposite way and slightly less: at full detune the outermost
        // copy gets +50 cents on oscillator 1 and -45 here.
        const float cents2 = 6.0f * params.analog_drift * v.osc2Drift[i] - 0.9f * 50.0f * params.unison_detune * s;
        f1[i] = 440.0f * std::exp2 ((cents1 * 0.01f + pitch1 - 69.0f) / 12.0f);
        f2[i] = 440.0f * std::exp2 ((cents2 * 0.01f + pitch2 - 69.0f) / 12.0f);

        const float pan = limitUnit (params.stereo_width * s + mod.pan);
        // Maps pan to an angle from 0 to a quarter turn, so the squared gains add up to 1.
        // Clamping the pan first keeps the gains from going negative.
        const float angle = (pan + 1.0f) * 3.1415927f * 0.25f;
        gainL[i] = std::cos (angle);
        gainR[i] = std::sin (angle);
    }

    int32_t subOctave = params.sub_octave < -2 ? -2 : params.sub_octave;
    if (subOctave > -1)
        subOctave = -1;
    // Taking octave1 back out makes the sub follow the semitone and fine tuning of oscillator 1
    // but not its octave switch. It lies one or two octaves below that pitch.
    const float subInc = limitIncrement (
        440.0f * std::exp2 ((pitch1 - octave1 + static_cast<float> (12 * subOctave) - 69.0f) / 12.0f)
        / v.sampleRate);

    const MorphPosition morph1 = makeMorphPosition (mod.morph + params.osc1_morph);
    const MorphPosition morph2 = makeMorphPosition (mod.morph + params.osc2_morph);
    // Blends between ignoring velocity and following it fully: a setting of 0.5 with a velocity of
    // 0.4 gives 0.7.
    const float velocityGain = params.velocity * v.velocity + (1.0f - params.velocity);

    for (int j = 0; j < n; ++j)
    {
        float sumL = 0.0f, sumR = 0.0f;

        for (int i = 0; i < unison; ++i)
        {
            const float inc1 = limitIncrement (f1[i] / v.sampleRate);
            const float o1 = morphWave (v.osc1Phase[i], morph1, inc1, params.osc1_pw);
            v.osc1Phase[i] = advance (v.osc1Phase[i], inc1);

            const float inc2 = limitIncrement (f2[i] / v.sampleRate);
            const float o2 = morphWave (v.osc2Phase[i], morph2, inc2, params.osc2_pw);
            v.osc2Phase[i] = advance (v.osc2Phase[i], inc2);

            const float mix = o1 * params.osc1_level + o2 * params.osc2_level;
            sumL += mix * gainL[i];
            sumR += mix * gainR[i];
        }

        const float q = v.subPhase;
        const float sine = std::sin (q * 6.2831855f);
        // The square jumps up at phase 0 and down at 0.5, so one correction is added at q and
        // another subtracted at q shifted by half a cycle and wrapped; q of 0.7 is looked up at
        // 0.2.
        const float square = (q < 0.5f ? 1.0f : -1.0f) + polyBlep (q, subInc)
                           - polyBlep (q + 0.5f - std::floor (q + 0.5f), subInc);
        const float sub = ((square - sine) * params.sub_shape + sine) * params.sub_level;
        v.subPhase = advance (v.subPhase, subInc);

        // Drawn even when the noise level is zero, so the level does not alter the random
        // sequence.
        const float noise = bipolarRandom (v.noiseRng) * (params.noise_level * 0.5f);

        // Sub and noise sit in the centre: 0.7071 is the gain that a centred pan gives to either
        // side. They are not scaled by the unison norm.
        const float mono = (noise + sub) * 0.7071f;
        const float inL = mono + sumL * norm;
        const float inR = mono + sumR * norm;

        const float a = v.ampEnv.next();
        // Stepped for its stored level alone, which sets the cutoff at the next call.
        v.filterEnv.next();
        const float gain = a * velocityGain * mod.amp * 0.35f;

        left[j] += v.filterLeft.process (inL) * gain;
        right[j] += v.filterRight.process (inR) * gain;
    }
}

float processTubeReference (TubeStage& tube, float* left, float* right, int32_t n)
{
    float peak = 0.0f;
    referenceTubeChannel (tube, tube.channels[0], left, n, peak);
    referenceTubeChannel (tube, tube.channels[1], right, n, peak);

    // Silence rests at 0.15; a loud peak approaches 1 at full drive and about 0.45 at drive 0. The
    // negated test below turns NaN into 0.
    float target = fastTanh (0.5f * peak) * 0.85f * (0.65f * tube.drive + 0.35f) + 0.15f;
    if (! (target >= 0.0f))
        target = 0.0f;
    else if (target > 1.0f)
        target = 1.0f;

    // Raising the decay to the power n takes n smoothing steps at once, so the glow's speed does
    // not depend on the block size.
    tube.glow = (tube.glow - target) * std::pow (tube.glowDecay, static_cast<float> (n)) + target;
    return tube.glow;
}

void processOverdriveReference (Overdrive& od, float* left, float* right, int32_t n)
{
    referenceOverdriveChannel (od, od.channels[0], left, n);
    referenceOverdriveChannel (od, od.channels[1], right, n);
}

void processFuzzReference (Fuzz& fuzz, float* left, float* right, int32_t n)
{
    referenceFuzzChannel (fuzz, fuzz.channels[0], left, n);
    referenceFuzzChannel (fuzz, fuzz.channels[1], right, n);
}

void processChorusReference (Chorus& chorus, float* left, float* right, int32_t n)
{
    const float inc = chorus.rateHz / chorus.sampleRate;
    // At full mix the dry signal is still present at half level beside the full wet signal.
    const float dry = 1.0f - 0.5f * chorus.mix;

    for (int32_t i = 0; i < n; ++i)
    {
        const float lfoL = std::sin (chorus.phase * 6.2831855f);
        // The right channel runs a quarter cycle ahead of the left, which makes the two delays
        // sweep apart.
        const float lfoR = std::sin ((chorus.phase + 0.25f) * 6.2831855f);
        chorus.phase = advance (chorus.phase, inc);

        // Both lines take in the current sample before they are read, so swapping the steps would
        // shift the echo by one sample.
        chorus.lines[0].write (left[i]);
        chorus.lines[1].write (right[i]);

        const float wetL = chorus.lines[0].read (chorus.sweepDelay (lfoL, chorus.lines[0].size()));
        const float wetR = chorus.lines[1].read (chorus.sweepDelay (lfoR, chorus.lines[1].size()));

        left[i] = dry * left[i] + chorus.mix * wetL;
        right[i] = dry * right[i] + chorus.mix * wetR;
    }
}

void processEqReference (ThreeBandEq& eq, float* left, float* right, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        left[i] = eq.leftHigh.process (eq.leftMid.process (eq.leftLow.process (left[i])));
    for (int32_t i = 0; i < n; ++i)
        right[i] = eq.rightHigh.process (eq.rightMid.process (eq.rightLow.process (right[i])));
}

// Parameters are set just before their stage runs. A stage that is switched off keeps its old
// state, except the compressor, which is reset.
void processChainReference (EffectsChain& fx, float* left, float* right, int32_t n, const EngineParams& p, double bpm)
{
    fx.tube.setParams (p.tube_drive, p.tube_bias, p.tube_warmth, p.tube_mix);
    processTubeReference (fx.tube, left, right, n);

    if (p.od_on)
    {
        fx.overdrive.setParams (p.od_drive, p.od_tone, p.od_level);
        processOverdriveReference (fx.overdrive, left, right, n);
    }

    if (p.fuzz_on)
    {
        fx.fuzz.setParams (p.fuzz_amount, p.fuzz_tone, p.fuzz_level);
        processFuzzReference (fx.fuzz, left, right, n);
    }

    if (p.eq_on)
    {
        fx.eq.setParams (p.eq_low, p.eq_mid, p.eq_mid_freq, p.eq_high);
        processEqReference (fx.eq, left, right, n);
    }

    if (p.comp_on)
    {
        fx.compressor.setParams (p.comp_threshold, p.comp_ratio, p.comp_attack, p.comp_release, p.comp_makeup);
        fx.compressor.process (left, right, n);
    }
    else
    {
        fx.compressor.reset();
    }

    if (p.chorus_on)
    {
        fx.chorus.rateHz = p.chorus_rate * 4.0f + 0.05f;
        fx.chorus.depthMs = p.chorus_depth * 6.0f + 0.5f;
        fx.chorus.mix = p.chorus_mix;
        processChorusReference (fx.chorus, left, right, n);
    }

    if (p.delay_on)
    {
        fx.delay.setTimeMs (p.delay_sync ? syncedDelayMs (bpm, p.delay_division) : p.delay_time);
        fx.delay.setFeedback (p.delay_feedback);
        fx.delay.mix = p.delay_mix;
        fx.delay.process (left, right, n);
    }

    if (p.reverb_on)
    {
        fx.reverb.room = p.reverb_size * 0.28f + 0.7f;
        fx.reverb.damp = p.reverb_damp * 0.4f;
        fx.reverb.mix = p.reverb_mix;
        fx.reverb.process (left, right, n);
    }

    // Converts decibels to a gain: -6 gives about 0.5. The loop below glides towards it per
    // sample, with one gain for both channels, and clips after the gain.
    fx.masterTarget = std::pow (10.0f, p.master_volume * 0.05f);

    for (int32_t i = 0; i < n; ++i)
    {
        fx.masterGain = (fx.masterGain - fx.masterTarget) * fx.masterCoef + fx.masterTarget;
        left[i] = EffectsChain::softClip (fx.masterGain * left[i]);
        right[i] = EffectsChain::softClip (fx.masterGain * right[i]);
    }
}

void processEngineReference (SynthEngine& engine, float* left, float* right, int32_t n, const HostPosition& position)
{
    if (n <= 0)
        return;

    for (int32_t i = 0; i < n; ++i)
        left[i] = right[i] = 0.0f;

    if (engine.params.arp_on)
    {
        // Events are collected for the whole block before any audio is rendered, then applied
        // between stretches of voices.
        const int32_t k = engine.arp.generate (n, position, engine.params, engine.arpEvents);
        int32_t done = 0;

        // The extra pass at j equal to k renders the tail. With n of 100 and events at 30, 30 and
        // 80, it renders 0 to 30, applies two events, renders to 80, applies one, and renders to
        // 100. Events sharing an offset add no empty stretch.
        for (int32_t j = 0; j <= k; ++j)
        {
            const int32_t offset = j < k ? engine.arpEvents[j].sampleOffset : n;

            if (offset > done)
            {
                referenceVoices (engine, left + done, right + done, offset - done);
                done = offset;
            }

            if (j < k)
            {
                const auto& e = engine.arpEvents[j];
                if (e.noteOn)
                    engine.noteOn (e.note, e.velocity);
                else
                    engine.noteOff (e.note);
            }
        }
    }
    else
    {
        referenceVoices (engine, left, right, n);
    }

    // Without a valid host position, the arpeggiator's own tempo also sets the synced delay time.
    const double tempo = position.valid ? position.bpm : static_cast<double> (engine.params.arp_tempo);
    processChainReference (engine.fx, left, right, n, engine.params, tempo);
}

} // namespace brixolan::test
