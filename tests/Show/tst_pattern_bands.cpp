// The band editing shared by the music and microphone pages: typed texts,
// gain sliders, type buttons and chart drags, the bypass and reset buttons, the
// getters and the refresh from unusual record bytes.

#include "MicroPhoneWindows.h"
#include "MusicWindows.h"
#include "PageFixture.h"

#include "DSlider.h"
#include "SwitchButton.h"

#include <QToolButton>

#include <cmath>
#include <cstring>
#include <functional>

namespace {

// Opens the page's protected parts to the tests.
template <class Base>
class Probe : public Base
{
public:
    using Base::Base;
    using ChannelPage::acceptInput;
    using ChannelPage::numToLineEdit_F;
    using ChannelPage::numToLineEdit_G;
    using ChannelPage::numToLineEdit_Q;
    using ChannelPage::numToSlider_G;
    using ChannelPage::numToToolBtn_S;
    using ChannelPage::setGainText;
};

using MusicProbe = Probe<MusicWindows>;
using MicProbe = Probe<MicroPhoneWindows>;

// The two numbers that tell the pages apart: the channel appears in reports, the record indexes
// the parameter block.
struct PageInfo
{
    int channel;
    int record;
};

// Any name other than "music" means the microphone page, the same rule as in onPage.
PageInfo pageInfo(const QString &page)
{
    return page == QLatin1String("music") ? PageInfo{1, 0} : PageInfo{2, 1};
}

// Runs body on a fixture of the named page.
template <class Body>
void onPage(const QString &page, Body body)
{
    if (page == QLatin1String("music")) {
        // The body gets the page a second time as the Probe itself, which opens the protected
        // getters and the input flag. Fixture and page end with this branch.
        PageFixture<MusicProbe> f;
        body(f, *f.page);
    } else {
        PageFixture<MicProbe> f;
        body(f, *f.page);
    }
}

// Indexed by the type byte: 0 peaking, 1 low shelf, 2 high shelf. The band number, counted from 1,
// is appended, as in "toolButton_LS5".
const char *const kTypeButtons[3] = {"toolButton_p", "toolButton_LS", "toolButton_HS"};

// Global because a Qt message handler is a plain function and cannot capture a local list. Clear
// it before installing the handler.
QStringList debugLines;
// Messages of other types are dropped while this handler is installed, so keep it in place as
// briefly as possible.
void collectDebug(QtMsgType type, const QMessageLogContext &, const QString &msg)
{
    if (type == QtDebugMsg || type == QtWarningMsg)
        debugLines << msg;
}

// The same style text that showsBypassed looks for in tst_output_support.h; a new colour has to be
// changed in both places.
const char *const kBypassedColour = "rgb(41, 41, 252)";

} // namespace

// Most of these tests run the same steps on both pages, and where the pages differ the expected
// value is a data column. Besides the parameter block, the tests touch the chart selection, which
// all charts share.
class PatternBandsTest : public QObject
{
    Q_OBJECT

private slots:
    void bandEdit_data();
    void bandEdit();
    void typedEqualsStored_data();
    void typedEqualsStored();
    void sliderAtStoredValue_data();
    void sliderAtStoredValue();
    void chartFollowsTypedValues_data();
    void chartFollowsTypedValues();
    void selectionRule_data();
    void selectionRule();
    void refreshClearsSharedSelection_data();
    void refreshClearsSharedSelection();
    void bypassAndReset_data();
    void bypassAndReset();
    void editsIgnoredWhileFlagClear_data();
    void editsIgnoredWhileFlagClear();
    void refreshWithUnusualBytes_data();
    void refreshWithUnusualBytes();
    void getterOutOfRange_data();
    void getterOutOfRange();
    void gainTextOfNegativeZero();
};

// One edit of a band: what the record holds afterwards (-1 = left as it was),
// the report and what the edited widget shows.
void PatternBandsTest::bandEdit_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("action"); // gain, freq, q, slider, type, drag
    // Counted from 0, while the widget names count from 1: band 2 is edited through
    // lineEdit_gain3.
    QTest::addColumn<int>("band");
    QTest::addColumn<QString>("input");  // typed text; slider value; type; drag "freq,gain,q,index"
    QTest::addColumn<int>("gain");
    QTest::addColumn<int>("freq");
    QTest::addColumn<int>("q");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("reports");
    QTest::addColumn<QString>("shown"); // text of the edited line edit afterwards

    struct Row
    {
        const char *name, *action;
        int band;
        // Characters that cannot belong to the number are dropped before it is read: "1e3" becomes
        // 13. As a frequency that is then raised to the minimum of 20, as a Q it is stored as 130.
        // A frequency such as "1000.5" is not an integer and also ends at 20.
        const char *input;
        // The gain byte is 90 plus five steps per dB, cut to a whole number: +2.5 dB gives 102.5,
        // stored as 102 and shown as +2.4dB; -0.04 gives 89.8, stored as 89 and shown as -0.2dB.
        // The limits are 0 and 180, or -18 and +18 dB. The Q byte is ten times the value, held to
        // 4..200, so 0.45 stays at the stored 4.
        int gain, freq, q, type;
        // False where the edit comes to what the record already holds, and for a drag whose index
        // lies outside bands 0 to 6.
        bool reports;
        const char *shown;
    };
    // Start-up defaults: gain 90 (0 dB), Q byte 4, peaking, 50 + 80 x band Hz.
    const Row rows[] = {
        {"gain +2.5dB shows the stored +2.4dB", "gain", 0, "+2.5dB", 102, -1, -1, -1, true, "+2.4dB"},
        {"gain -30 clamps", "gain", 1, "-30", 0, -1, -1, -1, true, "-18.0dB"},
        {"gain 30 clamps", "gain", 6, "30", 180, -1, -1, -1, true, "+18.0dB"},
        {"gain -0.2 one step", "gain", 2, "-0.2", 89, -1, -1, -1, true, "-0.2dB"},
        {"gain 3.33 truncates", "gain", 3, "3.33", 106, -1, -1, -1, true, "+3.2dB"},
        {"gain 1e3 sanitised to 13", "gain", 4, "1e3", 155, -1, -1, -1, true, "+13.0dB"},
        {"gain -0.04 shows the stored -0.2dB", "gain", 5, "-0.04", 89, -1, -1, -1, true, "-0.2dB"},
        {"gain 0 is stored", "gain", 0, "0", -1, -1, -1, -1, false, "+0.0dB"},
        {"gain empty is 0 dB", "gain", 1, "", -1, -1, -1, -1, false, "+0.0dB"},
        {"gain 0.19 same step", "gain", 2, "0.19", -1, -1, -1, -1, false, "+0.0dB"},
        {"freq 1000", "freq", 2, "1000", -1, 1000, -1, -1, true, "1000Hz"},
        {"freq 1000Hz", "freq", 3, "1000Hz", -1, 1000, -1, -1, true, "1000Hz"},
        {"freq 1e3 sanitised to 13", "freq", 0, "1e3", -1, 20, -1, -1, true, "20Hz"},
        {"freq 1000.5 not an integer", "freq", 4, "1000.5", -1, 20, -1, -1, true, "20Hz"},
        {"freq empty", "freq", 5, "", -1, 20, -1, -1, true, "20Hz"},
        {"freq letters", "freq", 6, "abc", -1, 20, -1, -1, true, "20Hz"},
        {"freq 25000 clamps", "freq", 1, "25000", -1, 20000, -1, -1, true, "20000Hz"},
        {"freq stored", "freq", 0, "50", -1, -1, -1, -1, false, "50Hz"},
        {"q 0.7", "q", 0, "0.7", -1, -1, 7, -1, true, "0.7"},
        {"q 1.3", "q", 1, "1.3", -1, -1, 13, -1, true, "1.3"},
        {"q 2.5", "q", 6, "2.5", -1, -1, 25, -1, true, "2.5"},
        {"q 30 clamps", "q", 2, "30", -1, -1, 200, -1, true, "20"},
        {"q 1e3 sanitised to 13", "q", 3, "1e3", -1, -1, 130, -1, true, "13"},
        {"q 0 clamps to stored 0.4", "q", 4, "0", -1, -1, -1, -1, false, "0.4"},
        {"q 0.45 same byte", "q", 5, "0.45", -1, -1, -1, -1, false, "0.4"},
        {"q empty", "q", 6, "", -1, -1, -1, -1, false, "0.4"},
        {"slider 100", "slider", 3, "100", 100, -1, -1, -1, true, "+2.0dB"},
        {"slider 0", "slider", 6, "0", 0, -1, -1, -1, true, "-18.0dB"},
        {"type high shelf", "type", 4, "2", -1, -1, -1, 2, true, ""},
        {"type low shelf", "type", 0, "1", -1, -1, -1, 1, true, ""},
        {"type stored", "type", 1, "0", -1, -1, -1, -1, false, ""},
        {"drag band 2", "drag", 2, "1000,3.1,1.23,2", 105, 1000, 12, -1, true, "+3.0dB"},
        {"drag last band", "drag", 6, "20000,-18,20,6", 0, 20000, 200, -1, true, "-18.0dB"},
        {"drag Q 0.7", "drag", 0, "50,0,0.7,0", -1, -1, 7, -1, true, "+0.0dB"},
        {"drag gain -0", "drag", 1, "1000,-0,2,1", -1, 1000, 20, -1, true, "+0.0dB"},
        {"drag beyond the bands", "drag", 0, "1000,3,2,7", -1, -1, -1, -1, false, ""},
        {"drag negative index", "drag", 0, "1000,3,2,-1", -1, -1, -1, -1, false, ""},
    };
    for (const char *page : {"music", "mic"}) {
        for (const Row &r : rows) {
            QTest::addRow("%s: %s", page, r.name)
                << QString(page) << QString(r.action) << r.band << QString::fromUtf8(r.input)
                << r.gain << r.freq << r.q << r.type << r.reports << QString::fromUtf8(r.shown);
        }
    }
}

// Applies the expected change to a copy of the whole parameter block, performs the edit through
// the widget or the chart, then compares the copy with the live block. A write to a wrong band,
// field or record therefore fails too.
void PatternBandsTest::bandEdit()
{
    QFETCH(QString, page);
    QFETCH(QString, action);
    QFETCH(int, band);
    QFETCH(QString, input);
    QFETCH(int, gain);
    QFETCH(int, freq);
    QFETCH(int, q);
    QFETCH(int, type);
    QFETCH(bool, reports);
    QFETCH(QString, shown);
    const PageInfo info = pageInfo(page);
    const QString n = QString::number(band + 1);

    onPage(page, [&](auto &f, auto &p) {
        // Copied before the edit. Columns holding -1 leave the copy alone, so they assert that the
        // field keeps its value.
        ParamBlock expected = AllData::params;
        ChannelParam &e = expected.channels[info.record];
        if (gain >= 0)
            e.bandGain[band] = static_cast<uint8_t>(gain);
        if (freq >= 0)
            e.bandFreq[band] = freq;
        if (q >= 0)
            e.bandQ[band] = static_cast<uint8_t>(q);
        if (type >= 0)
            e.bandType[band] = static_cast<uint8_t>(type);

        QString shownEdit;
        if (action == "gain") {
            f.typeInto("lineEdit_gain" + n, input);
            shownEdit = "lineEdit_gain" + n;
        } else if (action == "freq") {
            f.typeInto("lineEdit_f" + n, input);
            shownEdit = "lineEdit_f" + n;
        } else if (action == "q") {
            f.typeInto("lineEdit_q" + n, input);
            shownEdit = "lineEdit_q" + n;
        } else if (action == "slider") {
            // The slider starts at the default 90, so both row values, 100 and 0, are real changes
            // and emit valueChanged.
            f.template widget<DSlider>("verticalSlider_f" + n)->setValue(input.toInt());
            shownEdit = "lineEdit_gain" + n;
        } else if (action == "type") {
            QTest::mouseClick(f.template widget<QToolButton>(kTypeButtons[input.toInt()] + n),
                              Qt::LeftButton);
        } else if (action == "drag") {
            const QStringList v = input.split(',');
            GEQ_Param param;
            // The chart's parameter carries the frequency and the index in 16 bits; the largest
            // frequency in the rows, 20000, fits.
            param.freq = static_cast<int16_t>(v[0].toInt());
            param.gain = v[1].toFloat();
            param.q = v[2].toFloat();
            param.index = static_cast<int16_t>(v[3].toInt());
            // Stands for the signal of a finished drag step; no mouse movement on the chart is
            // needed.
            emit f.chart()->valueChange(param);
            shownEdit = "lineEdit_gain" + n;
        }

        QVERIFY(std::memcmp(&expected, &AllData::params, sizeof expected) == 0);
        const QStringList want = reports ? QStringList{reportText(info.channel, 4, band)} : QStringList{};
        QCOMPARE(f.reports(), want);
        QCOMPARE(f.itemsSeen, 0);
        // A typed text is checked even when nothing was reported, because the box must return to
        // the stored value. The drags outside the bands touch no edit, and the type rows name
        // none.
        if (!shownEdit.isEmpty() && (reports || action != "drag"))
            QCOMPARE(f.text(shownEdit), shown);
        // Whichever way the gain was changed, the slider has to end on the stored byte.
        if (action == "slider" || action == "gain" || action == "drag")
            QCOMPARE(p.numToSlider_G(band)->value(), int(f.rec(info.record).bandGain[band]));
        // The drag that keeps 50 Hz has -1 in its frequency column and is left out here.
        if (action == "drag" && reports && freq >= 0) {
            QCOMPARE(f.text("lineEdit_f" + n), QString::number(freq) + "Hz");
        }
        if (action == "type" && reports) {
            for (int t = 0; t < 3; ++t) {
                // The type buttons are numbered three to a band, so high shelf on band 4 is button
                // 3 * 4 + 2 = 14. The highlight must be on the new type and gone from the other
                // two.
                const QString style = p.numToToolBtn_S(3 * band + t)->styleSheet();
                QCOMPARE(style.contains("62 , 255"), t == type);
            }
        }
    });
}

// A typed gain or Q that comes to the stored byte sends nothing; one that does
// not is stored and reported once. Either way the box shows the stored byte.
void PatternBandsTest::typedEqualsStored_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("edit"); // gain or q
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("want"); // the byte afterwards
    QTest::addColumn<QString>("shown");
    // Decimals such as 0.7, 1.3 or 19.9 have no exact binary form, so multiplying by ten and
    // cutting could land one step low. These rows pin the byte: 0.7 is 7, not 6, while 1.25 is
    // still cut to 12 and a gain of 3.1 dB to 105.
    const struct
    {
        const char *name, *edit;
        int stored;
        const char *typed;
        int want;
        const char *shown;
    } rows[] = {
        {"q 1.2 on 12", "q", 12, "1.2", 12, "1.2"},
        {"q 0.7 on 7", "q", 7, "0.7", 7, "0.7"},
        {"q 1.3 on 13", "q", 13, "1.3", 13, "1.3"},
        {"q 2 on 20", "q", 20, "2", 20, "2"},
        {"q 1.25 on 12", "q", 12, "1.25", 12, "1.2"},
        {"q 19.9 on 199", "q", 199, "19.9", 199, "19.9"},
        {"q 1.3 on 12", "q", 12, "1.3", 13, "1.3"},
        {"q 0.7 on 6", "q", 6, "0.7", 7, "0.7"},
        {"gain 3.1 on 105", "gain", 105, "3.1", 105, "+3.0dB"},
        {"gain 3.31 on 106", "gain", 106, "3.31", 106, "+3.2dB"},
        {"gain -0.2 on 89", "gain", 89, "-0.2", 89, "-0.2dB"},
        {"gain -0.2 on 88", "gain", 88, "-0.2", 89, "-0.2dB"},
    };
    for (const char *page : {"music", "mic"}) {
        for (const auto &r : rows)
            QTest::addRow("%s: %s", page, r.name)
                << QString(page) << QString(r.edit) << r.stored << QString(r.typed) << r.want
                << QString(r.shown);
    }
}

// Plants a byte in band 3, types a text over it and then confirms the shown text again. The second
// half proves that the text the page writes reads back as the same byte.
void PatternBandsTest::typedEqualsStored()
{
    QFETCH(QString, page);
    QFETCH(QString, edit);
    QFETCH(int, stored);
    QFETCH(QString, typed);
    QFETCH(int, want);
    QFETCH(QString, shown);
    const PageInfo info = pageInfo(page);
    onPage(page, [&](auto &f, auto &p) {
        ChannelParam &r = f.rec(info.record);
        // A reference into the live record, so the later comparison reads what the page stored.
        uint8_t &byte = edit == "q" ? r.bandQ[3] : r.bandGain[3];
        byte = static_cast<uint8_t>(stored);
        // Brings the widgets in line with the planted byte; until then they still show the earlier
        // value.
        p.updateData();
        const QString name = (edit == "q" ? "lineEdit_q4" : "lineEdit_gain4");
        f.typeInto(name, typed);
        QCOMPARE(int(byte), want);
        // The report follows the byte and not the text: 1.25 typed over 12 differs as text but not
        // as a value.
        const bool changed = want != stored;
        QCOMPARE(f.reports(), changed ? QStringList{reportText(info.channel, 4, 3)} : QStringList{});
        QCOMPARE(f.text(name), shown);
        // Confirming the same text again (the edit loses focus) sends nothing more.
        f.clearReports();
        // After typing 3.1 the box shows +3.0dB, which has to read back as 90 + 15 = 105. A byte
        // that slipped by one on the way would send a report here.
        emit p.numToLineEdit_G(3)->editingFinished();
        emit p.numToLineEdit_Q(3)->editingFinished();
        QVERIFY(f.reports().isEmpty());
    });
}

// The music page reports every value change of a gain slider; the microphone
// page ignores a value equal to the stored byte.
void PatternBandsTest::sliderAtStoredValue_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("want");
    // The texts read channel, code, band. The first entry of the music row comes from the move to
    // 100, which the record already holds; the microphone page has just the move to 90.
    QTest::newRow("music") << "music" << QStringList{"1,4,2", "1,4,2"};
    QTest::newRow("mic") << "mic" << QStringList{"2,4,2"};
}

void PatternBandsTest::sliderAtStoredValue()
{
    QFETCH(QString, page);
    QFETCH(QStringList, want);
    onPage(page, [&](auto &f, auto &) {
        const int record = pageInfo(page).record;
        f.rec(record).bandGain[2] = 100; // the record moved on without the slider
        DSlider *slider = f.template widget<DSlider>("verticalSlider_f3");
        // The slider still stands at 90, so this is a change for the widget although the record
        // already holds 100.
        slider->setValue(100);
        // Differs from both the slider and the record, so both pages must store and report it.
        slider->setValue(90);
        QCOMPARE(f.reports(), want);
        QCOMPARE(int(f.rec(record).bandGain[2]), 90);
    });
}

// A typed value reaches the chart and selects the band there.
void PatternBandsTest::chartFollowsTypedValues_data()
{
    QTest::addColumn<QString>("page");
    QTest::newRow("music") << "music";
    QTest::newRow("mic") << "mic";
}

void PatternBandsTest::chartFollowsTypedValues()
{
    QFETCH(QString, page);
    onPage(page, [&](auto &f, auto &) {
        f.typeInto("lineEdit_f4", "2500");
        // lineEdit_f4 is band 3 when counted from 0.
        QCOMPARE(f.chart()->selectedIndex(), 3);
        QCOMPARE(f.chart()->getParams().freq[3], 2500.0f);
        f.typeInto("lineEdit_gain4", "-6");
        // -6 dB is byte 60 and converts back exactly; a gain between two steps would not equal the
        // typed number.
        QCOMPARE(f.chart()->getParams().gain[3], -6.0f);
        f.typeInto("lineEdit_q4", "3.5");
        QCOMPARE(f.chart()->getParams().q[3], 3.5f);
        QTest::mouseClick(f.template widget<QToolButton>("toolButton_LS5"), Qt::LeftButton);
        // The button's name carries 5, so the chart's band 4 takes type 1, the low shelf.
        QCOMPARE(f.chart()->bandType(4), 1);
        QCOMPARE(f.chart()->selectedIndex(), 3); // a type change leaves the selection
    });
}

// A chart press reported again for the band the page already noted: the music
// page ignores it, the microphone page selects again.
void PatternBandsTest::selectionRule_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("selectionAfterRepeat");
    QTest::newRow("music") << "music" << -1;
    QTest::newRow("mic") << "mic" << 3;
}

void PatternBandsTest::selectionRule()
{
    QFETCH(QString, page);
    QFETCH(int, selectionAfterRepeat);
    onPage(page, [&](auto &f, auto &) {
        // Makes the page note band 3 and sets the selection shared by the charts.
        emit f.chart()->selectChang(3);
        QCOMPARE(sharedChartSelection(), 3);
        // Clears the shared selection without telling the page, which still has band 3 noted. Only
        // so can the repeat below show whether the page acts on it: music leaves -1, the
        // microphone page sets 3 again.
        resetChartSelection();
        emit f.chart()->selectChang(3);
        QCOMPARE(sharedChartSelection(), selectionAfterRepeat);
        QVERIFY(f.reports().isEmpty());
    });
}

void PatternBandsTest::refreshClearsSharedSelection_data()
{
    // Needs the same single page column, so the table is reused; a column added there would appear
    // here as well.
    chartFollowsTypedValues_data();
}

void PatternBandsTest::refreshClearsSharedSelection()
{
    QFETCH(QString, page);
    onPage(page, [&](auto &f, auto &p) {
        // A second chart, separate from the page's own. Its selection shows up on the page's chart
        // at once, because the two share one selection.
        Chartview other;
        other.selectBand(2);
        QCOMPARE(f.chart()->selectedIndex(), 2);
        // The refresh has to clear that selection although another chart set it.
        p.updateData();
        QCOMPARE(sharedChartSelection(), -1);
        QVERIFY(f.reports().isEmpty());
    });
}

// The bypass byte toggles between 0 and 1 (any non-zero byte counts as
// bypassed); reset only reports. Neither waits for the input flag.
void PatternBandsTest::bypassAndReset_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("toggled");
    QTest::addColumn<bool>("flagClear");
    for (const char *page : {"music", "mic"}) {
        QTest::addRow("%s: active", page) << QString(page) << 0 << 1 << false;
        QTest::addRow("%s: bypassed", page) << QString(page) << 1 << 0 << false;
        // Byte 2 becomes 0, not 3 or 1: any non-zero byte toggles to active.
        QTest::addRow("%s: byte 2", page) << QString(page) << 2 << 0 << false;
        QTest::addRow("%s: flag clear", page) << QString(page) << 0 << 1 << true;
    }
}

void PatternBandsTest::bypassAndReset()
{
    QFETCH(QString, page);
    QFETCH(int, stored);
    QFETCH(int, toggled);
    QFETCH(bool, flagClear);
    const PageInfo info = pageInfo(page);
    onPage(page, [&](auto &f, auto &p) {
        // Planted directly, then shown by the refresh, so that the style can be checked before the
        // click.
        f.rec(info.record).eqSwitch = static_cast<uint8_t>(stored);
        p.updateData();
        auto *bypass = f.template widget<QToolButton>("toolButton_EqSw");
        QCOMPARE(bypass->styleSheet().contains(kBypassedColour), stored != 0);
        // Cleared after updateData, since a refresh ends with the page taking input.
        if (flagClear)
            p.acceptInput = 0;
        const ParamBlock before = AllData::params;

        QTest::mouseClick(bypass, Qt::LeftButton);
        QCOMPARE(int(f.rec(info.record).eqSwitch), toggled);
        QCOMPARE(bypass->styleSheet().contains(kBypassedColour), toggled != 0);
        QTest::mouseClick(f.template widget<QToolButton>("toolButton_reset"), Qt::LeftButton);
        // The type button does not wait for the input flag either: band 0 becomes a high shelf in
        // all rows.
        QTest::mouseClick(f.template widget<QToolButton>("toolButton_HS1"), Qt::LeftButton);

        // The first and last entries look alike but have different causes: the bypass button
        // reports under band 0, and so does the type change on band 0. The one between them is the
        // reset.
        QCOMPARE(f.reports(), (QStringList{reportText(info.channel, 4, 0),
                                           reportText(info.channel, 16, -1),
                                           reportText(info.channel, 4, 0)}));
        // Just two bytes may differ, the bypass and the type of band 0. The reset therefore has to
        // leave the local record alone.
        ParamBlock expected = before;
        expected.channels[info.record].eqSwitch = static_cast<uint8_t>(toggled);
        expected.channels[info.record].bandType[0] = 2;
        QVERIFY(std::memcmp(&expected, &AllData::params, sizeof expected) == 0);
    });
}

// While the page writes its own widgets, the widgets' edits do nothing; chart
// drags are not widget writes and still count.
void PatternBandsTest::editsIgnoredWhileFlagClear_data()
{
    chartFollowsTypedValues_data();
}

void PatternBandsTest::editsIgnoredWhileFlagClear()
{
    QFETCH(QString, page);
    const PageInfo info = pageInfo(page);
    onPage(page, [&](auto &f, auto &p) {
        const QByteArray before = paramBytes();
        // Stands in for the state during a refresh. No refresh may follow in this body, as it
        // would set the flag again.
        p.acceptInput = 0;
        // These values differ from the defaults, so an edit that slipped through would change the
        // block.
        f.typeInto("lineEdit_gain1", "5");
        f.typeInto("lineEdit_f1", "5000");
        f.typeInto("lineEdit_q1", "5");
        f.template widget<DSlider>("verticalSlider_f1")->setValue(150);
        // Calls the slider's handler directly, so it has to test the flag itself.
        p.onSliderMoved_G(0);
        QCOMPARE(paramBytes(), before);
        QVERIFY(f.reports().isEmpty());

        // All three values differ from the band's defaults, yet the drag sends one report, not one
        // per value.
        GEQ_Param drag;
        drag.index = 0;
        drag.freq = 400;
        drag.gain = 1;
        drag.q = 2;
        emit f.chart()->valueChange(drag);
        QCOMPARE(f.reports(), QStringList{reportText(info.channel, 4, 0)});
        QCOMPARE(f.rec(info.record).bandFreq[0], 400);
    });
}

// A record from a dump or a preset file may hold anything: the refresh shows
// it, leaves it as it is and reports nothing.
void PatternBandsTest::refreshWithUnusualBytes_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("bandCount");
    // The band count held to the seven bands on the page: 40 gives 7 and -5 gives 0.
    QTest::addColumn<int>("shownBands");
    for (const char *page : {"music", "mic"}) {
        QTest::addRow("%s: count 7", page) << QString(page) << 7 << 7;
        QTest::addRow("%s: count 40", page) << QString(page) << 40 << 7;
        QTest::addRow("%s: count 3", page) << QString(page) << 3 << 3;
        QTest::addRow("%s: count -5", page) << QString(page) << -5 << 0;
    }
}

void PatternBandsTest::refreshWithUnusualBytes()
{
    QFETCH(QString, page);
    QFETCH(int, bandCount);
    QFETCH(int, shownBands);
    const PageInfo info = pageInfo(page);
    onPage(page, [&](auto &f, auto &p) {
        ChannelParam &r = f.rec(info.record);
        // Fills all slots of the record, not just the seven on the page, so a refresh or chart
        // that reads further still meets unusual bytes.
        for (int i = 0; i < kBandSlots; ++i) {
            r.bandGain[i] = 200;
            r.bandQ[i] = 3;
            r.bandFreq[i] = 30000 + i;
            r.bandType[i] = 7;
        }
        // Band 1 gets other values, to show that each band displays its own bytes: a valid gain, a
        // valid type, and a Q that is too high where the others are too low.
        r.bandGain[1] = 91;
        r.bandQ[1] = 250;
        r.bandType[1] = 2;
        r.bandCount = bandCount;
        r.eqSwitch = 2;
        r.phase = 5;
        // One lies below the range of its slider and the other above it, so both ends are tried.
        r.lowCut = 0;
        r.highCut = 30000;
        // These two have no widget check below; they are covered by the silence, the missing
        // reports and the unchanged bytes.
        r.inputSelect = 9;
        r.fbeMode = 7;
        // Marks the gain edits, so a band the refresh skips can be told from one it rewrote.
        for (int i = 0; i < 7; ++i)
            p.numToLineEdit_G(i)->setText("untouched");
        // Taken after all the planting, so any difference later comes from the refresh.
        const QByteArray before = paramBytes();

        debugLines.clear();
        // Installed around the refresh alone and put back before the first check, because a
        // failing check leaves the body at once and would otherwise leave the handler in place.
        const QtMessageHandler old = qInstallMessageHandler(collectDebug);
        p.updateData();
        qInstallMessageHandler(old);

        QVERIFY2(debugLines.isEmpty(), qPrintable(debugLines.join('\n')));
        QVERIFY(f.reports().isEmpty());
        QCOMPARE(paramBytes(), before);
        for (int i = 0; i < 7; ++i) {
            const QString gain = p.numToLineEdit_G(i)->text();
            if (i >= shownBands) {
                QCOMPARE(gain, QString("untouched"));
                continue;
            }
            // The gain text is not limited: byte 200 is (200 - 90) / 5 = +22.0dB, and 91 is one
            // step above zero.
            QCOMPARE(gain, i == 1 ? QString("+0.2dB") : QString("+22.0dB"));
            // Unlike the gain, the Q text is held to 0.4..20, so byte 3 shows 0.4 and byte 250
            // shows 20.
            QCOMPARE(p.numToLineEdit_Q(i)->text(), i == 1 ? QString("20") : QString("0.4"));
            QCOMPARE(p.numToLineEdit_F(i)->text(), QString::number(30000 + i) + "Hz");
            // The slider cannot pass 180, so it differs from the text, and that must not write 180
            // back to the record.
            QCOMPARE(p.numToSlider_G(i)->value(), i == 1 ? 91 : 180);
        }
        for (int n = 0; n < 21; ++n) {
            // Button 5 is 3 * 1 + 2, the high shelf of band 1. Type 7 in the other bands matches
            // no button and highlights none, and with a count of -5 band 1 is not refreshed
            // either.
            const bool selected = (n == 5 && shownBands > 1);
            QCOMPARE(p.numToToolBtn_S(n)->styleSheet().contains("62 , 255"), selected);
        }
        QVERIFY(f.template widget<QToolButton>("toolButton_EqSw")->styleSheet().contains(kBypassedColour));
        // As with gain, the text shows the stored frequency while the slider below stops at its
        // limit.
        QCOMPARE(f.text("lineEdit_LCut"), QString("0Hz"));
        QCOMPARE(f.text("lineEdit_HCut"), QString("30000Hz"));
        QCOMPARE(f.template widget<QSlider>("horizontalSlider_Lcut")->value(), 20);
        QCOMPARE(f.template widget<QSlider>("horizontalSlider_Hcut")->value(), 20000);
        QVERIFY(f.template widget<SwitchButton>("widget_Switch")->isChecked());
        const EqCurveParams curve = f.chart()->getParams();
        // The chart's count is bounded by the record's slots, not by the seven bands on the page.
        QCOMPARE(curve.bandCount, qBound(0, bandCount, kBandSlots));
        // Skipped when the curve has no bands. Byte 3 gives 0.3 here although the edit shows 0.4.
        if (curve.bandCount > 1)
            QCOMPARE(curve.q[0], 0.3f); // the chart gets the byte itself, unclamped
    });
}

void PatternBandsTest::getterOutOfRange_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("getter");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("widget");
    struct Row
    {
        const char *getter;
        // The number each page prints in the second bracket, compared literally; it has to follow
        // any change in what the page prints.
        int musicLine, micLine;
        const char *first;
        // The first index past the end: 7 bands, and 7 * 3 = 21 type buttons.
        int limit;
    };
    const Row rows[] = {
        {"numToSlider_G", 243, 341, "verticalSlider_f1", 7},
        {"numToLineEdit_G", 192, 290, "lineEdit_gain1", 7},
        {"numToLineEdit_F", 226, 324, "lineEdit_f1", 7},
        {"numToLineEdit_Q", 209, 307, "lineEdit_q1", 7},
        {"numToToolBtn_S", 274, 372, "toolButton_p1", 21},
    };
    for (const Row &r : rows) {
        for (int index : {r.limit, -1}) {
            QTest::addRow("music %s(%d)", r.getter, index)
                << "music" << r.getter << index
                << QString("[ Show/musicwindows ] [ %1 ] MusicWindows::%2 Error: %3")
                       .arg(r.musicLine).arg(r.getter).arg(index)
                << r.first;
            QTest::addRow("mic %s(%d)", r.getter, index)
                << "mic" << r.getter << index
                << QString("[ Show/microphonewindows ] [ %1 ] MicroPhoneWindows::%2 Error: %3")
                       .arg(r.micLine).arg(r.getter).arg(index)
                << r.first;
        }
    }
}

void PatternBandsTest::getterOutOfRange()
{
    QFETCH(QString, page);
    QFETCH(QString, getter);
    QFETCH(int, index);
    QFETCH(QString, line);
    QFETCH(QString, widget);
    onPage(page, [&](auto &, auto &p) {
        // Must come before the call. A message that differs or fails to appear makes the test
        // fail.
        QTest::ignoreMessage(QtDebugMsg, qPrintable(line));
        QWidget *got = callBandGetter(p, getter, index);
        QVERIFY(got);
        // Above or below the range, the getter falls back to its first widget.
        QCOMPARE(got->objectName(), widget);
    });
}

// The sign follows the value, not the rounded text: negative zero counts as positive and shows
// +0.0dB, while -0.04 rounds to zero but keeps its minus.
void PatternBandsTest::gainTextOfNegativeZero()
{
    PageFixture<MicProbe> f;
    f.page->setGainText(0, -0.0f);
    QCOMPARE(f.text("lineEdit_gain1"), QString("+0.0dB"));
    f.page->setGainText(0, -0.05f);
    QCOMPARE(f.text("lineEdit_gain1"), QString("-0.1dB"));
    f.page->setGainText(0, -0.04f);
    QCOMPARE(f.text("lineEdit_gain1"), QString("-0.0dB"));
    f.page->setGainText(0, 0.04f);
    QCOMPARE(f.text("lineEdit_gain1"), QString("+0.0dB"));
}

QTEST_MAIN(PatternBandsTest)
#include "tst_pattern_bands.moc"
