#include "Sines.h"

#include "Simd.h"

#include <cmath>
#include <cstdint>

// The vector form is used where it has been checked against the library:
// glibc's sinf as it is since version 2.28, on x86, built by GCC or Clang
// (for the target attribute and the processor check).
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 28)) \
    && (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
 #include <immintrin.h>
 #define BRIXOLAN_VECTOR_SINES 1
#else
 #define BRIXOLAN_VECTOR_SINES 0
#endif

namespace brixolan
{
namespace
{
    void librarySines (const float* x, float* out, int count) noexcept
    {
        for (int i = 0; i < count; ++i)
            out[i] = std::sin (x[i]);
    }

#if BRIXOLAN_VECTOR_SINES
    // sin of four doubles that hold floats of magnitude below 2^15, within
    // 1e-11 of the true value: x - k pi in two steps (k times the high part
    // of pi is exact), then the Taylor series to r^15 on |r| <= pi/2 in
    // Estrin's order. No fused multiply-adds: the value is the same on
    // every processor that runs this.
    __attribute__ ((target ("avx2"))) inline __m256d sineOfFour (__m256d x) noexcept
    {
        const __m256d magic = _mm256_set1_pd (6755399441055744.0); // 1.5 x 2^52: adding it rounds to an integer
        const __m256d t = _mm256_add_pd (_mm256_mul_pd (x, _mm256_set1_pd (0.31830988618379067154)), magic);
        const __m256d k = _mm256_sub_pd (t, magic);
        __m256d r = _mm256_sub_pd (x, _mm256_mul_pd (k, _mm256_set1_pd (3.1415926534682512)));
        r = _mm256_sub_pd (r, _mm256_mul_pd (k, _mm256_set1_pd (1.2154201013012384e-10)));

        const __m256d z = _mm256_mul_pd (r, r);
        const __m256d z2 = _mm256_mul_pd (z, z);
        const __m256d z4 = _mm256_mul_pd (z2, z2);
        const __m256d a = _mm256_add_pd (_mm256_set1_pd (-0.16666666666666666), _mm256_mul_pd (z, _mm256_set1_pd (0.008333333333333333)));
        const __m256d b = _mm256_add_pd (_mm256_set1_pd (-0.0001984126984126984), _mm256_mul_pd (z, _mm256_set1_pd (2.7557319223985893e-06)));
        const __m256d c = _mm256_add_pd (_mm256_set1_pd (-2.505210838544172e-08), _mm256_mul_pd (z, _mm256_set1_pd (1.6059043836821613e-10)));
        const __m256d d = _mm256_add_pd (c, _mm256_mul_pd (z2, _mm256_set1_pd (-7.647163731819816e-13)));
        const __m256d p = _mm256_add_pd (_mm256_add_pd (a, _mm256_mul_pd (z2, b)), _mm256_mul_pd (z4, d));
        const __m256d s = _mm256_add_pd (r, _mm256_mul_pd (_mm256_mul_pd (p, z), r));

        // An odd k flips the sign; its parity is the lowest bit of t.
        return _mm256_xor_pd (s, _mm256_castsi256_pd (_mm256_slli_epi64 (_mm256_castpd_si256 (t), 63)));
    }

    // Eight sines, rounded to float, and a mask of the lanes to take from the
    // library: those whose true value lies within 1/16 ulp of the midpoint
    // between two floats (a double holds 29 more bits below the float's
    // last: the value is near a midpoint when they lie within 2^25 of 2^28;
    // glibc's sinf strays at most 0.061 ulp from the true value before it
    // rounds), arguments too large for the reduction above, and zeros.
    __attribute__ ((target ("avx2"))) inline __m256 sineOfEight (__m256 x, int& fromLibrary) noexcept
    {
        const __m256d low = sineOfFour (_mm256_cvtps_pd (_mm256_castps256_ps128 (x)));
        const __m256d high = sineOfFour (_mm256_cvtps_pd (_mm256_extractf128_ps (x, 1)));
        const __m256 rounded = _mm256_set_m128 (_mm256_cvtpd_ps (high), _mm256_cvtpd_ps (low));

        const __m256i lowWordsOf = _mm256_setr_epi32 (0, 2, 4, 6, 0, 2, 4, 6);
        const __m128i wordsLow = _mm256_castsi256_si128 (_mm256_permutevar8x32_epi32 (_mm256_castpd_si256 (low), lowWordsOf));
        const __m128i wordsHigh = _mm256_castsi256_si128 (_mm256_permutevar8x32_epi32 (_mm256_castpd_si256 (high), lowWordsOf));
        const __m256i words = _mm256_set_m128i (wordsHigh, wordsLow);
        const __m256i window = _mm256_and_si256 (_mm256_add_epi32 (words, _mm256_set1_epi32 (0x12000000)),
                                                 _mm256_set1_epi32 (0x1c000000));
        const __m256 nearMidpoint = _mm256_castsi256_ps (_mm256_cmpeq_epi32 (window, _mm256_setzero_si256()));
        const __m256 magnitude = _mm256_andnot_ps (_mm256_set1_ps (-0.0f), x);
        const __m256 large = _mm256_cmp_ps (magnitude, _mm256_set1_ps (32768.0f), _CMP_GT_OQ);
        const __m256 zero = _mm256_cmp_ps (magnitude, _mm256_setzero_ps(), _CMP_EQ_OQ); // keeps the sign of -0

        fromLibrary = _mm256_movemask_ps (_mm256_or_ps (_mm256_or_ps (nearMidpoint, large), zero));
        return rounded;
    }

    __attribute__ ((target ("avx2"))) void vectorSines (const float* x, float* out, int count) noexcept
    {
        int base = 0;

        for (; base + 8 <= count; base += 32)
        {
            const int n = count - base < 32 ? (count - base) & ~7 : 32;
            uint32_t fromLibrary = 0;

            for (int i = 0; i < n; i += 8)
            {
                int bits;
                _mm256_storeu_ps (out + base + i, sineOfEight (_mm256_loadu_ps (x + base + i), bits));
                fromLibrary |= static_cast<uint32_t> (bits) << i;
            }

            while (fromLibrary != 0)
            {
                const int i = base + __builtin_ctz (fromLibrary);
                out[i] = std::sin (x[i]);
                fromLibrary &= fromLibrary - 1;
            }

            if (n < 32)
            {
                base += n;
                break;
            }
        }

        librarySines (x + base, out + base, count - base);
    }

#endif
} // namespace

void sines (const float* x, float* out, int count) noexcept
{
   #if BRIXOLAN_VECTOR_SINES
    if (simd::hasAvx2())
    {
        vectorSines (x, out, count);
        return;
    }
   #endif

    librarySines (x, out, count);
}

} // namespace brixolan
