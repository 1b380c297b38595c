#pragma once
// A chart whose state the tests can read, shown offscreen at a known size.

#include "Chartview.h"

#include <QImage>
#include <QTimer>
#include <QVariantAnimation>

class ChartProbe : public Chartview
{
public:
    explicit ChartProbe(QWidget *parent = nullptr)
        : Chartview(parent)
    {
    }

    using Chartview::altCutRangeEnabled;
    using Chartview::animation;
    using Chartview::bandHitRects;
    using Chartview::curvePoints;
    using Chartview::bandPoints;
    using Chartview::cutHitRects;
    using Chartview::hitList;
    using Chartview::hitUnion;
    using Chartview::hpfMax;
    using Chartview::hpfMin;
    using Chartview::hpfSectionQ;
    using Chartview::lpfMax;
    using Chartview::lpfMin;
    using Chartview::lpfSectionQ;
    using Chartview::params;
    using Chartview::plotBottomY;
    using Chartview::plotHeight;
    using Chartview::plotRightX;
    using Chartview::plotWidth;
    using Chartview::plotX;
    using Chartview::plotY;
    using Chartview::pulseScale;
    using Chartview::pulseTimer;
    using Chartview::xScale;
    using Chartview::yScale;
    using Chartview::zeroDbY;

    static void setSelection(int s) { selIndex = s; }
    QImage view() const { return viewLayer.convertToFormat(QImage::Format_ARGB32); }

    // Centre of a band handle as the drawing places it.
    QPoint handleCentre(int band) const
    {
        return pointAt(float(int(params.freq[band])), params.gain[band]).toPoint();
    }
    QPoint cutCentre(int side) const
    {
        return pointAt(side == 0 ? params.hpfFreq : params.lpfFreq, 0.0f).toPoint();
    }
};

// A curve of n peaking bands at Q 1.4, 0 dB, spread over the decades.
inline EqCurveParams makeCurve(int n)
{
    static const float freqs[] = {50, 125, 300, 800, 2000, 5000, 12000};
    EqCurveParams p;
    for (int i = 0; i < 31; ++i) {
        p.freq[i] = freqs[i % 7];
        p.gain[i] = 0.0f;
        p.q[i] = 1.4f;
        p.type[i] = 0;
    }
    p.hpfFreq = 20.0f;
    p.lpfFreq = 20000.0f;
    p.hpfType = 0;
    p.lpfType = 0;
    p.bandCount = n;
    return p;
}
