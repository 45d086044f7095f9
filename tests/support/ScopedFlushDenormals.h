#pragma once

#if defined(__SSE__) || defined(_M_X64) || defined(_M_IX86)
 #include <xmmintrin.h>
 #define BRIXOLAN_HAS_MXCSR 1
#else
 #define BRIXOLAN_HAS_MXCSR 0
#endif

namespace brixolan::test
{

// Sets flush-to-zero and denormals-are-zero for the current thread while it
// lives, as a host does around its audio callback.
class ScopedFlushDenormals
{
public:
    ScopedFlushDenormals() noexcept
    {
#if BRIXOLAN_HAS_MXCSR
        saved = _mm_getcsr();
        _mm_setcsr (saved | 0x8040u); // FTZ | DAZ
#endif
    }

    ~ScopedFlushDenormals()
    {
#if BRIXOLAN_HAS_MXCSR
        _mm_setcsr (saved);
#endif
    }

    ScopedFlushDenormals (const ScopedFlushDenormals&) = delete;
    ScopedFlushDenormals& operator= (const ScopedFlushDenormals&) = delete;

private:
    unsigned int saved = 0;
};

} // namespace brixolan::test
