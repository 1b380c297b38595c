// What a press on the chart picks: the candidates a hit test leaves for the
// next presses and the union they are remembered within.

#include "ChartPicker.h"

#include <QtTest>

class TestChartPicker : public QObject
{
    Q_OBJECT

private slots:
    void stackedSquaresLeaveCandidates();
    void unionGrowsByOneEdge();
};

void TestChartPicker::stackedSquaresLeaveCandidates()
{
    ChartPicker picker;
    const QRectF square(100, 50, 20, 20);
    for (int band = 0; band < 3; ++band)
        picker.setBandSquare(band, square);
    const QPoint p(110, 60);
    QCOMPARE(picker.pick(p, 4, true, false), 2);
    QCOMPARE(picker.candidates(), (QList<int>{0, 1}));
    QCOMPARE(picker.candidateUnion(), square);
    QCOMPARE(picker.pick(p + QPoint(3, -2), 4, true, false), 1);
    QCOMPARE(picker.pick(p, 4, true, false), 0);
    QVERIFY(picker.candidates().isEmpty());
    QCOMPARE(picker.pick(p, 4, true, false), 2); // a fresh hit test
}

void TestChartPicker::unionGrowsByOneEdge()
{
    ChartPicker picker;
    const QRectF a(100, 50, 20, 20);
    const QRectF b(94, 44, 20, 20); // left of and above a
    picker.setBandSquare(0, a);
    picker.setBandSquare(1, b);
    QCOMPARE(picker.pick(QPoint(102, 52), 2, true, false), 1);
    QCOMPARE(picker.candidates(), QList<int>{0});
    QCOMPARE(picker.candidateUnion().left(), b.left());
    QCOMPARE(picker.candidateUnion().top(), a.top());
    QCOMPARE(picker.candidateUnion().right(), a.right());
    QCOMPARE(picker.candidateUnion().bottom(), a.bottom());

    // Above a, on b alone: outside the union, so a fresh hit test.
    QCOMPARE(picker.pick(QPoint(102, 45), 2, true, false), 1);
    QVERIFY(picker.candidates().isEmpty());
}

QTEST_MAIN(TestChartPicker)
#include "tst_chartpicker.moc"
