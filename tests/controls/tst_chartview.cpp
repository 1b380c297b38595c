// Equaliser chart: plot geometry, mappings, limits and page operations.

#include "tst_chartfixture.h"

#include <QSignalSpy>
#include <QtTest>
#include <cmath>
#include <cstring>

namespace {

// The limits a cut handle keeps to, found by pushing it far each way with
// the other handle out of its path.
QPoint cutLimits(Chartview &chart, int side)
{
    EqCurveParams p = makeCurve(0);
    // setAllParams() takes cut frequencies unchecked, so the other handle can be parked beyond the
    // pushes of a million either way. Otherwise a push would stop on that handle and not on the
    // limit.
    p.hpfFreq = -1e9f;
    p.lpfFreq = 1e9f;
    chart.setAllParams(p);
    chart.setCutFreq(side, -1000000);
    const int min = int(side == 0 ? chart.getParams().hpfFreq : chart.getParams().lpfFreq);
    // The first push left the handle on its minimum; both handles are put back so that the second
    // push starts from the same state.
    chart.setAllParams(p);
    chart.setCutFreq(side, 1000000);
    const int max = int(side == 0 ? chart.getParams().hpfFreq : chart.getParams().lpfFreq);
    // The pair travels as a QPoint, x for the minimum and y for the maximum, so that one QCOMPARE
    // checks both.
    return QPoint(min, max);
}

} // namespace

class TestChartview : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void geometry670x210();
    void edgeMappings();
    void cutOrdering_data();
    void cutOrdering();
    void cutRanges_data();
    void cutRanges();
    void setAllParamsClamps();
    void bandCountHeldToRecord_data();
    void bandCountHeldToRecord();
    void selectedOperations();
    void selectionBeyondOwnCurveIsNone();
    void selectSameDoesNotRestart();
    void moveCutNeedsCutSelected();
    void setBandTypeRange();
    void cutPositionsInThousandths();
    void outlandishCutFrequencies();
};

// Qt Test runs this before each test function and before each data row. The selected index is
// static in the chart class, so a selection made in one test would otherwise still hold for the
// chart of the next.
void TestChartview::init()
{
    clearSharedSelection();
}

// Checks the layout first on a bare ChartGeometry, then through a shown chart. The plot spans 36
// dB and three decades: yScale is 175 / 36 = 4.8611 px per dB, xScale is 630 / ln(20000 / 20) =
// 91.2018 px per unit of natural logarithm, and 0 dB lies halfway down at 15 + 87.5 = 102.5.
void TestChartview::geometry670x210()
{
    ChartGeometry g;
    g.setWidgetSize(670.0f, 210.0f);
    g.layout();
    QCOMPARE(g.plotX, 25.0f);
    QCOMPARE(g.plotY, 15.0f);
    QCOMPARE(g.plotWidth, 630.0f);
    QCOMPARE(g.plotHeight, 175.0f);
    QVERIFY(std::fabs(g.yScale - 4.8611f) < 1e-4f);
    QVERIFY(std::fabs(g.xScale - 91.2018f) < 1e-4f);
    QCOMPARE(g.zeroDbY, 102.5f);
    QCOMPARE(g.plotRightX, 655);
    QCOMPARE(g.plotBottomY, 190);

    Chartview chart;
    // The spies are attached before show(), since the first resize is what emits both signals; a
    // later spy would count none.
    QSignalSpy range(&chart, &Chartview::RangeChange);
    QSignalSpy size(&chart, &Chartview::sizeChange);
    chart.show(); // the constructor's 670 x 210 takes effect
    QCOMPARE(chart.size(), QSize(670, 210));
    QCOMPARE(chart.plotLeft(), 25.0f);
    QCOMPARE(chart.plotRight(), 655.0f);
    QCOMPARE(chart.pointAt(1000.f, 0.f).y(), 102.5);
    QCOMPARE(range.count(), 1);
    QCOMPARE(size.count(), 1);
}

void TestChartview::edgeMappings()
{
    Chartview chart;
    chart.show();
    const ChartGeometry g = geometryOf(chart);
    const float right = g.plotX + g.plotWidth;
    QVERIFY(std::fabs(chart.freqToX(20.0f) - g.plotX) < 1e-3f);
    QVERIFY(std::fabs(chart.freqToX(20000.0f) - right) < 1e-3f);
    // Widget y grows downwards, so +18 dB is the top edge of the plot and -18 dB the bottom.
    QVERIFY(std::fabs(chart.pointAt(1000.f, 18.f).y() - g.plotY) < 1e-3);
    QVERIFY(std::fabs(chart.pointAt(1000.f, -18.f).y() - (g.plotY + g.plotHeight)) < 1e-3);
    QVERIFY(std::fabs(chart.pointAt(1000.f, 0.f).y() - g.zeroDbY) < 1e-3);
    QCOMPARE(chart.plotLeft(), g.plotX);
    QCOMPARE(chart.plotRight(), right);
    // The drag mapping with its rounded base falls just short at both ends,
    // which is why drags snap at the edges.
    QCOMPARE(int(chart.xToFreq(g.plotX)), 19);
    QCOMPARE(int(chart.xToFreq(right)), 19999);
    // Away from the edges the rounded base costs less than 0.1 Hz, so going to x and back returns
    // practically the same frequency.
    QVERIFY(std::fabs(chart.xToFreq(chart.freqToX(1000.f)) - 1000.f) < 0.1f);
}

// Each row gives the starting frequencies, the two allowed ranges as (min, max), the push and the
// expected pair. Two rules meet here: a handle stops on the other one instead of crossing it, and
// it stays within its own range. Where they disagree, the range wins.
void TestChartview::cutOrdering_data()
{
    QTest::addColumn<float>("hpf");
    QTest::addColumn<float>("lpf");
    QTest::addColumn<QPoint>("hpfRange");
    QTest::addColumn<QPoint>("lpfRange");
    QTest::addColumn<bool>("alt");
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("hz");
    QTest::addColumn<float>("expectHpf");
    QTest::addColumn<float>("expectLpf");

    const QPoint full(20, 20000);
    QTest::newRow("hp pushed past lp stops on it")
        << 200.f << 1000.f << full << full << false << 0 << 5000 << 1000.f << 1000.f;
    QTest::newRow("lp pushed past hp stops on it")
        << 200.f << 1000.f << full << full << false << 1 << 50 << 200.f << 200.f;
    QTest::newRow("hp plain move") << 200.f << 1000.f << full << full << false << 0 << 300 << 300.f << 1000.f;
    QTest::newRow("hp below its minimum")
        << 200.f << 1000.f << QPoint(50, 400) << full << false << 0 << 30 << 50.f << 1000.f;
    QTest::newRow("hp above its maximum")
        << 200.f << 1000.f << QPoint(50, 400) << full << false << 0 << 800 << 400.f << 1000.f;
    // Stopping on the low-pass would mean 1000, but the high-pass may not exceed 400, so it ends
    // on 400 and a gap remains between the two.
    QTest::newRow("hp past lp beyond hp maximum clamps")
        << 200.f << 1000.f << QPoint(50, 400) << full << false << 0 << 5000 << 400.f << 1000.f;
    // The mirrored case: stopping on the high-pass would mean 200, below the low-pass minimum of
    // 500, so 500 holds.
    QTest::newRow("lp past hp below lp minimum clamps")
        << 200.f << 1000.f << full << QPoint(500, 20000) << false << 1 << 100 << 200.f << 500.f;
    QTest::newRow("lp above its maximum")
        << 200.f << 1000.f << full << QPoint(500, 8000) << false << 1 << 9000 << 200.f << 8000.f;
    // Sides are 0 for high-pass and 1 for low-pass; any other number must move neither.
    QTest::newRow("unknown side") << 200.f << 1000.f << full << full << false << 2 << 500 << 200.f << 1000.f;
    // Alternative limits: hp 100..300, lp 1000..5000.
    QTest::newRow("alt hp below") << 200.f << 2000.f << full << full << true << 0 << 50 << 100.f << 2000.f;
    QTest::newRow("alt hp above") << 200.f << 2000.f << full << full << true << 0 << 900 << 300.f << 2000.f;
    QTest::newRow("alt lp above") << 200.f << 2000.f << full << full << true << 1 << 9000 << 200.f << 5000.f;
    // Pushed to 150, the low-pass would stop on the high-pass at 200, which is under the
    // alternative minimum of 1000, so it ends on 1000.
    QTest::newRow("alt lp past hp outside alt range")
        << 200.f << 2000.f << full << full << true << 1 << 150 << 200.f << 1000.f;
}

void TestChartview::cutOrdering()
{
    QFETCH(float, hpf);
    QFETCH(float, lpf);
    QFETCH(QPoint, hpfRange);
    QFETCH(QPoint, lpfRange);
    QFETCH(bool, alt);
    QFETCH(int, side);
    QFETCH(int, hz);
    QFETCH(float, expectHpf);
    QFETCH(float, expectLpf);

    Chartview chart;
    EqCurveParams p = makeCurve(3);
    p.hpfFreq = hpf;
    p.lpfFreq = lpf;
    chart.setAllParams(p);
    chart.setLowCutRange(hpfRange.x(), hpfRange.y());
    chart.setHighCutRange(lpfRange.x(), lpfRange.y());
    // Set for every row, also those using the plain call, which must ignore it: "hp below its
    // minimum" ends on 50 although the alternative minimum is 100.
    chart.setAltCutRange(100, 300, 1000, 5000);
    if (alt)
        chart.setCutFreqAlt(side, hz);
    else
        chart.setCutFreq(side, hz);
    QCOMPARE(chart.getParams().hpfFreq, expectHpf);
    QCOMPARE(chart.getParams().lpfFreq, expectLpf);
}

// A new range is accepted only if both ends lie within 20..20000. Otherwise one end is reset to
// its outer bound and the other keeps its earlier value, even if the new one offered for it was
// valid.
void TestChartview::cutRanges_data()
{
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("expectMin");
    QTest::addColumn<int>("expectMax");

    // Starting from 50..400.
    QTest::newRow("inside sets both") << 20 << 1000 << 20 << 1000;
    // 10 is below 20, so the minimum becomes 20; the valid 9000 is dropped and the earlier 400
    // stays.
    QTest::newRow("min below bound resets only min") << 10 << 9000 << 20 << 400;
    QTest::newRow("max above bound resets only max") << 60 << 30000 << 50 << 20000;
    // A bad minimum takes precedence: the maximum is not reset to 20000 but stays at 400.
    QTest::newRow("both outside: only min") << 5 << 30000 << 20 << 400;
}

void TestChartview::cutRanges()
{
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(int, expectMin);
    QFETCH(int, expectMax);

    Chartview chart;
    // Both sides start from 50..400, values unlike the outer bounds, so an end that was kept can
    // be told from one that was reset.
    chart.setLowCutRange(50, 400);
    chart.setHighCutRange(50, 400);
    chart.setLowCutRange(min, max);
    chart.setHighCutRange(min, max);
    // The limits are read from behaviour, by pushing the handles. cutLimits() replaces the chart's
    // curve, which does no harm here as only the ranges matter.
    QCOMPARE(cutLimits(chart, 0), QPoint(expectMin, expectMax));
    QCOMPARE(cutLimits(chart, 1), QPoint(expectMin, expectMax));
}

// Band frequencies within the count are brought into 20..20000, with NaN becoming 20, and
// fractions survive. Cut frequencies pass through as given, which cutLimits() depends on.
void TestChartview::setAllParamsClamps()
{
    Chartview chart;
    chart.show();
    chart.selectBand(2);
    EqCurveParams p = makeCurve(4);
    p.freq[0] = 10.f;
    p.freq[1] = 25000.f;
    p.freq[2] = 1000.5f;
    p.freq[3] = std::nanf("");
    p.freq[5] = 5.f; // beyond the count: left alone
    p.hpfFreq = 5.f;
    p.lpfFreq = 30000.f;
    chart.setAllParams(p);
    QCOMPARE(chart.getParams().freq[0], 20.f);
    QCOMPARE(chart.getParams().freq[1], 20000.f);
    QCOMPARE(chart.getParams().freq[2], 1000.5f);
    QCOMPARE(chart.getParams().freq[3], 20.f);
    QCOMPARE(chart.getParams().freq[5], 5.f);
    QCOMPARE(chart.getParams().hpfFreq, 5.f);
    QCOMPARE(chart.getParams().lpfFreq, 30000.f);
    QCOMPARE(chart.selectedIndex(), 2); // the selection is not touched
}

// The record has room for 31 bands, so larger counts are held to 31. Below zero everything becomes
// -1, which is itself a permitted count.
void TestChartview::bandCountHeldToRecord_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("held");
    QTest::newRow("-1") << -1 << -1;
    QTest::newRow("31") << 31 << 31;
    QTest::newRow("32") << 32 << 31;
    QTest::newRow("huge") << 1000000 << 31;
    QTest::newRow("-7") << -7 << -1;
}

void TestChartview::bandCountHeldToRecord()
{
    QFETCH(int, count);
    QFETCH(int, held);
    Chartview chart;
    chart.show();
    // makeCurve() fills all 31 bands whatever count it is given, so a count held to 31 draws from
    // defined values.
    EqCurveParams p = makeCurve(0);
    p.bandCount = count;
    chart.setAllParams(p); // draws: must stay inside the band arrays
    QCOMPARE(chart.getParams().bandCount, held);
}

void TestChartview::selectedOperations()
{
    Chartview chart;
    chart.show();
    chart.setAllParams(makeCurve(7));
    chart.selectBand(3);
    // Setting the selected frequency drops the fraction, 1234.9 becoming 1234, unlike
    // setAllParams(), which keeps it.
    chart.setSelectedFreq(1234.9f);
    QCOMPARE(chart.getParams().freq[3], 1234.f);
    chart.setSelectedFreq(5.f);
    QCOMPARE(chart.getParams().freq[3], 20.f);
    chart.setSelectedFreq(1e12f); // typed digits beyond any int
    QCOMPARE(chart.getParams().freq[3], 20000.f);
    // The frequency stands at 20000 from the step before, so finding 20 afterwards proves that NaN
    // was replaced and not merely ignored.
    chart.setSelectedFreq(std::nanf(""));
    QCOMPARE(chart.getParams().freq[3], 20.f);
    chart.setSelectedGain(25.f); // not clamped
    QCOMPARE(chart.getParams().gain[3], 25.f);
    chart.setSelectedQ(0.1f); // not clamped
    QCOMPARE(chart.getParams().q[3], 0.1f);

    // With nothing selected the three setters must do nothing, so band 3 still holds the values of
    // the steps above.
    chart.selectBand(-1);
    chart.setSelectedGain(3.f);
    chart.setSelectedQ(2.f);
    chart.setSelectedFreq(500.f);
    QCOMPARE(chart.getParams().gain[3], 25.f);
    QCOMPARE(chart.getParams().q[3], 0.1f);
    QCOMPARE(chart.getParams().freq[3], 20.f);

    // Seven bands are numbered 0 to 6, so 7 is the first invalid one; the last real band must not
    // take the value in its place.
    chart.setBandFreq(7, 500); // beyond the count
    QCOMPARE(chart.getParams().freq[6], 12000.f);
}

void TestChartview::selectionBeyondOwnCurveIsNone()
{
    // Another page's band number, past this chart's bands and past the
    // record's room: nothing may be read or written there.
    Chartview chart;
    // Created before show() so that the counter sees the chart's paints from the first one on.
    PaintCounter counter(&chart);
    chart.show();
    chart.setAllParams(makeCurve(3));
    const EqCurveParams before = chart.getParams();
    // 3 is the first number past this curve's bands, 30 the last that fits the record, 99 lies
    // past the record, and 150 falls between the cut handles' numbers 100 and 200.
    for (int sel : {3, 30, 99, 150}) {
        chart.selectBand(sel);
        chart.setSelectedGain(9.f);
        chart.setSelectedQ(9.f);
        chart.setSelectedFreq(9000.f);
        // Band 1 exists, so this edit is valid whatever is selected. It is undone below by setting
        // type 0 again, as the final comparison expects an unchanged record.
        chart.setBandType(1, 2);
        chart.setEqEnabled(true);
        chart.updateRadius(QVariant(0));
        chart.setBandType(1, 0);
        // Nothing this chart holds is selected, so nothing pulses.
        counter.waitForQuiet();
        // 400 ms is longer than the 300 ms between pulses, so a running pulse would be caught.
        QVERIFY2(!counter.waitForPaint(400), qPrintable(QString::number(sel)));
    }
    const EqCurveParams after = chart.getParams();
    // Compared byte for byte, so a stray write into a band beyond the count would show as well.
    QVERIFY(std::memcmp(&before, &after, sizeof before) == 0);

    // Before the first resize there is nothing to draw on; the values are
    // kept all the same and show once the chart is shown.
    Chartview hidden;
    hidden.setAllParams(makeCurve(3));
    hidden.selectBand(1);
    hidden.setSelectedGain(3.f);
    QCOMPARE(hidden.getParams().gain[1], 3.f);
    hidden.show();
    Chartview shown;
    // No band is selected on this chart directly: the selection is shared, so band 1 is selected
    // here too and the two pictures can match.
    shown.show();
    shown.setAllParams(hidden.getParams());
    QCOMPARE(picture(hidden), picture(shown));
}

void TestChartview::selectSameDoesNotRestart()
{
    // The selection animation redraws on every frame for 100 ms; the pulse
    // then redraws every 300 ms while something is selected.
    Chartview chart;
    PaintCounter counter(&chart);
    chart.show();
    chart.setAllParams(makeCurve(7));
    // The paints caused by showing and filling the chart must be over before counting begins, or
    // they would pass for animation frames.
    QVERIFY(counter.waitForStill(chart));
    auto *anim = chart.findChild<QVariantAnimation *>();
    QVERIFY(anim);
    QSignalSpy started(anim, &QAbstractAnimation::stateChanged);
    const int atSelect = counter.paints;
    chart.selectBand(2);
    QCOMPARE(anim->state(), QAbstractAnimation::Running);
    // A single redraw would give one paint; two or more show that the animation is drawing frames.
    QTRY_VERIFY(counter.paints - atSelect >= 2);
    QVERIFY(counter.waitForStill(chart));
    QVERIFY(pulseTimer(chart)->isActive());
    QVERIFY(counter.waitForPaint(5000)); // the pulse
    // The first selection has already recorded its state changes, so the spy is emptied to count
    // only what selecting the same band again causes.
    started.clear();
    chart.selectBand(2);
    QCOMPARE(started.count(), 0); // no animation
    QVERIFY(pulseTimer(chart)->isActive());
    chart.selectBand(-1);
    QVERIFY(counter.waitForStill(chart));
    QVERIFY(!pulseTimer(chart)->isActive()); // nothing selected: no pulse
    const int still = counter.paints;
    // Longer than one pulse interval, so a pulse that was still running would add a paint.
    QTest::qWait(400);
    QCOMPARE(counter.paints, still);
}

void TestChartview::moveCutNeedsCutSelected()
{
    Chartview chart;
    chart.show();
    EqCurveParams p = makeCurve(7);
    p.hpfFreq = 100.f;
    p.lpfFreq = 10000.f;
    chart.setAllParams(p);
    // A selected band is not enough: moveCut() acts only while one of the cut handles, 100 or 200,
    // is selected.
    chart.selectBand(1);
    chart.moveCut(0, 300);
    QCOMPARE(chart.getParams().hpfFreq, 100.f);
    chart.selectBand(200);
    chart.moveCut(0, 300); // the side comes from the argument
    QCOMPARE(chart.getParams().hpfFreq, 300.f);
    chart.moveCut(1, 200); // would cross the high-pass: stops on it
    QCOMPARE(chart.getParams().lpfFreq, 300.f);
    // The reverse pairing: the high-pass is selected and the low-pass moves.
    chart.selectBand(100);
    chart.moveCut(1, 15000);
    QCOMPARE(chart.getParams().lpfFreq, 15000.f);
}

void TestChartview::setBandTypeRange()
{
    Chartview chart;
    chart.show();
    chart.setAllParams(makeCurve(3));
    chart.setBandType(2, 1);
    QCOMPARE(chart.bandType(2), 1);
    chart.setBandType(3, 2);
    chart.setBandType(-1, 2);
    // The record is read directly because bandType() answers -1 for a band beyond the count and
    // could not reveal a write there.
    QCOMPARE(chart.getParams().type[3], 0);
    QCOMPARE(chart.bandType(3), -1);
}

// Positions run from 0 to 1000 across the plot's logarithmic axis, so equal steps are equal
// frequency ratios and the middle is the geometric mean of the two ends.
void TestChartview::cutPositionsInThousandths()
{
    Chartview chart;
    QCOMPARE(chart.cutPos(0), -1); // no plot yet
    chart.show();
    EqCurveParams p = makeCurve(3);
    p.hpfFreq = 20.f;
    p.lpfFreq = 20000.f;
    chart.setAllParams(p);
    QCOMPARE(chart.cutPos(0), 0);
    QVERIFY(std::abs(chart.cutPos(1) - 1000) <= 1);
    // Only while a cut handle is selected.
    QCOMPARE(chart.setCutPos(0, 500), 20);
    chart.selectBand(100);
    const int hz = chart.setCutPos(0, 500);
    QVERIFY2(hz > 600 && hz < 650, qPrintable(QString::number(hz))); // sqrt(20 * 20000) = 632
    // The ends come out exact, 20000 here and 20 below, although the drag mapping alone gives
    // 19999 and 19 there.
    QCOMPARE(chart.setCutPos(1, 1000), 20000);
    QCOMPARE(chart.setCutPos(0, 0), 20);
}

void TestChartview::outlandishCutFrequencies()
{
    // Cut frequencies are taken unchecked: drawing, labels and positions
    // must survive values no page should hand over.
    Chartview chart;
    chart.show();
    EqCurveParams p = makeCurve(3);
    p.hpfType = 6;
    p.lpfType = 6;
    // 1e30 fits no int, -5 and 0 have no finite logarithm, and NaN fails every ordered comparison.
    // The loop asserts nothing: getting through each redraw is the test.
    for (float hz : {1e30f, -5.f, 0.f, std::nanf("")}) {
        p.hpfFreq = hz;
        p.lpfFreq = hz;
        chart.setAllParams(p);
        // Selecting each cut handle in turn has its value labels drawn from the odd frequency as
        // well.
        chart.selectBand(100);
        chart.redrawSelection();
        chart.selectBand(200);
        chart.redrawAll();
        chart.cutPos(0);
        chart.selectBand(-1);
    }
    chart.selectBand(1);
    // The cut frequencies are still NaN from the last pass, so the final redraw meets them
    // together with the extreme band values.
    chart.setSelectedGain(1e30f); // not clamped by the chart
    chart.setSelectedQ(-1e30f);
    chart.redrawAll();
    QVERIFY(!picture(chart).isNull());
}

QTEST_MAIN(TestChartview)
#include "tst_chartview.moc"
