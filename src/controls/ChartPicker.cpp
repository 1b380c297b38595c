/*
 * Chooses the handle under a press from the squares handed in by the setters. A fresh hit test
 * gathers candidates in a fixed order, bands by index and then the cuts, and returns the last one.
 * While presses stay inside the candidates' union, pick() takes the next from the end of the list.
 */
#include "ChartPicker.h"

namespace {

constexpr int kBands = ChartCurve::kMaxBands;

} // namespace

void ChartPicker::setBandSquare(int band, const QRectF &square)
{
    if (band >= 0 && band < kBands)
        bandHitRects[band] = square;
}

void ChartPicker::setCutSquare(int side, const QRectF &square)
{
    if (side == 0 || side == 1)
        cutHitRects[side] = square;
}

int ChartPicker::pick(const QPoint &p, int bandCount, bool bandsPickable, bool cutsPickable)
{
    int sel;
    // With bands 2 and 5 stacked, the first press gives 5 and the second 2; the third finds the
    // list empty, tests afresh and gives 5 again.
    if (!hitList.isEmpty() && hitUnion.contains(p))
        sel = hitList.takeLast();
    else
        sel = hitTest(p, bandCount, bandsPickable, cutsPickable);
    // The list may date from a time when the curve had more bands. Cut indexes are exempt from the
    // check.
    if (sel >= 0 && sel < kLowCutIndex && sel >= bandCount)
        sel = -1;
    return sel;
}

int ChartPicker::hitTest(const QPoint &p, int bandCount, bool bandsPickable, bool cutsPickable)
{
    hitList.clear();
    hitUnion = QRectF();
    const int n = qBound(0, bandCount, kBands);
    if (bandsPickable) {
        for (int i = 0; i < n; ++i) {
            if (bandHitRects[i].contains(p)) {
                hitList.append(i);
                uniteRect(bandHitRects[i]);
            }
        }
    }
    if (cutsPickable) {
        if (cutHitRects[0].contains(p)) {
            hitList.append(kLowCutIndex);
            uniteRect(cutHitRects[0]);
        }
        if (cutHitRects[1].contains(p)) {
            hitList.append(kHighCutIndex);
            uniteRect(cutHitRects[1]);
        }
    }
    if (hitList.isEmpty())
        return -1;
    return hitList.takeLast();
}

void ChartPicker::uniteRect(const QRectF &square)
{
    if (hitUnion.width() <= 0.0 || hitUnion.height() <= 0.0) {
        hitUnion = square;
        return;
    }
    // Exactly one edge moves: the first one the square lies beyond.
    if (square.left() < hitUnion.left())
        hitUnion.setLeft(square.left());
    else if (square.top() < hitUnion.top())
        hitUnion.setTop(square.top());
    else if (square.right() > hitUnion.right())
        hitUnion.setRight(square.right());
    else if (square.bottom() > hitUnion.bottom())
        hitUnion.setBottom(square.bottom());
}
