#pragma once

namespace brixolan
{

// out[i] = std::sin (x[i]) for i < count, exactly as the library computes
// it: the library's sine is what the engine has always used, and its float
// filters (the low shelves above all) turn even a last-bit difference into
// noise far above the last bit.
//
// With glibc on a processor with AVX2 the sines are worked out eight at a
// time in double precision, which gives the float nearest the true value;
// glibc's sinf rounds the same way unless the true value lies very near the
// midpoint between two floats, and those samples (about one in eight) are
// taken from std::sin itself. Elsewhere every sample calls std::sin. The
// arguments the engine passes lie in [0, 2.5 pi): over every float in [0, 8)
// the result equals glibc's sinf (bench/sine_check checks this).
void sines (const float* x, float* out, int count) noexcept;

} // namespace brixolan
