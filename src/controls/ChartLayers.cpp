#include "ChartLayers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Layers are redrawn from a lower one many times a second: copy into the
// buffer a layer already owns rather than sharing and then detaching, which
// would allocate a fresh image every time.
void copyLayer(QImage &to, const QImage &from)
{
    if (from.isNull()) {
        to = QImage();
        return;
    }
    if (to.size() != from.size() || to.format() != from.format() || !to.isDetached()
        || to.bytesPerLine() != from.bytesPerLine()) {
        to = from.copy();
        return;
    }
    std::memcpy(to.bits(), from.constBits(), std::size_t(from.sizeInBytes()));
}

// Puts back the part of a layer that a redraw painted over.
void restoreRect(QImage &to, const QImage &from, const QRect &r)
{
    const QRect part = r & from.rect();
    if (part.isEmpty())
        return;
    const std::size_t bytes = std::size_t(part.width()) * 4;
    for (int row = part.top(); row <= part.bottom(); ++row)
        std::memcpy(to.scanLine(row) + part.left() * 4, from.constScanLine(row) + part.left() * 4, bytes);
}

} // namespace

void ChartLayers::setGrid(const QImage &grid, const QSizeF &size)
{
    gridLayer = grid;
    area = size;
}

QImage &ChartLayers::startFills(int selection, const EqCurveParams &p, int bandsInUse)
{
    copyLayer(fillsLayer, gridLayer);
    viewOverFills = false;
    viewDrawn.clear();
    fillsSelection = selection;
    fillsBandCount = p.bandCount;
    for (int b = 0; b < bandsInUse; ++b)
        fillsKeys[b] = ChartResponses::keyOf(p, b);
    return fillsLayer;
}

bool ChartLayers::fillsCurrent(int selection, const EqCurveParams &p, int bandsInUse) const
{
    if (fillsLayer.isNull() || fillsLayer.size() != gridLayer.size())
        return false;
    if (fillsSelection != selection || fillsBandCount != p.bandCount)
        return false;
    for (int b = 0; b < bandsInUse; ++b) {
        if (b != selection && !(fillsKeys[b] == ChartResponses::keyOf(p, b)))
            return false;
    }
    return true;
}

QImage &ChartLayers::startView(int selection)
{
    copyLayer(viewLayer, gridLayer);
    viewOverFills = false;
    partialView = false;
    viewDrawn.clear();
    viewSel = selection;
    return viewLayer;
}

QImage &ChartLayers::startViewOverFills(int selection)
{
    // Drawn over the same fills as last time, the picture can change only
    // where either redraw painted; only that part needs putting back.
    partialView = viewOverFills && viewLayer.size() == fillsLayer.size() && viewLayer.format() == fillsLayer.format()
                  && viewLayer.isDetached();
    restored = QRect();
    if (partialView) {
        for (const QRect &r : qAsConst(viewDrawn)) {
            restoreRect(viewLayer, fillsLayer, r);
            restored |= r;
        }
    } else {
        copyLayer(viewLayer, fillsLayer);
    }
    viewOverFills = true;
    viewDrawn.clear();
    viewSel = selection;
    return viewLayer;
}

QRect ChartLayers::changedArea() const
{
    QRect changed = restored;
    for (const QRect &r : viewDrawn)
        changed |= r;
    return changed;
}

void ChartLayers::markDrawn(const QRectF &r)
{
    if (!(r.width() >= 0.0) || !(r.height() >= 0.0) || !std::isfinite(r.left()) || !std::isfinite(r.top())
        || !std::isfinite(r.right()) || !std::isfinite(r.bottom())) {
        viewDrawn.append(QRect(0, 0, int(area.width()), int(area.height())));
        return;
    }
    // Pens and antialiasing reach a little beyond the geometry.
    const QRectF grown = r.adjusted(-4.0, -4.0, 4.0, 4.0).intersected(QRectF(QPointF(0.0, 0.0), area));
    if (!grown.isEmpty())
        viewDrawn.append(grown.toAlignedRect());
}

void ChartLayers::markDrawnAlong(const QPointF *points, int count, bool toZeroDb, float zeroDbY)
{
    // Stretches share their end points, so the segment between two of them is
    // inside both.
    constexpr int kStretch = 16;
    for (int first = 0; first < count - 1 || (first == 0 && count == 1); first += kStretch) {
        const int last = std::min(first + kStretch, count - 1);
        qreal left = points[first].x(), right = left, top = points[first].y(), bottom = top;
        for (int i = first; i <= last; ++i) {
            left = std::min(left, points[i].x());
            right = std::max(right, points[i].x());
            top = std::min(top, points[i].y());
            bottom = std::max(bottom, points[i].y());
        }
        if (toZeroDb) {
            top = std::min(top, qreal(zeroDbY));
            bottom = std::max(bottom, qreal(zeroDbY));
        }
        markDrawn(QRectF(QPointF(left, top), QPointF(right, bottom)));
    }
}
