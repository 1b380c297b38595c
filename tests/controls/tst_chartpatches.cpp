// The handle memo may copy a drawing back only over the very pixels and with
// the very look it was drawn with; anything else must draw afresh.

#include "ChartPatches.h"

#include <QPainter>
#include <QtTest>

namespace {

// The kept drawing and the reference drawing both come from this one routine, so the two can be
// compared pixel for pixel. With the 2 px pen the ring of radius 11 reaches 12 px from its centre.
void drawDisc(QImage &image, float x, float y)
{
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(Qt::black, 2.0));
    p.setBrush(QColor(46, 204, 113));
    p.drawEllipse(QPointF(x, y), 11.0, 11.0);
}

// Item 2 and radius 11 are the baseline from which the data rows depart, one value at a time.
ChartPatches::Look lookAt(float x, float y)
{
    ChartPatches::Look look;
    look.x = x;
    look.y = y;
    look.item = 2;
    look.radius = 11;
    return look;
}

} // namespace

class TestChartPatches : public QObject
{
    Q_OBJECT

private slots:
    void reuseOnlyWhenAllMatches_data();
    void reuseOnlyWhenAllMatches();
    void squareStaysInsideImage();
};

void TestChartPatches::reuseOnlyWhenAllMatches_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("reused");
    QTest::newRow("nothing") << "nothing" << true;
    QTest::newRow("pixel beneath") << "pixel" << false;
    QTest::newRow("pixel outside the square") << "outside" << true;
    QTest::newRow("subpixel position") << "x" << false;
    QTest::newRow("radius") << "radius" << false;
    QTest::newRow("other item") << "item" << false;
    QTest::newRow("other slot") << "slot" << false;
}

void TestChartPatches::reuseOnlyWhenAllMatches()
{
    QFETCH(QString, change);
    QFETCH(bool, reused);

    const float x = 50.3f, y = 40.6f;
    QImage background(120, 90, QImage::Format_RGB32);
    background.fill(QColor(25, 25, 25));
    ChartPatches patches;

    // First drawing: nothing to reuse, the result is kept.
    QImage first = background.copy();
    const QRect square = ChartPatches::squareAt(first, x, y);
    // This refused reuse() has to come before keep(): keep() is given neither square nor look, so
    // this call is where both are handed over.
    QVERIFY(!patches.reuse(first, 2, square, lookAt(x, y)));
    drawDisc(first, x, y);
    patches.keep(first, 2);

    QImage second = background.copy();
    ChartPatches::Look look = lookAt(x, y);
    int slot = 2;
    // Each branch departs from the kept drawing in one respect, and "nothing" takes none of them.
    // QRect::right() is the last column inside, so right() + 5 lies clear of the square.
    if (change == "pixel")
        second.setPixel(square.left() + 3, square.top() + 3, qRgb(200, 0, 0));
    else if (change == "outside")
        second.setPixel(square.right() + 5, square.top(), qRgb(200, 0, 0));
    else if (change == "x")
        look.x = x + 0.25f;
    else if (change == "radius")
        look.radius = 14;
    else if (change == "item")
        look.item = 3;
    else if (change == "slot")
        slot = 3;
    // Copied after the change, so the check below can tell that a refused reuse() left the image
    // untouched.
    const QImage beneath = second.copy();
    QCOMPARE(patches.reuse(second, slot, square, look), reused);
    if (reused) {
        // What was copied back is what drawing there again would make.
        QImage drawn = beneath.copy();
        drawDisc(drawn, x, y);
        QCOMPARE(second, drawn);
    } else {
        QCOMPARE(second, beneath);
    }
}

void TestChartPatches::squareStaysInsideImage()
{
    QImage image(40, 30, QImage::Format_RGB32);
    QVERIFY(image.rect().contains(ChartPatches::squareAt(image, 2.5f, 28.f)));
    // Converting NaN or 1e30 to int is undefined in C++, so such centres must give an empty
    // square.
    QVERIFY(ChartPatches::squareAt(image, std::nanf(""), 10.f).isEmpty());
    QVERIFY(ChartPatches::squareAt(image, 1e30f, 10.f).isEmpty());
    // A handle's ring of radius 11 with its outline lies wholly inside.
    const QRect sq = ChartPatches::squareAt(image, 20.5f, 15.5f);
    // The wanted 27 x 27 square covers columns 7..33 and rows 2..28, which fits in 40 x 30, so
    // intersected() cuts nothing off here.
    QVERIFY(sq.contains(QRect(20 - 13, 15 - 13, 27, 27).intersected(image.rect())));
}

QTEST_MAIN(TestChartPatches)
#include "tst_chartpatches.moc"
