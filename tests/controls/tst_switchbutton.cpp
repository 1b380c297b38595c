/*
 * Checks how SwitchButton keeps its checked state, its signal and its sliding knob in step. Most
 * of the work goes through Fixture, which puts a button in a shown parent; a test waits for
 * exposure, then presses the button or calls setChecked() and polls until the animation stops. A
 * press emits checkedChanged, while setChecked() stays silent and moves the knob just when
 * ChangeBug() has been called before. Other cases render the button over magenta and compare
 * single pixels, or send a resize event, which places the knob at its end at once.
 */
#include "SwitchButton.h"

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QSignalSpy>
#include <QTimer>
#include <QTest>

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    // Returning false lets the event go on to the widget, so counting does not stop it from
    // painting.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

const QColor kBackground(255, 0, 255);

QImage renderOnly(QWidget &w)
{
    QImage img(w.size(), QImage::Format_ARGB32);
    img.fill(kBackground);
    w.render(&img, QPoint(), QRegion(), QWidget::RenderFlags());
    return img;
}

bool near(QColor a, QColor b, int tol = 6)
{
    return qAbs(a.red() - b.red()) <= tol && qAbs(a.green() - b.green()) <= tol && qAbs(a.blue() - b.blue()) <= tol;
}

// A switch as the page forms build it: 60 x 30 inside a shown parent.
struct Fixture {
    explicit Fixture(QSize size = QSize(60, 30))
    {
        parent.resize(200, 100);
        // The parent owns the button and deletes it together with the fixture, so this pointer
        // must not be deleted separately.
        button = new SwitchButton(&parent);
        button->setFixedSize(size);
        button->setText("0", "180");
        parent.show();
    }
    // Hands the result back instead of checking it: QVERIFY returns from the function it stands
    // in, so the test itself has to make the check to stop early.
    bool exposed() { return QTest::qWaitForWindowExposed(&parent); }
    QWidget parent;
    SwitchButton *button = nullptr;
};

} // namespace

class TestSwitchButton : public QObject
{
    Q_OBJECT
private slots:
    void construction();
    void setCheckedIsSilent_data();
    void setCheckedIsSilent();
    void setCheckedSameStateDoesNothing();
    void withoutChangeBugOnlyColoursChange();
    void pressTogglesAndEmitsFirst_data();
    void pressTogglesAndEmitsFirst();
    void pressDuringAnimationReverses();
    void knobEndPositions_data();
    void knobEndPositions();
    void stepFollowsWidth_data();
    void stepFollowsWidth();
    void styleChangeKeepsKnobUntilResize();
    void pictureStyleWithDefaultPathsDrawsNothing();
};

void TestSwitchButton::construction()
{
    QWidget parent;
    SwitchButton b(&parent);
    QCOMPARE(b.parentWidget(), &parent);
    QVERIFY(!b.isChecked());
    QCOMPARE(b.getButtonStyle(), SwitchButton::ButtonStyle_Rect);
    QCOMPARE(b.getBgColorOff(), QColor(189, 195, 199));
    QCOMPARE(b.getBgColorOn(), QColor(169, 224, 108));
    QCOMPARE(b.getSliderColorOff(), QColor(242, 242, 240));
    QCOMPARE(b.getSliderColorOn(), QColor(242, 242, 240));
    QCOMPARE(b.getTextColorOff(), QColor(255, 255, 255));
    QCOMPARE(b.getTextColorOn(), QColor(255, 255, 255));
    QVERIFY(b.getTextOff().isEmpty() && b.getTextOn().isEmpty());
    QCOMPARE(b.getImageOff(), QString(":/image/btncheckoff1.png"));
    QCOMPARE(b.getImageOn(), QString(":/image/btncheckon1.png"));
    QCOMPARE(b.getSpace(), 2);
    QCOMPARE(b.getRectRadius(), 5);
    QCOMPARE(b.getKnobX(), 0);
    QCOMPARE(b.getKnobTargetX(), 0);
    QVERIFY(!b.isAnimating());
    QCOMPARE(b.font().family(), QString("Microsoft Yahei"));
    QCOMPARE(b.font().pointSize(), 9);
    QCOMPARE(b.font().weight(), 75);
    QVERIFY(!b.font().italic());
}

void TestSwitchButton::setCheckedIsSilent_data()
{
    QTest::addColumn<bool>("changeBug");
    QTest::newRow("before ChangeBug") << false;
    QTest::newRow("after ChangeBug") << true;
}

void TestSwitchButton::setCheckedIsSilent()
{
    QFETCH(bool, changeBug);
    Fixture f;
    QVERIFY(f.exposed());
    SwitchButton &b = *f.button;
    QSignalSpy spy(&b, &SwitchButton::checkedChanged);
    if (changeBug)
        b.ChangeBug();

    b.setChecked(true);
    QVERIFY(b.isChecked());
    // Without ChangeBug() the state flips but the knob stays at 0; with it the knob travels to 60
    // - 30 = 30. The spy must stay empty on both paths.
    QCOMPARE(b.isAnimating(), changeBug);
    if (changeBug) {
        QCOMPARE(b.getKnobTargetX(), 30);
        QTRY_VERIFY(!b.isAnimating());
        QCOMPARE(b.getKnobX(), 30);
    } else {
        QCOMPARE(b.getKnobX(), 0);
    }

    b.setChecked(false);
    QVERIFY(!b.isChecked());
    if (changeBug) {
        QTRY_VERIFY(!b.isAnimating());
        QCOMPARE(b.getKnobX(), 0);
    }
    QCOMPARE(spy.count(), 0);
}

void TestSwitchButton::setCheckedSameStateDoesNothing()
{
    Fixture f;
    QVERIFY(f.exposed());
    SwitchButton &b = *f.button;
    b.ChangeBug();
    QSignalSpy spy(&b, &SwitchButton::checkedChanged);
    PaintCounter counter;
    b.installEventFilter(&counter);
    // Lets paints left over from showing the window arrive before the counter is reset, or they
    // would be blamed on setChecked(). The 30 ms wait below gives a queued repaint time to show
    // up.
    QApplication::processEvents();
    counter.paints = 0;

    b.setChecked(false);
    QTest::qWait(30);
    QCOMPARE(counter.paints, 0);
    QVERIFY(!b.isAnimating());
    QCOMPARE(spy.count(), 0);
}

void TestSwitchButton::withoutChangeBugOnlyColoursChange()
{
    Fixture f;
    QVERIFY(f.exposed());
    SwitchButton &b = *f.button;
    b.setChecked(true);

    // Track turns to the on colour, but the knob is still on the left.
    QImage img = renderOnly(b);
    // A knob at 0 covers the left half, columns 0 to 29, so x = 15 shows the knob and x = 50 the
    // track.
    QVERIFY(near(img.pixel(15, 26), b.getSliderColorOn()));
    QVERIFY(near(img.pixel(50, 4), b.getBgColorOn()));

    // A resize puts the knob at its end.
    b.setFixedSize(61, 30);
    QApplication::processEvents();
    QCOMPARE(b.getKnobX(), 61 - 61 / 2);
    img = renderOnly(b);
    QVERIFY(near(img.pixel(45, 15), b.getSliderColorOn()));
    QVERIFY(near(img.pixel(3, 27), b.getBgColorOn()));
}

void TestSwitchButton::pressTogglesAndEmitsFirst_data()
{
    QTest::addColumn<int>("buttonValue");
    QTest::newRow("left") << int(Qt::LeftButton);
    QTest::newRow("right") << int(Qt::RightButton);
    QTest::newRow("middle") << int(Qt::MiddleButton);
}

void TestSwitchButton::pressTogglesAndEmitsFirst()
{
    QFETCH(int, buttonValue);
    const auto button = Qt::MouseButton(buttonValue);
    Fixture f;
    QVERIFY(f.exposed());
    SwitchButton &b = *f.button;

    QList<bool> states;
    // Both start with values the checks below reject. The handler must find the knob at 0 and at
    // rest, which shows that the signal comes before the animation starts.
    int knobAtSignal = -1;
    bool movingAtSignal = true;
    connect(&b, &SwitchButton::checkedChanged, this, [&](bool on) {
        states << on;
        knobAtSignal = b.getKnobX();
        movingAtSignal = b.isAnimating();
    });

    QTest::mousePress(&b, button, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(states, QList<bool>{true});
    QVERIFY(b.isChecked());
    QCOMPARE(knobAtSignal, 0);
    QVERIFY(!movingAtSignal);
    QVERIFY(b.isAnimating());
    QTRY_VERIFY(!b.isAnimating());
    QCOMPARE(b.getKnobX(), 30);
    QTest::mouseRelease(&b, button, Qt::NoModifier, QPoint(5, 5));

    QTest::mousePress(&b, button, Qt::NoModifier, QPoint(50, 5));
    QCOMPARE(states, (QList<bool>{true, false}));
    QTRY_VERIFY(!b.isAnimating());
    QCOMPARE(b.getKnobX(), 0);
}

void TestSwitchButton::pressDuringAnimationReverses()
{
    Fixture f;
    QVERIFY(f.exposed());
    SwitchButton &b = *f.button;
    QSignalSpy spy(&b, &SwitchButton::checkedChanged);

    QTest::mousePress(&b, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTRY_VERIFY(b.getKnobX() >= 3);
    QTest::mousePress(&b, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    const int turnedAt = b.getKnobX();
    QVERIFY(turnedAt > 0 && turnedAt < 30);
    QVERIFY(!b.isChecked());
    QCOMPARE(b.getKnobTargetX(), 0);

    // From where it was, back to the left end, never further right.
    int furthest = turnedAt;
    // The comma expression notes the furthest position at each poll and then tests whether the
    // animation has ended. The check below allows one step beyond the turning point.
    QTRY_VERIFY((furthest = qMax(furthest, b.getKnobX()), !b.isAnimating()));
    QCOMPARE(b.getKnobX(), 0);
    QVERIFY(furthest <= turnedAt + b.getKnobStep());
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).toBool(), false);
}

void TestSwitchButton::knobEndPositions_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("space");
    QTest::addColumn<int>("onEnd");

    // The rows fit these sums: rect w - w / 2 (61 - 30 = 31), capsule w - h (80 - 24 = 56), outer
    // circle w - h + space (60 - 30 + 4 = 34). The picture style stays at 0 in both states.
    QTest::newRow("rect 60x30") << 0 << QSize(60, 30) << 2 << 30;
    QTest::newRow("rect odd width rounds up") << 0 << QSize(61, 30) << 2 << 31;
    QTest::newRow("capsule 60x30") << 1 << QSize(60, 30) << 2 << 30;
    QTest::newRow("capsule 80x24") << 1 << QSize(80, 24) << 2 << 56;
    QTest::newRow("outer circle 60x30") << 2 << QSize(60, 30) << 2 << 32;
    QTest::newRow("outer circle, space 4") << 2 << QSize(60, 30) << 4 << 34;
    QTest::newRow("picture keeps its offset") << 3 << QSize(60, 30) << 2 << 0;
}

void TestSwitchButton::knobEndPositions()
{
    QFETCH(int, style);
    QFETCH(QSize, size);
    QFETCH(int, space);
    QFETCH(int, onEnd);

    Fixture f(size);
    QVERIFY(f.exposed());
    SwitchButton &b = *f.button;
    b.setButtonStyle(SwitchButton::ButtonStyle(style));
    b.setSpace(space);

    // Animated by a press...
    QTest::mousePress(&b, Qt::LeftButton);
    QTRY_VERIFY(!b.isAnimating());
    QCOMPARE(b.getKnobX(), onEnd);
    // ...and placed at once by a resize.
    QResizeEvent re(size, size);
    QApplication::sendEvent(&b, &re);
    QCOMPARE(b.getKnobX(), onEnd);

    QTest::mousePress(&b, Qt::LeftButton);
    QTRY_VERIFY(!b.isAnimating());
    QCOMPARE(b.getKnobX(), 0);
}

void TestSwitchButton::stepFollowsWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("step");
    // The steps fit width / 50 in whole numbers with a minimum of 1: 120 gives 2, while 40 would
    // give 0 and the knob would never arrive.
    QTest::newRow("form size") << 60 << 1;
    QTest::newRow("double width") << 120 << 2;
    QTest::newRow("narrower than 50 still moves") << 40 << 1;
    QTest::newRow("very narrow") << 8 << 1;
}

void TestSwitchButton::stepFollowsWidth()
{
    QFETCH(int, width);
    QFETCH(int, step);
    Fixture f(QSize(width, 30));
    QVERIFY(f.exposed());
    SwitchButton &b = *f.button;
    b.ChangeBug();
    QCOMPARE(b.getKnobStep(), step);

    b.setChecked(true);
    QTRY_VERIFY(!b.isAnimating());
    QCOMPARE(b.getKnobX(), width - width / 2);

    // The knob only ever advances by whole steps towards its end. Each tick
    // is looked at right after the button has handled it (connections run in
    // order), so a loaded machine that runs late cannot merge two ticks.
    auto *timer = b.findChild<QTimer *>();
    QVERIFY(timer);
    QSignalSpy none(&b, &SwitchButton::checkedChanged);
    int last = width - width / 2;
    QVector<int> badSteps;
    QObject::connect(timer, &QTimer::timeout, &b, [&] {
        const int now = b.getKnobX();
        // A tick may leave the knob in place, move it left by one step or land on 0, which permits
        // a shorter last step. At width 120 that means 60, 58, 56 and so on. Bad pairs are
        // collected because a QVERIFY in here would leave the lambda, not the test.
        if (now > last || !(last - now == 0 || last - now == step || now == 0))
            badSteps << last << now;
        last = now;
    });
    b.setChecked(false);
    QTRY_VERIFY_WITH_TIMEOUT(!b.isAnimating(), 10000);
    QCOMPARE(badSteps, QVector<int>());
    QCOMPARE(b.getKnobX(), 0);
    QCOMPARE(none.count(), 0);
}

void TestSwitchButton::styleChangeKeepsKnobUntilResize()
{
    Fixture f;
    QVERIFY(f.exposed());
    SwitchButton &b = *f.button;
    QTest::mousePress(&b, Qt::LeftButton);
    QTRY_VERIFY(!b.isAnimating());
    QCOMPARE(b.getKnobX(), 30);

    b.setButtonStyle(SwitchButton::ButtonStyle_CircleOut);
    QCOMPARE(b.getKnobX(), 30);
    QResizeEvent re(b.size(), b.size());
    QApplication::sendEvent(&b, &re);
    // The outer circle ends at 60 - (30 - 2) = 32, the rectangle at 30, so the move shows that the
    // resize applied the new style.
    QCOMPARE(b.getKnobX(), 32);
}

void TestSwitchButton::pictureStyleWithDefaultPathsDrawsNothing()
{
    Fixture f;
    QVERIFY(f.exposed());
    SwitchButton &b = *f.button;
    b.setButtonStyle(SwitchButton::ButtonStyle_Image);
    for (bool on : {false, true}) {
        // On the first pass the button is already unchecked, so this call changes nothing; the
        // second pass covers the checked state.
        b.setChecked(on);
        const QImage img = renderOnly(b);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                QCOMPARE(img.pixel(x, y), kBackground.rgba());
    }
}

QTEST_MAIN(TestSwitchButton)
#include "tst_switchbutton.moc"
