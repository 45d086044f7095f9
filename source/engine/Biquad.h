#pragma once

#include <cmath>

namespace brixolan
{

// Second-order section in transposed direct form II, coefficients normalised
// so a0 = 1. The setters are the Audio EQ Cookbook recipes computed in float;
// w0 = 2 pi f0 / sampleRate is passed in and A = 10^(gainDb / 40). Setting
// coefficients keeps the states, so a change does not reset the filter.
struct Biquad
{
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f;
    float a1 = 0.0f, a2 = 0.0f;
    float z1 = 0.0f, z2 = 0.0f;

    float process (float x) noexcept
    {
        const float y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }

    void reset() noexcept
    {
        z1 = 0.0f;
        z2 = 0.0f;
    }

    // Shelf slope S = 1.
    void setLowShelf (float w0, float A) noexcept
    {
        const float c = std::cos (w0);
        const float q = 2.0f * std::sqrt (A) * shelfAlpha (w0);
        const float a0 = (A + 1.0f) + (A - 1.0f) * c + q;
        b0 = A * ((A + 1.0f) - (A - 1.0f) * c + q) / a0;
        b1 = 2.0f * A * ((A - 1.0f) - (A + 1.0f) * c) / a0;
        b2 = A * ((A + 1.0f) - (A - 1.0f) * c - q) / a0;
        a1 = -2.0f * ((A - 1.0f) + (A + 1.0f) * c) / a0;
        a2 = ((A + 1.0f) + (A - 1.0f) * c - q) / a0;
    }

    void setHighShelf (float w0, float A) noexcept
    {
        const float c = std::cos (w0);
        const float q = 2.0f * std::sqrt (A) * shelfAlpha (w0);
        const float a0 = (A + 1.0f) - (A - 1.0f) * c + q;
        b0 = A * ((A + 1.0f) + (A - 1.0f) * c + q) / a0;
        b1 = -2.0f * A * ((A - 1.0f) + (A + 1.0f) * c) / a0;
        b2 = A * ((A + 1.0f) + (A - 1.0f) * c - q) / a0;
        a1 = 2.0f * ((A - 1.0f) - (A + 1.0f) * c) / a0;
        a2 = ((A + 1.0f) - (A - 1.0f) * c - q) / a0;
    }

    void setPeaking (float w0, float A, float Q) noexcept
    {
        const float c = std::cos (w0);
        const float alpha = std::sin (w0) / (2.0f * Q);
        const float a0 = 1.0f + alpha / A;
        b0 = (1.0f + alpha * A) / a0;
        b1 = -2.0f * c / a0;
        b2 = (1.0f - alpha * A) / a0;
        a1 = b1;
        a2 = (1.0f - alpha / A) / a0;
    }

private:
    static float shelfAlpha (float w0) noexcept
    {
        return std::sin (w0) / 2.0f * std::sqrt (2.0f);
    }
};

} // namespace brixolan
