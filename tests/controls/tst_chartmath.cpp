// Response math of the equaliser chart: bands, cut sections and grids.

#include "tst_chartfixture.h"

#include "ChartCurve.h"
#include "ChartResponses.h"

#include <QtTest>
#include <cmath>

namespace {

// The responses a 670 x 210 chart draws for a curve.
struct Plot
{
    // The size goes in before layout() and the curve's values before applyCutTypes(), because each
    // second call works on what the first one stored. No points are computed here: a test calls
    // calcBandCurve() or calcCurve() first and then reads them.
    explicit Plot(const EqCurveParams &p)
    {
        g.setWidgetSize(670.0f, 210.0f);
        g.layout();
        curve.setAll(p);
        curve.applyCutTypes();
    }
    ChartGeometry g;
    ChartCurve curve;
    ChartResponses responses;
};

} // namespace

// Qt Test runs a slot that has a twin ending in _data once for every row the twin adds. A failing
// QCOMPARE or QVERIFY returns from the slot at once, so later lines can rely on the checks before
// them.
class TestChartMath : public QObject
{
    Q_OBJECT

private slots:
    void bandResponse_data();
    void bandResponse();
    void cutSections_data();
    void cutSections();
    void zeroQBandKeepsCurve();
    void grids();
    void gridPointCounts();
};

// Types 0, 1 and 2 are peaking, low shelf and high shelf. The tolerance of 0.01 dB belongs to rows
// probed at least a factor of 500 away from the band, where the response only approaches its
// limit.
void TestChartMath::bandResponse_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<float>("f");
    QTest::addColumn<float>("fb");
    QTest::addColumn<float>("q");
    QTest::addColumn<float>("gain");
    QTest::addColumn<float>("expected");
    QTest::addColumn<float>("tolerance");

    // Peaking: exactly its gain at its own frequency, whatever the Q.
    QTest::newRow("peak +6 at fb") << 0 << 1000.f << 1000.f << 1.4f << 6.f << 6.f << 1e-4f;
    QTest::newRow("peak -12 at fb") << 0 << 100.f << 100.f << 0.7f << -12.f << -12.f << 1e-4f;
    QTest::newRow("peak +18 Q 20 at 20k") << 0 << 20000.f << 20000.f << 20.f << 18.f << 18.f << 1e-3f;
    QTest::newRow("peak far away is flat") << 0 << 20.f << 10000.f << 4.f << 12.f << 0.f << 0.01f;
    // Shelves: half the gain at the corner, full gain on their side, 0 beyond.
    QTest::newRow("low shelf at fb") << 1 << 200.f << 200.f << 0.7f << 6.f << 3.f << 1e-4f;
    QTest::newRow("low shelf far below") << 1 << 20.f << 20000.f << 0.7f << 6.f << 6.f << 0.01f;
    QTest::newRow("low shelf far above") << 1 << 20000.f << 20.f << 0.7f << 6.f << 0.f << 0.01f;
    QTest::newRow("high shelf at fb") << 2 << 5000.f << 5000.f << 1.f << -10.f << -5.f << 1e-4f;
    QTest::newRow("high shelf far above") << 2 << 20000.f << 20.f << 1.f << -10.f << -10.f << 0.01f;
    QTest::newRow("high shelf far below") << 2 << 20.f << 20000.f << 1.f << -10.f << 0.f << 0.01f;
    // A band of 0 dB is flat everywhere.
    QTest::newRow("peak 0 dB") << 0 << 437.f << 1000.f << 3.f << 0.f << 0.f << 0.f;
    QTest::newRow("low shelf 0 dB") << 1 << 437.f << 1000.f << 3.f << 0.f << 0.f << 1e-6f;
    QTest::newRow("high shelf 0 dB") << 2 << 7000.f << 1000.f << 3.f << 0.f << 0.f << 1e-6f;
    // Types other than 0..2 add nothing.
    QTest::newRow("type 3") << 3 << 1000.f << 1000.f << 1.f << 12.f << 0.f << 0.f;
    QTest::newRow("type -1") << -1 << 1000.f << 1000.f << 1.f << 12.f << 0.f << 0.f;
    // A Q of 0 or below from a device dump must not blank the response.
    QTest::newRow("peak Q 0 at fb") << 0 << 1000.f << 1000.f << 0.f << 6.f << 6.f << 1e-4f;
    QTest::newRow("peak Q negative") << 0 << 1000.f << 1000.f << -2.f << 6.f << 6.f << 1e-4f;
    // The corner value does not depend on Q: 3 of 6 dB, as in the row with Q 0.7. That gives an
    // exact expectation without having to know which Q stands in for 0.
    QTest::newRow("low shelf Q 0") << 1 << 200.f << 200.f << 0.f << 6.f << 3.f << 1e-4f;
    QTest::newRow("high shelf Q 0") << 2 << 200.f << 200.f << 0.f << 6.f << 3.f << 1e-4f;
}

void TestChartMath::bandResponse()
{
    QFETCH(int, type);
    QFETCH(float, f);
    QFETCH(float, fb);
    QFETCH(float, q);
    QFETCH(float, gain);
    QFETCH(float, expected);
    QFETCH(float, tolerance);

    // A is the square root of the linear gain. For 6 dB it is 10^(6/40) = 1.4125: 40 log10 A gives
    // the 6 dB of a peak at its centre, 20 log10 A the 3 dB of a shelf at its corner.
    const float A = std::pow(10.0f, gain / 40.0f);
    float db = 0.0f;
    switch (type) {
    case 0: db = Chartview::peakDb(f, fb, q, A); break;
    case 1: db = Chartview::lowShelfDb(f, fb, q, A); break;
    case 2: db = Chartview::highShelfDb(f, fb, q, A); break;
    default: break;
    }
    // A type outside 0..2 leaves db at 0, since no function is called for it; such a row is
    // decided by the drawn points further down.
    QVERIFY2(std::isfinite(db), qPrintable(QString::number(db)));

    // The same band as the chart sums it into its curve.
    EqCurveParams p = makeCurve(1);
    p.freq[0] = fb;
    p.gain[0] = gain;
    p.q[0] = q;
    p.type[0] = type;
    Plot plot(p);
    plot.responses.calcBandCurve(plot.g, plot.curve.values(), 0);
    for (const QPointF &pt : plot.responses.bandPoints())
        QVERIFY(std::isfinite(pt.y()));
    if (type < 0 || type > 2) {
        // A band that adds nothing must lie exactly on the 0 dB line at every point, so there is
        // no tolerance here.
        for (const QPointF &pt : plot.responses.bandPoints())
            QCOMPARE(pt.y(), double(plot.g.zeroDbY));
    } else {
        QVERIFY2(std::fabs(db - expected) <= tolerance,
                 qPrintable(QStringLiteral("%1 dB, expected %2").arg(db).arg(expected)));
    }
}

void TestChartMath::cutSections_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("previousType");
    QTest::addColumn<int>("type");
    QTest::addColumn<float>("cutHz");
    QTest::addColumn<float>("f");
    QTest::addColumn<float>("expected");

    // At its corner a second-order section passes a level equal to its Q, so -3.0116 dB is 20
    // log10 of 0.707. Type 6 comes to twice that, while type 3 gives 20 log10 of 0.5.
    QTest::newRow("hp type 1 at fc") << 0 << 0 << 1 << 100.f << 100.f << -3.0116f;
    QTest::newRow("lp type 1 at fc") << 1 << 0 << 1 << 8000.f << 8000.f << -3.0116f;
    QTest::newRow("hp type 6 at fc") << 0 << 0 << 6 << 100.f << 100.f << -6.0233f;
    QTest::newRow("lp type 6 at fc") << 1 << 0 << 6 << 8000.f << 8000.f << -6.0233f;
    // 12 dB per octave and section well below the corner.
    QTest::newRow("hp type 1 decade below") << 0 << 0 << 1 << 1000.f << 100.f << -40.0f;
    QTest::newRow("hp type 3 at fc") << 0 << 0 << 3 << 100.f << 100.f << -6.0206f;
    QTest::newRow("lp type 8 at fc") << 1 << 0 << 8 << 1000.f << 1000.f << -19.1057f;
    // Type 0 removes the side: its frequency does not matter.
    QTest::newRow("hp type 0 ignores freq") << 0 << 6 << 0 << 15000.f << 100.f << 0.f;
    QTest::newRow("lp type 0 ignores freq") << 1 << 6 << 0 << 30.f << 100.f << 0.f;
    // An unknown type keeps the previous sections.
    QTest::newRow("hp type 10 keeps 6") << 0 << 6 << 10 << 100.f << 100.f << -6.0233f;
    QTest::newRow("lp type -1 keeps 1") << 1 << 1 << -1 << 8000.f << 8000.f << -3.0116f;
}

void TestChartMath::cutSections()
{
    QFETCH(int, side);
    QFETCH(int, previousType);
    QFETCH(int, type);
    QFETCH(float, cutHz);
    QFETCH(float, f);
    QFETCH(float, expected);

    ChartCurve curve;
    EqCurveParams p = makeCurve(0);
    p.hpfFreq = side == 0 ? cutHz : 20.f;
    p.lpfFreq = side == 1 ? cutHz : 20000.f;
    curve.setAll(p);
    // previousType goes in first so that an unknown type has sections to leave in place and type 0
    // has sections to remove. Side 0 is the high-pass, side 1 the low-pass.
    curve.setCutQs(previousType, side);
    curve.setCutQs(type, side);
    curve.setCutQs(99, 1 - side); // the other side keeps its nothing
    curve.setCutQs(1, 2);         // an unknown side changes nothing
    const float db = curve.cutResponseDb(f);
    QVERIFY2(std::fabs(db - expected) <= 0.01f, qPrintable(QString::number(db)));
    // makeCurve() sets both cut types to 0 and type 99 is unknown, so the opposite side must still
    // hold four zeros. A call that mixed up the sides would show here.
    const float *other = curve.sectionQs(1 - side);
    for (int k = 0; k < 4; ++k)
        QCOMPARE(other[k], 0.0f);
}

void TestChartMath::zeroQBandKeepsCurve()
{
    EqCurveParams p = makeCurve(7);
    p.q[3] = 0.0f; // as a device dump may carry it
    p.gain[3] = 6.0f;
    Plot plot(p);
    // The curve sums its bands, so one NaN from band 3 would spread to each point it is added to.
    // The count is checked too, so that dropping the bad points would not pass.
    plot.responses.calcCurve(plot.g, plot.curve);
    QCOMPARE(plot.responses.curvePoints().size(), 717);
    for (const QPointF &pt : plot.responses.curvePoints())
        QVERIFY(std::isfinite(pt.x()) && std::isfinite(pt.y()));
}

void TestChartMath::grids()
{
    // The band grid has 24 steps to the octave with 1000 Hz at index 144, the curve grid 72 with
    // 1000 Hz at 432. Index 8 is therefore 1000 * 2^(-136/24) = 19.686 Hz.
    QVERIFY(std::fabs(Chartview::bandGridFreq(8) - 19.686f) < 0.001f);
    QVERIFY(std::fabs(Chartview::curveGridFreq(27) - 20.263f) < 0.001f);
    QVERIFY(std::fabs(Chartview::curveGridFreq(743) - 19965.6f) < 0.1f);
    // Whole octaves are exact.
    QCOMPARE(Chartview::bandGridFreq(24 * 6), 1000.0f);
    QCOMPARE(Chartview::curveGridFreq(72 * 6), 1000.0f);
    // Index 247 gives 1000 * 2^(103/24), about 19585 Hz. Index 248 would give about 20159 Hz and
    // is held at 20000 instead.
    QVERIFY(Chartview::bandGridFreq(247) < 20000.0f);
    for (int i = 248; i <= 252; ++i)
        QCOMPARE(Chartview::bandGridFreq(i), 20000.0f);
    for (int i = 9; i <= 252; ++i)
        QVERIFY(Chartview::bandGridFreq(i) >= Chartview::bandGridFreq(i - 1));
}

void TestChartMath::gridPointCounts()
{
    Plot plot(makeCurve(7));
    plot.responses.calcBandCurve(plot.g, plot.curve.values(), 2);
    const QVector<QPointF> &band = plot.responses.bandPoints();
    // Band indices 8 to 252 make 245 points, so index 248, the first one held at 20 kHz, is point
    // 240.
    QCOMPARE(band.size(), 245);
    // The last five points all sit on 20 kHz, the right edge.
    for (int k = 240; k < 245; ++k)
        QVERIFY(std::fabs(band[k].x() - (plot.g.plotX + plot.g.plotWidth)) < 0.01);
    plot.responses.calcCurve(plot.g, plot.curve);
    // Curve indices 27 to 743 make 717 points.
    QCOMPARE(plot.responses.curvePoints().size(), 717);
}

QTEST_MAIN(TestChartMath)
#include "tst_chartmath.moc"
