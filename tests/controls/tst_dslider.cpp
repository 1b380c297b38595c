/*
 * Checks DSlider by painting it into images, sending it input events and reading back its values
 * and signals. Several cases share one set-up, a vertical slider with a range of 0 to 180, which
 * setUpGainSlider() prepares and fillPageScale() gives its tick lists. ProbeSlider hands out the
 * style geometry, so that pixel checks look where the style places handle and groove. The image is
 * filled with magenta first, and a pixel that still has that colour was not painted. Fusion must
 * be set before the pixel cases run, which initTestCase() sees to.
 */
#include "DSlider.h"

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

namespace {

// Exposes the style option the slider paints with.
class ProbeSlider : public DSlider
{
public:
    using DSlider::DSlider;
    // initStyleOption() is protected in QSlider, hence the subclass. The option reflects the
    // slider at the time of the call, so fetch it again after changing value, range or size.
    QStyleOptionSlider option() const
    {
        QStyleOptionSlider opt;
        initStyleOption(&opt);
        return opt;
    }
    QRect subRect(QStyle::SubControl sc) const
    {
        const QStyleOptionSlider opt = option();
        return style()->subControlRect(QStyle::CC_Slider, &opt, sc, this);
    }
};

// Serves as the slider's parent. The override does not call the base class, which would ignore the
// event, so the press counts as accepted here and goes no further up.
class PressCounter : public QWidget
{
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *) override { ++presses; }
};

const QColor kBackground(255, 0, 255);

// The slider's own painting over a plain background (no window fill).
QImage renderOnly(QWidget &w)
{
    QImage img(w.size(), QImage::Format_ARGB32);
    img.fill(kBackground);
    // With no render flags, neither the window background nor child widgets are drawn, so a pixel
    // the slider leaves alone keeps the exact fill colour.
    w.render(&img, QPoint(), QRegion(), QWidget::RenderFlags());
    return img;
}

// Black ink, also where an antialiased 1 px line blends half into the
// background: the background is magenta and the groove blue, so only black
// lowers both red and blue.
bool isInk(QRgb px)
{
    return qRed(px) < 200 && qBlue(px) < 200;
}

// A 1 px line centred on the boundary between two rows is blended into both, so the row above
// counts as well. The y > 0 test keeps pixel() inside the image for row 0.
bool markAt(const QImage &img, int x, int y)
{
    return isInk(img.pixel(x, y)) || (y > 0 && isInk(img.pixel(x, y - 1)));
}

void fillPageScale(DSlider &s)
{
    s.tickValues = {180, 150, 120, 90, 60, 30, 0};
    s.tickLabels = {"18", "12", "6", "0", "-6", "-12", "-18"};
}

void setUpGainSlider(DSlider &s)
{
    s.setOrientation(Qt::Vertical);
    s.setTickPosition(QSlider::TicksBothSides);
    s.setRange(0, 180);
    s.setValue(90);
    s.resize(40, 220);
}

// Delivers the event synchronously to a widget that need not be shown, so the caller can read the
// value at once. An angle of 120 is one usual wheel notch.
void wheel(QWidget &w, QPoint angle)
{
    const QPointF pos(w.width() / 2.0, w.height() / 2.0);
    QWheelEvent e(pos, w.mapToGlobal(pos.toPoint()), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(&w, &e);
}

} // namespace

// QtTest calls initTestCase() once before the tests. A slot named like a test with _data appended
// supplies its rows, and the test then runs once for each row, so rename the two together.
class TestDSlider : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void construction();
    void wheelMovesOneStep_data();
    void wheelMovesOneStep();
    void scaleMarksAndLabels();
    void noScaleUnlessVerticalBothSides_data();
    void noScaleUnlessVerticalBothSides();
    void fewerLabelsThanTicks();
    void pressReachesParent();
    void handleStateReachesStyleSheet_data();
    void handleStateReachesStyleSheet();
    void dbText_data();
    void dbText();
    void jumpWithinRangeOnly_data();
    void jumpWithinRangeOnly();
};

void TestDSlider::initTestCase()
{
    // Pixel checks below assume one known style.
    QApplication::setStyle(QStyleFactory::create("Fusion"));
}

void TestDSlider::construction()
{
    QWidget parent;
    DSlider s(&parent);
    QSlider plain;
    QCOMPARE(s.parentWidget(), &parent);
    QCOMPARE(s.orientation(), plain.orientation());
    QCOMPARE(s.minimum(), plain.minimum());
    QCOMPARE(s.maximum(), plain.maximum());
    QVERIFY(s.tickValues.isEmpty());
    QVERIFY(s.tickLabels.isEmpty());
    // 190 lies above the 0 to 180 range of setUpGainSlider(), so with this default the jump has no
    // effect there; jumpWithinRangeOnly() checks that.
    QCOMPARE(s.jumpValue(), 190);
    QVERIFY(!s.showValueText());
    QVERIFY(!s.showJumpMarker());
    QVERIFY(s.pressTimer()->isSingleShot());
    QVERIFY(!s.pressTimer()->isActive());
}

void TestDSlider::wheelMovesOneStep_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QPoint>("angle");
    QTest::addColumn<int>("expected");

    QTest::newRow("one notch up") << 90 << QPoint(0, 120) << 91;
    QTest::newRow("one notch down") << 90 << QPoint(0, -120) << 89;
    QTest::newRow("three notches at once, still one step") << 90 << QPoint(0, 360) << 91;
    QTest::newRow("tiny touchpad delta") << 90 << QPoint(0, 1) << 91;
    QTest::newRow("horizontal only") << 90 << QPoint(120, 0) << 90;
    QTest::newRow("at maximum") << 180 << QPoint(0, 120) << 180;
    QTest::newRow("at minimum") << 0 << QPoint(0, -120) << 0;
}

void TestDSlider::wheelMovesOneStep()
{
    QFETCH(int, start);
    QFETCH(QPoint, angle);
    QFETCH(int, expected);

    DSlider s;
    setUpGainSlider(s);
    s.setSingleStep(5); // a wheel event moves by 1 whatever the single step
    s.setValue(start);
    QSignalSpy changed(&s, &QSlider::valueChanged);
    wheel(s, angle);
    QCOMPARE(s.value(), expected);
    QCOMPARE(changed.count(), expected == start ? 0 : 1);
}

void TestDSlider::scaleMarksAndLabels()
{
    ProbeSlider s;
    setUpGainSlider(s);
    fillPageScale(s);
    s.setValue(175); // keep the handle away from most marks
    const QImage img = renderOnly(s);

    const QStyleOptionSlider opt = s.option();
    const QRect handle = s.subRect(QStyle::SC_SliderHandle);
    const QRect groove = s.subRect(QStyle::SC_SliderGroove);
    const int w = s.width();
    // Column where the left-hand mark must have ink. With a handle 14 px wide, for example, it is
    // (40 - 14 + 4) / 2 = 15, and its mirror image on the right is 40 - 15 - 1 = 24.
    const int inset = (w - handle.width() + 4) / 2;

    for (int k = 0; k < s.tickValues.size(); ++k) {
        const int v = s.tickValues[k];
        const int y = s.valueToPixelPos(opt, v) + handle.height() / 2;
        // A mark behind the handle cannot be judged from the image. The two extra rows above and
        // below also leave out marks that touch the handle's edge.
        if (handle.adjusted(0, -2, 0, 2).contains(handle.center().x(), y))
            continue; // the handle lies over this mark
        // Marks at the ends and the middle reach further out: column inset - 3 must have ink for
        // 0, 90 and 180 and none for the other values.
        const bool longMark = v == 0 || v == 90 || v == 180;
        QVERIFY2(markAt(img, inset, y), qPrintable(QString("no mark at value %1").arg(v)));
        QVERIFY(markAt(img, w - inset - 1, y));
        QCOMPARE(markAt(img, inset - 3, y), longMark);
        QVERIFY(!groove.contains(inset, y)); // the mark starts left of the groove
    }

    // Labels sit left of the marks, right-aligned against x = width / 2 - 13.
    const int labelRight = w / 2 - 13;
    int labelled = 0;
    for (int k = 0; k < s.tickValues.size(); ++k) {
        const int y = s.valueToPixelPos(opt, s.tickValues[k]) + handle.height() / 2;
        bool ink = false;
        // Here a pixel of another colour than the background is enough, since antialiased text
        // need not be dark. With w = 40 the search covers columns 0 to 7 and 13 rows around the
        // mark, clipped at the image edges.
        for (int x = 0; x <= labelRight && !ink; ++x)
            for (int dy = -8; dy <= 4 && !ink; ++dy)
                ink = y + dy >= 0 && y + dy < img.height() && img.pixel(x, y + dy) != kBackground.rgba();
        labelled += ink;
    }
    QCOMPARE(labelled, s.tickValues.size());
}

void TestDSlider::noScaleUnlessVerticalBothSides_data()
{
    QTest::addColumn<Qt::Orientation>("orientation");
    QTest::addColumn<QSlider::TickPosition>("ticks");
    QTest::addColumn<bool>("lists");

    QTest::newRow("horizontal, both sides") << Qt::Horizontal << QSlider::TicksBothSides << true;
    QTest::newRow("vertical, left only") << Qt::Vertical << QSlider::TicksLeft << true;
    QTest::newRow("vertical, right only") << Qt::Vertical << QSlider::TicksRight << true;
    QTest::newRow("vertical, no ticks") << Qt::Vertical << QSlider::NoTicks << true;
    QTest::newRow("vertical, both sides, empty lists") << Qt::Vertical << QSlider::TicksBothSides << false;
    QTest::newRow("volume row: horizontal, no ticks") << Qt::Horizontal << QSlider::NoTicks << false;
}

void TestDSlider::noScaleUnlessVerticalBothSides()
{
    QFETCH(Qt::Orientation, orientation);
    QFETCH(QSlider::TickPosition, ticks);
    QFETCH(bool, lists);

    ProbeSlider s;
    s.setOrientation(orientation);
    s.setTickPosition(ticks);
    s.setRange(0, 180);
    s.setValue(90);
    s.resize(orientation == Qt::Vertical ? QSize(40, 220) : QSize(220, 40));
    if (lists)
        fillPageScale(s);

    // Neither the scale nor the style's own tick marks: nothing is painted
    // outside the groove and the handle.
    const QImage img = renderOnly(s);
    const QRect allowed = s.subRect(QStyle::SC_SliderGroove).united(s.subRect(QStyle::SC_SliderHandle)).adjusted(-2, -2, 2, 2);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (!allowed.contains(x, y) && img.pixel(x, y) != kBackground.rgba())
                QFAIL(qPrintable(QString("painted at (%1, %2)").arg(x).arg(y)));
}

void TestDSlider::fewerLabelsThanTicks()
{
    ProbeSlider s;
    setUpGainSlider(s);
    s.tickValues = {180, 90, 0};
    // The ticks at indexes 1 and 2 have no label, so painting must cope with the shorter list and
    // leave the space beside them empty.
    s.tickLabels = {"18"};
    // A quarter of the way up, between the ticks at 0 and 90, so the handle stays clear of the
    // three rows examined below.
    s.setValue(45);
    const QImage img = renderOnly(s);

    const QStyleOptionSlider opt = s.option();
    const int hh = s.subRect(QStyle::SC_SliderHandle).height();
    const int labelRight = s.width() / 2 - 13;
    auto inkLeftOf = [&](int v) {
        const int y = s.valueToPixelPos(opt, v) + hh / 2;
        for (int x = 0; x <= labelRight; ++x)
            for (int dy = -8; dy <= 4; ++dy)
                if (y + dy >= 0 && y + dy < img.height() && img.pixel(x, y + dy) != kBackground.rgba())
                    return true;
        return false;
    };
    QVERIFY(inkLeftOf(180));
    QVERIFY(!inkLeftOf(90));
    QVERIFY(!inkLeftOf(0));
}

void TestDSlider::pressReachesParent()
{
    PressCounter parent;
    parent.resize(100, 260);
    ProbeSlider s(&parent);
    setUpGainSlider(s);
    fillPageScale(s);
    s.move(30, 20);
    s.setValue(150);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));

    QSignalSpy changed(&s, &QSlider::valueChanged);
    const QRect groove = s.subRect(QStyle::SC_SliderGroove);
    // A vertical slider has its minimum at the bottom, so a press here, below the handle at 150,
    // makes the value fall. The 3 px offset keeps the point inside the groove.
    const QPoint low(groove.center().x(), groove.bottom() - 3);
    QTest::mousePress(&s, Qt::LeftButton, Qt::NoModifier, low);
    QTRY_VERIFY(s.value() < 150); // the slider handled the press as a QSlider does
    QCOMPARE(parent.presses, 1);   // and the parent saw it too
    QTest::mouseRelease(&s, Qt::LeftButton, Qt::NoModifier, low);
    QVERIFY(changed.count() >= 1);
}

void TestDSlider::handleStateReachesStyleSheet_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("resting") << "resting" << QColor(0, 255, 0);
    QTest::newRow("hovered") << "hovered" << QColor(255, 0, 0);
    QTest::newRow("dragged") << "dragged" << QColor(0, 0, 255);
}

// The pages give the handle another picture while it is hovered; a plain
// QSlider beside the gain slider shows what the style sheet asks for.
void TestDSlider::handleStateReachesStyleSheet()
{
    QFETCH(QString, state);
    QFETCH(QColor, colour);

    QWidget page;
    page.resize(140, 280);
    // The order of the rules matters: hover and pressed have equal weight, so for a handle in both
    // states the later rule, pressed, wins.
    page.setStyleSheet("QSlider::groove:vertical { width: 6px; background: rgb(0,0,0); margin-top: 5px; margin-bottom: 10px; }"
                       "QSlider::handle:vertical { height: 25px; width: 10px; margin: -6 -6px; background: rgb(0,255,0); }"
                       "QSlider::handle:vertical:hover { background: rgb(255,0,0); }"
                       "QSlider::handle:vertical:pressed { background: rgb(0,0,255); }");
    ProbeSlider *gain = new ProbeSlider(&page);
    QSlider *plain = new QSlider(&page);
    for (QSlider *s : {static_cast<QSlider *>(gain), plain}) {
        s->setOrientation(Qt::Vertical);
        s->setTickPosition(QSlider::TicksBothSides);
        s->setRange(0, 180);
        s->setValue(90);
        s->setFocusPolicy(Qt::NoFocus); // focus has a rule of its own on the pages
    }
    fillPageScale(*gain);
    gain->setGeometry(10, 20, 40, 240);
    plain->setGeometry(80, 20, 40, 240);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    for (QSlider *s : {static_cast<QSlider *>(gain), plain}) {
        const QRect handle = gain->subRect(QStyle::SC_SliderHandle);
        const QPoint centre = handle.center();
        // Takes the pointer off the page first, so that a hover left from the previous slider or
        // row cannot colour the resting and dragged cases.
        QCursor::setPos(page.mapToGlobal(QPoint(-50, -50)));
        QTRY_VERIFY(!s->underMouse());
        if (state == "hovered") {
            QCursor::setPos(s->mapToGlobal(centre));
            QTRY_VERIFY(s->underMouse());
        } else if (state == "dragged") {
            QTest::mousePress(s, Qt::LeftButton, Qt::NoModifier, centre);
            QVERIFY(s->isSliderDown());
        }
        // Grabbed while the button is still down. The release comes before the check, because a
        // failing QVERIFY2 returns at once and would skip it.
        const QColor seen = s->grab().toImage().pixelColor(centre + QPoint(3, 3));
        if (state == "dragged")
            QTest::mouseRelease(s, Qt::LeftButton, Qt::NoModifier, centre);
        QVERIFY2(seen == colour, qPrintable(QString("%1: %2").arg(s->metaObject()->className(), seen.name())));
    }
}

void TestDSlider::dbText_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0 << QString("-∞");
    // From 1 to 29 the rows fit 2n - 100 (29 gives -42), and from 30 on they fit n - 70 (80 gives
    // 10). Both formulas give -40 at 30, so the two ranges meet without a gap. Zero has a text of
    // its own.
    QTest::newRow("low range start") << 1 << QString("-98dB");
    QTest::newRow("low range end") << 29 << QString("-42dB");
    QTest::newRow("upper range start") << 30 << QString("-40dB");
    QTest::newRow("unity") << 70 << QString("0dB");
    QTest::newRow("above unity") << 80 << QString("10dB");
}

void TestDSlider::dbText()
{
    QFETCH(int, n);
    QFETCH(QString, text);
    QCOMPARE(DSlider::valueToDbText(n), text);
}

void TestDSlider::jumpWithinRangeOnly_data()
{
    QTest::addColumn<int>("jump");
    QTest::addColumn<int>("expected");
    QTest::newRow("default 190 above range") << 190 << 90;
    QTest::newRow("maximum inclusive") << 180 << 180;
    QTest::newRow("minimum inclusive") << 0 << 0;
    QTest::newRow("below range") << -1 << 90;
}

void TestDSlider::jumpWithinRangeOnly()
{
    QFETCH(int, jump);
    QFETCH(int, expected);
    DSlider s;
    setUpGainSlider(s);
    s.setJumpValue(jump);
    QSignalSpy moved(&s, &QSlider::sliderMoved);
    s.onTimerLPress();
    QCOMPARE(s.value(), expected);
    // A jump outside the range leaves the value at 90 and emits nothing; an accepted one, such as
    // 180, emits sliderMoved once. A row that jumped to 90 itself would still expect one signal.
    QCOMPARE(moved.count(), expected == 90 && jump != 90 ? 0 : 1);
}

QTEST_MAIN(TestDSlider)
#include "tst_dslider.moc"
