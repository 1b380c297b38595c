/*
 * Turns mouse positions into changes of the curve: pixels become frequency and gain through the
 * chart's geometry, and the curve then applies its own limits. Q follows the distance from the
 * press, not from the previous move.
 */
#include "ChartDrag.h"

#include "ChartCurve.h"
#include "ChartGeometry.h"
#include "ChartMath.h"

#include <cstdlib>

void ChartDrag::moveBand(ChartCurve &curve, const ChartGeometry &g, int band, int x, int y)
{
    int hz;
    if (float(x) <= g.plotX)
        hz = 20;
    else if (float(x) >= g.plotX + g.plotWidth)
        hz = 20000;
    else
        hz = ChartMath::truncToInt(g.xToFreq(float(x)));
    curve.setBandFreq(band, hz);
    float gain = g.yToDb(float(y));
    if (gain < -18.0f)
        gain = -18.0f;
    if (gain > 18.0f)
        gain = 18.0f;
    curve.setBandGain(band, gain);
}

bool ChartDrag::moveCut(ChartCurve &curve, const ChartGeometry &g, int side, int x,
                        const ChartCurve::CutLimits *within)
{
    const float old = curve.cutFreq(side);
    if (float(x) <= g.plotX) {
        // Already on the edge value, so the curve is left untouched and no change is reported.
        if (old == 20.0f)
            return false;
        curve.setCutFreq(side, 20);
    } else if (float(x) >= g.plotX + g.plotWidth) {
        if (old == 20000.0f)
            return false;
        curve.setCutFreq(side, 20000);
    } else {
        const int hz = ChartMath::truncToInt(g.xToFreq(float(x)));
        if (within)
            curve.setCutFreqWithin(side, hz, *within);
        else
            curve.setCutFreq(side, hz);
    }
    return curve.cutFreq(side) != float(ChartMath::truncToInt(old));
}

void ChartDrag::adjustQ(ChartCurve &curve, int band, int x) const
{
    const int dx = x - pressPos.x();
    if (std::abs(dx) <= 1)
        return;
    // Starting from the Q at the press keeps steps from adding up: from 2.0, 15 pixels right give
    // 3.5, and 30 left give -1.0, raised to 0.4.
    float q = qAtPress + float(dx) / 10.0f;
    if (q < 0.4f)
        q = 0.4f;
    if (q > 20.0f)
        q = 20.0f;
    curve.setBandQ(band, q);
}
