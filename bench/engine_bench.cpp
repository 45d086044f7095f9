// Renders a few patches through the whole engine and prints how much faster
// than real time it runs on one core: 48 kHz, 512-sample blocks, denormals
// flushed as a host does. Usage: engine_bench [seconds of audio per patch, default 10]
// [--sse2: keep to the SSE2 forms even where the processor has AVX2]
// [patch names: init, worst, arp, host; default the first three]

#include "ScopedFlushDenormals.h"
#include "SynthEngine.h"

// bench/compare.sh also builds this program against older engines, from
// before the run-time choice of AVX2 code.
#if __has_include ("Simd.h")
 #include "Simd.h"
 #define BRIXOLAN_BENCH_AVX2_CHOICE 1
#else
 #define BRIXOLAN_BENCH_AVX2_CHOICE 0
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

namespace
{

using namespace brixolan;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

struct Patch
{
    const char* name;
    EngineParams params;
    std::vector<int> notes;
    bool chords = false; // a new chord every 2 s instead of notes held throughout
};

Patch initPatch()
{
    return { "init", EngineParams(), { 48, 52, 55, 59, 60, 64, 67, 71 } };
}

Patch worstPatch()
{
    EngineParams p;
    p.unison_voices = 7;
    p.unison_detune = 0.4f;
    p.osc1_morph = 0.5f; // sine and triangle crossfaded: two waves per copy
    p.osc2_morph = 3.5f; // square and pulse crossfaded
    p.sub_level = 1.0f;
    p.sub_shape = 0.5f;
    p.noise_level = 1.0f;
    p.filter_drive = 1.0f;
    p.filter_reso = 0.9f;
    p.aenv_sustain = 1.0f;
    p.lfo1_amount = 0.5f;
    p.lfo1_rate = 5.0f;
    p.lfo2_amount = 0.5f;
    p.lfo2_rate = 0.7f;
    p.lfo2_dest = toInt (LfoDestination::Pan);
    p.od_on = p.fuzz_on = p.eq_on = p.comp_on = p.chorus_on = p.delay_on = p.reverb_on = true;
    p.eq_low = 3.0f;
    p.eq_high = -2.0f;

    std::vector<int> notes;
    for (int i = 0; i < 16; ++i)
        notes.push_back (36 + 3 * i);

    return { "worst", p, notes };
}

Patch arpPatch()
{
    EngineParams p;
    p.arp_on = true;
    p.arp_rate = toInt (ArpRate::ThirtySecond);
    p.arp_octaves = 2;
    return { "arp", p, { 60, 64, 67, 71 } };
}

// The plug-in's parameter defaults (where they differ from the record's) and
// a workload like peerbench's: a chord of 8 notes every 2 s, the previous
// chord released at the same moment, so that its release overlaps.
Patch hostPatch()
{
    EngineParams p;
    p.osc2_fine = 6.0f;
    p.osc2_level = 0.5f;
    p.sub_level = 0.3f;
    p.lfo2_rate = 0.3f;
    p.lfo2_shape = toInt (LfoShape::Triangle);
    p.lfo2_dest = toInt (LfoDestination::Morph);
    p.chorus_rate = 0.3f;

    Patch patch { "host", p, {} };
    patch.chords = true;
    return patch;
}

// Chord k: 8 notes from 36 + (17k mod 49) up in fourths, folded into 36..84.
std::vector<int> chordNotes (long k)
{
    std::vector<int> notes;
    int n = 36 + static_cast<int> ((17 * k) % 49);
    for (int i = 0; i < 8; ++i, n += 5)
    {
        while (n > 84)
            n -= 49;
        notes.push_back (n);
    }
    return notes;
}

void playChords (SynthEngine& engine, long block)
{
    const long blocksPerChord = static_cast<long> (2.0 * sampleRate / blockSize);
    if (block % blocksPerChord != 0)
        return;

    const long k = block / blocksPerChord;
    if (k > 0)
        for (int n : chordNotes (k - 1))
            engine.handleNoteOff (n);
    for (int n : chordNotes (k))
        engine.handleNoteOn (n, 100.0f / 127.0f);
}

double cpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double> (t.tv_sec) + 1.0e-9 * static_cast<double> (t.tv_nsec);
}

// CPU seconds for rendering the given number of blocks of the patch.
double renderCpuSeconds (SynthEngine& engine, const Patch& patch, long blocks, long& played)
{
    std::vector<float> left (blockSize), right (blockSize);
    HostPosition position;
    position.bpm = 120.0;
    float sink = 0.0f;

    const double start = cpuSeconds();

    for (long b = 0; b < blocks; ++b)
    {
        if (patch.chords)
            playChords (engine, played++);
        engine.setParams (patch.params);
        engine.process (left.data(), right.data(), blockSize, position);
        sink += left[0] + right[blockSize - 1];
    }

    const double cpu = cpuSeconds() - start;

    if (! std::isfinite (sink))
        std::printf ("  [%s: non-finite output]\n", patch.name);

    return cpu;
}

void run (const Patch& patch, double audioSeconds, int rounds)
{
    auto engine = std::make_unique<SynthEngine>();
    engine->prepare (sampleRate);

    const brixolan::test::ScopedFlushDenormals ftz;
    engine->setParams (patch.params);
    for (int note : patch.notes)
        engine->handleNoteOn (note, 0.8f);

    // A short warm-up, so the voices are past their attack and caches are warm.
    long played = 0;
    renderCpuSeconds (*engine, patch, 20, played);

    // The machine may be shared: the median of several rounds is reported.
    const auto blocks = static_cast<long> (audioSeconds * sampleRate / blockSize / rounds) + 1;
    std::vector<double> cpu;
    for (int r = 0; r < rounds; ++r)
        cpu.push_back (renderCpuSeconds (*engine, patch, blocks, played));

    std::sort (cpu.begin(), cpu.end());
    const double audio = static_cast<double> (blocks) * blockSize / sampleRate;
    const double median = cpu[cpu.size() / 2];
    const double factor = audio / median;
    const double best = audio / cpu.front();

    std::printf ("%-6s %2d voices  real-time factor %6.1fx (best round %6.1fx)  share of one core %6.2f %%\n",
                 patch.name, engine->meters.activeVoices.load(), factor, best, 100.0 / factor);
}

} // namespace

int main (int argc, char** argv)
{
    double seconds = argc > 1 ? std::atof (argv[1]) : 10.0;
    if (! (seconds > 0.0))
        seconds = 10.0;
    constexpr int rounds = 5;

    const Patch patches[] = { initPatch(), worstPatch(), arpPatch(), hostPatch() };
    std::vector<const Patch*> chosen;
    for (int a = 2; a < argc; ++a)
    {
        if (std::strcmp (argv[a], "--sse2") == 0)
        {
           #if BRIXOLAN_BENCH_AVX2_CHOICE
            brixolan::simd::allowAvx2 (false);
           #endif
            continue;
        }

        const Patch* found = nullptr;
        for (const auto& patch : patches)
            if (std::strcmp (argv[a], patch.name) == 0)
                found = &patch;

        if (found == nullptr)
        {
            std::fprintf (stderr, "unknown patch '%s' (init, worst, arp, host)\n", argv[a]);
            return 2;
        }

        chosen.push_back (found);
    }

    if (chosen.empty())
        for (const auto& patch : patches)
            if (! patch.chords)
                chosen.push_back (&patch);

   #if BRIXOLAN_BENCH_AVX2_CHOICE
    const char* const code = brixolan::simd::hasAvx2() ? ", AVX2" : "";
   #else
    const char* const code = "";
   #endif
    std::printf ("48 kHz, %d-sample blocks, denormals flushed, one thread%s; %.1f s of audio per patch,"
                 " median of %d rounds\n", blockSize, code, seconds, rounds);
    for (const auto* patch : chosen)
        run (*patch, seconds, rounds);

    return 0;
}
