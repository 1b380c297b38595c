#pragma once
// The look of the equaliser chart: grid, band fills, summed curve, band and
// cut handles, the bypass words. Each element tells the layers where it
// painted; each handle gives back the square a press can pick it by.
// Handles that are not selected are copied back from their last drawing
// where the pixels beneath them are unchanged.

#include "ChartPatches.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QVector>
#include <vector>

class ChartGeometry;
class ChartLayers;
class QPainter;
struct EqCurveParams;

// What one drawing pass reads.
struct ChartScene
{
    const ChartGeometry &geometry;
    const EqCurveParams &params;
    int selection; // a band, 100 or 200 for a cut handle, -1 none, as this chart sees it
    float pulseScale;
};

class ChartPainter
{
public:
    ChartPainter();

    // A null image while the widget has no area.
    QImage drawGrid(const ChartGeometry &g) const;
    void drawBandFill(QPainter &painter, const ChartGeometry &g, const QVector<QPointF> &bandPoints,
                      ChartLayers &layers);
    void drawCurve(QPainter &painter, const ChartGeometry &g, const QVector<QPointF> &curvePoints,
                   ChartLayers &layers);
    // Both return the handle's hit square, empty when it has no place on the plot.
    QRectF drawBandHandle(QPainter &painter, const ChartScene &scene, int band, ChartLayers &layers);
    QRectF drawCutHandle(QPainter &painter, const ChartScene &scene, int side, ChartLayers &layers);
    void drawBypassText(QPainter &painter, const ChartGeometry &g, ChartLayers &layers);

private:
    void initColors();

    QColor bandColors[16];
    QFont gridFont, numberFont, valueFont;
    ChartPatches patches;
    std::vector<QPointF> polyBuffer;
};
