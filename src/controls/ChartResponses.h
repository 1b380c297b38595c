#pragma once
// The chart's responses as points on the plot: one band's own response on
// the coarse grid and the summed curve on the fine grid. They are kept: the
// grid positions depend only on the plot geometry and each band's response
// only on that band's four values, so a drag step recomputes the dragged band
// and nothing else.

#include "ChartMath.h"
#include "ChartTypes.h"

#include <QPointF>
#include <QVector>
#include <array>

class ChartCurve;
class ChartGeometry;

class ChartResponses
{
public:
    ChartResponses();

    // One band's own response (nothing for a band outside the record).
    void calcBandCurve(const ChartGeometry &g, const EqCurveParams &p, int band);
    // Every band in use and the cut sections, summed.
    void calcCurve(const ChartGeometry &g, const ChartCurve &curve);
    const QVector<QPointF> &bandPoints() const { return bandPts; }
    const QVector<QPointF> &curvePoints() const { return curvePts; }

    // The values a band's response depends on, compared bit for bit.
    struct BandKey
    {
        float freq = 0, gain = 0, q = 0;
        int type = 0;
        bool operator==(const BandKey &o) const;
    };
    static BandKey keyOf(const EqCurveParams &p, int band);

private:
    // Grid x positions follow the plot's left edge and horizontal scale.
    void setGeometry(float plotX, float xScale);
    const float *bandGridX() const { return bandX.data(); }
    const float *curveGridX() const { return curveX.data(); }

    // dB of one band on the band grid and on the summed-curve grid.
    const float *bandCoarse(const EqCurveParams &p, int band);
    const float *bandFine(const EqCurveParams &p, int band);
    // dB of the curve's cut sections on the summed-curve grid.
    const float *cutFine(const ChartCurve &curve);

    QVector<QPointF> curvePts, bandPts;

    // One band's response on one grid and the values it was computed for.
    template <std::size_t N>
    struct BandMemo
    {
        bool valid = false;
        BandKey key;
        std::array<float, N> db;
    };
    struct BandEntry
    {
        BandMemo<ChartMath::kBandGridPoints> coarse;
        BandMemo<ChartMath::kCurveGridPoints> fine;
    };
    struct CutKey
    {
        float hpfFreq = 0, lpfFreq = 0;
        float hpfQ[4] = {}, lpfQ[4] = {};
        bool operator==(const CutKey &o) const;
    };

    std::array<float, ChartMath::kBandGridPoints> bandX;
    std::array<float, ChartMath::kCurveGridPoints> curveX;
    float geomX = 0, geomScale = 0;
    bool geomValid = false;
    std::array<BandEntry, 31> bands;
    bool cutValid = false;
    CutKey cutKey;
    std::array<float, ChartMath::kCurveGridPoints> cut;
};
