// Cost of the equaliser chart on a page-sized chart: a full redraw, one drag
// step, the response math, and what an idle chart redraws on its own.
// Prints one table; run a release build.

#include "Chartview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

struct Row
{
    const char *what;
    double medianMs;
    double minMs;
    double meanMs;
    const char *goal;
};

// Median and mean over many timed runs, after a few warm-up runs.
Row measure(const char *what, const char *goal, int runs, const std::function<void()> &body)
{
    for (int i = 0; i < 20; ++i)
        body();
    std::vector<double> ms;
    ms.reserve(runs);
    QElapsedTimer t;
    for (int i = 0; i < runs; ++i) {
        t.start();
        body();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double v : ms)
        sum += v;
    return Row{what, ms[ms.size() / 2], ms.front(), sum / double(ms.size()), goal};
}

EqCurveParams pageCurve()
{
    static const float freqs[] = {63, 160, 400, 1000, 2500, 6300, 12000};
    static const float gains[] = {4, -3, 2.5f, -6, 3, -2, 5};
    EqCurveParams p;
    for (int i = 0; i < 7; ++i) {
        p.freq[i] = freqs[i];
        p.gain[i] = gains[i];
        p.q[i] = 1.4f;
        p.type[i] = i == 0 ? 1 : (i == 6 ? 2 : 0);
    }
    p.hpfFreq = 80;
    p.lpfFreq = 12000;
    p.hpfType = 6;
    p.lpfType = 6;
    p.bandCount = 7;
    return p;
}

// Reaches the curve the chart holds, to time its math without drawing.
class BenchChart : public Chartview
{
public:
    using Chartview::params;
};

void sendMouse(QWidget *w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent e(type, pos, w->mapToGlobal(pos), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    BenchChart chart;
    chart.resize(1190, 330);
    chart.setMouseTracking(true);
    chart.show();
    chart.setCutsSelectable(true);
    chart.setEqEnabled(true);
    const EqCurveParams curve = pageCurve();
    chart.setAllParams(curve);
    chart.selectBand(-1);
    app.processEvents();

    std::vector<Row> rows;
    int flip = 0;

    // The math of a full redraw: every band's own response and the summed
    // curve, each band changed so that nothing comes from the kept responses.
    rows.push_back(measure("response math, every band changed", "<= 0.3", 2000, [&] {
        flip ^= 1;
        for (int b = 0; b < 7; ++b)
            chart.params.gain[b] = curve.gain[b] + (flip ? 0.1f : 0.0f);
        chart.params.hpfFreq = curve.hpfFreq + float(flip);
        for (int b = 0; b < 7; ++b)
            chart.calcBandCurve(b);
        chart.calcCurve();
    }));
    // A drag step's math: one band's response and the summed curve.
    rows.push_back(measure("response math, one band changed", "", 2000, [&] {
        flip ^= 1;
        chart.params.gain[3] = curve.gain[3] + (flip ? 0.1f : 0.0f);
        chart.calcBandCurve(3);
        chart.calcCurve();
    }));
    chart.setAllParams(curve);

    rows.push_back(measure("full redraw (all layers, 7 bands, type-6 cuts)", "<= 3", 500,
                           [&] { chart.redrawAll(); }));
    // The same picture size and shape, every band's values new.
    rows.push_back(measure("full redraw with every band changed", "", 500, [&] {
        EqCurveParams p = curve;
        flip ^= 1;
        for (int b = 0; b < 7; ++b)
            p.gain[b] += flip ? 0.1f : 0.0f;
        chart.setAllParams(p);
    }));
    chart.setAllParams(curve);

    // Drag band 4 up and down by the mouse: one step per move event.
    const QPointF c = chart.pointAt(float(int(curve.freq[3])), curve.gain[3]);
    const QPoint start = c.toPoint();
    sendMouse(&chart, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    int step = 0;
    rows.push_back(measure("one drag step (selection redraw)", "<= 1.5", 1000, [&] {
        step = (step + 1) % 40;
        const int dy = step < 20 ? step : 40 - step;
        sendMouse(&chart, QEvent::MouseMove, start + QPoint(dy, -dy), Qt::NoButton, Qt::LeftButton);
    }));
    sendMouse(&chart, QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);
    rows.push_back(measure("paint of the finished view", "", 500, [&] { chart.repaint(); }));

    // Nothing selected: after the deselection's own animation, the chart
    // must not redraw at all.
    chart.selectBand(-1);
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 400)
        app.processEvents(QEventLoop::AllEvents, 20);
    PaintCounter counter;
    chart.installEventFilter(&counter);
    QElapsedTimer idle;
    idle.start();
    while (idle.elapsed() < 2000)
        app.processEvents(QEventLoop::AllEvents, 50);
    chart.removeEventFilter(&counter);

    std::printf("Equaliser chart, %d x %d, 7 bands, type-6 cuts\n", chart.width(), chart.height());
    std::printf("%-48s %10s %10s %10s %8s\n", "operation", "median ms", "min ms", "mean ms", "goal ms");
    for (const Row &r : rows)
        std::printf("%-48s %10.4f %10.4f %10.4f %8s\n", r.what, r.medianMs, r.minMs, r.meanMs, r.goal);
    std::printf("%-48s %10d %10s %10s %8s\n", "repaints in 2 s idle, nothing selected", counter.paints, "", "", "0");
    return 0;
}
