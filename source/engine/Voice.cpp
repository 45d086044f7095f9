#include "Voice.h"

#include "DspMath.h"
#include "Oscillator.h"

#include <cmath>

namespace brixolan
{
namespace
{
    // Increments are kept below the Nyquist limit and NaN stops the phase.
    float limitIncrement (float increment) noexcept
    {
        if (! (increment > 0.0f))
            return 0.0f;
        return increment < 0.45f ? increment : 0.45f;
    }

    float limitUnit (float value) noexcept
    {
        if (! (value >= -1.0f))
            return -1.0f; // NaN becomes -1
        return value > 1.0f ? 1.0f : value;
    }

    float fractionalPart (float x) noexcept { return x - std::floor (x); }

    constexpr int maxChunk = 32;

    // One oscillator copy over a chunk, with the wave pair fixed so that the
    // compiler drops the wave selection from the loop.
    template <int32_t lowerWave, bool blend>
    void renderWave (float* out, int length, float& phase, float inc, float fraction, float pulseWidth) noexcept
    {
        float p = phase;

        for (int j = 0; j < length; ++j)
        {
            float o = oscWave (p, lowerWave, inc, pulseWidth);
            if constexpr (blend)
                o = o + (oscWave (p, lowerWave + 1, inc, pulseWidth) - o) * fraction;
            out[j] = o;

            p += inc;
            if (p >= 1.0f)
                p -= 1.0f;
        }

        phase = p;
    }

    void renderMorph (float* out, int length, float& phase, float inc, const MorphPosition& morph, float pulseWidth) noexcept
    {
        const float f = morph.fraction;

        switch (morph.wave * 2 + (morph.blend ? 1 : 0))
        {
            case 0:  renderWave<0, false> (out, length, phase, inc, f, pulseWidth); break;
            case 1:  renderWave<0, true>  (out, length, phase, inc, f, pulseWidth); break;
            case 2:  renderWave<1, false> (out, length, phase, inc, f, pulseWidth); break;
            case 3:  renderWave<1, true>  (out, length, phase, inc, f, pulseWidth); break;
            case 4:  renderWave<2, false> (out, length, phase, inc, f, pulseWidth); break;
            case 5:  renderWave<2, true>  (out, length, phase, inc, f, pulseWidth); break;
            case 6:  renderWave<3, false> (out, length, phase, inc, f, pulseWidth); break;
            default: renderWave<3, true>  (out, length, phase, inc, f, pulseWidth); break;
        }
    }
} // namespace

void Voice::start (int32_t newNote, float newVelocity, const EngineParams& params, bool legato) noexcept
{
    const bool wasIdle = ampEnv.isIdle();

    velocity = newVelocity;
    note = newNote;
    targetPitch = static_cast<float> (newNote);

    // No glide from a silent voice or with glide off.
    if (wasIdle || ! (params.glide > 0.0f))
        currentPitch = targetPitch;

    if (legato && ! wasIdle)
    {
        released = false;
        age = 0;
        return;
    }

    // All fourteen phases are drawn whatever the unison count, so the noise
    // that follows does not depend on it.
    for (int i = 0; i < maxUnison; ++i)
    {
        const float r1 = bipolarRandom (noiseRng);
        osc1Phase[i] = fractionalPart ((r1 * 0.5f + 0.5f) * 0.5f + static_cast<float> (i) * 0.137f);
        const float r2 = bipolarRandom (noiseRng);
        osc2Phase[i] = fractionalPart ((r2 * 0.5f + 0.5f) * 0.5f + static_cast<float> (i) * 0.291f);
    }

    subPhase = 0.0f;

    // A stolen or retriggered voice keeps its filter states to avoid a click.
    if (wasIdle)
    {
        filterLeft.s1 = filterLeft.s2 = filterLeft.s3 = filterLeft.s4 = 0.0f;
        filterRight.s1 = filterRight.s2 = filterRight.s3 = filterRight.s4 = 0.0f;
    }

    released = false;
    age = 0;
    ampEnv.start();
    filterEnv.start();
}

void Voice::render (float* left, float* right, int32_t numSamples,
                    const EngineParams& params, const ModState& mod) noexcept
{
    if (ampEnv.isIdle())
        return;

    const int n = numSamples;
    age += static_cast<uint64_t> (n > 0 ? n : 0);

    ampEnv.setParams (params.aenv_attack, params.aenv_decay, params.aenv_sustain, params.aenv_release);
    filterEnv.setParams (params.fenv_attack, params.fenv_decay, params.fenv_sustain, params.fenv_release);

    if (params.glide > 0.0f)
        currentPitch = std::exp (-static_cast<float> (n) / (params.glide * 0.001f * sampleRate))
                           * (currentPitch - targetPitch) + targetPitch;
    else
        currentPitch = targetPitch;

    // Every drift value walks on every call, so the walk does not depend on
    // the unison count or the drift amount.
    for (int i = 0; i < maxUnison; ++i)
    {
        osc1Drift[i] = limitUnit (osc1Drift[i] * 0.995f + bipolarRandom (driftRng) * 0.08f);
        osc2Drift[i] = limitUnit (osc2Drift[i] * 0.995f + bipolarRandom (driftRng) * 0.08f);
    }

    // Key tracking follows the glided pitch, without bend or LFO pitch.
    const float cutoff = params.filter_cutoff
                       * std::exp2 ((currentPitch - 60.0f) * params.filter_key / 12.0f
                                    + params.filter_env * 6.0f * filterEnv.level + mod.cutoff);
    filterLeft.setParams (cutoff, params.filter_reso, params.filter_drive, params.filter_mode);
    filterRight.setParams (cutoff, params.filter_reso, params.filter_drive, params.filter_mode);

    int unison = params.unison_voices < 2 ? 1 : params.unison_voices;
    if (unison > maxUnison)
        unison = maxUnison;
    const float norm = 1.0f / std::sqrt (static_cast<float> (unison));

    // Octaves are scaled in float: 12 x a far-out integer setting would overflow.
    const float base = currentPitch + mod.pitch;
    const float octave1 = 12.0f * static_cast<float> (params.osc1_octave);
    const float octave2 = 12.0f * static_cast<float> (params.osc2_octave);
    const float pitch1 = static_cast<float> (params.osc1_semi) + (octave1 + base) + 0.01f * params.osc1_fine;
    const float pitch2 = octave2 + base + static_cast<float> (params.osc2_semi) + 0.01f * params.osc2_fine;

    float inc1[maxUnison], inc2[maxUnison], gainL[maxUnison], gainR[maxUnison];

    for (int i = 0; i < unison; ++i)
    {
        const float s = unison >= 2 ? 2.0f * static_cast<float> (i) / static_cast<float> (unison - 1) - 1.0f : 0.0f;

        // Oscillator 2's copies are detuned the other way, by 0.9 of the amount.
        const float cents1 = 6.0f * params.analog_drift * osc1Drift[i] + 50.0f * params.unison_detune * s;
        const float cents2 = 6.0f * params.analog_drift * osc2Drift[i] - 0.9f * 50.0f * params.unison_detune * s;
        const float f1 = 440.0f * std::exp2 ((cents1 * 0.01f + pitch1 - 69.0f) / 12.0f);
        const float f2 = 440.0f * std::exp2 ((cents2 * 0.01f + pitch2 - 69.0f) / 12.0f);
        inc1[i] = limitIncrement (f1 / sampleRate);
        inc2[i] = limitIncrement (f2 / sampleRate);

        // Constant-power pan: a centred copy gets 0.7071 on both sides.
        const float pan = limitUnit (params.stereo_width * s + mod.pan);
        const float angle = (pan + 1.0f) * 3.1415927f * 0.25f;
        gainL[i] = std::cos (angle);
        gainR[i] = std::sin (angle);
    }

    // The sub follows oscillator 1's semitone and fine tuning but not its
    // octave. Its increment is limited like the main oscillators' so that
    // the phase stays within one cycle at any pitch.
    int32_t subOctave = params.sub_octave < -2 ? -2 : params.sub_octave;
    if (subOctave > -1)
        subOctave = -1;
    const float subInc = limitIncrement (
        440.0f * std::exp2 ((pitch1 - octave1 + static_cast<float> (12 * subOctave) - 69.0f) / 12.0f)
        / sampleRate);

    const MorphPosition morph1 = makeMorphPosition (mod.morph + params.osc1_morph);
    const MorphPosition morph2 = makeMorphPosition (mod.morph + params.osc2_morph);
    const float velocityGain = params.velocity * velocity + (1.0f - params.velocity);

    const float level1 = params.osc1_level;
    const float level2 = params.osc2_level;
    const float pw1 = params.osc1_pw;
    const float pw2 = params.osc2_pw;
    const float subLevel = params.sub_level;
    const float subShape = params.sub_shape;
    const float noiseScale = params.noise_level * 0.5f;
    const float ampMod = mod.amp;

    float sub = subPhase;
    uint32_t noiseState = noiseRng;

    // The unison copies are independent of each other and of the rest of
    // the voice, so each copy runs through a whole chunk at a time with its
    // wave chosen once; the sums still add the copies in index order.
    for (int offset = 0; offset < n; offset += maxChunk)
    {
        const int length = n - offset < maxChunk ? n - offset : maxChunk;
        float sumL[maxChunk] = {}, sumR[maxChunk] = {};

        for (int i = 0; i < unison; ++i)
        {
            float wave1[maxChunk], wave2[maxChunk];
            renderMorph (wave1, length, osc1Phase[i], inc1[i], morph1, pw1);
            renderMorph (wave2, length, osc2Phase[i], inc2[i], morph2, pw2);

            for (int j = 0; j < length; ++j)
            {
                const float mix = wave1[j] * level1 + wave2[j] * level2;
                sumL[j] += mix * gainL[i];
                sumR[j] += mix * gainR[i];
            }
        }

        float* const outL = left + offset;
        float* const outR = right + offset;

        for (int j = 0; j < length; ++j)
        {
            const float sine = std::sin (sub * 6.2831855f);
            const float square = (sub < 0.5f ? 1.0f : -1.0f) + polyBlep (sub, subInc)
                               - polyBlep (wrapPhase (sub + 0.5f), subInc);
            const float subOut = ((square - sine) * subShape + sine) * subLevel;
            sub += subInc;
            if (sub >= 1.0f)
                sub -= 1.0f;

            const float noise = bipolarRandom (noiseState) * noiseScale;

            // Noise and sub are centred and not scaled by the unison count.
            const float mono = (noise + subOut) * 0.7071f;
            const float inL = mono + sumL[j] * norm;
            const float inR = mono + sumR[j] * norm;

            const float a = ampEnv.next();
            filterEnv.next();
            const float gain = a * velocityGain * ampMod * 0.35f;

            outL[j] += filterLeft.process (inL) * gain;
            outR[j] += filterRight.process (inR) * gain;
        }
    }

    subPhase = sub;
    noiseRng = noiseState;
}

} // namespace brixolan
