// The values each output page gives the channel-page pattern: its channel and
// record, its phase switch texts, and the getters' diagnostic lines.

#include "tst_output_support.h"

#include "DSlider.h"

#include <QToolButton>

namespace {

// Opens the page's getters to the tests.
template <class Base>
class Probe : public Base
{
public:
    using Base::Base;
    using ChannelPage::numToLineEdit_F;
    using ChannelPage::numToLineEdit_G;
    using ChannelPage::numToLineEdit_Q;
    using ChannelPage::numToSlider_G;
    using ChannelPage::numToToolBtn_S;
};

// Works like withOutputPage, but also hands the body the page itself, typed as a Probe so that the
// getters are callable. A name that matches none of the first three gets the main page. The
// fixture lives inside its branch, so neither reference may outlive the call.
template <class Body>
void onProbe(const QString &page, Body body)
{
    if (page == QLatin1String("centre")) {
        PageFixture<Probe<CenterWindows>> f;
        body(f, *f.page);
    } else if (page == QLatin1String("subwoofer")) {
        PageFixture<Probe<SubwooferWindows>> f;
        body(f, *f.page);
    } else if (page == QLatin1String("surround")) {
        PageFixture<Probe<SurroundWindows>> f;
        body(f, *f.page);
    } else {
        PageFixture<Probe<MainOutWindows>> f;
        body(f, *f.page);
    }
}

// What distinguishes one output page from the next in the shared pattern. The channel is the
// number used in reports, the record is the index into the parameter block, one lower in these
// rows.
struct PageRow
{
    const char *page;
    int channel;
    int record;
    // UTF-8 bytes, decoded with fromUtf8 before the comparison. The degree sign is on two of the
    // pages only, so the texts cannot be shared.
    const char *phaseOff;
    const char *phaseOn;
};

const PageRow kPages[] = {
    {"centre", 4, 3, "0°", "180°"},
    {"subwoofer", 5, 4, "0°", "180°"},
    {"surround", 7, 6, "0", "180"},
    {"main", 8, 7, "0", "180"},
};

} // namespace

// The first test checks that edits land in the right record under the right channel; the second
// checks what the getters do with an index outside their range.
class TestOutputPattern : public QObject
{
    Q_OBJECT

private slots:
    void channelRecordAndSwitch_data()
    {
        QTest::addColumn<int>("row");
        for (int i = 0; i < int(std::size(kPages)); ++i)
            QTest::newRow(kPages[i].page) << i;
    }
    void channelRecordAndSwitch()
    {
        QFETCH(int, row);
        const PageRow &r = kPages[row];
        withOutputPage(r.page, [&](auto &f) {
            ChannelParam &rec = f.rec(r.record);

            // A gain byte of 90 is 0 dB and a step is 0.2 dB, so 3 dB is stored as 90 + 15 = 105.
            f.typeInto("lineEdit_gain1", "3");
            QCOMPARE(int(rec.bandGain[0]), 105);
            // Widget names count bands from 1 and the record from 0, so LS2 sets bandType[1], with
            // 1 for the low shelf.
            f.template widget<QToolButton>("toolButton_LS2")->click();
            QCOMPARE(int(rec.bandType[1]), 1);
            f.template widget<QToolButton>("toolButton_reset")->click();

            auto *sw = f.template widget<SwitchButton>("widget_Switch");
            QCOMPARE(sw->getTextOff(), QString::fromUtf8(r.phaseOff));
            QCOMPARE(sw->getTextOn(), QString::fromUtf8(r.phaseOn));
            // Emitting the signal runs the page's handler without moving the switch itself.
            emit sw->checkedChanged(true);
            QCOMPARE(int(rec.phase), 1);
            emit sw->checkedChanged(false);
            QCOMPARE(int(rec.phase), 0);

            // The reports pile up over the whole body, so this list must keep the order of the
            // actions: gain on band 0, type on band 1, reset, then the phase switched on and off.
            QCOMPARE(f.reports(), QStringList({reportText(r.channel, 4, 0), reportText(r.channel, 4, 1),
                                               reportText(r.channel, 16, -1), reportText(r.channel, 9, -1),
                                               reportText(r.channel, 9, -1)}));
        });
    }

    void getterOutOfRange_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("getter");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("widget");
        struct Getter
        {
            const char *name;
            // Object name of the widget that an index outside the range must fall back to.
            const char *first;
            bool button;
        };
        const Getter getters[] = {
            {"numToSlider_G", "verticalSlider_f1", false},
            {"numToLineEdit_G", "lineEdit_gain1", false},
            {"numToLineEdit_F", "lineEdit_f1", false},
            {"numToLineEdit_Q", "lineEdit_q1", false},
            {"numToToolBtn_S", "toolButton_p1", true},
        };
        struct PageLines
        {
            const char *page, *className, *path;
            int columns;
            // The number expected in the second bracket of the message. It is compared literally,
            // so it has to be updated here whenever the page prints another one.
            int lines[5]; // in the order of the getters above
        };
        const PageLines pages[] = {
            {"centre", "CenterWindows", "Show/centerwindows", 5, {298, 253, 283, 268, 323}},
            {"subwoofer", "SubwooferWindows", "Show/subwooferwindows", 3, {427, 388, 414, 401, 446}},
            {"surround", "SurroundWindows", "Show/surroundwindows", 5, {302, 257, 287, 272, 327}},
            {"main", "MainOutWindows", "Show/mainoutwindows", 5, {312, 267, 297, 282, 337}},
        };
        for (const PageLines &p : pages) {
            for (int g = 0; g < 5; ++g) {
                const Getter &getter = getters[g];
                // The first index past the end. There are three type buttons to a column, so the
                // subwoofer page has limit 9 for buttons and 3 for the other getters.
                const int limit = getter.button ? 3 * p.columns : p.columns;
                for (int index : {limit, -1}) {
                    // For the centre page, numToSlider_G(5) must print "[ Show/centerwindows ] [
                    // 298 ] CenterWindows::numToSlider_G Error: 5".
                    QTest::addRow("%s %s(%d)", p.page, getter.name, index)
                        << p.page << getter.name << index
                        << QString("[ %1 ] [ %2 ] %3::%4 Error: %5")
                               .arg(p.path).arg(p.lines[g]).arg(p.className, getter.name).arg(index)
                        << getter.first;
                }
            }
        }
    }
    void getterOutOfRange()
    {
        QFETCH(QString, page);
        QFETCH(QString, getter);
        QFETCH(int, index);
        QFETCH(QString, line);
        QFETCH(QString, widget);
        onProbe(page, [&](auto &, auto &p) {
            // Has to be registered before the call. The test also fails if the message never
            // comes, so this line checks the text as well as silencing it.
            QTest::ignoreMessage(QtDebugMsg, qPrintable(line));
            QWidget *got = callBandGetter(p, getter, index);
            // A bad index still has to yield a widget, never null.
            QVERIFY(got);
            QCOMPARE(got->objectName(), widget);
        });
    }
};

QTEST_MAIN(TestOutputPattern)
#include "tst_output_pattern.moc"
