#pragma once
// The chart's three image layers and what each was drawn for: the grid
// (redrawn per size), the fills of the bands that are not selected over the
// grid, and the finished view. A full redraw starts the view from the grid;
// a selection redraw starts it from the fills and, drawn over the same fills
// as last time, puts back only the parts the last one painted over.

#include "ChartResponses.h"

#include <QImage>
#include <QRect>
#include <QSizeF>
#include <QVector>

class ChartLayers
{
public:
    void setGrid(const QImage &grid, const QSizeF &area);
    bool hasGrid() const { return !gridLayer.isNull(); }

    // Starts the fills over from the grid for a selection and the bands'
    // current values; the caller paints the fills of the other bands on it.
    QImage &startFills(int selection, const EqCurveParams &p, int bandsInUse);
    // Whether the fills were drawn for this size, selection and band values
    // (the selection is shared by all charts, so it may have moved on).
    bool fillsCurrent(int selection, const EqCurveParams &p, int bandsInUse) const;

    // Starts the view over from the grid.
    QImage &startView(int selection);
    // Starts the view from the fills: only the parts the last redraw painted
    // when it was drawn over the same fills, else all of them.
    QImage &startViewOverFills(int selection);
    // Whether the last start of the view put back only parts of it; then a
    // repaint need cover only the parts put back and drawn since.
    bool viewIsPartial() const { return partialView; }
    QRect changedArea() const;

    // Where a redraw paints: a rectangle, or a line through points a short
    // stretch at a time, so that a long curve claims its own neighbourhood
    // rather than its bounding box; toZeroDb widens every stretch to the
    // 0 dB line (a band's fill).
    void markDrawn(const QRectF &r);
    void markDrawnAlong(const QPointF *points, int count, bool toZeroDb, float zeroDbY);

    const QImage &view() const { return viewLayer; }
    // The selection the view shows (-2 before any drawing).
    int viewSelection() const { return viewSel; }

private:
    QImage gridLayer, fillsLayer, viewLayer;
    QSizeF area;
    int viewSel = -2;
    int fillsSelection = -2;
    int fillsBandCount = -2;
    ChartResponses::BandKey fillsKeys[31];
    bool viewOverFills = false;
    bool partialView = false;
    QRect restored;
    QVector<QRect> viewDrawn;
};
