/*
 * Holds the equaliser curve's parameters and forces each new frequency into its limits before
 * storing it. Range setters change only the limits; frequencies already stored stay until they are
 * next set. The cut response is computed from section Q values kept apart from the cut types, so
 * after setAll brings new types, applyCutTypes must run before cutResponseDb reflects them.
 */
#include "ChartCurve.h"

#include "ChartMath.h"

namespace {

int clampInt(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

// Limits rule shared by the band and cut ranges: a minimum below the bound
// resets only the minimum, else a maximum above it resets only the maximum.
void applyRange(int min, int max, int lowBound, int highBound, int &outMin, int &outMax)
{
    // With bounds 20 to 20000, a request for 10 to 5000 sets the minimum to 20 and leaves the
    // maximum at its earlier value; the 5000 is not taken.
    if (min < lowBound)
        outMin = lowBound;
    else if (max > highBound)
        outMax = highBound;
    else {
        outMin = min;
        outMax = max;
    }
}

} // namespace

ChartCurve::ChartCurve()
{
    // A count of -1 makes bandsInUse return 0 and setBandFreq ignore every index until setAll
    // brings a curve.
    params.bandCount = -1;
}

void ChartCurve::setAll(const EqCurveParams &p)
{
    params = p;
    // A count from outside the record's room would read past the band arrays.
    params.bandCount = clampInt(params.bandCount, -1, kMaxBands);
    for (int i = 0; i < params.bandCount; ++i) {
        // Compare as floats so that values beyond int's range clamp too.
        float f = params.freq[i];
        // Written as a negated comparison so that a NaN also ends at the minimum.
        if (!(f >= float(bandFreqMin)))
            f = float(bandFreqMin);
        else if (f > float(bandFreqMax))
            f = float(bandFreqMax);
        params.freq[i] = f;
    }
}

int ChartCurve::bandsInUse() const
{
    return clampInt(params.bandCount, 0, kMaxBands);
}

void ChartCurve::setBandFreq(int index, int hz)
{
    if (index < 0 || index >= params.bandCount)
        return;
    params.freq[index] = float(clampInt(hz, bandFreqMin, bandFreqMax));
}

void ChartCurve::setCutFreqWithin(int side, int hz, const CutLimits &within)
{
    if (side == 0) {
        // With the low-pass at 5000 and hpfMax at 20000, asking for 8000 stops at 5000. With
        // hpfMax at 4000 the low-pass is out of this handle's reach, and the clamp gives 4000.
        if (float(hz) > params.lpfFreq && params.lpfFreq <= float(within.hpfMax))
            params.hpfFreq = params.lpfFreq;
        else
            params.hpfFreq = float(clampInt(hz, within.hpfMin, within.hpfMax));
    } else if (side == 1) {
        if (float(hz) < params.hpfFreq && params.hpfFreq >= float(within.lpfMin))
            params.lpfFreq = params.hpfFreq;
        else
            params.lpfFreq = float(clampInt(hz, within.lpfMin, within.lpfMax));
    }
}

void ChartCurve::setFreqRange(int min, int max)
{
    applyRange(min, max, 20, 20000, bandFreqMin, bandFreqMax);
}

void ChartCurve::setLowCutRange(int min, int max)
{
    // The bounds are the band limits at the time of the call; a later setFreqRange does not narrow
    // the cut limits again.
    applyRange(min, max, bandFreqMin, bandFreqMax, limits.hpfMin, limits.hpfMax);
}

void ChartCurve::setHighCutRange(int min, int max)
{
    applyRange(min, max, bandFreqMin, bandFreqMax, limits.lpfMin, limits.lpfMax);
}

void ChartCurve::setCutType(int side, int type)
{
    if (side == 0)
        params.hpfType = type;
    else if (side == 1)
        params.lpfType = type;
    setCutQs(type, side);
}

void ChartCurve::setCutQs(int type, int side)
{
    if (side == 0)
        ChartMath::cutSectionQs(type, hpfSectionQ);
    else if (side == 1)
        ChartMath::cutSectionQs(type, lpfSectionQ);
}

void ChartCurve::applyCutTypes()
{
    setCutQs(params.hpfType, 0);
    setCutQs(params.lpfType, 1);
}

float ChartCurve::cutResponseDb(float f) const
{
    float db = 0.0f;
    for (int k = 0; k < 4; ++k) {
        if (hpfSectionQ[k] != 0.0f)
            db += ChartMath::highPassDb(f, params.hpfFreq, hpfSectionQ[k]);
        if (lpfSectionQ[k] != 0.0f)
            db += ChartMath::lowPassDb(f, params.lpfFreq, lpfSectionQ[k]);
    }
    return db;
}
