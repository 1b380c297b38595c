// Equaliser chart driven by the mouse: hit testing of stacked handles,
// band and cut drags, the Q drag and the selection all charts share.

#include "tst_chartfixture.h"

#include <QApplication>
#include <QSignalSpy>
#include <QtTest>
#include <limits>
#include <cmath>
#include <cstring>


namespace {

// The event is handled before this returns, so a test can read the selection on the next line. A
// press without a matching release leaves the chart ready to drag, which some tests rely on.
void press(QWidget *w, QPoint p, Qt::MouseButton b = Qt::LeftButton)
{
    QTest::mousePress(w, b, Qt::NoModifier, p);
}

void release(QWidget *w, QPoint p, Qt::MouseButton b = Qt::LeftButton)
{
    QTest::mouseRelease(w, b, Qt::NoModifier, p);
}

void move(QWidget *w, QPoint p, Qt::MouseButtons held)
{
    moveWith(w, p, held);
}

// The spy keeps signal arguments as QVariant, and the report is the first one. last() needs at
// least one recorded signal, so the tests compare count() before they call this.
GEQ_Param lastReport(const QSignalSpy &spy)
{
    return spy.last().at(0).value<GEQ_Param>();
}

// Left of, right of, or at the frequency's x.
constexpr float kLeftOfPlot = -1.0f;
// Negative values cannot be frequencies, so they can share the targetHz column with real ones.
// They are compared with ==, which is exact because the same constant is stored and tested.
constexpr float kRightOfPlot = -2.0f;

} // namespace

// The charts of all tests live in one process and share one selection, so a test starts from a
// known state only because init() and showChart() put it back to none.
class TestChartMouse : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void stackedHandlesCycle();
    void unionGrowsByOneEdge();
    void cutsTakePartOnlyWhenSelectable();
    void unplaceableHandleCannotBeHit();
    void pressOnEmptyGround();
    void leftDragBand_data();
    void leftDragBand();
    void leftDragCut_data();
    void leftDragCut();
    void rightDragQ_data();
    void rightDragQ();
    void rightDragOnCutReports();
    void movesThatDoNothing();
    void chartsShareOneSelection();
    void pulseStopsWhenSelectionClearedElsewhere();

private:
    void showChart(Chartview &chart, const EqCurveParams &p);
};

void TestChartMouse::initTestCase()
{
    // QSignalSpy can record a GEQ_Param argument only if the meta-type system knows the type, so
    // this must run before the first spy on valueChange is made.
    qRegisterMetaType<GEQ_Param>();
}

// Qt Test calls this before every test function and every data row, so a band left selected by one
// row cannot change what the next row hits.
void TestChartMouse::init()
{
    clearSharedSelection();
}

void TestChartMouse::showChart(Chartview &chart, const EqCurveParams &p)
{
    // Without tracking, Qt does not deliver moves that hold no button, and the buttonless move in
    // movesThatDoNothing() would never reach the chart.
    chart.setMouseTracking(true);
    chart.show(); // 670 x 210
    chart.setAllParams(p);
    // Done before the caller creates its spies, so their counts start with the test's own actions.
    chart.selectBand(-1);
}

void TestChartMouse::stackedHandlesCycle()
{
    Chartview chart;
    EqCurveParams p = makeCurve(4);
    for (int i = 0; i < 3; ++i) {
        p.freq[i] = 1000.f;
        p.gain[i] = 3.f;
    }
    // Bands 0 to 2 now share one spot. Band 3 stays at 800 Hz and 0 dB, about 20 px to the left
    // and 15 px lower, outside the 20 px square, so it cannot join the cycle.
    showChart(chart, p);
    QSignalSpy sel(&chart, &Chartview::selectChang);
    const QPoint c = handleCentre(chart, 0);

    press(&chart, c);
    QCOMPARE(chart.selectedIndex(), 2);
    release(&chart, c);
    // The first press takes the topmost band, 2. Further presses step down through the stack and
    // wrap: 1, 0, then 2 again. They land 3 px off the first one, as the spot need not match
    // exactly.
    const QList<int> expected{1, 0, 2, 1};
    for (int want : expected) {
        press(&chart, c + QPoint(3, -2));
        release(&chart, c);
        QCOMPARE(chart.selectedIndex(), want);
    }
    // One announcement for each of the five presses; the releases add none.
    QCOMPARE(sel.count(), 5);
    QCOMPARE(sel.at(0).at(0).toInt(), 2);
    QCOMPARE(sel.at(4).at(0).toInt(), 1);
}

void TestChartMouse::unionGrowsByOneEdge()
{
    Chartview chart;
    EqCurveParams p = makeCurve(2);
    p.freq[0] = 1000.f;
    p.gain[0] = 0.f;
    // Band 1 about 6 px left of and above band 0.
    p.freq[1] = 1000.f * std::exp(-6.0f / 91.2018f);
    // The plot has 630 px for ln(1000), or 91.2018 px per factor e, and 175 px for 36 dB, or
    // 4.8611 px per dB. Six pixels left is thus about 936 Hz, six pixels up about 1.234 dB.
    p.gain[1] = 6.0f / 4.8611f;
    showChart(chart, p);
    const QRectF a = handleSquare(chart, 0);
    const QRectF b = handleSquare(chart, 1);
    // Handle positions are cut to whole pixels, so the test first makes sure that band 1 really
    // sticks out on both sides. Otherwise the points chosen below would not lie on band 1 alone.
    QVERIFY(b.left() < a.left() && b.top() < a.top());

    // Left of band 0's square, on band 1 alone: inside the union, which grew
    // to the left, so the press takes the remembered band 0.
    const QPoint both(int(a.left()) + 2, int(a.top()) + 2);
    const QPoint left(int(b.left()) + 1, int(a.top()) + 2);
    // Both squares contain this point. Band 1 is on top and gets selected, and band 0 is
    // remembered as the next one for a repeated press.
    press(&chart, both);
    QCOMPARE(chart.selectedIndex(), 1);
    press(&chart, left);
    QCOMPARE(chart.selectedIndex(), 0);

    // Above band 0's square, still on band 1: outside the union, which did
    // not grow upwards, so a fresh hit test finds band 1 alone rather than
    // taking the remembered band 0.
    const QPoint above(int(a.left()) + 2, int(b.top()) + 1);
    // Brings back the state of the first press, band 1 selected and band 0 remembered, so that
    // only the direction of the next press differs from the case before.
    press(&chart, both);
    QCOMPARE(chart.selectedIndex(), 1);
    press(&chart, above);
    QCOMPARE(chart.selectedIndex(), 1);
}

void TestChartMouse::cutsTakePartOnlyWhenSelectable()
{
    Chartview chart;
    EqCurveParams p = makeCurve(1);
    p.freq[0] = 1000.f;
    p.hpfFreq = 200.f;
    p.lpfFreq = 1000.f; // on top of band 0
    showChart(chart, p);

    // With the cuts left out, 200 Hz is empty ground and gives -1, while the low-pass at 1000 Hz
    // lets the press through to band 0.
    chart.setCutsSelectable(false);
    press(&chart, cutCentre(chart, 0));
    QCOMPARE(chart.selectedIndex(), -1);
    press(&chart, cutCentre(chart, 1));
    QCOMPARE(chart.selectedIndex(), 0); // the band beneath

    chart.setCutsSelectable(true);
    press(&chart, cutCentre(chart, 0) + QPoint(0, 20)); // elsewhere first
    press(&chart, cutCentre(chart, 0));
    QCOMPARE(chart.selectedIndex(), 100);
    press(&chart, cutCentre(chart, 1) + QPoint(1, 1));
    QCOMPARE(chart.selectedIndex(), 200); // the low-pass is drawn on top
    // A repeated press steps down from a cut to a band just as it does between bands: first 200,
    // then 0.
    press(&chart, cutCentre(chart, 1) + QPoint(1, 1));
    QCOMPARE(chart.selectedIndex(), 0);
}

void TestChartMouse::unplaceableHandleCannotBeHit()
{
    Chartview chart;
    EqCurveParams p = makeCurve(1);
    p.freq[0] = 1000.f;
    p.hpfFreq = 200.f;
    p.lpfFreq = 5000.f;
    showChart(chart, p);
    chart.setCutsSelectable(true);
    // Both points are taken while the handles can still be placed. After the change below their
    // positions are no longer finite and could not be turned into pixels.
    const QPoint hpf = cutCentre(chart, 0), band = handleCentre(chart, 0);

    // A cut frequency of 0 (a record that never held one) and a band gain
    // beyond any number put both handles off the plot.
    p.hpfFreq = 0.f;
    p.gain[0] = std::numeric_limits<float>::quiet_NaN();
    chart.setAllParams(p);
    press(&chart, hpf);
    QCOMPARE(chart.selectedIndex(), -1);
    press(&chart, band);
    QCOMPARE(chart.selectedIndex(), -1);
}

void TestChartMouse::pressOnEmptyGround()
{
    Chartview chart;
    showChart(chart, makeCurve(7));
    // A widget has keyboard focus only in an active window, so hasFocus() below could not become
    // true without this wait.
    chart.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&chart));
    // Selected before the spy exists, so the spy sees only what the press announces, and before
    // the picture, so it holds the selected look.
    chart.selectBand(3);
    QSignalSpy sel(&chart, &Chartview::selectChang);
    const QImage before = picture(chart);

    // All bands sit at 0 dB, at y 102.5. This point is more than 70 px above them, so no handle is
    // near.
    press(&chart, QPoint(400, 30));
    QCOMPARE(chart.selectedIndex(), -1);
    QCOMPARE(sel.count(), 1);
    QCOMPARE(sel.at(0).at(0).toInt(), -1);
    QTRY_VERIFY(chart.hasFocus());
    QVERIFY(picture(chart) != before); // redrawn without the selected look

    // A move after that press drags nothing.
    QSignalSpy value(&chart, &Chartview::valueChange);
    move(&chart, QPoint(300, 50), Qt::LeftButton);
    QCOMPARE(value.count(), 0);
}

void TestChartMouse::leftDragBand_data()
{
    QTest::addColumn<QPoint>("target");
    QTest::addColumn<int>("expectHz");   // -1: not checked
    QTest::addColumn<float>("expectDb"); // NaN: not checked

    // NaN compares unequal to everything, itself included, so the test must ask std::isnan()
    // whether a gain is to be checked.
    const float any = std::nanf("");
    // Plot of the 670 x 210 chart: x 25..655, y 15..190.
    QTest::newRow("above the top") << QPoint(300, 2) << -1 << 18.f;
    QTest::newRow("below the bottom") << QPoint(300, 208) << -1 << -18.f;
    QTest::newRow("left of the plot") << QPoint(3, 100) << 20 << any;
    QTest::newRow("on the left edge") << QPoint(25, 100) << 20 << any;
    QTest::newRow("right of the plot") << QPoint(668, 100) << 20000 << any;
    QTest::newRow("on the right edge") << QPoint(655, 100) << 20000 << any;
    QTest::newRow("top corner") << QPoint(655, 15) << 20000 << 18.f;
    // The 0 dB line lies at y 102.5, between two pixels. Row 102 is 87 px below the top, which
    // gives 18 - 87 / 4.8611 = 0.103 dB rather than 0.
    QTest::newRow("on the 0 dB line") << QPoint(300, 102) << -1 << (18.f - 87.f / (175.f / 36.f));
}

void TestChartMouse::leftDragBand()
{
    QFETCH(QPoint, target);
    QFETCH(int, expectHz);
    QFETCH(float, expectDb);

    Chartview chart;
    showChart(chart, makeCurve(7));
    QSignalSpy value(&chart, &Chartview::valueChange);
    const QPoint c = handleCentre(chart, 3);
    press(&chart, c);
    QCOMPARE(chart.selectedIndex(), 3);
    // A first small move shows that nothing adds up: after the second one the band must stand
    // where the cursor is, whatever path led there.
    move(&chart, c + QPoint(5, 5), Qt::LeftButton);
    move(&chart, target, Qt::LeftButton);
    QCOMPARE(value.count(), 2);
    const GEQ_Param r = lastReport(value);
    QCOMPARE(int(r.index), 3);
    QCOMPARE(r.q, 1.4f);
    QCOMPARE(r.gain, chart.getParams().gain[3]);
    QCOMPARE(int(r.freq), int(chart.getParams().freq[3]));
    // For the rows at x 300 the expected value comes from the chart's own scale, 20 * e^(275 /
    // 91.2018), about 408 Hz. Frequencies are compared as whole Hz.
    if (expectHz >= 0)
        QCOMPARE(int(r.freq), expectHz);
    else
        QCOMPARE(int(r.freq), int(chart.xToFreq(float(target.x()))));
    if (!std::isnan(expectDb))
        QVERIFY2(std::fabs(r.gain - expectDb) < 1e-4f, qPrintable(QString::number(r.gain)));

    // A move without a change still reports.
    move(&chart, target, Qt::LeftButton);
    QCOMPARE(value.count(), 3);
}

void TestChartMouse::leftDragCut_data()
{
    QTest::addColumn<float>("hpf");
    QTest::addColumn<float>("lpf");
    QTest::addColumn<bool>("alt");
    QTest::addColumn<int>("side");
    QTest::addColumn<float>("targetHz");
    QTest::addColumn<int>("expectHz");
    QTest::addColumn<bool>("reports");

    QTest::newRow("hp past lp stops on it") << 100.f << 1000.f << false << 0 << 5000.f << 1000 << true;
    QTest::newRow("lp past hp stops on it") << 100.f << 1000.f << false << 1 << 50.f << 100 << true;
    QTest::newRow("hp to left edge") << 100.f << 1000.f << false << 0 << kLeftOfPlot << 20 << true;
    // The cut already stands on the edge, so the drag changes nothing and must stay silent. That
    // differs from a band drag, which reports such a move as well.
    QTest::newRow("hp already at 20 Hz") << 20.f << 1000.f << false << 0 << kLeftOfPlot << 20 << false;
    QTest::newRow("lp already at 20 kHz") << 100.f << 20000.f << false << 1 << kRightOfPlot << 20000 << false;
    QTest::newRow("lp to right edge") << 100.f << 8000.f << false << 1 << kRightOfPlot << 20000 << true;
    // Alternative limits: hp 100..300, lp 1000..5000, inside the plot only.
    QTest::newRow("alt hp clamped low") << 200.f << 4000.f << true << 0 << 40.f << 100 << true;
    QTest::newRow("alt hp clamped high") << 200.f << 4000.f << true << 0 << 2000.f << 300 << true;
    QTest::newRow("alt lp clamped high") << 200.f << 4000.f << true << 1 << 15000.f << 5000 << true;
    // Outside the plot the cut goes to the end of the scale, 20 Hz, even though the alternative
    // range starts at 100 Hz.
    QTest::newRow("alt hp edge snap") << 200.f << 4000.f << true << 0 << kLeftOfPlot << 20 << true;
    QTest::newRow("alt lp edge snap") << 200.f << 4000.f << true << 1 << kRightOfPlot << 20000 << true;
}

void TestChartMouse::leftDragCut()
{
    QFETCH(float, hpf);
    QFETCH(float, lpf);
    QFETCH(bool, alt);
    QFETCH(int, side);
    QFETCH(float, targetHz);
    QFETCH(int, expectHz);
    QFETCH(bool, reports);

    Chartview chart;
    // No bands, because they would sit on the same 0 dB line as the cut handles and could take the
    // press.
    EqCurveParams p = makeCurve(0);
    p.hpfFreq = hpf;
    p.lpfFreq = lpf;
    p.hpfType = 6;
    p.lpfType = 6;
    showChart(chart, p);
    chart.setCutsSelectable(true);
    // The range is set in every row but applies only if switched on. The rows without it prove
    // this: the high-pass reaches 1000 Hz there, far above its alternative limit of 300.
    chart.setAltCutRange(100, 300, 1000, 5000);
    chart.setUseAltCutRange(alt);
    QSignalSpy value(&chart, &Chartview::valueChange);

    press(&chart, cutCentre(chart, side));
    QCOMPARE(chart.selectedIndex(), side == 0 ? 100 : 200);
    // x 5 and 665 lie outside the plot's 25..655. Each real target lies beyond a limit, so the
    // result is that limit exactly and rounding to a pixel does not matter.
    const int x = targetHz == kLeftOfPlot ? 5 : targetHz == kRightOfPlot ? 665 : qRound(chart.freqToX(targetHz));
    // The handle is at y 102, the cursor goes to 60 and later to 80: a cut follows the horizontal
    // position alone, so the change from 60 to 80 is no change for it.
    move(&chart, QPoint(x, 60), Qt::LeftButton);
    const float now = side == 0 ? chart.getParams().hpfFreq : chart.getParams().lpfFreq;
    QCOMPARE(int(now), expectHz);
    QCOMPARE(value.count(), reports ? 1 : 0);
    if (reports) {
        QCOMPARE(int(lastReport(value).freq), expectHz);
        QCOMPARE(int(lastReport(value).index), side == 0 ? 100 : 200);
        // Landing on the same frequency again reports nothing.
        move(&chart, QPoint(x, 80), Qt::LeftButton);
        QCOMPARE(value.count(), 1);
    }
}

void TestChartMouse::rightDragQ_data()
{
    QTest::addColumn<float>("startQ");
    QTest::addColumn<int>("dx");
    QTest::addColumn<float>("expectQ");

    // Q moves by 0.1 per pixel, but a single pixel is not enough to change it; otherwise this row
    // would give 2.1.
    QTest::newRow("1 px right keeps Q") << 2.f << 1 << 2.f;
    QTest::newRow("1 px left keeps Q") << 2.f << -1 << 2.f;
    QTest::newRow("2 px right") << 2.f << 2 << 2.2f;
    QTest::newRow("10 px right raises by 1") << 2.f << 10 << 3.f;
    QTest::newRow("100 px left floors at 0.4") << 2.f << -100 << 0.4f;
    QTest::newRow("far right caps at 20") << 15.f << 300 << 20.f;
    // The limits of 0.4 and 20 apply to the result, not to the start: 0 + 5 * 0.1 = 0.5. Raising
    // the start to 0.4 first would give 0.9.
    QTest::newRow("from an unusual Q") << 0.f << 5 << 0.5f;
}

void TestChartMouse::rightDragQ()
{
    QFETCH(float, startQ);
    QFETCH(int, dx);
    QFETCH(float, expectQ);

    Chartview chart;
    EqCurveParams p = makeCurve(7);
    p.q[2] = startQ;
    showChart(chart, p);
    QSignalSpy value(&chart, &Chartview::valueChange);
    const QPoint c = handleCentre(chart, 2);
    press(&chart, c, Qt::RightButton);
    QCOMPARE(chart.selectedIndex(), 2);
    move(&chart, c + QPoint(dx, 7), Qt::RightButton);
    // Also holds for the one-pixel rows: the move is reported even though Q stays as it was.
    QCOMPARE(value.count(), 1);
    const GEQ_Param r = lastReport(value);
    QVERIFY2(std::fabs(r.q - expectQ) < 1e-5f, qPrintable(QString::number(r.q)));
    QCOMPARE(chart.getParams().q[2], r.q);
    QCOMPARE(int(r.index), 2);
    QCOMPARE(r.gain, 0.f); // a right drag leaves gain and frequency alone
    QCOMPARE(int(r.freq), 300);
}

void TestChartMouse::rightDragOnCutReports()
{
    Chartview chart;
    EqCurveParams p = makeCurve(3);
    p.hpfFreq = 80.f;
    p.lpfFreq = 12000.f;
    showChart(chart, p);
    chart.setCutsSelectable(true);
    QSignalSpy value(&chart, &Chartview::valueChange);
    press(&chart, cutCentre(chart, 0), Qt::RightButton);
    QCOMPARE(chart.selectedIndex(), 100);
    // With the left button 40 px to the right would mean about 124 Hz. The right button leaves the
    // cut at 80 Hz, yet one report goes out with the unchanged frequency.
    move(&chart, cutCentre(chart, 0) + QPoint(40, 0), Qt::RightButton);
    QCOMPARE(value.count(), 1);
    QCOMPARE(int(lastReport(value).freq), 80);
    QCOMPARE(int(lastReport(value).index), 100);
    QCOMPARE(chart.getParams().hpfFreq, 80.f);
}

void TestChartMouse::movesThatDoNothing()
{
    Chartview chart;
    showChart(chart, makeCurve(7));
    QSignalSpy value(&chart, &Chartview::valueChange);
    const EqCurveParams before = chart.getParams();
    const QPoint c = handleCentre(chart, 4);

    move(&chart, c + QPoint(30, 30), Qt::LeftButton); // tracking, no press here
    // From here the chart is ready to drag band 4, so the next four moves fail to drag only
    // because of their buttons: a drag needs exactly one, left or right.
    press(&chart, c);
    move(&chart, c + QPoint(30, 30), Qt::LeftButton | Qt::RightButton);
    move(&chart, c + QPoint(30, 30), Qt::LeftButton | Qt::MiddleButton);
    move(&chart, c + QPoint(30, 30), Qt::MiddleButton);
    move(&chart, c + QPoint(30, 30), Qt::NoButton);
    release(&chart, c);
    move(&chart, c + QPoint(30, 30), Qt::LeftButton); // after release
    QCOMPARE(value.count(), 0);
    const EqCurveParams after = chart.getParams();
    QVERIFY(std::memcmp(&before, &after, sizeof before) == 0);
}

void TestChartMouse::chartsShareOneSelection()
{
    Chartview a, b;
    showChart(a, makeCurve(7));
    showChart(b, makeCurve(3));
    QSignalSpy bSel(&b, &Chartview::selectChang);

    press(&a, handleCentre(a, 1));
    QCOMPARE(b.selectedIndex(), 1);
    QCOMPARE(bSel.count(), 0); // nothing is announced to the others
    // The number is shared but the values are not: each chart applies a setter to its own band 1.
    b.setSelectedGain(4.f);
    QCOMPARE(b.getParams().gain[1], 4.f);
    QCOMPARE(a.getParams().gain[1], 0.f);

    // Band 5 of one page is none on a chart of three bands.
    release(&a, handleCentre(a, 1));
    press(&a, handleCentre(a, 5));
    QCOMPARE(b.selectedIndex(), 5);
    // The parameter arrays have room for 31 bands, so a write to band 5 would land in a slot
    // beyond bandCount and never be drawn. Comparing the whole struct catches that.
    const EqCurveParams before = b.getParams();
    b.setSelectedGain(9.f);
    b.setSelectedQ(9.f);
    b.setSelectedFreq(9.f);
    const EqCurveParams after = b.getParams();
    QVERIFY(std::memcmp(&before, &after, sizeof before) == 0);

    // The other chart's drag moves its own band with that number.
    press(&b, handleCentre(b, 0));
    QCOMPARE(a.selectedIndex(), 0);
    // 20 px up is about 4.1 dB, which leaves room for rounding above the 3 dB tested.
    move(&b, handleCentre(b, 0) + QPoint(0, -20), Qt::LeftButton);
    QVERIFY(b.getParams().gain[0] > 3.f);
    QCOMPARE(a.getParams().gain[0], 0.f);
    QSignalSpy aValue(&a, &Chartview::valueChange);
    // Chart a was pressed on band 5 and never released. Its drag follows the shared selection, so
    // it now moves and reports band 0.
    move(&a, handleCentre(a, 0) + QPoint(0, -20), Qt::LeftButton);
    QCOMPARE(aValue.count(), 1); // still armed from its own press
    QCOMPARE(int(lastReport(aValue).index), 0);
}

void TestChartMouse::pulseStopsWhenSelectionClearedElsewhere()
{
    Chartview a, b;
    showChart(a, makeCurve(7));
    showChart(b, makeCurve(5));
    PaintCounter counter(&b);
    press(&b, handleCentre(b, 2));
    release(&b, handleCentre(b, 2));
    // The selection animation paints too, so it must be over before a paint can be taken as a sign
    // of the pulse.
    QVERIFY(counter.waitForStill(b));
    QVERIFY(pulseTimer(b)->isActive());
    QVERIFY(counter.waitForPaint(5000)); // pulsing
    // Another page clears the shared selection; this chart's own animation
    // is over, so only its pulse can notice: it shows the chart once
    // without the selection and stops.
    a.selectBand(-1);
    QVERIFY(counter.waitForPaint(5000));
    QTRY_VERIFY(!pulseTimer(b)->isActive());
    QVERIFY(counter.waitForStill(b));
    const QImage settled = picture(b);
    // Read after picture(), because grabbing a widget makes it paint and the counter sees that
    // paint. For the same reason the second picture is taken only after the counts are compared.
    const int paints = counter.paints;
    QTest::qWait(700);
    QCOMPARE(counter.paints, paints);
    QCOMPARE(picture(b), settled);
    // A chart with the same values that never had a band selected is the reference: the stopped
    // pulse must leave no trace in the picture.
    Chartview fresh;
    showChart(fresh, b.getParams());
    QCOMPARE(picture(fresh), settled);
}

QTEST_MAIN(TestChartMouse)
#include "tst_chartmouse.moc"
