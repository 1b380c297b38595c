/*
 * Computes responses in dB from squared magnitudes at a frequency relative to the band's own, so
 * no complex arithmetic is needed and bands or sections can be summed. Gain enters as the A that
 * amplitude returns, not in dB. gridFreq supplies log-spaced frequencies to evaluate at, and
 * cutSectionQs splits a cut type into sections.
 */
#include "ChartMath.h"

#include <cmath>

namespace ChartMath {

namespace {

// 10 log10 v and 20 log10 v through the natural log, which the C library
// computes several times faster than log10 in single precision.
constexpr float kTenOverLn10 = 4.3429448190325f;

float db10(float v)
{
    return kTenOverLn10 * std::log(v);
}

float guardQ(float Q)
{
    return Q > 0.0f ? Q : kLowestQ; // also catches NaN
}

// |A (s^2 + s sqrt(A)/Q + A) / (A s^2 + s sqrt(A)/Q + 1)| at s = jx, in dB.
float shelfDb(float x, float Q, float A)
{
    const float x2 = x * x;
    const float cross = A * x2 / (Q * Q);
    const float n = (A - x2) * (A - x2) + cross;
    const float d = (1.0f - A * x2) * (1.0f - A * x2) + cross;
    // At x = 0, n / d is A^2, so the sum is 40 log10 A, the full gain; for large x it nears 1 /
    // A^2 and the two terms cancel to 0 dB.
    return 2.0f * db10(A) + db10(n / d);
}

float secondOrderCutDb(float x, float Q)
{
    const float t = 1.0f - x * x;
    const float s = x / Q;
    return -db10(t * t + s * s);
}

// Starts at 15.625 Hz so that six octaves up is exactly 1000 Hz; on the band grid, indices 248 to
// 252 all hit the 20 kHz cap and repeat it.
float gridFreq(int i, int perOctave)
{
    const float octave = float(1 << (i / perOctave));
    const float step = std::pow(2.0f, float(i % perOctave) / float(perOctave));
    const float f = 15.625f * octave * step;
    return f > 20000.0f ? 20000.0f : f;
}

} // namespace

float peakDb(float f, float fb, float Q, float A)
{
    Q = guardQ(Q);
    const float x = f / fb;
    const float t = 1.0f - x * x;
    const float up = A * x / Q;
    const float down = x / (A * Q);
    return db10((t * t + up * up) / (t * t + down * down));
}

float lowShelfDb(float f, float fb, float Q, float A)
{
    return shelfDb(f / fb, guardQ(Q), A);
}

float highShelfDb(float f, float fb, float Q, float A)
{
    return shelfDb(fb / f, guardQ(Q), A);
}

float highPassDb(float f, float fc, float Q)
{
    return secondOrderCutDb(fc / f, Q);
}

float lowPassDb(float f, float fc, float Q)
{
    return secondOrderCutDb(f / fc, Q);
}

float bandDb(int type, float f, float fb, float Q, float A)
{
    switch (type) {
    case 0: return peakDb(f, fb, Q, A);
    case 1: return lowShelfDb(f, fb, Q, A);
    case 2: return highShelfDb(f, fb, Q, A);
    default: return 0.0f;
    }
}

float amplitude(float gainDb)
{
    return std::exp(gainDb * (2.302585093f / 40.0f));
}

float bandGridFreq(int i)
{
    return gridFreq(i, 24);
}

float curveGridFreq(int i)
{
    return gridFreq(i, 72);
}

// At the cut frequency the section Qs multiply: type 4 gives 1.306 * 0.5412 = 0.707, about -3 dB.
// A zero Q must be skipped, not evaluated.
bool cutSectionQs(int type, float out[4])
{
    // Each non-zero value is one 12 dB/octave second-order section.
    static const float table[10][4] = {
        {0.0f, 0.0f, 0.0f, 0.0f},
        {0.707f, 0.0f, 0.0f, 0.0f},
        {0.577f, 0.0f, 0.0f, 0.0f},
        {0.5f, 0.0f, 0.0f, 0.0f},
        {1.306f, 0.5412f, 0.0f, 0.0f},
        {0.577f, 0.577f, 0.0f, 0.0f},
        {0.707f, 0.707f, 0.0f, 0.0f},
        {2.536f, 0.9f, 0.601f, 0.51f},
        {0.577f, 0.577f, 0.577f, 0.577f},
        {0.5412f, 1.306f, 0.5412f, 1.306f},
    };
    if (type < 0 || type > 9)
        return false;
    for (int k = 0; k < 4; ++k)
        out[k] = table[type][k];
    return true;
}

int truncToInt(float v)
{
    if (std::isnan(v))
        return 0;
    // The largest float below 2^31; converting a float beyond the int range is undefined.
    if (v >= 2147483520.0f)
        return 2147483647;
    if (v <= -2147483648.0f)
        return -2147483647 - 1;
    return int(v);
}

} // namespace ChartMath
