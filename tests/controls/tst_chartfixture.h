#pragma once
// Charts shown offscreen at a known size, read only as any user of a chart
// can read them: its signals, its public operations and the picture it shows.

#include "ChartGeometry.h"
#include "Chartview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QVariantAnimation>

// The selection every chart shares, back to none.
inline void clearSharedSelection()
{
    Chartview().selectBand(-1);
}

// What the chart shows, pixel for pixel.
inline QImage picture(Chartview &chart)
{
    return chart.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// The plot of a chart of this size.
inline ChartGeometry geometryOf(const QWidget &chart)
{
    ChartGeometry g;
    g.setWidgetSize(float(chart.width()), float(chart.height()));
    g.layout();
    return g;
}

// Centre of a band handle as the drawing places it.
inline QPoint handleCentre(const Chartview &chart, int band)
{
    const EqCurveParams p = chart.getParams();
    return chart.pointAt(float(int(p.freq[band])), p.gain[band]).toPoint();
}

inline QPoint cutCentre(const Chartview &chart, int side)
{
    const EqCurveParams p = chart.getParams();
    return chart.pointAt(side == 0 ? p.hpfFreq : p.lpfFreq, 0.0f).toPoint();
}

// The square a press picks a band handle by.
inline QRectF handleSquare(const Chartview &chart, int band)
{
    const EqCurveParams p = chart.getParams();
    const QPointF c = chart.pointAt(float(int(p.freq[band])), p.gain[band]);
    return QRectF(double(int(c.x())) - 10.0, double(int(c.y())) - 10.0, 20.0, 20.0);
}

// QTest moves the cursor instead of sending a move with buttons held.
inline void moveWith(QWidget *w, QPoint p, Qt::MouseButtons held)
{
    QMouseEvent e(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Counts the paints a widget receives.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *w) { w->installEventFilter(this); }
    int paints = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    // Waits until the widget has gone 40 ms without a paint: the frames of
    // a selection animation are over and a pulse, if any, is a period away.
    void waitForQuiet()
    {
        int seen;
        do {
            seen = paints;
            QTest::qWait(40);
        } while (paints != seen);
    }
    // Waits until the chart's selection animation is over and what it asked
    // for is painted. A quiet stretch of time shows nothing on a loaded
    // machine, where events can wait longer than the stretch.
    bool waitForStill(Chartview &chart, int ms = 5000)
    {
        auto *anim = chart.findChild<QVariantAnimation *>();
        if (!anim || !QTest::qWaitFor([anim] { return anim->state() == QAbstractAnimation::Stopped; }, ms))
            return false;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        return true;
    }
    // Waits for the next paint, for at most the given time.
    bool waitForPaint(int ms)
    {
        const int seen = paints;
        QElapsedTimer t;
        t.start();
        while (paints == seen && t.elapsed() < ms)
            QTest::qWait(10);
        return paints != seen;
    }
};

// The timer of the chart's pulse, its only timer.
inline QTimer *pulseTimer(Chartview &chart)
{
    return chart.findChild<QTimer *>();
}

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
