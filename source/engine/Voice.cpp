#include "Voice.h"

#include "DspMath.h"
#include "Oscillator.h"
#include "Simd.h"
#include "Sines.h"
#include "VectorDsp.h"

#include <cmath>
#include <cstring>

namespace brixolan
{

using simd::Float4;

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

    constexpr int maxChunk = Voice::chunkLength;
    constexpr int maxChains = 2 * Voice::maxUnison + 2; // both oscillators' copies and the sub, in whole vectors

    // Rows of one chunk: sample j of row i at [i][j], padded to whole vectors.
    using Rows = float[maxChains][maxChunk];

    int paddedLength (int length) noexcept { return (length + 3) & ~3; }

    //==========================================================================
    // The oscillators' building blocks over four samples at once, with the
    // same operations in the same order as polyBlep, wrapPhase, pulseWave
    // and oscWave.
    BRIXOLAN_VECTOR_INLINE Float4 polyBlep4 (Float4 t, Float4 dt) noexcept
    {
        const Float4 one = simd::broadcast (1.0f);
        const Float4 rising = simd::lessThan (t, dt);
        const Float4 falling = simd::greaterThan (t, one - dt);

        // Most samples lie away from the step, where the residual is 0.
        if (simd::maskBits (rising) == 0 && simd::maskBits (falling) == 0)
            return simd::zero();

        // Both branches divide the same way; only the numerator differs.
        const Float4 x = simd::select (rising, t, t - one) / dt;
        const Float4 two = simd::broadcast (2.0f);
        const Float4 early = two * x - x * x - one;
        const Float4 late = x * x + two * x + one;
        return simd::select (rising, early, simd::select (falling, late, simd::zero()));
    }

    // inRange: the caller knows x lies in [0, 2), as a phase in [0, 1) plus
    // an offset below 1 does.
    template <bool inRange>
    BRIXOLAN_VECTOR_INLINE Float4 wrapPhase4 (Float4 x) noexcept
    {
        const Float4 one = simd::broadcast (1.0f);
        const Float4 quick = x - (simd::greaterOrEqual (x, one) & one);

        if constexpr (inRange)
            return quick;

        const Float4 inside = simd::greaterOrEqual (x, simd::zero()) & simd::lessThan (x, simd::broadcast (2.0f));
        if (simd::maskBits (inside) == 0xf)
            return quick;

        return simd::select (inside, quick, x - simd::floor (x));
    }

    template <bool inRange>
    BRIXOLAN_VECTOR_INLINE Float4 pulseWave4 (Float4 phase, Float4 width, Float4 dt) noexcept
    {
        const Float4 one = simd::broadcast (1.0f);
        const Float4 naive = simd::select (simd::greaterThan (width, phase), one, simd::broadcast (-1.0f));
        const Float4 fallPhase = wrapPhase4<inRange> (phase + one - width);
        const Float4 offset = simd::broadcast (2.0f) * width - one;

        // Away from both edges both residuals are 0 (and naive +- 0 is naive).
        const Float4 oneMinusDt = one - dt;
        const Float4 nearEdge = simd::lessThan (phase, dt) | simd::greaterThan (phase, oneMinusDt)
                              | simd::lessThan (fallPhase, dt) | simd::greaterThan (fallPhase, oneMinusDt);
        if (simd::maskBits (nearEdge) == 0)
            return naive - offset;

        return naive + polyBlep4 (phase, dt) - polyBlep4 (fallPhase, dt) - offset;
    }

    // Waves 1 to 4 (the sine comes from sineOfPhases); width is the pulse
    // width already limited as oscWave limits it.
    template <int wave, bool inRange>
    BRIXOLAN_VECTOR_INLINE Float4 oscWave4 (Float4 phase, Float4 dt, Float4 width) noexcept
    {
        static_assert (wave >= 1);

        if constexpr (wave == 1)
            return simd::broadcast (1.0f) - simd::broadcast (4.0f) * simd::abs (phase - simd::broadcast (0.5f));
        else if constexpr (wave == 2)
            return simd::broadcast (2.0f) * phase - simd::broadcast (1.0f) - polyBlep4 (phase, dt);
        else if constexpr (wave == 3)
            return pulseWave4<inRange> (phase, simd::broadcast (0.5f), dt);
        else
            return pulseWave4<inRange> (phase, width, dt);
    }

    // sin (phase x 6.2831855), as oscWave and the sub compute it.
    void sineOfPhases (const float* phases, float* out, int padded) noexcept
    {
        alignas (16) float angles[maxChunk];
        for (int j = 0; j < padded; j += 4)
            simd::store (angles + j, simd::load (phases + j) * simd::broadcast (6.2831855f));
        sines (angles, out, padded);
    }

    float limitPulseWidth (float pulseWidth) noexcept
    {
        const float width = pulseWidth > 0.05f ? pulseWidth : 0.05f; // NaN becomes 0.05
        return width > 0.95f ? 0.95f : width;
    }

    // Replaces each row's phases by the morphed wave at those phases.
    template <int lowerWave, bool blend, bool inRange>
    void renderWaves (float (*rows)[maxChunk], int copies, int padded, const float* inc,
                      float fraction, float width) noexcept
    {
        const Float4 w = simd::broadcast (width);
        const Float4 f = simd::broadcast (fraction);

        for (int c = 0; c < copies; ++c)
        {
            const Float4 dt = simd::broadcast (inc[c]);

            alignas (16) float sines[maxChunk];
            if constexpr (lowerWave == 0)
                sineOfPhases (rows[c], sines, padded);

            for (int j = 0; j < padded; j += 4)
            {
                const Float4 p = simd::load (rows[c] + j);
                Float4 o;
                if constexpr (lowerWave == 0)
                    o = simd::load (sines + j);
                else
                    o = oscWave4<lowerWave, inRange> (p, dt, w);
                if constexpr (blend)
                    o = o + (oscWave4<lowerWave + 1, inRange> (p, dt, w) - o) * f;
                simd::store (rows[c] + j, o);
            }
        }
    }

    template <bool inRange>
    void renderMorph (float (*rows)[maxChunk], int copies, int padded, const float* inc,
                      const MorphPosition& morph, float pulseWidth) noexcept
    {
        const float f = morph.fraction;
        const float w = limitPulseWidth (pulseWidth);

        // At width 0.5 the pulse is the square, and their crossfade the
        // square alone.
        const bool blend = morph.blend && ! (morph.wave == 3 && w == 0.5f);

        switch (morph.wave * 2 + (blend ? 1 : 0))
        {
            case 0:  renderWaves<0, false, inRange> (rows, copies, padded, inc, f, w); break;
            case 1:  renderWaves<0, true, inRange>  (rows, copies, padded, inc, f, w); break;
            case 2:  renderWaves<1, false, inRange> (rows, copies, padded, inc, f, w); break;
            case 3:  renderWaves<1, true, inRange>  (rows, copies, padded, inc, f, w); break;
            case 4:  renderWaves<2, false, inRange> (rows, copies, padded, inc, f, w); break;
            case 5:  renderWaves<2, true, inRange>  (rows, copies, padded, inc, f, w); break;
            case 6:  renderWaves<3, false, inRange> (rows, copies, padded, inc, f, w); break;
            default: renderWaves<3, true, inRange>  (rows, copies, padded, inc, f, w); break;
        }
    }
} // namespace

//==============================================================================
// Ladder filters side by side: lane i is filter i, with the operations of
// LadderFilter::process in the same order.
struct LadderLanes
{
    Float4 s1, s2, s3, s4;
    Float4 G, k, h, G4, feedbackS1, feedbackS2, feedbackS3, inputGain, feedbackScale, outputScale;
    Float4 isLp12, isBp12, isHp24;

    void load (LadderFilter* const* f) noexcept
    {
        const auto lanes = [f] (float LadderFilter::* field)
        {
            return simd::make (f[0]->*field, f[1]->*field, f[2]->*field, f[3]->*field);
        };

        s1 = lanes (&LadderFilter::s1);
        s2 = lanes (&LadderFilter::s2);
        s3 = lanes (&LadderFilter::s3);
        s4 = lanes (&LadderFilter::s4);
        G = lanes (&LadderFilter::G);
        k = lanes (&LadderFilter::k);
        h = lanes (&LadderFilter::h);
        G4 = lanes (&LadderFilter::G4);
        feedbackS1 = lanes (&LadderFilter::feedbackS1);
        feedbackS2 = lanes (&LadderFilter::feedbackS2);
        feedbackS3 = lanes (&LadderFilter::feedbackS3);
        inputGain = lanes (&LadderFilter::inputGain);
        feedbackScale = lanes (&LadderFilter::feedbackScale);
        outputScale = lanes (&LadderFilter::outputScale);

        const auto modeIs = [f] (FilterMode m)
        {
            const auto lane = [m] (const LadderFilter* x) { return x->mode == toInt (m) ? 1.0f : 0.0f; };
            return simd::equal (simd::make (lane (f[0]), lane (f[1]), lane (f[2]), lane (f[3])), simd::broadcast (1.0f));
        };

        isLp12 = modeIs (FilterMode::Lp12);
        isBp12 = modeIs (FilterMode::Bp12);
        isHp24 = modeIs (FilterMode::Hp24);
    }

    void storeStates (LadderFilter* const* f) const noexcept
    {
        alignas (16) float v[4][4];
        simd::store (v[0], s1);
        simd::store (v[1], s2);
        simd::store (v[2], s3);
        simd::store (v[3], s4);

        for (int i = 0; i < 4; ++i)
        {
            f[i]->s1 = v[0][i];
            f[i]->s2 = v[1][i];
            f[i]->s3 = v[2][i];
            f[i]->s4 = v[3][i];
        }
    }

    // Output kinds: 0 the 4-pole low-pass (and any unknown mode), 1 Lp12,
    // 2 Bp12, 3 Hp24, -1 each lane its own.
    template <int kind>
    BRIXOLAN_VECTOR_INLINE Float4 process (Float4 x) noexcept
    {
        const Float4 S = feedbackS1 * s1 + feedbackS2 * s2 + feedbackS3 * s3 + h * s4;
        const Float4 cu = x * inputGain;
        const Float4 a = cu - k * (G4 * cu + S) * feedbackScale;
        const Float4 t = fastTanh (a);

        // The four stages are one-pole low-passes in series.
        const Float4 y1 = onePoleLowPass (t, s1, G);
        const Float4 y2 = onePoleLowPass (y1, s2, G);
        const Float4 y3 = onePoleLowPass (y2, s3, G);
        const Float4 y4 = onePoleLowPass (y3, s4, G);

        Float4 out;
        if constexpr (kind == 1)
            out = y2;
        else if constexpr (kind == 2)
            out = simd::broadcast (2.0f) * (y1 - y2);
        else if constexpr (kind == 3)
            out = t - simd::broadcast (4.0f) * y1 + simd::broadcast (6.0f) * y2 - simd::broadcast (4.0f) * y3 + y4;
        else if constexpr (kind == 0)
            out = y4;
        else
            out = simd::select (isLp12, y2,
                  simd::select (isBp12, simd::broadcast (2.0f) * (y1 - y2),
                  simd::select (isHp24, t - simd::broadcast (4.0f) * y1 + simd::broadcast (6.0f) * y2
                                            - simd::broadcast (4.0f) * y3 + y4,
                                y4)));

        return out * outputScale;
    }
};

#if BRIXOLAN_SIMD_AVX2
//==============================================================================
// Two LadderLanes in the halves of one eight-lane vector, for processors
// with AVX2: the same operations in the same order, without fused
// multiply-adds, so each lane gives the same result.
struct WideLadderLanes
{
    __m256 s1, s2, s3, s4;
    __m256 G, k, h, G4, feedbackS1, feedbackS2, feedbackS3, inputGain, feedbackScale, outputScale;
    __m256 isLp12, isBp12, isHp24;

    BRIXOLAN_AVX2 static __m256 join (Float4 low, Float4 high) noexcept { return _mm256_set_m128 (high.v, low.v); }
    BRIXOLAN_AVX2 static Float4 lowHalf (__m256 a) noexcept { return { _mm256_castps256_ps128 (a) }; }
    BRIXOLAN_AVX2 static Float4 highHalf (__m256 a) noexcept { return { _mm256_extractf128_ps (a, 1) }; }

    BRIXOLAN_AVX2 void load (const LadderLanes& a, const LadderLanes& b) noexcept
    {
        s1 = join (a.s1, b.s1);
        s2 = join (a.s2, b.s2);
        s3 = join (a.s3, b.s3);
        s4 = join (a.s4, b.s4);
        G = join (a.G, b.G);
        k = join (a.k, b.k);
        h = join (a.h, b.h);
        G4 = join (a.G4, b.G4);
        feedbackS1 = join (a.feedbackS1, b.feedbackS1);
        feedbackS2 = join (a.feedbackS2, b.feedbackS2);
        feedbackS3 = join (a.feedbackS3, b.feedbackS3);
        inputGain = join (a.inputGain, b.inputGain);
        feedbackScale = join (a.feedbackScale, b.feedbackScale);
        outputScale = join (a.outputScale, b.outputScale);
        isLp12 = join (a.isLp12, b.isLp12);
        isBp12 = join (a.isBp12, b.isBp12);
        isHp24 = join (a.isHp24, b.isHp24);
    }

    BRIXOLAN_AVX2 void storeStates (LadderLanes& a, LadderLanes& b) const noexcept
    {
        a.s1 = lowHalf (s1);
        a.s2 = lowHalf (s2);
        a.s3 = lowHalf (s3);
        a.s4 = lowHalf (s4);
        b.s1 = highHalf (s1);
        b.s2 = highHalf (s2);
        b.s3 = highHalf (s3);
        b.s4 = highHalf (s4);
    }

    BRIXOLAN_AVX2 static __m256 stage (__m256 in, __m256& s, __m256 g) noexcept
    {
        const __m256 v = _mm256_mul_ps (_mm256_sub_ps (in, s), g);
        const __m256 y = _mm256_add_ps (s, v);
        s = _mm256_add_ps (y, v);
        return y;
    }

    BRIXOLAN_AVX2 static __m256 bandPass (__m256 y1, __m256 y2) noexcept
    {
        return _mm256_mul_ps (_mm256_set1_ps (2.0f), _mm256_sub_ps (y1, y2));
    }

    BRIXOLAN_AVX2 static __m256 highPass (__m256 t, __m256 y1, __m256 y2, __m256 y3, __m256 y4) noexcept
    {
        const __m256 four = _mm256_set1_ps (4.0f);
        return _mm256_add_ps (_mm256_sub_ps (_mm256_add_ps (_mm256_sub_ps (t, _mm256_mul_ps (four, y1)),
                                                            _mm256_mul_ps (_mm256_set1_ps (6.0f), y2)),
                                             _mm256_mul_ps (four, y3)),
                              y4);
    }

    template <int kind>
    BRIXOLAN_AVX2 __m256 process (__m256 x) noexcept
    {
        const __m256 S = _mm256_add_ps (_mm256_add_ps (_mm256_add_ps (_mm256_mul_ps (feedbackS1, s1), _mm256_mul_ps (feedbackS2, s2)),
                                                       _mm256_mul_ps (feedbackS3, s3)),
                                        _mm256_mul_ps (h, s4));
        const __m256 cu = _mm256_mul_ps (x, inputGain);
        const __m256 a = _mm256_sub_ps (cu, _mm256_mul_ps (_mm256_mul_ps (k, _mm256_add_ps (_mm256_mul_ps (G4, cu), S)), feedbackScale));

        // fastTanh: NaN becomes -4.5 (max gives its second operand).
        const __m256 c = _mm256_min_ps (_mm256_max_ps (a, _mm256_set1_ps (-4.5f)), _mm256_set1_ps (4.5f));
        const __m256 c2 = _mm256_mul_ps (c, c);
        const __m256 n27 = _mm256_set1_ps (27.0f);
        const __m256 t = _mm256_div_ps (_mm256_mul_ps (c, _mm256_add_ps (c2, n27)),
                                        _mm256_add_ps (_mm256_mul_ps (_mm256_set1_ps (9.0f), c2), n27));

        const __m256 y1 = stage (t, s1, G);
        const __m256 y2 = stage (y1, s2, G);
        const __m256 y3 = stage (y2, s3, G);
        const __m256 y4 = stage (y3, s4, G);

        __m256 out;
        if constexpr (kind == 1)
            out = y2;
        else if constexpr (kind == 2)
            out = bandPass (y1, y2);
        else if constexpr (kind == 3)
            out = highPass (t, y1, y2, y3, y4);
        else if constexpr (kind == 0)
            out = y4;
        else
            out = _mm256_blendv_ps (_mm256_blendv_ps (_mm256_blendv_ps (y4, highPass (t, y1, y2, y3, y4), isHp24),
                                                      bandPass (y1, y2), isBp12),
                                    y2, isLp12);

        return _mm256_mul_ps (out, outputScale);
    }
};
#endif

//==============================================================================
struct Voice::Block
{
    int unison = 1;
    float norm = 1.0f;
    float incs[maxChains] = {}; // oscillator 1's copies, then oscillator 2's, then the sub
    float gainL[maxUnison] = {}, gainR[maxUnison] = {};
    MorphPosition morph1, morph2;
    float velocityGain = 1.0f;
};

struct Voice::Chunk
{
    float in[maxChunk][2]; // left and right filter input per sample
};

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

void Voice::beginBlock (Block& block, int32_t n, const EngineParams& params, const ModState& mod,
                        const Voice* leader, const Block* leaderBlock) noexcept
{
    age += static_cast<uint64_t> (n > 0 ? n : 0);

    // The voices of a group share their settings: the envelope coefficients
    // depend on nothing else, so the group's first voice computes them.
    if (leader != nullptr && leader->ampEnv.sampleRate == ampEnv.sampleRate)
        copyCoefficients (leader->ampEnv, ampEnv);
    else
        ampEnv.setParams (params.aenv_attack, params.aenv_decay, params.aenv_sustain, params.aenv_release);

    if (leader != nullptr && leader->filterEnv.sampleRate == filterEnv.sampleRate)
        copyCoefficients (leader->filterEnv, filterEnv);
    else
        filterEnv.setParams (params.fenv_attack, params.fenv_decay, params.fenv_sustain, params.fenv_release);

    if (params.glide > 0.0f)
        currentPitch = std::exp (-static_cast<float> (n) / (params.glide * 0.001f * sampleRate))
                           * (currentPitch - targetPitch) + targetPitch;
    else
        currentPitch = targetPitch;

    // The drift values have walked already (walkDrift).

    // Key tracking follows the glided pitch, without bend or LFO pitch.
    const float cutoff = params.filter_cutoff
                       * std::exp2 ((currentPitch - 60.0f) * params.filter_key / 12.0f
                                    + params.filter_env * 6.0f * filterEnv.level + mod.cutoff);
    filterLeft.setParams (cutoff, params.filter_reso, params.filter_drive, params.filter_mode);
    if (filterRight.sampleRate == filterLeft.sampleRate)
        filterRight.copySettings (filterLeft);
    else
        filterRight.setParams (cutoff, params.filter_reso, params.filter_drive, params.filter_mode);

    int unison = params.unison_voices < 2 ? 1 : params.unison_voices;
    if (unison > maxUnison)
        unison = maxUnison;
    block.unison = unison;
    block.norm = 1.0f / std::sqrt (static_cast<float> (unison));

    // Octaves are scaled in float: 12 x a far-out integer setting would overflow.
    const float base = currentPitch + mod.pitch;
    const float octave1 = 12.0f * static_cast<float> (params.osc1_octave);
    const float octave2 = 12.0f * static_cast<float> (params.osc2_octave);
    const float pitch1 = static_cast<float> (params.osc1_semi) + (octave1 + base) + 0.01f * params.osc1_fine;
    const float pitch2 = octave2 + base + static_cast<float> (params.osc2_semi) + 0.01f * params.osc2_fine;

    for (int i = 0; i < maxChains; ++i)
        block.incs[i] = 0.0f;

    for (int i = 0; i < unison; ++i)
    {
        const float s = unison >= 2 ? 2.0f * static_cast<float> (i) / static_cast<float> (unison - 1) - 1.0f : 0.0f;

        // Oscillator 2's copies are detuned the other way, by 0.9 of the amount.
        const float cents1 = 6.0f * params.analog_drift * osc1Drift[i] + 50.0f * params.unison_detune * s;
        const float cents2 = 6.0f * params.analog_drift * osc2Drift[i] - 0.9f * 50.0f * params.unison_detune * s;
        const float f1 = 440.0f * std::exp2 ((cents1 * 0.01f + pitch1 - 69.0f) / 12.0f);
        const float f2 = 440.0f * std::exp2 ((cents2 * 0.01f + pitch2 - 69.0f) / 12.0f);
        block.incs[i] = limitIncrement (f1 / sampleRate);
        block.incs[unison + i] = limitIncrement (f2 / sampleRate);

        // Constant-power pan: a centred copy gets 0.7071 on both sides. The
        // gains are the same for every voice.
        if (leaderBlock != nullptr)
        {
            block.gainL[i] = leaderBlock->gainL[i];
            block.gainR[i] = leaderBlock->gainR[i];
        }
        else
        {
            const float pan = limitUnit (params.stereo_width * s + mod.pan);
            const float angle = (pan + 1.0f) * 3.1415927f * 0.25f;
            block.gainL[i] = std::cos (angle);
            block.gainR[i] = std::sin (angle);
        }
    }

    // The sub follows oscillator 1's semitone and fine tuning but not its
    // octave. Its increment is limited like the main oscillators' so that
    // the phase stays within one cycle at any pitch. Its phase runs as the
    // chain after the oscillator copies.
    int32_t subOctave = params.sub_octave < -2 ? -2 : params.sub_octave;
    if (subOctave > -1)
        subOctave = -1;
    block.incs[2 * unison] = limitIncrement (
        440.0f * std::exp2 ((pitch1 - octave1 + static_cast<float> (12 * subOctave) - 69.0f) / 12.0f)
        / sampleRate);

    block.morph1 = makeMorphPosition (mod.morph + params.osc1_morph);
    block.morph2 = makeMorphPosition (mod.morph + params.osc2_morph);
    block.velocityGain = params.velocity * velocity + (1.0f - params.velocity);
}

// Every drift value walks on every call, so the walk does not depend on
// the unison count or the drift amount: 14 draws per voice, oscillator 1's
// and 2's values in turn. The voices' generators run four to a vector.
void Voice::walkDrift (Voice* const* voices, int count) noexcept
{
    for (int first = 0; first < count; first += 4)
    {
        const int n = count - first < 4 ? count - first : 4;
        alignas (16) uint32_t states[4] = { 1u, 1u, 1u, 1u };
        alignas (16) float drift[2 * maxUnison][4] = {};

        for (int i = 0; i < n; ++i)
        {
            const Voice& v = *voices[first + i];
            states[i] = v.driftRng;
            for (int c = 0; c < maxUnison; ++c)
            {
                drift[2 * c][i] = v.osc1Drift[c];
                drift[2 * c + 1][i] = v.osc2Drift[c];
            }
        }

        simd::UInt4 generator = simd::loadUInt (states);

        for (int d = 0; d < 2 * maxUnison; ++d)
        {
            generator = simd::xorshift32 (generator);
            alignas (16) int32_t draws[4];
            simd::storeUInt (reinterpret_cast<uint32_t*> (draws), generator);
            const Float4 r = simd::fromInt32 (draws) * simd::broadcast (4.656613e-10f);

            // limitUnit: NaN becomes -1.
            const Float4 walked = simd::load (drift[d]) * simd::broadcast (0.995f) + r * simd::broadcast (0.08f);
            simd::store (drift[d], simd::min (simd::max (walked, simd::broadcast (-1.0f)), simd::broadcast (1.0f)));
        }

        simd::storeUInt (states, generator);

        for (int i = 0; i < n; ++i)
        {
            Voice& v = *voices[first + i];
            v.driftRng = states[i];
            for (int c = 0; c < maxUnison; ++c)
            {
                v.osc1Drift[c] = drift[2 * c][i];
                v.osc2Drift[c] = drift[2 * c + 1][i];
            }
        }
    }
}

void Voice::copyCoefficients (const Envelope& from, Envelope& to) noexcept
{
    to.sustain = from.sustain;
    to.attackCoef = from.attackCoef;
    to.decayCoef = from.decayCoef;
    to.releaseCoef = from.releaseCoef;
}

// Everything of one chunk up to the filters: waves, unison sum, sub and
// noise into the filter inputs. `lanes` holds this voice's phase vectors as
// the group's step left them (sample j of chain 4v + i at [v][j][i]) and
// `noise` the voice's noise draws in column `noiseLane`.
void Voice::renderSources (const Block& block, const EngineParams& params, int length,
                           const float (*lanes)[maxChunk][4], const uint32_t (*noise)[4], int noiseLane,
                           Chunk& chunk) noexcept
{
    const int unison = block.unison;
    const int padded = paddedLength (length);
    const int subRow = 2 * unison;

    // Rows 0..u-1 are oscillator 1's copies, u..2u-1 oscillator 2's and 2u
    // the sub: the phases before each sample.
    alignas (16) Rows rows;
    for (int v = 0; v < phaseVectors (unison); ++v)
    {
        for (int j = 0; j < padded; j += 4)
        {
            Float4 a = simd::load (lanes[v][j]), b = simd::load (lanes[v][j + 1]);
            Float4 c = simd::load (lanes[v][j + 2]), e = simd::load (lanes[v][j + 3]);
            simd::transpose (a, b, c, e);
            simd::store (rows[4 * v] + j, a);
            simd::store (rows[4 * v + 1] + j, b);
            simd::store (rows[4 * v + 2] + j, c);
            simd::store (rows[4 * v + 3] + j, e);
        }
    }

    // Phases that start the chunk in [0, 1) stay there (the increments are
    // at most 0.45), which spares the wraps their range checks.
    bool inRange = true;
    for (int v = 0; v < phaseVectors (unison); ++v)
    {
        const Float4 start = simd::load (lanes[v][0]);
        const Float4 inside = simd::greaterOrEqual (start, simd::zero()) & simd::lessThan (start, simd::broadcast (1.0f));
        inRange = inRange && simd::maskBits (inside) == 0xf;
    }

    if (inRange)
    {
        renderMorph<true> (rows, unison, padded, block.incs, block.morph1, params.osc1_pw);
        renderMorph<true> (rows + unison, unison, padded, block.incs + unison, block.morph2, params.osc2_pw);
    }
    else
    {
        renderMorph<false> (rows, unison, padded, block.incs, block.morph1, params.osc1_pw);
        renderMorph<false> (rows + unison, unison, padded, block.incs + unison, block.morph2, params.osc2_pw);
    }

    // A sub or noise level of 0 contributes exactly 0: skipping it changes
    // at most the sign of a zero. The sub row becomes the centred signal
    // (noise plus sub) x 0.7071.
    const float subLevel = params.sub_level;
    const float subShape = params.sub_shape;
    const float noiseScale = params.noise_level * 0.5f;
    const bool withSub = subLevel != 0.0f;
    const bool withNoise = noiseScale != 0.0f;
    float* const mono = rows[subRow];

    alignas (16) int32_t draws[maxChunk];
    if (withNoise)
        for (int j = 0; j < padded; ++j)
            draws[j] = static_cast<int32_t> (noise[j][noiseLane]);

    const auto noiseAt = [&] (int j)
    {
        return simd::fromInt32 (draws + j) * simd::broadcast (4.656613e-10f) * simd::broadcast (noiseScale);
    };

    if (withSub)
    {
        alignas (16) float sines[maxChunk];
        sineOfPhases (mono, sines, padded);

        const Float4 level = simd::broadcast (subLevel);
        const Float4 dt = simd::broadcast (block.incs[subRow]);

        for (int j = 0; j < padded; j += 4)
        {
            const Float4 q = simd::load (mono + j);
            const Float4 sine = simd::load (sines + j);
            Float4 sub;

            if (subShape != 0.0f)
            {
                const Float4 naive = simd::select (simd::lessThan (q, simd::broadcast (0.5f)),
                                                   simd::broadcast (1.0f), simd::broadcast (-1.0f));
                const Float4 shifted = q + simd::broadcast (0.5f);
                const Float4 fall = inRange ? wrapPhase4<true> (shifted) : wrapPhase4<false> (shifted);
                const Float4 square = naive + polyBlep4 (q, dt) - polyBlep4 (fall, dt);
                sub = ((square - sine) * simd::broadcast (subShape) + sine) * level;
            }
            else
            {
                sub = sine * level;
            }

            if (withNoise)
                sub = noiseAt (j) + sub;

            simd::store (mono + j, sub * simd::broadcast (0.7071f));
        }
    }
    else if (withNoise)
    {
        for (int j = 0; j < padded; j += 4)
            simd::store (mono + j, noiseAt (j) * simd::broadcast (0.7071f));
    }

    // The unison sum, in copy order, plus the centred signal.
    const Float4 level1 = simd::broadcast (params.osc1_level);
    const Float4 level2 = simd::broadcast (params.osc2_level);
    const Float4 norm = simd::broadcast (block.norm);
    Float4 gainL[maxUnison], gainR[maxUnison];
    for (int i = 0; i < unison; ++i)
    {
        gainL[i] = simd::broadcast (block.gainL[i]);
        gainR[i] = simd::broadcast (block.gainR[i]);
    }

    for (int j = 0; j < padded; j += 4)
    {
        Float4 sumL = simd::zero(), sumR = simd::zero();

        for (int i = 0; i < unison; ++i)
        {
            const Float4 mix = simd::load (rows[i] + j) * level1 + simd::load (rows[unison + i] + j) * level2;
            sumL = sumL + mix * gainL[i];
            sumR = sumR + mix * gainR[i];
        }

        Float4 inL = sumL * norm;
        Float4 inR = sumR * norm;

        // Noise and sub are centred and not scaled by the unison count.
        if (withSub || withNoise)
        {
            const Float4 m = simd::load (mono + j);
            inL = m + inL;
            inR = m + inR;
        }

        Float4 low, high;
        simd::interleave (inL, inR, low, high);
        simd::store (chunk.in[j], low);
        simd::store (chunk.in[j + 2], high);
    }
}

namespace
{
    //==========================================================================
    // Envelopes side by side, lane i running envelope i. Every stage is the
    // step level = (level - target) x coef + target: attack aims at 1.3,
    // decay at the sustain level, release at 0 (where (level - 0) x c + 0 is
    // level x c), and a sustaining or idle envelope has coef 0, so that the
    // step gives its fixed level. Lanes whose step ends their stage are
    // finished one by one as Envelope::next does.
    struct EnvelopeLanes
    {
        Envelope* envelopes[4] {};
        Float4 level, target, coef, attacking, decaying, releasing;

        void load (Envelope* const* e) noexcept
        {
            alignas (16) float lv[4] {}, t[4] {}, c[4] {}, a[4] {}, d[4] {}, r[4] {};

            for (int i = 0; i < 4; ++i)
            {
                envelopes[i] = e[i];
                if (e[i] == nullptr)
                    continue;

                lv[i] = e[i]->level;
                describe (*e[i], t[i], c[i], a[i], d[i], r[i]);
            }

            level = simd::load (lv);
            setStages (t, c, a, d, r);
        }

        void storeLevels() const noexcept
        {
            alignas (16) float lv[4];
            simd::store (lv, level);
            for (int i = 0; i < 4; ++i)
                if (envelopes[i] != nullptr)
                    envelopes[i]->level = lv[i];
        }

        bool moving() const noexcept { return simd::maskBits (attacking | decaying | releasing) != 0; }

        BRIXOLAN_VECTOR_INLINE Float4 step() noexcept
        {
            level = (level - target) * coef + target;

            const Float4 ends = (attacking & simd::greaterOrEqual (level, simd::broadcast (1.0f)))
                              | (decaying & simd::lessThan (simd::abs (level - target), simd::broadcast (1.0e-4f)))
                              | (releasing & simd::lessThan (level, simd::broadcast (1.0e-5f)));

            if (const int bits = simd::maskBits (ends))
                finishStages (bits);

            return level;
        }

    private:
        // Attack, decay and release flags are all-ones floats.
        static void describe (const Envelope& e, float& t, float& c, float& a, float& d, float& r) noexcept
        {
            const float yes = allOnes();
            a = d = r = 0.0f;
            t = c = 0.0f;

            switch (static_cast<EnvelopeStage> (e.stage))
            {
                case EnvelopeStage::Attack:  t = 1.3f; c = e.attackCoef; a = yes; break;
                case EnvelopeStage::Decay:   t = e.sustain; c = e.decayCoef; d = yes; break;
                case EnvelopeStage::Sustain: t = e.sustain; break;
                case EnvelopeStage::Release: c = e.releaseCoef; r = yes; break;
                case EnvelopeStage::Idle:
                default:                     break;
            }
        }

        static float allOnes() noexcept
        {
            const uint32_t bits = 0xffffffffu;
            float f;
            std::memcpy (&f, &bits, sizeof f);
            return f;
        }

        void setStages (const float* t, const float* c, const float* a, const float* d, const float* r) noexcept
        {
            target = simd::load (t);
            coef = simd::load (c);
            attacking = simd::load (a);
            decaying = simd::load (d);
            releasing = simd::load (r);
        }

        void finishStages (int bits) noexcept
        {
            alignas (16) float lv[4], t[4], c[4], a[4], d[4], r[4];
            simd::store (lv, level);
            simd::store (t, target);
            simd::store (c, coef);
            simd::store (a, attacking);
            simd::store (d, decaying);
            simd::store (r, releasing);

            for (int i = 0; i < 4; ++i)
            {
                if ((bits & (1 << i)) == 0)
                    continue;

                Envelope& e = *envelopes[i];
                switch (static_cast<EnvelopeStage> (e.stage))
                {
                    case EnvelopeStage::Attack:
                        lv[i] = 1.0f;
                        e.stage = toInt (EnvelopeStage::Decay);
                        break;
                    case EnvelopeStage::Decay:
                        lv[i] = e.sustain;
                        e.stage = toInt (EnvelopeStage::Sustain);
                        break;
                    default: // release
                        lv[i] = 0.0f;
                        e.stage = toInt (EnvelopeStage::Idle);
                        break;
                }

                describe (e, t[i], c[i], a[i], d[i], r[i]);
            }

            level = simd::load (lv);
            setStages (t, c, a, d, r);
        }
    };

    //==========================================================================
    template <int vectors, int kind>
    void runLadders (LadderLanes* lanes, const float (*const* in)[2], const float (*gains)[maxChunk][4],
                     int length, float (*out)[maxChunk][4]) noexcept
    {
        LadderLanes f[vectors];
        simd::unrolled<vectors> ([&] (auto v) { f[v] = lanes[v]; });

        for (int j = 0; j < length; ++j)
        {
            simd::unrolled<vectors> ([&] (auto v)
            {
                // Voices 2v and 2v + 1: lanes 2v % 4 and 2v % 4 + 1 of their gain row.
                const Float4 g4 = simd::load (gains[v / 2][j]);
                const Float4 g = v % 2 == 0 ? simd::duplicateLow (g4) : simd::duplicateHigh (g4);
                const Float4 x = simd::loadPairs (in[2 * v][j], in[2 * v + 1][j]);
                simd::store (out[v][j], f[v].template process<kind> (x) * g);
            });
        }

        simd::unrolled<vectors> ([&] (auto v) { lanes[v] = f[v]; });
    }

    template <int vectors>
    void runLaddersOfKind (int kind, LadderLanes* lanes, const float (*const* in)[2], const float (*gains)[maxChunk][4],
                           int length, float (*out)[maxChunk][4]) noexcept
    {
        switch (kind)
        {
            case 0:  runLadders<vectors, 0> (lanes, in, gains, length, out); break;
            case 1:  runLadders<vectors, 1> (lanes, in, gains, length, out); break;
            case 2:  runLadders<vectors, 2> (lanes, in, gains, length, out); break;
            case 3:  runLadders<vectors, 3> (lanes, in, gains, length, out); break;
            default: runLadders<vectors, -1> (lanes, in, gains, length, out); break;
        }
    }

#if BRIXOLAN_SIMD_AVX2
    // The same on eight lanes (four voices) to a vector.
    template <int kind>
    BRIXOLAN_AVX2 void wideLadderStep (WideLadderLanes& f, int v, int j, const float (*const* in)[2],
                                       const float (*gains)[maxChunk][4], float (*out)[maxChunk][4]) noexcept
    {
        // Voices 4v .. 4v + 3, each gain twice.
        const __m128 g4 = _mm_load_ps (gains[v][j]);
        const __m256 g = _mm256_set_m128 (_mm_unpackhi_ps (g4, g4), _mm_unpacklo_ps (g4, g4));
        const __m256 x = _mm256_set_m128 (simd::loadPairs (in[4 * v + 2][j], in[4 * v + 3][j]).v,
                                          simd::loadPairs (in[4 * v][j], in[4 * v + 1][j]).v);
        const __m256 y = _mm256_mul_ps (f.template process<kind> (x), g);
        _mm_store_ps (out[2 * v][j], _mm256_castps256_ps128 (y));
        _mm_store_ps (out[2 * v + 1][j], _mm256_extractf128_ps (y, 1));
    }

    // The same on eight lanes (four voices) to a vector, one or two vectors.
    template <int vectors, int kind>
    __attribute__ ((target ("avx2"))) void runWideLadders (LadderLanes* lanes, const float (*const* in)[2],
                                                           const float (*gains)[maxChunk][4], int length,
                                                           float (*out)[maxChunk][4]) noexcept
    {
        static_assert (vectors == 1 || vectors == 2);
        WideLadderLanes f0, f1;
        f0.load (lanes[0], lanes[1]);
        if constexpr (vectors == 2)
            f1.load (lanes[2], lanes[3]);

        for (int j = 0; j < length; ++j)
        {
            wideLadderStep<kind> (f0, 0, j, in, gains, out);
            if constexpr (vectors == 2)
                wideLadderStep<kind> (f1, 1, j, in, gains, out);
        }

        f0.storeStates (lanes[0], lanes[1]);
        if constexpr (vectors == 2)
            f1.storeStates (lanes[2], lanes[3]);
    }

    template <int vectors>
    __attribute__ ((target ("avx2"))) void runWideLaddersOfKind (int kind, LadderLanes* lanes, const float (*const* in)[2],
                                             const float (*gains)[maxChunk][4], int length, float (*out)[maxChunk][4]) noexcept
    {
        switch (kind)
        {
            case 0:  runWideLadders<vectors, 0> (lanes, in, gains, length, out); break;
            case 1:  runWideLadders<vectors, 1> (lanes, in, gains, length, out); break;
            case 2:  runWideLadders<vectors, 2> (lanes, in, gains, length, out); break;
            case 3:  runWideLadders<vectors, 3> (lanes, in, gains, length, out); break;
            default: runWideLadders<vectors, -1> (lanes, in, gains, length, out); break;
        }
    }
#endif

    int outputKind (int32_t mode) noexcept
    {
        switch (mode)
        {
            case toInt (FilterMode::Lp12): return 1;
            case toInt (FilterMode::Bp12): return 2;
            case toInt (FilterMode::Hp24): return 3;
            default:                       return 0;
        }
    }
} // namespace

int Voice::phaseVectors (int unison) noexcept
{
    return (2 * unison) / 4 + 1; // both oscillators' copies and the sub
}

void Voice::render (float* left, float* right, int32_t numSamples,
                    const EngineParams& params, const ModState& mod) noexcept
{
    Voice* const self = this;
    renderGroup (&self, 1, left, right, numSamples, params, mod);
}

void Voice::renderGroup (Voice* const* group, int count, float* left, float* right, int32_t numSamples,
                         const EngineParams& params, const ModState& mod) noexcept
{
    for (int i = 0; i < count;)
    {
        Voice* voices[maxGroup];
        int active = 0;

        for (; i < count && active < maxGroup; ++i)
            if (! group[i]->ampEnv.isIdle())
                voices[active++] = group[i];

        if (active > 0)
            renderActive (voices, active, left, right, numSamples, params, mod);
    }
}

// The group's voices take each step together: the serial parts (phases,
// noise generators, envelopes, filters) of all of them advance in one loop,
// so that they wait on each other's results less; the rest is worked out
// voice by voice over the chunk.
void Voice::renderActive (Voice* const* voices, int active, float* left, float* right, int32_t numSamples,
                          const EngineParams& params, const ModState& mod) noexcept
{
    walkDrift (voices, active);

    Block blocks[maxGroup];
    for (int i = 0; i < active; ++i)
        voices[i]->beginBlock (blocks[i], numSamples, params, mod,
                               i > 0 ? voices[0] : nullptr, i > 0 ? &blocks[0] : nullptr);

    // Ladder filters: left and right of each voice, two voices to a vector.
    // Unused lanes run a silent copy of a real filter and are dropped.
    // With AVX2, four voices to a vector of eight lanes.
    const int filterVectors = (active + 1) / 2;
    const bool wide = simd::hasAvx2();
    const int loadedVectors = wide ? (filterVectors + 1) & ~1 : filterVectors;
    LadderFilter spare = voices[0]->filterLeft;
    spare.s1 = spare.s2 = spare.s3 = spare.s4 = 0.0f;

    LadderFilter* filters[2 * maxGroup] = {};
    for (int i = 0; i < 2 * loadedVectors; ++i)
    {
        filters[2 * i] = i < active ? &voices[i]->filterLeft : &spare;
        filters[2 * i + 1] = i < active ? &voices[i]->filterRight : &spare;
    }

    int kind = outputKind (filters[0]->mode);
    for (int i = 1; i < 4 * loadedVectors; ++i)
        if (outputKind (filters[i]->mode) != kind)
            kind = -1;

    LadderLanes ladders[maxGroup / 2];
    for (int v = 0; v < loadedVectors; ++v)
        ladders[v].load (filters + 4 * v);

    // Envelopes: the amp envelopes of four voices to a vector, then their
    // filter envelopes.
    const int quads = (active + 3) / 4;
    EnvelopeLanes envelopes[2 * maxGroup / 4];
    alignas (16) float velocityGains[maxGroup / 4][4] = {};
    for (int q = 0; q < quads; ++q)
    {
        Envelope* amp[4] = {};
        Envelope* filter[4] = {};
        for (int i = 0; i < 4 && 4 * q + i < active; ++i)
        {
            amp[i] = &voices[4 * q + i]->ampEnv;
            filter[i] = &voices[4 * q + i]->filterEnv;
            velocityGains[q][i] = blocks[4 * q + i].velocityGain;
        }

        envelopes[q].load (amp);
        envelopes[quads + q].load (filter);
    }

    // Phases: each voice's chains four to a vector; noise generators: four
    // voices to a vector.
    constexpr int maxPhaseVectors = 4;
    Float4 phases[maxGroup * maxPhaseVectors], incs[maxGroup * maxPhaseVectors];
    int firstVector[maxGroup + 1];
    int phaseCount = 0;

    for (int i = 0; i < active; ++i)
    {
        const int unison = blocks[i].unison;
        alignas (16) float start[maxChains] = {};
        for (int c = 0; c < unison; ++c)
        {
            start[c] = voices[i]->osc1Phase[c];
            start[unison + c] = voices[i]->osc2Phase[c];
        }
        start[2 * unison] = voices[i]->subPhase;

        firstVector[i] = phaseCount;
        for (int v = 0; v < phaseVectors (unison); ++v)
        {
            phases[phaseCount] = simd::load (start + 4 * v);
            incs[phaseCount] = simd::load (blocks[i].incs + 4 * v);
            ++phaseCount;
        }
    }
    firstVector[active] = phaseCount;

    alignas (16) uint32_t noiseStates[maxGroup / 4][4] = {};
    for (int i = 0; i < active; ++i)
        noiseStates[i / 4][i % 4] = voices[i]->noiseRng;

    simd::UInt4 generators[maxGroup / 4];
    for (int q = 0; q < quads; ++q)
        generators[q] = simd::loadUInt (noiseStates[q]);

    static const Chunk silence {};
    static const uint32_t unusedDraws[4] {};
    const Float4 ampMod = simd::broadcast (mod.amp);

    for (int offset = 0; offset < numSamples; offset += maxChunk)
    {
        const int length = numSamples - offset < maxChunk ? numSamples - offset : maxChunk;
        const int padded = paddedLength (length);

        // The serial steps of all voices, one sample at a time.
        alignas (16) float phaseLanes[maxGroup * maxPhaseVectors][maxChunk][4];
        alignas (16) uint32_t noise[maxGroup / 4][maxChunk][4];
        alignas (16) float gains[maxGroup / 4][maxChunk][4];
        const Float4 one = simd::broadcast (1.0f);

        bool moving = false;
        for (int q = 0; q < 2 * quads; ++q)
            moving = moving || envelopes[q].moving();

        for (int j = 0; j < length; ++j)
        {
            for (int k = 0; k < phaseCount; ++k)
            {
                simd::store (phaseLanes[k][j], phases[k]);
                const Float4 next = phases[k] + incs[k];
                phases[k] = next - (simd::greaterOrEqual (next, one) & one); // next - 0 is next
            }

            for (int q = 0; q < quads; ++q)
            {
                generators[q] = simd::xorshift32 (generators[q]);
                simd::storeUInt (noise[q][j], generators[q]);
            }

            if (moving)
            {
                for (int q = 0; q < quads; ++q)
                {
                    const Float4 a = envelopes[q].step();
                    simd::store (gains[q][j], a * simd::load (velocityGains[q]) * ampMod * simd::broadcast (0.35f));
                }

                for (int q = quads; q < 2 * quads; ++q)
                    envelopes[q].step();
            }
        }

        if (! moving)
        {
            // Sustaining or idle throughout: each level stays what one step gives.
            for (int q = 0; q < quads; ++q)
            {
                const Float4 a = envelopes[q].step();
                const Float4 g = a * simd::load (velocityGains[q]) * ampMod * simd::broadcast (0.35f);
                for (int j = 0; j < length; ++j)
                    simd::store (gains[q][j], g);
            }

            for (int q = quads; q < 2 * quads; ++q)
                envelopes[q].step();
        }

        for (int k = 0; k < phaseCount; ++k)
            for (int j = length; j < padded; ++j)
                simd::store (phaseLanes[k][j], simd::zero());

        for (int q = 0; q < quads; ++q)
            for (int j = length; j < padded; ++j)
                simd::storeUInt (noise[q][j], simd::loadUInt (unusedDraws));

        // Each voice's waves and filter inputs, then the filters.
        Chunk chunks[maxGroup];
        const float (*in[maxGroup])[2];

        for (int i = 0; i < 2 * loadedVectors; ++i)
        {
            if (i < active)
            {
                voices[i]->renderSources (blocks[i], params, length, phaseLanes + firstVector[i],
                                          noise[i / 4], i % 4, chunks[i]);
                in[i] = chunks[i].in;
            }
            else
            {
                in[i] = silence.in;
            }
        }

        alignas (16) float out[maxGroup / 2][maxChunk][4];
       #if BRIXOLAN_SIMD_AVX2
        if (wide)
        {
            if (loadedVectors == 2)
                runWideLaddersOfKind<1> (kind, ladders, in, gains, length, out);
            else
                runWideLaddersOfKind<2> (kind, ladders, in, gains, length, out);
        }
        else
       #endif
        {
            switch (filterVectors)
            {
                case 1:  runLaddersOfKind<1> (kind, ladders, in, gains, length, out); break;
                case 2:  runLaddersOfKind<2> (kind, ladders, in, gains, length, out); break;
                case 3:  runLaddersOfKind<3> (kind, ladders, in, gains, length, out); break;
                default: runLaddersOfKind<4> (kind, ladders, in, gains, length, out); break;
            }
        }

        // The voices add into the buffers in their order, as separate
        // render calls would.
        float* const outL = left + offset;
        float* const outR = right + offset;
        const int whole = length & ~3;

        for (int j = 0; j < whole; j += 4)
        {
            Float4 sumL = simd::load (outL + j);
            Float4 sumR = simd::load (outR + j);

            for (int v = 0; v < filterVectors; ++v)
            {
                Float4 aL = simd::load (out[v][j]), aR = simd::load (out[v][j + 1]);
                Float4 bL = simd::load (out[v][j + 2]), bR = simd::load (out[v][j + 3]);
                simd::transpose (aL, aR, bL, bR);

                sumL = sumL + aL;
                sumR = sumR + aR;
                if (2 * v + 1 < active)
                {
                    sumL = sumL + bL;
                    sumR = sumR + bR;
                }
            }

            simd::store (outL + j, sumL);
            simd::store (outR + j, sumR);
        }

        for (int j = whole; j < length; ++j)
        {
            for (int i = 0; i < active; ++i)
            {
                outL[j] += out[i / 2][j][2 * (i % 2)];
                outR[j] += out[i / 2][j][2 * (i % 2) + 1];
            }
        }
    }

    // Back into the voices.
    for (int v = 0; v < loadedVectors; ++v)
        ladders[v].storeStates (filters + 4 * v);

    for (int q = 0; q < 2 * quads; ++q)
        envelopes[q].storeLevels();

    for (int q = 0; q < quads; ++q)
        simd::storeUInt (noiseStates[q], generators[q]);

    for (int i = 0; i < active; ++i)
    {
        voices[i]->noiseRng = noiseStates[i / 4][i % 4];

        const int unison = blocks[i].unison;
        alignas (16) float end[maxChains] = {};
        for (int v = 0; v < phaseVectors (unison); ++v)
            simd::store (end + 4 * v, phases[firstVector[i] + v]);

        for (int c = 0; c < unison; ++c)
        {
            voices[i]->osc1Phase[c] = end[c];
            voices[i]->osc2Phase[c] = end[unison + c];
        }
        voices[i]->subPhase = end[2 * unison];
    }
}

} // namespace brixolan
