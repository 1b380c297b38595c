// Equaliser chart pictures: what the layers show where a fault would be
// visible, and that the kept responses draw the same picture as fresh ones.

#include "tst_chartfixture.h"

#include "ChartPulse.h"

#include <QApplication>
#include <QFontInfo>
#include <QPainter>
#include <QScreen>
#include <QtTest>
#include <cmath>

namespace {

bool isCurveGreen(QRgb c)
{
    return qGreen(c) > 200 && qRed(c) < 60 && qBlue(c) < 60;
}

bool isValueYellow(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) < 60;
}

bool isHpfRed(QRgb c)
{
    return qRed(c) > 120 && qGreen(c) < 60 && qBlue(c) < 60;
}

// Yellow, also where it is blended into the grey 0 dB line; neither the
// rings, the inner disc nor the grid qualify.
bool isCutTextYellow(QRgb c)
{
    return qMin(qRed(c), qGreen(c)) - qBlue(c) > 50;
}

// The family every text of the chart names; without it installed the
// platform's substitute draws, which is what the tests below rule out.
const QString kChartFamily = QStringLiteral("Norasi");

bool chartFamilyInstalled()
{
    return QFontInfo(QFont(kChartFamily)).family() == kChartFamily;
}

// The bounding box of the pixels picked in an area; empty when none is.
template <class Pick>
QRect inkBox(const QRect &area, Pick pick)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (pick(x, y))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// The width of the ink of "EQ BYPASS" drawn in a font as the chart draws it.
int bypassInkWidth(const QFont &font, const QImage &like, const QRectF &plot)
{
    QImage img(like.size(), QImage::Format_ARGB32);
    img.fill(qRgb(25, 25, 25));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(font);
    p.setPen(QColor(255, 255, 255, 100));
    p.drawText(plot, Qt::AlignCenter, QStringLiteral("EQ BYPASS"));
    p.end();
    return inkBox(img.rect(), [&](int x, int y) { return img.pixel(x, y) != qRgb(25, 25, 25); }).width();
}

void move(QWidget *w, QPoint p, Qt::MouseButtons held)
{
    moveWith(w, p, held);
}

EqCurveParams hiddenCutCurve(int n)
{
    EqCurveParams p = makeCurve(n);
    p.hpfFreq = 20.f;
    p.lpfFreq = 20000.f;
    return p;
}

// The page's curve drawn with its equaliser active, then bypassed.
struct BypassPictures
{
    QImage active;
    QImage bypassed;
};

BypassPictures activeAndBypassed(Chartview &chart)
{
    chart.show();
    chart.setAllParams(makeCurve(7));
    chart.setEqEnabled(true);
    BypassPictures pics;
    pics.active = picture(chart);
    chart.setEqEnabled(false);
    pics.bypassed = picture(chart);
    return pics;
}

} // namespace

class TestChartRender : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void gridLines_data();
    void gridLines();
    void thirteenDbLines();
    void bypassTextOverPlot();
    void bypassTextIsBold();
    void cutTextsInTheirHandles_data();
    void cutTextsInTheirHandles();
    void hiddenCutHandle();
    void curveAboveTopIsClipped();
    void selectedLabelsSide_data();
    void selectedLabelsSide();
    void pulseGrowsSelectedHandle();
    void coloursRepeatPastTable();
    void keptResponsesDrawTheSamePicture_data();
    void keptResponsesDrawTheSamePicture();
    void fillsFollowAnUnselectedBand();
    void heldRedrawsDrawTheLastPicture();
    void heldRedrawsSettleWhenNeeded();
    void screenFollowsADrag();
};

void TestChartRender::init()
{
    clearSharedSelection();
}

void TestChartRender::gridLines_data()
{
    QTest::addColumn<int>("hz");
    QTest::addColumn<bool>("line");
    QTest::newRow("30") << 30 << true;
    QTest::newRow("100") << 100 << true;
    QTest::newRow("700") << 700 << true;
    QTest::newRow("1000") << 1000 << true;
    QTest::newRow("1500 none") << 1500 << false;
    QTest::newRow("10000") << 10000 << true;
    QTest::newRow("15000 none") << 15000 << false;
    QTest::newRow("25 none") << 25 << false;
}

void TestChartRender::gridLines()
{
    QFETCH(int, hz);
    QFETCH(bool, line);
    Chartview chart;
    chart.show(); // no curve yet: the grid alone
    const QImage img = picture(chart);
    const ChartGeometry g = geometryOf(chart);
    QCOMPARE(img.size(), QSize(670, 210));
    const int v = int((std::log(float(hz)) - std::log(20.0f)) * g.xScale);
    const int x = int(g.plotX + v);
    const int y = int(g.zeroDbY + 1.5f * g.yScale); // between two dB lines
    const QRgb bg = qRgb(25, 25, 25);
    QCOMPARE(img.pixel(x, y) != bg, line);
    // The right edge carries the 20 kHz line in the label colour.
    QVERIFY(qRed(img.pixel(int(g.plotX + g.plotWidth), y)) > 200);
}

void TestChartRender::thirteenDbLines()
{
    Chartview chart;
    chart.show();
    const QImage img = picture(chart);
    const int x = int(geometryOf(chart).plotX) + 8; // left of the 30 Hz line
    int lines = 0;
    for (int y = 0; y < img.height(); ++y)
        lines += img.pixel(x, y) != qRgb(25, 25, 25) ? 1 : 0;
    QCOMPARE(lines, 13);
}

void TestChartRender::bypassTextOverPlot()
{
    Chartview chart;
    const BypassPictures pics = activeAndBypassed(chart);
    const QImage &active = pics.active;
    const QImage &bypassed = pics.bypassed;
    const ChartGeometry g = geometryOf(chart);
    const QRect plot(int(g.plotX), int(g.plotY), int(g.plotWidth), int(g.plotHeight));
    int inside = 0;
    for (int y = 0; y < active.height(); ++y) {
        for (int x = 0; x < active.width(); ++x) {
            if (active.pixel(x, y) == bypassed.pixel(x, y))
                continue;
            QVERIFY2(plot.adjusted(-1, -1, 1, 1).contains(x, y), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            // Translucent white lightens whatever lies beneath.
            QVERIFY(qGray(bypassed.pixel(x, y)) >= qGray(active.pixel(x, y)));
            ++inside;
        }
    }
    QVERIFY(inside > 500);
}

void TestChartRender::bypassTextIsBold()
{
    QVERIFY2(chartFamilyInstalled(), "the chart's family is not installed (deps/debian-packages.txt)");
    Chartview chart;
    const BypassPictures pics = activeAndBypassed(chart);
    const QImage &active = pics.active;
    const QImage &bypassed = pics.bypassed;
    const int drawn = inkBox(bypassed.rect(), [&](int x, int y) {
                          return bypassed.pixel(x, y) != active.pixel(x, y);
                      }).width();
    // The same words at the same size in each weight of the family.
    const ChartGeometry g = geometryOf(chart);
    const QRectF plot(g.plotX, g.plotY, g.plotWidth, g.plotHeight);
    QFont regular(kChartFamily);
    regular.setPixelSize(int(18.0f * g.yScale));
    QFont bold = regular;
    bold.setBold(true);
    const int regularWidth = bypassInkWidth(regular, bypassed, plot);
    const int boldWidth = bypassInkWidth(bold, bypassed, plot);
    const QString widths = QStringLiteral("drawn %1 px, bold %2, regular %3").arg(drawn).arg(boldWidth).arg(regularWidth);
    QVERIFY2(boldWidth >= regularWidth + 8, qPrintable(widths)); // a family with a bold face
    QVERIFY2(std::abs(drawn - boldWidth) <= 1, qPrintable(widths));
}

void TestChartRender::cutTextsInTheirHandles_data()
{
    QTest::addColumn<int>("side");
    QTest::newRow("HPF") << 0;
    QTest::newRow("LPF") << 1;
}

void TestChartRender::cutTextsInTheirHandles()
{
    QFETCH(int, side);
    QVERIFY2(chartFamilyInstalled(), "the chart's family is not installed (deps/debian-packages.txt)");
    Chartview chart;
    chart.show();
    // Each handle between two frequency lines, under a band at +15 dB that
    // lifts the green curve well above it: red ring over green would pass
    // for yellow.
    EqCurveParams p = makeCurve(2);
    p.freq[0] = p.hpfFreq = 1500.f;
    p.freq[1] = p.lpfFreq = 15000.f;
    for (int b = 0; b < 2; ++b) {
        p.gain[b] = 15.f;
        p.q[b] = 0.7f;
    }
    chart.setAllParams(p);
    const QImage img = picture(chart);
    const QPointF c = chart.pointAt(side == 0 ? p.hpfFreq : p.lpfFreq, 0.0f);
    const QRectF box(c.x() - 8.0, c.y() - 8.0, 16.0, 16.0);
    const QRect ink = inkBox(box.toAlignedRect().adjusted(-12, -12, 12, 12),
                             [&](int x, int y) { return isCutTextYellow(img.pixel(x, y)); });
    // Three letters, every pixel of them touching the box.
    QVERIFY2(ink.width() >= 12, qPrintable(QString::number(ink.width())));
    QVERIFY2(box.intersects(QRectF(ink.topLeft(), QSizeF(1, 1)))
                 && box.intersects(QRectF(ink.bottomRight(), QSizeF(1, 1))),
             qPrintable(QStringLiteral("ink %1..%2 x %3..%4, box %5..%6 x %7..%8")
                            .arg(ink.left()).arg(ink.right()).arg(ink.top()).arg(ink.bottom())
                            .arg(box.left()).arg(box.right()).arg(box.top()).arg(box.bottom())));
}

void TestChartRender::hiddenCutHandle()
{
    Chartview chart;
    chart.show();
    EqCurveParams p = makeCurve(3);
    p.hpfFreq = 1000.f; // clear of the bands at 50, 125 and 300 Hz
    p.lpfFreq = 8000.f;
    chart.setAllParams(p);
    const QPoint c = cutCentre(chart, 0);
    auto redNear = [&](const QImage &img) {
        int n = 0;
        for (int y = c.y() - 12; y <= c.y() + 12; ++y)
            for (int x = c.x() - 12; x <= c.x() + 12; ++x)
                n += isHpfRed(img.pixel(x, y)) ? 1 : 0;
        return n;
    };
    QVERIFY(redNear(picture(chart)) > 10);

    chart.setLowCutVisible(false);
    QVERIFY(redNear(picture(chart)) > 10); // takes effect at the next redraw
    p.hpfFreq = 2000.f;
    chart.setAllParams(p);
    QCOMPARE(redNear(picture(chart)), 0);
    // No fresh hit square: a press still finds the handle where it was last
    // drawn, and not where it would be now.
    chart.setCutsSelectable(true);
    QTest::mousePress(&chart, Qt::LeftButton, Qt::NoModifier, cutCentre(chart, 0) + QPoint(0, 20));
    QTest::mousePress(&chart, Qt::LeftButton, Qt::NoModifier, c);
    QCOMPARE(chart.selectedIndex(), 100);
    QTest::mousePress(&chart, Qt::LeftButton, Qt::NoModifier, cutCentre(chart, 0));
    QCOMPARE(chart.selectedIndex(), -1);
}

void TestChartRender::curveAboveTopIsClipped()
{
    Chartview chart;
    chart.show();
    EqCurveParams p = hiddenCutCurve(3);
    for (int i = 0; i < 3; ++i) {
        p.freq[i] = 1000.f;
        p.gain[i] = 12.f; // +36 dB summed at 1 kHz
        p.q[i] = 0.7f;
    }
    chart.setLowCutVisible(false);
    chart.setHighCutVisible(false);
    chart.setAllParams(p);
    const QImage img = picture(chart);
    const ChartGeometry g = geometryOf(chart);
    const int top = int(g.plotY);
    const int bottom = g.plotBottomY;
    auto greenInColumn = [&](int x, int y0, int y1) {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            n += isCurveGreen(img.pixel(x, y)) ? 1 : 0;
        return n;
    };
    QVERIFY(greenInColumn(int(chart.freqToX(25.f)), top, bottom) > 0);
    QVERIFY(greenInColumn(int(chart.freqToX(19000.f)), top, bottom) > 0);
    QCOMPARE(greenInColumn(int(chart.freqToX(1000.f)), top, bottom), 0); // gone above the top
    // Nothing of the curve above the plot, beyond its pen's half width.
    for (int x = 0; x < img.width(); ++x)
        QCOMPARE(greenInColumn(x, 0, top - 3), 0);
    // It runs up to the top edge before it disappears.
    int atTop = 0;
    for (int x = int(chart.freqToX(100.f)); x < int(chart.freqToX(1000.f)); ++x)
        atTop += greenInColumn(x, top, top + 1);
    QVERIFY(atTop > 0);
}

void TestChartRender::selectedLabelsSide_data()
{
    QTest::addColumn<float>("gain");
    QTest::addColumn<bool>("above");
    QTest::newRow("-6 dB above") << -6.f << true;
    QTest::newRow("0 dB below") << 0.f << false;
    QTest::newRow("+6 dB below") << 6.f << false;
}

void TestChartRender::selectedLabelsSide()
{
    QFETCH(float, gain);
    QFETCH(bool, above);
    Chartview chart;
    chart.show();
    chart.setLowCutVisible(false);
    chart.setHighCutVisible(false);
    EqCurveParams p = hiddenCutCurve(3);
    p.freq[1] = 1000.f;
    p.gain[1] = gain;
    chart.setAllParams(p);
    const QImage plain = picture(chart);
    chart.selectBand(1);
    const QImage img = picture(chart);
    const QPoint c = handleCentre(chart, 1);
    int yellow = 0, wrongSide = 0, nearest = 1000, farthest = 0;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = c.x() - 25; x <= c.x() + 25; ++x) {
            if (!isValueYellow(img.pixel(x, y)) || isValueYellow(plain.pixel(x, y)))
                continue;
            ++yellow;
            const int dy = y - c.y();
            if ((dy < 0) != above)
                ++wrongSide;
            nearest = qMin(nearest, std::abs(dy));
            farthest = qMax(farthest, std::abs(dy));
        }
    }
    QVERIFY(yellow > 30);
    QCOMPARE(wrongSide, 0);
    // Three labels centred 20, 30 and 40 px from the handle.
    QVERIFY2(nearest >= 12 && farthest <= 48, qPrintable(QStringLiteral("%1..%2").arg(nearest).arg(farthest)));
}

void TestChartRender::pulseGrowsSelectedHandle()
{
    Chartview chart;
    chart.show();
    chart.setLowCutVisible(false);
    chart.setHighCutVisible(false);
    EqCurveParams p = hiddenCutCurve(2);
    p.freq[0] = 1000.f;
    chart.setAllParams(p);
    chart.selectBand(0);
    const QPoint c = handleCentre(chart, 0);
    const QPoint ring13 = c + QPoint(-13, 0);
    const QPoint other = handleCentre(chart, 1) + QPoint(-13, 0);
    const QRgb small = picture(chart).pixel(ring13);
    const QRgb otherSmall = picture(chart).pixel(other);
    chart.ontimeout();
    const QImage grown = picture(chart);
    QVERIFY(grown.pixel(ring13) != small);            // radius 14 reaches 13 px
    QCOMPARE(grown.pixel(other), otherSmall);         // the others keep 11
    chart.ontimeout();
    QCOMPARE(picture(chart).pixel(ring13), small);

    // The factor itself: exactly 1.0 and 1.3 in turn.
    QObject owner;
    ChartPulse pulse(&owner);
    QCOMPARE(pulse.scale(), 1.0f);
    pulse.toggle();
    QCOMPARE(pulse.scale(), 1.3f);
    pulse.toggle();
    QCOMPARE(pulse.scale(), 1.0f);
}

void TestChartRender::coloursRepeatPastTable()
{
    Chartview chart;
    chart.show();
    chart.setLowCutVisible(false);
    chart.setHighCutVisible(false);
    EqCurveParams p = hiddenCutCurve(31);
    for (int i = 0; i < 31; ++i) {
        p.freq[i] = 20.f * std::pow(1000.f, (i + 0.5f) / 31.f);
        p.gain[i] = (i % 2) ? -9.f : 9.f;
        p.q[i] = 8.f;
    }
    chart.setAllParams(p); // every band drawn, none past the colour table
    const QImage img = picture(chart);
    // Pixels around a handle in (nearly) a given colour: its ring and number.
    auto inColour = [&](int band, QRgb want) {
        const QPoint c = handleCentre(chart, band);
        int n = 0;
        for (int y = c.y() - 11; y <= c.y() + 11; ++y) {
            for (int x = c.x() - 11; x <= c.x() + 11; ++x) {
                const QRgb px = img.pixel(x, y);
                n += std::abs(qRed(px) - qRed(want)) <= 6 && std::abs(qGreen(px) - qGreen(want)) <= 6
                        && std::abs(qBlue(px) - qBlue(want)) <= 6
                    ? 1 : 0;
            }
        }
        return n;
    };
    const QRgb first = qRgb(46, 204, 113), second = qRgb(116, 185, 255), last = qRgb(94, 62, 94);
    QVERIFY(inColour(0, first) > 5);
    QVERIFY(inColour(14, last) > 5);
    QVERIFY(inColour(15, first) > 5);
    QVERIFY(inColour(16, second) > 5);
    QVERIFY(inColour(30, first) > 5);
    QCOMPARE(inColour(16, first), 0);
}

void TestChartRender::keptResponsesDrawTheSamePicture_data()
{
    QTest::addColumn<int>("item");     // band, or 100 / 200 for a cut handle
    QTest::addColumn<QPoint>("first"); // step of the first six moves
    QTest::addColumn<QPoint>("then");  // step of the last six
    QTest::addColumn<bool>("bypassed");
    QTest::addColumn<float>("spread"); // the bands' gains: -spread, 0, +spread, ...
    QTest::newRow("band up and right, then gain alone") << 3 << QPoint(3, -4) << QPoint(0, 3) << false << 4.f;
    // The value labels change sides while the band crosses 0 dB.
    QTest::newRow("band across 0 dB") << 2 << QPoint(-2, 9) << QPoint(4, -14) << false << 4.f;
    // On a flat curve the labels lie well away from everything else drawn.
    QTest::newRow("flat band sideways") << 3 << QPoint(7, 0) << QPoint(-5, 1) << false << 0.f;
    QTest::newRow("band under the bypass words") << 4 << QPoint(5, 6) << QPoint(-3, -2) << true << 4.f;
    QTest::newRow("high-pass handle") << 100 << QPoint(25, 0) << QPoint(-9, 0) << false << 4.f;
    QTest::newRow("low-pass handle") << 200 << QPoint(-30, 0) << QPoint(11, 0) << false << 0.f;
}

void TestChartRender::keptResponsesDrawTheSamePicture()
{
    QFETCH(int, item);
    QFETCH(QPoint, first);
    QFETCH(QPoint, then);
    QFETCH(bool, bypassed);
    QFETCH(float, spread);

    Chartview dragged, fresh;
    dragged.setMouseTracking(true);
    dragged.show();
    fresh.show();
    EqCurveParams p = makeCurve(7);
    p.hpfFreq = 60.f;
    p.lpfFreq = 15000.f;
    p.hpfType = 6;
    p.lpfType = 6;
    for (int b = 0; b < 7; ++b)
        p.gain[b] = float((b % 3) - 1) * spread;
    for (auto *c : {&dragged, &fresh}) {
        c->setCutsSelectable(true);
        c->setEqEnabled(!bypassed);
    }
    dragged.setAllParams(p);
    const auto centreOf = [item](const Chartview &c) {
        return item < 100 ? handleCentre(c, item) : cutCentre(c, item == 100 ? 0 : 1);
    };
    const QPoint start = centreOf(dragged);
    QTest::mousePress(&dragged, Qt::LeftButton, Qt::NoModifier, start);
    QCOMPARE(dragged.selectedIndex(), item);
    QPoint at = start;
    for (int step = 0; step < 12; ++step) {
        at += step < 6 ? first : then;
        move(&dragged, at, Qt::LeftButton);
    }
    QTest::mouseRelease(&dragged, Qt::LeftButton, Qt::NoModifier, at);

    // The same curve taken whole into a chart that never held it.
    fresh.setAllParams(dragged.getParams());
    QTest::mousePress(&fresh, Qt::LeftButton, Qt::NoModifier, centreOf(fresh));
    QCOMPARE(fresh.selectedIndex(), item);
    QCOMPARE(picture(fresh), picture(dragged));
    dragged.redrawAll();
    fresh.redrawAll();
    QCOMPARE(picture(fresh), picture(dragged));
}

void TestChartRender::fillsFollowAnUnselectedBand()
{
    // A type button of band 5 while band 2 stays selected: the fill of
    // band 5 must show its new type, not the one the fills layer was built with.
    Chartview edited, fresh;
    edited.show();
    fresh.show();
    EqCurveParams p = makeCurve(7);
    for (int b = 0; b < 7; ++b)
        p.gain[b] = (b % 2) ? -6.f : 6.f;
    edited.setAllParams(p);
    edited.selectBand(2);
    edited.setBandType(5, 2);
    edited.setSelectedGain(3.f);

    fresh.setAllParams(edited.getParams());
    fresh.redrawSelection();
    QCOMPARE(picture(fresh), picture(edited));
}

void TestChartRender::heldRedrawsDrawTheLastPicture()
{
    // Held, only the last redraw asked for is drawn; the picture must be the
    // one the same operations draw one at a time, also for a selection
    // redraw that follows a full one (which renews the cut sections).
    Chartview held, direct;
    held.show();
    direct.show();
    EqCurveParams p = makeCurve(7);
    for (int b = 0; b < 7; ++b)
        p.gain[b] = float(b * 5 - 15);
    p.hpfFreq = 90.f;
    p.lpfFreq = 8000.f;
    p.hpfType = 6;
    p.lpfType = 6;
    const auto operate = [&p](Chartview &c) {
        c.selectBand(-1);
        c.setEqEnabled(false);
        c.setAllParams(p);
        c.selectBand(3);
        c.setSelectedGain(5.f);
        c.setBandType(1, 2);
    };
    operate(direct);
    {
        const Chartview::RedrawHold outer(&held);
        const Chartview::RedrawHold inner(&held);
        operate(held);
    }
    QCOMPARE(picture(held), picture(direct));
}

void TestChartRender::heldRedrawsSettleWhenNeeded()
{
    // A press during a hold picks by the handles where they now are, and a
    // paint shows what was asked so far.
    Chartview held, direct;
    held.show();
    direct.show();
    EqCurveParams p = makeCurve(7);
    direct.setAllParams(p);
    direct.selectBand(2);
    direct.setSelectedGain(-9.f);

    const Chartview::RedrawHold hold(&held);
    held.setAllParams(p);
    held.selectBand(2);
    held.setSelectedGain(-9.f);
    held.selectBand(-1);
    QTest::mousePress(&held, Qt::LeftButton, Qt::NoModifier, handleCentre(held, 2));
    QCOMPARE(held.selectedIndex(), 2);
    QTest::mouseRelease(&held, Qt::LeftButton, Qt::NoModifier, handleCentre(held, 2));
    QCOMPARE(picture(held), picture(direct));
}

void TestChartRender::screenFollowsADrag()
{
    // Each drag step repaints only what changed; what the window shows
    // after every step must still be the whole new picture.
    Chartview chart;
    chart.setMouseTracking(true);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    // A flat curve: the value labels below the dragged band lie outside
    // everything else drawn.
    chart.setEqEnabled(true); // the bypass words would repaint everything
    chart.setAllParams(makeCurve(7));
    const auto shown = [&chart] {
        QCoreApplication::processEvents();
        return chart.screen()->grabWindow(chart.winId()).toImage().convertToFormat(QImage::Format_ARGB32);
    };
    PaintCounter counter(&chart);
    QPoint at = handleCentre(chart, 3);
    QTest::mousePress(&chart, Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(shown(), picture(chart));
    // The selection animation redraws and repaints in full; the steps come
    // after it, well before the first pulse.
    counter.waitForQuiet();
    for (const QPoint step : {QPoint(60, 0), QPoint(-70, 1), QPoint(0, 45), QPoint(-90, -20), QPoint(3, -60)}) {
        at += step;
        move(&chart, at, Qt::LeftButton);
        QCOMPARE(shown(), picture(chart));
    }
}

QTEST_MAIN(TestChartRender)
#include "tst_chartrender.moc"
