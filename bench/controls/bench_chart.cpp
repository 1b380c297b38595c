// Cost of the equaliser chart on a page-sized chart, measured side by side
// in one run with two yardsticks that move with the machine: a reference
// chart that draws the same picture from scratch as a typical equaliser
// widget does (ReferenceChart), and the memory floor, one copy of the view's
// pixels. Every figure is also given as a ratio to both, so that a run on a
// slower or busier machine can still be judged.
//
// Measurements that share a state take turns in rounds, so that a change in
// the machine's load falls on all of them alike. Every timed step that
// changes the picture includes its paint: the events are processed after the
// step, so the widget's paint lands inside the timing.

#include "BenchFigures.h"
#include "BenchRounds.h"
#include "Chartview.h"
#include "ReferenceChart.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using bench::runRounds;
using bench::Series;
using bench::timed;

constexpr int kWidth = ReferenceChart::kPageWidth;
constexpr int kHeight = ReferenceChart::kPageHeight;
constexpr int kDraggedBand = 3;

// The same curve with every band's gain nudged, so that no kept response or
// handle drawing fits it.
EqCurveParams nudged(const EqCurveParams &curve, bool on)
{
    EqCurveParams p = curve;
    for (int b = 0; b < p.bandCount; ++b)
        p.gain[b] += on ? 0.1f : 0.0f;
    p.hpfFreq += on ? 1.0f : 0.0f;
    return p;
}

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

void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);

    Chartview chart;
    chart.resize(kWidth, kHeight);
    chart.setMouseTracking(true);
    chart.show();
    chart.setCutsSelectable(true);
    chart.setEqEnabled(true);
    const EqCurveParams curve = ReferenceChart::pageCurve();
    chart.setAllParams(curve);
    chart.selectBand(-1);

    ReferenceChart reference;
    reference.resize(kWidth, kHeight);
    reference.move(0, kHeight + 20);
    reference.setCurve(curve);
    reference.setSelected(kDraggedBand);
    reference.show();
    settle(200);

    PaintCounter chartPaints, referencePaints;
    chart.installEventFilter(&chartPaints);
    reference.installEventFilter(&referencePaints);

    // The memory floor: one copy of a view-sized picture into a buffer that
    // already exists.
    QImage floorFrom(kWidth, kHeight, QImage::Format_RGB32), floorTo(kWidth, kHeight, QImage::Format_RGB32);
    floorFrom.fill(Qt::darkGray);
    floorTo.fill(Qt::black);
    Series copy{"copy", "view copy (memory floor)", "", 40, timed([&] {
                    std::memcpy(floorTo.bits(), floorFrom.constBits(), std::size_t(floorFrom.sizeInBytes()));
                }), {}};
    Series ref{"reference", "reference full redraw with its paint", "", 6, timed([&] {
                   reference.update();
                   QCoreApplication::processEvents();
               }), {}};

    int flip = 0;

    // The math of a full redraw: every band's own response and the summed
    // curve, every band changed so that nothing comes from kept responses.
    // Drawing is off meanwhile, so the curve can change without a redraw.
    chart.setDrawEnabled(false);
    Series mathAll{"math", "response math, every band changed", "<= 0.3", 50, timed([&] {
                       flip ^= 1;
                       chart.setAllParams(nudged(curve, flip));
                       for (int b = 0; b < curve.bandCount; ++b)
                           chart.calcBandCurve(b);
                       chart.calcCurve();
                   }), {}};
    Series mathOne{"math1", "response math, one band changed", "", 50, timed([&] {
                       flip ^= 1;
                       EqCurveParams p = curve;
                       p.gain[kDraggedBand] += flip ? 0.1f : 0.0f;
                       chart.setAllParams(p);
                       chart.calcBandCurve(kDraggedBand);
                       chart.calcCurve();
                   }), {}};
    runRounds({&mathAll, &mathOne}, 20);
    chart.setDrawEnabled(true);
    chart.setAllParams(curve);
    chart.selectBand(-1);
    settle(200);

    // Full redraws with nothing selected, each with its paint.
    Series redraw{"redraw", "full redraw, values unchanged, with its paint", "<= 3", 10, timed([&] {
                      chart.redrawAll();
                      QCoreApplication::processEvents();
                  }), {}};
    Series redrawChanged{"redrawChanged", "full redraw, every band changed, with its paint", "", 10, timed([&] {
                             flip ^= 1;
                             chart.setAllParams(nudged(curve, flip));
                             QCoreApplication::processEvents();
                         }), {}};
    chartPaints.paints = 0;
    referencePaints.paints = 0;
    runRounds({&redraw, &redrawChanged, &ref, &copy}, 25);
    const double refPaints = double(referencePaints.paints) / double(26 * ref.batch);
    const double redrawPaints = double(chartPaints.paints) / double(26 * (redraw.batch + redrawChanged.batch));
    chart.setAllParams(curve);

    // Drag band 4 up and down by the mouse: one step per move event. The
    // selection animation of the press is left to finish first.
    const QPoint start = chart.pointAt(float(int(curve.freq[kDraggedBand])), curve.gain[kDraggedBand]).toPoint();
    sendMouse(&chart, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    settle(200);
    int step = 0;
    const auto dragStep = [&] {
        step = (step + 1) % 40;
        const int d = step < 20 ? step : 40 - step;
        sendMouse(&chart, QEvent::MouseMove, start + QPoint(d, -d), Qt::NoButton, Qt::LeftButton);
    };
    Series drag{"drag", "drag step with its paint", "<= 1.5", 40, timed([&] {
                    dragStep();
                    QCoreApplication::processEvents();
                }), {}};
    Series dragOnly{"dragNoPaint", "drag step without its paint", "", 40, timed(dragStep), {}};
    // Lands the paints the steps without one left pending, outside the timing.
    Series flush{"", "", "", 1, timed([] { QCoreApplication::processEvents(); }), {}};
    chartPaints.paints = 0;
    runRounds({&drag, &dragOnly, &flush, &ref, &copy}, 25);
    const double dragPaints = double(chartPaints.paints) / double(26 * (drag.batch + flush.batch));
    sendMouse(&chart, QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);

    Series paint{"paint", "paint of the finished view", "", 20, timed([&] { chart.repaint(); }), {}};
    runRounds({&paint, &ref, &copy}, 10);

    // Nothing selected: after the deselection's own animation, the chart
    // must not redraw at all.
    chart.selectBand(-1);
    settle(400);
    chartPaints.paints = 0;
    settle(2000);
    const int idlePaints = chartPaints.paints;

    const bench::Figures refStats = bench::summarise(ref.ms);
    const bench::Figures copyStats = bench::summarise(copy.ms);
    std::printf("Equaliser chart, %d x %d, 7 bands, type-6 cuts\n", chart.width(), chart.height());
    std::printf("%-48s %10s %10s %10s %8s %9s %9s\n", "operation", "median ms", "min ms", "max ms", "goal ms",
                "x ref", "x copy");
    const std::vector<const Series *> shown{&mathAll, &mathOne, &redraw, &redrawChanged, &drag, &dragOnly,
                                            &paint, &ref, &copy};
    for (const Series *s : shown) {
        const bench::Figures st = bench::summarise(s->ms);
        std::printf("%-48s %10.4f %10.4f %10.4f %8s %9.3f %9.2f\n", s->what, st.median, st.min, st.max, s->goal,
                    st.median / refStats.median, st.median / copyStats.median);
    }
    std::printf("%-48s %10d %10s %10s %8s\n", "repaints in 2 s idle, nothing selected", idlePaints, "", "", "0");
    std::printf("paints per step: full redraw %.2f, drag %.2f, reference %.2f (each should be 1)\n", redrawPaints,
                dragPaints, refPaints);

    const double dragRef = bench::summarise(drag.ms).median / refStats.median;
    const double dragCopy = bench::summarise(drag.ms).median / copyStats.median;
    const double redrawRef = bench::summarise(redrawChanged.ms).median / refStats.median;
    std::printf("\nratio goals\n");
    std::printf("%-56s %8.3f  goal <= 0.25  %s\n", "drag step with its paint / reference full redraw", dragRef,
                dragRef <= 0.25 ? "met" : "MISSED");
    std::printf("%-56s %8.2f  goal <= 10    %s\n", "drag step with its paint / view copy", dragCopy,
                dragCopy <= 10.0 ? "met" : "MISSED");
    std::printf("%-56s %8.3f  goal <= 0.5   %s\n", "full redraw, every band changed / reference", redrawRef,
                redrawRef <= 0.5 ? "met" : "MISSED");

    // One line of every median, for collecting several runs.
    std::printf("\nmedians");
    for (const Series *s : shown)
        std::printf(" %s=%.4f", s->key.c_str(), bench::summarise(s->ms).median);
    std::printf(" dragRef=%.4f dragCopy=%.3f redrawChangedRef=%.4f\n", dragRef, dragCopy, redrawRef);
    return 0;
}
