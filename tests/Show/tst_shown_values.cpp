// What every channel page shows after a band edit, typed or dragged: the value
// it stored (the byte the device gets), also when the edit changed nothing and
// so sent nothing.

#include "PageFixture.h"

#include "CenterWindows.h"
#include "ChartGeometry.h"
#include "EffectWindows.h"
#include "MainOutWindows.h"
#include "MicroPhoneWindows.h"
#include "MusicWindows.h"
#include "SubwooferWindows.h"
#include "SurroundWindows.h"

#include <QApplication>
#include <QMouseEvent>

namespace {

// Band 0 of each page: its channel and the record it lives in.
struct PageCase
{
    const char *name;
    // The number a report carries for this page, as passed to reportText; in each row it is one
    // above the record index.
    int channel;
    int record;
};

// The data methods loop over this table, so a new row adds cases to all three tests. It also needs
// its own branch in withPage, where a name without one falls through to MainOutWindows.
const PageCase kPages[] = {
    {"music", 1, 0},  {"mic", 2, 1},      {"effect", 3, 2}, {"centre", 4, 3},
    {"subwoofer", 5, 4}, {"surround", 7, 6}, {"main", 8, 7},
};

// Page comes first because it cannot be deduced and the caller has to name it. The fixture lives
// just as long as the body runs.
template <class Page, class Prepare, class Body>
void run(Prepare prepare, Body body)
{
    PageFixture<Page> f(prepare);
    body(f);
}

// Turns the page name of a test row into a page type. Every branch is compiled, so body has to be
// a lambda taking auto & that fits all the fixtures.
template <class Prepare, class Body>
void withPage(const QString &name, Prepare prepare, Body body)
{
    if (name == "music")
        run<MusicWindows>(prepare, body);
    else if (name == "mic")
        run<MicroPhoneWindows>(prepare, body);
    else if (name == "effect")
        run<EffectWindows>(prepare, body);
    else if (name == "centre")
        run<CenterWindows>(prepare, body);
    else if (name == "subwoofer")
        run<SubwooferWindows>(prepare, body);
    else if (name == "surround")
        run<SurroundWindows>(prepare, body);
    else
        run<MainOutWindows>(prepare, body);
}

// Returns a reference into the static table, so callers may keep it.
const PageCase &pageCase(const QString &name)
{
    for (const PageCase &p : kPages) {
        if (name == p.name)
            return p;
    }
    // qFatal ends the program, so a misspelt name cannot quietly run as the main page; the return
    // below merely gives this path a value.
    qFatal("no page %s", qPrintable(name));
    return kPages[0];
}

// QString::number writes a minus but no plus, so the plus is added here, for zero as well: step 90
// gives "+0.0dB", 106 "+3.2dB" and 89 "-0.2dB".
QString gainText(int step)
{
    const float dB = AllData::sliderToDb(step);
    return (dB >= 0.0f ? "+" : "") + QString::number(dB, 'f', 1) + "dB";
}

// Band 0's widgets and chart handle show the record's band 0.
template <class Fixture>
void showsStoredBand(Fixture &f, const ChannelParam &rec)
{
    // A failed QCOMPARE leaves just this helper; the calling test is marked as failed but runs on.
    QCOMPARE(f.text("lineEdit_gain1"), gainText(rec.bandGain[0]));
    QCOMPARE(f.text("lineEdit_f1"), QString::number(rec.bandFreq[0]) + "Hz");
    // Format 'g' drops trailing zeros: byte 20 reads "2", byte 4 reads "0.4".
    QCOMPARE(f.text("lineEdit_q1"), QString::number(AllData::byteToQ(rec.bandQ[0]), 'g', 6));
    QCOMPARE(f.template widget<DSlider>("verticalSlider_f1")->value(), int(rec.bandGain[0]));
    const EqCurveParams curve = f.chart()->getParams();
    QCOMPARE(curve.gain[0], AllData::sliderToDb(rec.bandGain[0]));
    QCOMPARE(curve.q[0], rec.bandQ[0] / 10.0f);
    QCOMPARE(curve.freq[0], float(rec.bandFreq[0]));
}

// QTest moves the cursor instead of sending a move with a button held.
void moveHeld(QWidget *w, QPoint p)
{
    // A move is caused by no button, hence NoButton; the left button being held goes into the
    // buttons state after it.
    QMouseEvent e(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                  Qt::NoModifier);
    // sendEvent delivers at once and takes no ownership, so an event on the stack will do and the
    // widget has handled it on return.
    QApplication::sendEvent(w, &e);
}

} // namespace

class ShownValuesTest : public QObject
{
    Q_OBJECT

private slots:
    void typedShowsStored_data();
    void typedShowsStored();
    void dragShowsStored_data();
    void dragShowsStored();
    void mouseDragSettlesOnStored_data();
    void mouseDragSettlesOnStored();
};

void ShownValuesTest::typedShowsStored_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("edit"); // gain, freq or q of band 0
    QTest::addColumn<int>("stored");   // gain step, Hz or Q byte before the edit
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("want");     // and afterwards
    // True in just those rows where want differs from stored.
    QTest::addColumn<bool>("reports");
    // Steps are fifths of a dB counted from -18: 3.33 gives (3.33 + 18) * 5 = 106.65, stored as
    // 106 and shown as +3.2dB. Typing 3.31 over that gives 106.55, again 106, so nothing is sent.
    // Values out of range stop at its ends.
    const struct
    {
        const char *name, *edit;
        int stored;
        const char *typed;
        int want;
        bool reports;
    } rows[] = {
        {"q 0.1 on 0.4", "q", 4, "0.1", 4, false},
        {"q 0.45 on 2", "q", 20, "0.45", 4, true},
        {"q 25 on 20", "q", 200, "25", 200, false},
        {"freq 25000 on 20000", "freq", 20000, "25000", 20000, false},
        {"freq 25000 on 1000", "freq", 1000, "25000", 20000, true},
        {"freq 5 on 20", "freq", 20, "5", 20, false},
        {"freq 1.5 on 20", "freq", 20, "1.5", 20, false},
        {"gain 30 on +18", "gain", 180, "30", 180, false},
        {"gain -30 on 0", "gain", 90, "-30", 0, true},
        {"gain 3.33 on 0", "gain", 90, "3.33", 106, true},
        {"gain 3.31 on +3.2", "gain", 106, "3.31", 106, false},
        {"gain abc on 0", "gain", 90, "abc", 90, false},
    };
    for (const PageCase &p : kPages) {
        for (const auto &r : rows)
            QTest::addRow("%s: %s", p.name, r.name) << QString(p.name) << QString(r.edit)
                                                    << r.stored << QString(r.typed) << r.want
                                                    << r.reports;
    }
}

void ShownValuesTest::typedShowsStored()
{
    QFETCH(QString, page);
    QFETCH(QString, edit);
    QFETCH(int, stored);
    QFETCH(QString, typed);
    QFETCH(int, want);
    QFETCH(bool, reports);
    const PageCase &pc = pageCase(page);
    // Refers to the model itself, not to a copy: prepare writes the starting value through it and
    // value() reads back what the page stored.
    ChannelParam &rec = AllData::params.channels[pc.record];
    // The explicit int lets the branches return fields of different types and matches want in
    // QCOMPARE.
    auto value = [&]() -> int {
        if (edit == "gain")
            return rec.bandGain[0];
        return edit == "freq" ? rec.bandFreq[0] : rec.bandQ[0];
    };
    auto prepare = [&] {
        if (edit == "gain")
            rec.bandGain[0] = uint8_t(stored);
        else if (edit == "freq")
            rec.bandFreq[0] = stored;
        else
            rec.bandQ[0] = uint8_t(stored);
    };
    withPage(page, prepare, [&](auto &f) {
        const QString name = edit == "gain" ? "lineEdit_gain1"
                             : edit == "freq" ? "lineEdit_f1" : "lineEdit_q1";
        f.typeInto(name, typed);
        QCOMPARE(value(), want);
        // Gain, frequency and Q edits of a band share one report text, so the expectation does not
        // depend on edit.
        QCOMPARE(f.reports(), reports ? QStringList{reportText(pc.channel, 4, 0)} : QStringList{});
        // Matters most where nothing was sent: after "25" typed over a Q of 20 the box has to read
        // "20" again.
        showsStoredBand(f, rec);
    });
}

// A drag step stores the truncated gain step and Q byte; the page shows those.
void ShownValuesTest::dragShowsStored_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<float>("gain");
    QTest::addColumn<float>("q");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("qByte");
    // Truncation goes down, not towards 0 dB: -0.1 dB is step 89.5, stored as 89, which is -0.2
    // dB. 1.38 dB is 96.9, stored as 96, and Q 1.27 is 12.7 tenths, stored as 12. 1.4 dB is step
    // 97 itself and must not slip to 96.
    const struct
    {
        const char *name;
        float gain, q;
        int step, qByte;
    } rows[] = {
        {"+1.38 dB shows +1.2", 1.38f, 2.0f, 96, 20},
        {"+1.4 dB stays", 1.4f, 2.0f, 97, 20},
        {"-0.1 dB shows -0.2", -0.1f, 2.0f, 89, 20},
        {"Q 1.27 shows 1.2", 0.0f, 1.27f, 90, 12},
    };
    for (const PageCase &p : kPages) {
        for (const auto &r : rows)
            QTest::addRow("%s: %s", p.name, r.name)
                << QString(p.name) << r.gain << r.q << r.step << r.qByte;
    }
}

void ShownValuesTest::dragShowsStored()
{
    QFETCH(QString, page);
    QFETCH(float, gain);
    QFETCH(float, q);
    QFETCH(int, step);
    QFETCH(int, qByte);
    const PageCase &pc = pageCase(page);
    withPage(page, [] {}, [&](auto &f) {
        // The chart reports steps of the band its press selected, at the
        // frequency its handle stands on.
        const ChannelParam &rec = AllData::params.channels[pc.record];
        f.chart()->selectBand(0);
        GEQ_Param drag;
        drag.gain = gain;
        drag.q = q;
        drag.freq = int16_t(rec.bandFreq[0]);
        drag.index = 0;
        // Fires the chart's signal directly, without a mouse, so the exact gain and Q reach the
        // page instead of values bound to pixels.
        emit f.chart()->valueChange(drag);

        QCOMPARE(int(rec.bandGain[0]), step);
        QCOMPARE(int(rec.bandQ[0]), qByte);
        // Gain and Q arrive in one drag step and leave in one report.
        QCOMPARE(f.reports(), QStringList{reportText(pc.channel, 4, 0)});
        showsStoredBand(f, rec);
    });
}

// Only the page is a column; the height to drag to depends on the chart's size and is searched for
// at run time.
void ShownValuesTest::mouseDragSettlesOnStored_data()
{
    QTest::addColumn<QString>("page");
    for (const PageCase &p : kPages)
        QTest::newRow(p.name) << QString(p.name);
}

// A real drag to a height whose gain is not a stored step: the box, the
// slider and the handle show the step below it, during the drag and after.
void ShownValuesTest::mouseDragSettlesOnStored()
{
    QFETCH(QString, page);
    const PageCase &pc = pageCase(page);
    ChannelParam &rec = AllData::params.channels[pc.record];
    // Band 0 alone at 1000 Hz, away from the other handles.
    withPage(page, [&] { rec.bandFreq[0] = 1000; }, [&](auto &f) {
        f.page->show();
        // The chart's size is read below for the pixel arithmetic, so the window has to be on
        // screen first.
        QVERIFY(QTest::qWaitForWindowExposed(f.page.get()));
        f.page->updateData();
        Chartview *chart = f.chart();
        // A geometry of the test's own, given the chart's size, to tell which gain a pixel row
        // stands for.
        ChartGeometry g;
        g.setWidgetSize(float(chart->width()), float(chart->height()));
        g.layout();

        // Band 0's handle is expected at 0 dB, its gain before any edit here; the selectedIndex
        // check after the press confirms that it was hit.
        const QPoint start = chart->pointAt(1000.0f, 0.0f).toPoint();
        // A default QPoint is null, which the loop and the check after it read as "not found yet".
        QPoint to;
        float dragged = 0.0f;
        // Widget y grows downwards, so subtracting dy moves up to higher gains.
        for (int dy = 1; dy < 40 && to.isNull(); ++dy) {
            const float dB = g.yToDb(float(start.y() - dy));
            // Compared at one decimal, as the box shows it. 0.3 dB is step 91.5, stored as 91 and
            // shown as 0.2, so that height will do; 0.23 dB also stores 91 but reads 0.2 either
            // way and would prove nothing.
            if (QString::number(dB, 'f', 1) != QString::number(AllData::sliderToDb(AllData::dbToSlider(dB)), 'f', 1)) {
                to = QPoint(start.x(), start.y() - dy);
                dragged = dB;
            }
        }
        QVERIFY(!to.isNull());

        QTest::mousePress(chart, Qt::LeftButton, Qt::NoModifier, start);
        QCOMPARE(chart->selectedIndex(), 0);
        moveHeld(chart, to);
        QCOMPARE(f.reports(), QStringList{reportText(pc.channel, 4, 0)});
        // Checks the test's own pixel arithmetic against the page's: both have to arrive at the
        // same step.
        QCOMPARE(int(rec.bandGain[0]), AllData::dbToSlider(dragged));
        showsStoredBand(f, rec);
        QTest::mouseRelease(chart, Qt::LeftButton, Qt::NoModifier, to);
        showsStoredBand(f, rec);
        // The release adds no second report, as the move already sent the value.
        QCOMPARE(f.reports().size(), 1);
    });
}

// Widgets need a QApplication, which this main creates. The moc include below is needed because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(ShownValuesTest)
#include "tst_shown_values.moc"
