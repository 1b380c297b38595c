/*
 * Keeps the chart's computed curves and x positions so that a redraw recalculates only what has
 * changed. The frequency grids are built on first use and shared, while positions and decibel
 * curves belong to each object. A request packs its inputs into a key, compares it with the key
 * stored beside the curve and refills the array only on a difference. The returned pointers lead
 * into those arrays, so a later call for the same curve with other values overwrites what they
 * show.
 */
#include "ChartCache.h"

#include <cmath>
#include <cstring>

namespace {

template <int N>
struct Grid
{
    std::array<float, N> freq;
    std::array<float, N> lnFreq;
};

// First offsets the grid function: element 0 holds gridFreq(First), element 1 gridFreq(First + 1).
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

template <std::size_t N>
void fillBand(std::array<float, N> &out, const float *freqs, const ChartCache::BandKey &k)
{
    const float A = ChartMath::amplitude(k.gain);
    for (std::size_t j = 0; j < N; ++j)
        out[j] = ChartMath::bandDb(k.type, freqs[j], k.freq, k.q, A);
}

} // namespace

bool ChartCache::BandKey::operator==(const BandKey &o) const
{
    // Bytes are compared, not float values: 0.0 and -0.0 count as different and cost a refill,
    // while a NaN with the same bits still matches. A member added to the key must therefore be
    // set in keyOf too.
    return std::memcmp(this, &o, sizeof(BandKey)) == 0;
}

bool ChartCache::CutKey::operator==(const CutKey &o) const
{
    return std::memcmp(this, &o, sizeof(CutKey)) == 0;
}

ChartCache::ChartCache()
{
    bandX.fill(0.0f);
    curveX.fill(0.0f);
}

const float *ChartCache::bandGridFreqs()
{
    return bandGrid().freq.data();
}

const float *ChartCache::curveGridFreqs()
{
    return curveGrid().freq.data();
}

void ChartCache::setGeometry(float plotX, float xScale)
{
    if (geomValid && plotX == geomX && xScale == geomScale)
        return;
    const auto &bg = bandGrid();
    // The axis is logarithmic: a point whose logarithm equals kLn20 falls on plotX, and one larger
    // by 1 lies xScale further right.
    for (int j = 0; j < ChartMath::kBandGridPoints; ++j)
        bandX[j] = plotX + (bg.lnFreq[j] - ChartMath::kLn20) * xScale;
    const auto &cg = curveGrid();
    for (int j = 0; j < ChartMath::kCurveGridPoints; ++j)
        curveX[j] = plotX + (cg.lnFreq[j] - ChartMath::kLn20) * xScale;
    geomX = plotX;
    geomScale = xScale;
    geomValid = true;
}

ChartCache::BandKey ChartCache::keyOf(const EqCurveParams &p, int band)
{
    BandKey k;
    k.freq = p.freq[band];
    k.gain = p.gain[band];
    k.q = p.q[band];
    k.type = p.type[band];
    return k;
}

const float *ChartCache::bandCoarse(const EqCurveParams &p, int band)
{
    BandEntry &e = bands[band];
    const BandKey k = keyOf(p, band);
    // Coarse and fine curves have separate keys, so a change noticed here leaves the fine curve as
    // it was until bandFine is called.
    if (!e.coarseValid || !(e.coarseKey == k)) {
        fillBand(e.coarse, bandGrid().freq.data(), k);
        e.coarseKey = k;
        e.coarseValid = true;
    }
    return e.coarse.data();
}

const float *ChartCache::bandFine(const EqCurveParams &p, int band)
{
    BandEntry &e = bands[band];
    const BandKey k = keyOf(p, band);
    if (!e.fineValid || !(e.fineKey == k)) {
        fillBand(e.fine, curveGrid().freq.data(), k);
        e.fineKey = k;
        e.fineValid = true;
    }
    return e.fine.data();
}

const float *ChartCache::cutFine(float hpfFreq, const float hpfQ[4], float lpfFreq, const float lpfQ[4])
{
    CutKey k;
    k.hpfFreq = hpfFreq;
    k.lpfFreq = lpfFreq;
    for (int s = 0; s < 4; ++s) {
        k.hpfQ[s] = hpfQ[s];
        k.lpfQ[s] = lpfQ[s];
    }
    if (cutValid && cutKey == k)
        return cut.data();
    const float *freqs = curveGrid().freq.data();
    for (int j = 0; j < ChartMath::kCurveGridPoints; ++j) {
        float db = 0.0f;
        for (int s = 0; s < 4; ++s) {
            // A Q of zero marks an unused section; the others act in series, so their decibels
            // add.
            if (hpfQ[s] != 0.0f)
                db += ChartMath::highPassDb(freqs[j], hpfFreq, hpfQ[s]);
            if (lpfQ[s] != 0.0f)
                db += ChartMath::lowPassDb(freqs[j], lpfFreq, lpfQ[s]);
        }
        cut[j] = db;
    }
    cutKey = k;
    cutValid = true;
    return cut.data();
}
