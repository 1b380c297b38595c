#pragma once
// The yardstick of the chart benchmark: the same picture drawn the way a
// typical equaliser widget draws it. Every paint computes the responses
// afresh in double precision and paints grid, fills, curve and handles with
// one antialiased painter straight onto the widget; nothing is kept between
// paints.

#include "ChartTypes.h"

#include <QWidget>

class ReferenceChart : public QWidget
{
public:
    // The size of a channel page's chart, and a curve such a page shows:
    // seven bands (a low shelf, five peaks, a high shelf) and type-6 cuts.
    static constexpr int kPageWidth = 1190;
    static constexpr int kPageHeight = 330;
    static EqCurveParams pageCurve();

    explicit ReferenceChart(QWidget *parent = nullptr);

    void setCurve(const EqCurveParams &curve);
    void setSelected(int band);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    EqCurveParams curve;
    int selected = -1;
};
