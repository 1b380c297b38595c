#pragma once
// Magnitude responses drawn by the equaliser chart, in single precision.
// The device does the filtering; these only shape the picture.

namespace ChartMath {

// Natural log of 20 Hz, the left edge of the plot.
constexpr float kLn20 = 2.995732273553991f;
// Three decades of natural log across the plot width.
constexpr float kLn1000 = 2.302585092994046f * 3.0f;

// Band grid: 24 points per octave, indices 8..252 (245 points).
constexpr int kBandGridFirst = 8;
constexpr int kBandGridLast = 252;
constexpr int kBandGridPoints = kBandGridLast - kBandGridFirst + 1;
// Summed-curve grid: 72 points per octave, indices 27..743 (717 points).
constexpr int kCurveGridFirst = 27;
constexpr int kCurveGridLast = 743;
constexpr int kCurveGridPoints = kCurveGridLast - kCurveGridFirst + 1;

// A band Q of zero or below (seen in device dumps) would divide by zero and
// blank the whole curve; the chart draws such a band at the lowest Q the
// system knows instead.
constexpr float kLowestQ = 0.4f;

float peakDb(float f, float fb, float Q, float A);
float lowShelfDb(float f, float fb, float Q, float A);
float highShelfDb(float f, float fb, float Q, float A);
float highPassDb(float f, float fc, float Q);
float lowPassDb(float f, float fc, float Q);

// dB of one band by its type; types other than 0, 1 and 2 add nothing.
float bandDb(int type, float f, float fb, float Q, float A);
// A = 10^(gain/40).
float amplitude(float gainDb);

float bandGridFreq(int i);
float curveGridFreq(int i);

// Section Q values of a cut type 0..9; false for any other type.
bool cutSectionQs(int type, float out[4]);

// Truncation of a float that may come from outside (typed text, a curve
// taken unchecked): saturates instead of overflowing the conversion.
int truncToInt(float v);

} // namespace ChartMath
