#pragma once
// Which handle of the chart a press picks: the hit squares the drawing leaves
// behind, and the candidates of the last hit test, so that presses on stacked
// handles go through them from the top one down.

#include "ChartCurve.h"

#include <QList>
#include <QPoint>
#include <QRectF>

class ChartPicker
{
public:
    static constexpr int kLowCutIndex = 100;
    static constexpr int kHighCutIndex = 200;

    void setBandSquare(int band, const QRectF &square);
    void setCutSquare(int side, const QRectF &square);

    // The item a press at p selects (a band, 100, 200, or -1): the next of
    // the last candidates while p lies inside their union, else a fresh hit
    // test. A remembered band the curve no longer holds is none.
    int pick(const QPoint &p, int bandCount, bool bandsPickable, bool cutsPickable);
    // The topmost item whose square holds p; the others under p stay
    // candidates for the next presses.
    int hitTest(const QPoint &p, int bandCount, bool bandsPickable, bool cutsPickable);
    // Grows the union over a square by exactly one edge.
    void uniteRect(const QRectF &square);

    const QList<int> &candidates() const { return hitList; }
    const QRectF &candidateUnion() const { return hitUnion; }

private:
    QRectF bandHitRects[ChartCurve::kMaxBands];
    QRectF cutHitRects[2];
    QRectF hitUnion;
    QList<int> hitList;
};
