/*
 * Turns the widget size into plot edges and pixel scales, then maps frequency to x on a
 * natural-log axis and back; layout must run after each size change, because the mappings read
 * only the values it stores.
 */
#include "ChartGeometry.h"

#include "ChartMath.h"

#include <cmath>

namespace {

// Natural-log base and offset of the drag mapping, as the device software
// computes them.
constexpr float kDragBase = 2.71828f;
constexpr float kDragOffset = 2.9957323f;

} // namespace

void ChartGeometry::layout()
{
    plotX = marginLeft + 5.0f;
    plotY = marginTop + 5.0f;
    plotWidth = widgetWidth - marginLeft - marginRight - 10.0f;
    plotHeight = widgetHeight - marginTop - marginBottom - 10.0f;
    plotRightX = int(plotX + plotWidth);
    yScale = plotHeight / float(std::abs(dbMax) + std::abs(dbMin));
    // Pixels per unit of natural log: a 600 px plot over ln 1000 = 6.908 gives about 86.9.
    xScale = plotWidth / 3.0f / 2.302585092994046f;
    zeroDbY = plotY + 18.0f * yScale;
    float d = 0.0f;
    for (int db = dbMax; db - 3 >= dbMin; db -= 3)
        d = nextDbLineOffset(d);
    plotBottomY = int(plotY + d);
}

float ChartGeometry::freqToX(float hz) const
{
    return plotX + (std::log(hz) - ChartMath::kLn20) * xScale;
}

float ChartGeometry::xToFreq(float x) const
{
    return std::pow(kDragBase, (x - plotX) / xScale + kDragOffset);
}
