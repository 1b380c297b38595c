/*
 * Turns equaliser values into polylines in plot coordinates. Grid frequencies and their logarithms
 * are built once, and setGeometry() maps them to x positions. The dB values of the bands and of
 * the cut sections are kept beside the inputs they were computed from. calcBandCurve() and
 * calcCurve() join both parts into points, so a new geometry leaves the dB values usable and a
 * changed band leaves the x positions usable.
 */
#include "ChartResponses.h"

#include "ChartCpu.h"
#include "ChartCurve.h"
#include "ChartGeometry.h"

#include <cmath>
#include <cstring>

namespace {

template <int N>
struct Grid
{
    std::array<float, N> freq;
    std::array<float, N> lnFreq;
};

template <int N, int First>
Grid<N> makeGrid(float (*gridFreq)(int))
{
    Grid<N> g;
    for (int i = 0; i < N; ++i) {
        g.freq[i] = gridFreq(First + i);
        g.lnFreq[i] = std::log(g.freq[i]);
    }
    return g;
}

// Built on the first call and shared by all instances from then on.
const Grid<ChartMath::kBandGridPoints> &bandGrid()
{
    static const auto g = makeGrid<ChartMath::kBandGridPoints, ChartMath::kBandGridFirst>(
        ChartMath::bandGridFreq);
    return g;
}

const Grid<ChartMath::kCurveGridPoints> &curveGrid()
{
    static const auto g = makeGrid<ChartMath::kCurveGridPoints, ChartMath::kCurveGridFirst>(
        ChartMath::curveGridFreq);
    return g;
}

// The memo's response, recomputed when the band's values changed.
template <typename Memo>
const float *ensureBand(Memo &memo, const float *freqs, const ChartResponses::BandKey &k)
{
    if (!memo.valid || !(memo.key == k)) {
        // The amplitude depends on the gain alone, so one value serves the whole grid.
        const float A = ChartMath::amplitude(k.gain);
        for (std::size_t j = 0; j < memo.db.size(); ++j)
            memo.db[j] = ChartMath::bandDb(k.type, freqs[j], k.freq, k.q, A);
        memo.key = k;
        memo.valid = true;
    }
    return memo.db.data();
}

} // namespace

bool ChartResponses::BandKey::operator==(const BandKey &o) const
{
    // Comparing bytes works because the four-byte members leave no padding. A NaN equals itself
    // here, so it does not force a recomputation on each call, while 0.0 and -0.0 count as
    // different.
    return std::memcmp(this, &o, sizeof(BandKey)) == 0;
}

bool ChartResponses::CutKey::operator==(const CutKey &o) const
{
    return std::memcmp(this, &o, sizeof(CutKey)) == 0;
}

ChartResponses::ChartResponses()
{
    bandX.fill(0.0f);
    curveX.fill(0.0f);
}

void ChartResponses::setGeometry(float plotX, float xScale)
{
    // The flag covers the first call, when the zero defaults could match the arguments by chance.
    if (geomValid && plotX == geomX && xScale == geomScale)
        return;
    const auto &bg = bandGrid();
    // x grows by xScale per unit of natural logarithm, so each doubling of the frequency moves a
    // point right by about 0.693 * xScale.
    for (int j = 0; j < ChartMath::kBandGridPoints; ++j)
        bandX[j] = plotX + (bg.lnFreq[j] - ChartMath::kLn20) * xScale;
    const auto &cg = curveGrid();
    for (int j = 0; j < ChartMath::kCurveGridPoints; ++j)
        curveX[j] = plotX + (cg.lnFreq[j] - ChartMath::kLn20) * xScale;
    geomX = plotX;
    geomScale = xScale;
    geomValid = true;
}

ChartResponses::BandKey ChartResponses::keyOf(const EqCurveParams &p, int band)
{
    BandKey k;
    k.freq = p.freq[band];
    k.gain = p.gain[band];
    k.q = p.q[band];
    k.type = p.type[band];
    return k;
}

const float *ChartResponses::bandCoarse(const EqCurveParams &p, int band)
{
    return ensureBand(bands[std::size_t(band)].coarse, bandGrid().freq.data(), keyOf(p, band));
}

const float *ChartResponses::bandFine(const EqCurveParams &p, int band)
{
    return ensureBand(bands[std::size_t(band)].fine, curveGrid().freq.data(), keyOf(p, band));
}

const float *ChartResponses::cutFine(const ChartCurve &curve)
{
    const EqCurveParams &p = curve.values();
    // The cut types are not in the key: a type change leads to a recomputation only once it alters
    // one of the section Qs.
    CutKey k;
    k.hpfFreq = p.hpfFreq;
    k.lpfFreq = p.lpfFreq;
    for (int s = 0; s < 4; ++s) {
        k.hpfQ[s] = curve.sectionQs(0)[s];
        k.lpfQ[s] = curve.sectionQs(1)[s];
    }
    if (cutValid && cutKey == k)
        return cut.data();
    const float *freqs = curveGrid().freq.data();
    for (int j = 0; j < ChartMath::kCurveGridPoints; ++j)
        cut[j] = curve.cutResponseDb(freqs[j]);
    cutKey = k;
    cutValid = true;
    return cut.data();
}

void ChartResponses::calcBandCurve(const ChartGeometry &g, const EqCurveParams &p, int band)
{
    clearUpperVectorState();
    // Emptied before the range check, so a band outside the array yields no points instead of
    // those of the previous call.
    bandPts.clear();
    if (band < 0 || band >= int(bands.size()))
        return;
    setGeometry(g.plotX, g.xScale);
    const float *db = bandCoarse(p, band);
    const float *xs = bandGridX();
    bandPts.reserve(ChartMath::kBandGridPoints);
    // 18 dB falls on plotY and lower levels lie below it: with yScale 5, 0 dB is 90 units down.
    for (int j = 0; j < ChartMath::kBandGridPoints; ++j)
        bandPts.append(QPointF(xs[j], g.plotY + (18.0f - db[j]) * g.yScale));
}

void ChartResponses::calcCurve(const ChartGeometry &g, const ChartCurve &curve)
{
    clearUpperVectorState();
    curvePts.clear();
    setGeometry(g.plotX, g.xScale);
    const EqCurveParams &p = curve.values();
    const int n = curve.bandsInUse();
    // These point into the memos. Each band has its own entry, so filling one does not disturb the
    // pointers taken before.
    const float *bandDb[ChartCurve::kMaxBands];
    for (int b = 0; b < n; ++b)
        bandDb[b] = bandFine(p, b);
    const float *cutDb = cutFine(curve);
    const float *xs = curveGridX();
    curvePts.reserve(ChartMath::kCurveGridPoints);
    // Responses in series multiply, which in decibels is a plain sum.
    for (int j = 0; j < ChartMath::kCurveGridPoints; ++j) {
        float total = 0.0f;
        for (int b = 0; b < n; ++b)
            total += bandDb[b][j];
        total += cutDb[j];
        curvePts.append(QPointF(xs[j], g.plotY + (18.0f - total) * g.yScale));
    }
}
