#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

// Four float lanes for the engine's hot loops: SSE2 where the compiler
// targets it (every x86-64 processor has it), plain arrays elsewhere. Each
// operation rounds exactly like the scalar float operation of the same name,
// so a loop written with these gives the scalar loop's results lane by lane.
// Comparisons give masks (all bits set where true) for select. Defining
// BRIXOLAN_SIMD_SCALAR builds the plain form on x86 too.
#if ! defined(BRIXOLAN_SIMD_SCALAR) && (defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2))
 #include <emmintrin.h>
 #define BRIXOLAN_SIMD_SSE2 1
#else
 #define BRIXOLAN_SIMD_SSE2 0
#endif

// On x86 with GCC or Clang a few loops also come in an AVX2 form, compiled
// for that instruction set alone (BRIXOLAN_AVX2) and chosen at run time when
// the processor has it (simd::hasAvx2); they round exactly as the SSE2 form.
#if BRIXOLAN_SIMD_SSE2 && (defined(__GNUC__) || defined(__clang__)) && ! defined(_MSC_VER) \
    && (defined(__x86_64__) || defined(__i386__))
 #include <immintrin.h>
 #define BRIXOLAN_SIMD_AVX2 1
 #define BRIXOLAN_AVX2 __attribute__ ((target ("avx2"), always_inline)) inline
#else
 #define BRIXOLAN_SIMD_AVX2 0
#endif

// Forces the small vector helpers inline even at -O2, where the compiler
// would otherwise keep some of them as calls inside the hot loops.
#if defined(_MSC_VER)
 #define BRIXOLAN_VECTOR_INLINE __forceinline
#else
 #define BRIXOLAN_VECTOR_INLINE inline __attribute__ ((always_inline))
#endif

namespace brixolan::simd
{

// Whether the AVX2 forms run: the processor has AVX2 and they are allowed.
bool hasAvx2() noexcept;

// Allows the AVX2 forms (the default) or keeps to the SSE2 ones: for the
// tests and the benchmark, which check and time both on one machine.
void allowAvx2 (bool allowed) noexcept;

// Calls f (std::integral_constant<int, i>) for i = 0 .. n-1, unrolled, so
// that a small array of vectors indexed by i can live in registers.
namespace detail
{
    template <typename F, int... i>
    BRIXOLAN_VECTOR_INLINE void unrolled (F& f, std::integer_sequence<int, i...>) noexcept
    {
        (f (std::integral_constant<int, i>()), ...);
    }
}

template <int n, typename F>
BRIXOLAN_VECTOR_INLINE void unrolled (F&& f) noexcept
{
    detail::unrolled (f, std::make_integer_sequence<int, n>());
}

#if BRIXOLAN_SIMD_SSE2

struct Float4
{
    __m128 v;
};

BRIXOLAN_VECTOR_INLINE Float4 load (const float* p) noexcept { return { _mm_loadu_ps (p) }; }
BRIXOLAN_VECTOR_INLINE void store (float* p, Float4 a) noexcept { _mm_storeu_ps (p, a.v); }
BRIXOLAN_VECTOR_INLINE Float4 broadcast (float x) noexcept { return { _mm_set1_ps (x) }; }
BRIXOLAN_VECTOR_INLINE Float4 zero() noexcept { return { _mm_setzero_ps() }; }
BRIXOLAN_VECTOR_INLINE Float4 make (float a, float b, float c, float d) noexcept { return { _mm_setr_ps (a, b, c, d) }; }

// { lo[0], lo[1], hi[0], hi[1] }
BRIXOLAN_VECTOR_INLINE Float4 loadPairs (const float* lo, const float* hi) noexcept
{
    const __m128 low = _mm_castpd_ps (_mm_load_sd (reinterpret_cast<const double*> (lo)));
    return { _mm_loadh_pi (low, reinterpret_cast<const __m64*> (hi)) };
}

BRIXOLAN_VECTOR_INLINE Float4 operator+ (Float4 a, Float4 b) noexcept { return { _mm_add_ps (a.v, b.v) }; }
BRIXOLAN_VECTOR_INLINE Float4 operator- (Float4 a, Float4 b) noexcept { return { _mm_sub_ps (a.v, b.v) }; }
BRIXOLAN_VECTOR_INLINE Float4 operator* (Float4 a, Float4 b) noexcept { return { _mm_mul_ps (a.v, b.v) }; }
BRIXOLAN_VECTOR_INLINE Float4 operator/ (Float4 a, Float4 b) noexcept { return { _mm_div_ps (a.v, b.v) }; }

// a < b ? a : b and a > b ? a : b, lane by lane: a NaN in a gives b.
BRIXOLAN_VECTOR_INLINE Float4 min (Float4 a, Float4 b) noexcept { return { _mm_min_ps (a.v, b.v) }; }
BRIXOLAN_VECTOR_INLINE Float4 max (Float4 a, Float4 b) noexcept { return { _mm_max_ps (a.v, b.v) }; }

BRIXOLAN_VECTOR_INLINE Float4 lessThan (Float4 a, Float4 b) noexcept { return { _mm_cmplt_ps (a.v, b.v) }; }
BRIXOLAN_VECTOR_INLINE Float4 greaterThan (Float4 a, Float4 b) noexcept { return { _mm_cmpgt_ps (a.v, b.v) }; }
BRIXOLAN_VECTOR_INLINE Float4 greaterOrEqual (Float4 a, Float4 b) noexcept { return { _mm_cmpge_ps (a.v, b.v) }; }
BRIXOLAN_VECTOR_INLINE Float4 equal (Float4 a, Float4 b) noexcept { return { _mm_cmpeq_ps (a.v, b.v) }; }
BRIXOLAN_VECTOR_INLINE Float4 operator& (Float4 a, Float4 b) noexcept { return { _mm_and_ps (a.v, b.v) }; }
BRIXOLAN_VECTOR_INLINE Float4 operator| (Float4 a, Float4 b) noexcept { return { _mm_or_ps (a.v, b.v) }; }

// { a0, a0, a1, a1 } and { a2, a2, a3, a3 }
BRIXOLAN_VECTOR_INLINE Float4 duplicateLow (Float4 a) noexcept { return { _mm_unpacklo_ps (a.v, a.v) }; }
BRIXOLAN_VECTOR_INLINE Float4 duplicateHigh (Float4 a) noexcept { return { _mm_unpackhi_ps (a.v, a.v) }; }

BRIXOLAN_VECTOR_INLINE Float4 select (Float4 mask, Float4 ifTrue, Float4 ifFalse) noexcept
{
    return { _mm_or_ps (_mm_and_ps (mask.v, ifTrue.v), _mm_andnot_ps (mask.v, ifFalse.v)) };
}

// One bit per lane, lane 0 lowest.
BRIXOLAN_VECTOR_INLINE int maskBits (Float4 mask) noexcept { return _mm_movemask_ps (mask.v); }

BRIXOLAN_VECTOR_INLINE Float4 abs (Float4 a) noexcept
{
    return { _mm_andnot_ps (_mm_set1_ps (-0.0f), a.v) };
}

BRIXOLAN_VECTOR_INLINE Float4 negate (Float4 a) noexcept
{
    return { _mm_xor_ps (_mm_set1_ps (-0.0f), a.v) };
}

BRIXOLAN_VECTOR_INLINE float firstLane (Float4 a) noexcept { return _mm_cvtss_f32 (a.v); }
BRIXOLAN_VECTOR_INLINE float secondLane (Float4 a) noexcept { return _mm_cvtss_f32 (_mm_shuffle_ps (a.v, a.v, 1)); }

// The signed integers converted to float, rounded as a scalar conversion is.
BRIXOLAN_VECTOR_INLINE Float4 fromInt32 (const int32_t* p) noexcept
{
    return { _mm_cvtepi32_ps (_mm_loadu_si128 (reinterpret_cast<const __m128i*> (p))) };
}

// Four 32-bit generator states.
struct UInt4
{
    __m128i v;
};

BRIXOLAN_VECTOR_INLINE UInt4 loadUInt (const uint32_t* p) noexcept { return { _mm_loadu_si128 (reinterpret_cast<const __m128i*> (p)) }; }
BRIXOLAN_VECTOR_INLINE void storeUInt (uint32_t* p, UInt4 a) noexcept { _mm_storeu_si128 (reinterpret_cast<__m128i*> (p), a.v); }

// xorshift32 on each lane: the new states.
BRIXOLAN_VECTOR_INLINE UInt4 xorshift32 (UInt4 s) noexcept
{
    __m128i x = s.v;
    x = _mm_xor_si128 (x, _mm_slli_epi32 (x, 13));
    x = _mm_xor_si128 (x, _mm_srli_epi32 (x, 17));
    x = _mm_xor_si128 (x, _mm_slli_epi32 (x, 5));
    return { x };
}

// Floor, exact but that -0 gives +0 (no caller tells them apart); values of
// 2^23 and beyond, infinities and NaN pass unchanged.
BRIXOLAN_VECTOR_INLINE Float4 floor (Float4 a) noexcept
{
    const __m128 truncated = _mm_cvtepi32_ps (_mm_cvttps_epi32 (a.v));
    const __m128 down = _mm_sub_ps (truncated, _mm_and_ps (_mm_cmpgt_ps (truncated, a.v), _mm_set1_ps (1.0f)));
    const __m128 small = _mm_cmplt_ps (_mm_andnot_ps (_mm_set1_ps (-0.0f), a.v), _mm_set1_ps (8388608.0f));
    return { _mm_or_ps (_mm_and_ps (small, down), _mm_andnot_ps (small, a.v)) };
}

// Rows a, b, c, d become columns.
BRIXOLAN_VECTOR_INLINE void transpose (Float4& a, Float4& b, Float4& c, Float4& d) noexcept
{
    _MM_TRANSPOSE4_PS (a.v, b.v, c.v, d.v);
}

// { a0, b0, a1, b1 } and { a2, b2, a3, b3 }
BRIXOLAN_VECTOR_INLINE void interleave (Float4 a, Float4 b, Float4& low, Float4& high) noexcept
{
    low = { _mm_unpacklo_ps (a.v, b.v) };
    high = { _mm_unpackhi_ps (a.v, b.v) };
}

#else // portable fallback with the same results

struct Float4
{
    float v[4];
};

namespace detail
{
    template <typename F>
    BRIXOLAN_VECTOR_INLINE Float4 map (Float4 a, F f) noexcept
    {
        Float4 r;
        for (int i = 0; i < 4; ++i)
            r.v[i] = f (a.v[i], i);
        return r;
    }

    BRIXOLAN_VECTOR_INLINE float maskValue (bool b) noexcept
    {
        const uint32_t bits = b ? 0xffffffffu : 0u;
        float f;
        std::memcpy (&f, &bits, sizeof f);
        return f;
    }

    BRIXOLAN_VECTOR_INLINE uint32_t bitsOf (float f) noexcept
    {
        uint32_t u;
        std::memcpy (&u, &f, sizeof u);
        return u;
    }

    BRIXOLAN_VECTOR_INLINE float fromBits (uint32_t u) noexcept
    {
        float f;
        std::memcpy (&f, &u, sizeof f);
        return f;
    }
}

BRIXOLAN_VECTOR_INLINE Float4 load (const float* p) noexcept { Float4 r; std::memcpy (r.v, p, sizeof r.v); return r; }
BRIXOLAN_VECTOR_INLINE void store (float* p, Float4 a) noexcept { std::memcpy (p, a.v, sizeof a.v); }
BRIXOLAN_VECTOR_INLINE Float4 broadcast (float x) noexcept { return { { x, x, x, x } }; }
BRIXOLAN_VECTOR_INLINE Float4 zero() noexcept { return broadcast (0.0f); }
BRIXOLAN_VECTOR_INLINE Float4 make (float a, float b, float c, float d) noexcept { return { { a, b, c, d } }; }
BRIXOLAN_VECTOR_INLINE Float4 loadPairs (const float* lo, const float* hi) noexcept { return { { lo[0], lo[1], hi[0], hi[1] } }; }

BRIXOLAN_VECTOR_INLINE Float4 operator+ (Float4 a, Float4 b) noexcept { return detail::map (a, [&] (float x, int i) { return x + b.v[i]; }); }
BRIXOLAN_VECTOR_INLINE Float4 operator- (Float4 a, Float4 b) noexcept { return detail::map (a, [&] (float x, int i) { return x - b.v[i]; }); }
BRIXOLAN_VECTOR_INLINE Float4 operator* (Float4 a, Float4 b) noexcept { return detail::map (a, [&] (float x, int i) { return x * b.v[i]; }); }
BRIXOLAN_VECTOR_INLINE Float4 operator/ (Float4 a, Float4 b) noexcept { return detail::map (a, [&] (float x, int i) { return x / b.v[i]; }); }
BRIXOLAN_VECTOR_INLINE Float4 min (Float4 a, Float4 b) noexcept { return detail::map (a, [&] (float x, int i) { return x < b.v[i] ? x : b.v[i]; }); }
BRIXOLAN_VECTOR_INLINE Float4 max (Float4 a, Float4 b) noexcept { return detail::map (a, [&] (float x, int i) { return x > b.v[i] ? x : b.v[i]; }); }
BRIXOLAN_VECTOR_INLINE Float4 lessThan (Float4 a, Float4 b) noexcept { return detail::map (a, [&] (float x, int i) { return detail::maskValue (x < b.v[i]); }); }
BRIXOLAN_VECTOR_INLINE Float4 greaterThan (Float4 a, Float4 b) noexcept { return detail::map (a, [&] (float x, int i) { return detail::maskValue (x > b.v[i]); }); }
BRIXOLAN_VECTOR_INLINE Float4 greaterOrEqual (Float4 a, Float4 b) noexcept { return detail::map (a, [&] (float x, int i) { return detail::maskValue (x >= b.v[i]); }); }
BRIXOLAN_VECTOR_INLINE Float4 equal (Float4 a, Float4 b) noexcept { return detail::map (a, [&] (float x, int i) { return detail::maskValue (x == b.v[i]); }); }

BRIXOLAN_VECTOR_INLINE Float4 operator& (Float4 a, Float4 b) noexcept
{
    return detail::map (a, [&] (float x, int i) { return detail::fromBits (detail::bitsOf (x) & detail::bitsOf (b.v[i])); });
}

BRIXOLAN_VECTOR_INLINE Float4 operator| (Float4 a, Float4 b) noexcept
{
    return detail::map (a, [&] (float x, int i) { return detail::fromBits (detail::bitsOf (x) | detail::bitsOf (b.v[i])); });
}

BRIXOLAN_VECTOR_INLINE Float4 duplicateLow (Float4 a) noexcept { return { { a.v[0], a.v[0], a.v[1], a.v[1] } }; }
BRIXOLAN_VECTOR_INLINE Float4 duplicateHigh (Float4 a) noexcept { return { { a.v[2], a.v[2], a.v[3], a.v[3] } }; }

BRIXOLAN_VECTOR_INLINE Float4 select (Float4 mask, Float4 ifTrue, Float4 ifFalse) noexcept
{
    return detail::map (mask, [&] (float m, int i) { return detail::bitsOf (m) != 0 ? ifTrue.v[i] : ifFalse.v[i]; });
}

BRIXOLAN_VECTOR_INLINE int maskBits (Float4 mask) noexcept
{
    int bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= static_cast<int> (detail::bitsOf (mask.v[i]) >> 31) << i;
    return bits;
}

BRIXOLAN_VECTOR_INLINE Float4 abs (Float4 a) noexcept { return detail::map (a, [] (float x, int) { return std::fabs (x); }); }
BRIXOLAN_VECTOR_INLINE Float4 negate (Float4 a) noexcept { return detail::map (a, [] (float x, int) { return -x; }); }
BRIXOLAN_VECTOR_INLINE float firstLane (Float4 a) noexcept { return a.v[0]; }
BRIXOLAN_VECTOR_INLINE float secondLane (Float4 a) noexcept { return a.v[1]; }

BRIXOLAN_VECTOR_INLINE Float4 fromInt32 (const int32_t* p) noexcept
{
    return { { static_cast<float> (p[0]), static_cast<float> (p[1]), static_cast<float> (p[2]), static_cast<float> (p[3]) } };
}

struct UInt4
{
    uint32_t v[4];
};

BRIXOLAN_VECTOR_INLINE UInt4 loadUInt (const uint32_t* p) noexcept { UInt4 r; std::memcpy (r.v, p, sizeof r.v); return r; }
BRIXOLAN_VECTOR_INLINE void storeUInt (uint32_t* p, UInt4 a) noexcept { std::memcpy (p, a.v, sizeof a.v); }

BRIXOLAN_VECTOR_INLINE UInt4 xorshift32 (UInt4 s) noexcept
{
    for (auto& x : s.v)
    {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
    }
    return s;
}

BRIXOLAN_VECTOR_INLINE Float4 floor (Float4 a) noexcept { return detail::map (a, [] (float x, int) { return std::floor (x); }); }

BRIXOLAN_VECTOR_INLINE void transpose (Float4& a, Float4& b, Float4& c, Float4& d) noexcept
{
    Float4* rows[4] = { &a, &b, &c, &d };
    float m[4][4];
    for (int i = 0; i < 4; ++i)
        std::memcpy (m[i], rows[i]->v, sizeof m[i]);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            rows[i]->v[j] = m[j][i];
}

BRIXOLAN_VECTOR_INLINE void interleave (Float4 a, Float4 b, Float4& low, Float4& high) noexcept
{
    low = { { a.v[0], b.v[0], a.v[1], b.v[1] } };
    high = { { a.v[2], b.v[2], a.v[3], b.v[3] } };
}


#endif

} // namespace brixolan::simd
