// The low and high cut of the music and microphone pages: typed, by slider and
// by chart handle, with the ordering low <= high and the cut types 0 and 6.

#include "MicroPhoneWindows.h"
#include "MusicWindows.h"
#include "PageFixture.h"

#include <QSlider>

namespace {

// One edit of one cut on a page that starts with the stored pair low and high, together with all
// that must hold afterwards. The rows know nothing of pages, so each one runs on the music page
// and on the microphone page.
struct Row
{
    const char *name;
    int low, high;     // stored before the edit
    const char *action; // lowText, highText, lowSlider, highSlider, lowHandle, highHandle
    const char *value;
    int wantLow, wantHigh;
    int code;          // 5, 6, or 0 for no report
    int lowType, highType; // the chart's cut types afterwards; -1 = not looked at
    // 100 stands for the low handle, 200 for the high one and -1 for none. Typing and sliders
    // select the handle they move. A drag leaves -1 unless the page had to decide the position
    // itself, as when the low handle reaches the high cut at 8000.
    int selection;     // the shared chart selection afterwards
};

// An edited cut stops at the other cut and never pushes it: low typed 9000 against high 8000
// becomes 8000. A cut on 20 or 20000 is drawn with type 0, a cut between them with type 6, hence
// the pairs 20 and 21, 19999 and 20000. Text that is no plain number, such as abc or 1e3, ends at
// 20. An edit that ends on the stored value reports nothing: 99999 is held to 20000, which was
// already there.
const Row kRows[] = {
    {"low typed past high", 100, 8000, "lowText", "9000", 8000, 8000, 5, 6, -1, 100},
    {"low typed 500", 100, 8000, "lowText", "500Hz", 500, 8000, 5, 6, -1, 100},
    {"low typed stored", 100, 8000, "lowText", "100", 100, 8000, 0, -1, -1, -1},
    {"low typed 10 clamps to stored 20", 20, 20000, "lowText", "10", 20, 20000, 0, -1, -1, -1},
    {"low typed 20 draws none", 100, 20000, "lowText", "20", 20, 20000, 5, 0, -1, 100},
    {"low typed 21 draws type 6", 20, 20000, "lowText", "21", 21, 20000, 5, 6, -1, 100},
    {"low typed letters", 500, 20000, "lowText", "abc", 20, 20000, 5, 0, -1, 100},
    {"low typed 1e3", 500, 20000, "lowText", "1e3", 20, 20000, 5, 0, -1, 100},
    {"low typed 20000 with high 20000", 20, 20000, "lowText", "20000", 20000, 20000, 5, 0, -1, 100},
    {"high typed 15 below low", 20, 20000, "highText", "15", 20, 20, 6, -1, 0, 200},
    {"high typed 19999", 20, 20000, "highText", "19999", 20, 19999, 6, -1, 6, 200},
    {"high typed 20000 draws none", 20, 8000, "highText", "20000", 20, 20000, 6, -1, 0, 200},
    {"high typed below low", 5000, 20000, "highText", "3000", 5000, 5000, 6, -1, 6, 200},
    {"high typed stored", 20, 20000, "highText", "99999", 20, 20000, 0, -1, -1, -1},
    {"low slider past high springs back", 100, 8000, "lowSlider", "9000", 8000, 8000, 5, 6, -1, 100},
    {"low slider 500", 100, 8000, "lowSlider", "500", 500, 8000, 5, 6, -1, 100},
    {"low slider to 20", 100, 8000, "lowSlider", "20", 20, 8000, 5, 0, -1, 100},
    {"high slider below low springs back", 5000, 20000, "highSlider", "3000", 5000, 5000, 6, -1, 6, 200},
    {"high slider onto low", 5000, 20000, "highSlider", "5000", 5000, 5000, 6, -1, 6, 200},
    {"high slider to 20000", 20, 8000, "highSlider", "20000", 20, 20000, 6, -1, 0, 200},
    {"low handle 300", 100, 8000, "lowHandle", "300", 300, 8000, 5, 6, -1, -1},
    {"low handle onto high", 100, 8000, "lowHandle", "8000", 8000, 8000, 5, 6, -1, 100},
    {"low handle at 20", 100, 8000, "lowHandle", "20", 20, 8000, 5, 0, -1, -1},
    {"high handle below low", 5000, 20000, "highHandle", "3000", 5000, 5000, 6, -1, 6, 200},
    {"high handle 19999", 20, 20000, "highHandle", "19999", 20, 19999, 6, -1, 6, -1},
    {"high handle 20000", 20, 8000, "highHandle", "20000", 20, 20000, 6, -1, 0, -1},
};

// The channel is the number in the report, the record is the index into the stored channels; they
// differ by one. QCOMPARE leaves only this function on a failure, so callers should do nothing
// after it.
template <class Page>
void runRow(const Row &row, int channel, int record)
{
    PageFixture<Page> f([&] {
        AllData::params.channels[record].lowCut = row.low;
        AllData::params.channels[record].highCut = row.high;
    });
    auto *lowSlider = f.template widget<QSlider>("horizontalSlider_Lcut");
    auto *highSlider = f.template widget<QSlider>("horizontalSlider_Hcut");
    // The starting type is checked before the edit, so that a later type is known to come from the
    // edit. With low 100 the chart starts at 6, and typing 20 must turn that into 0.
    QCOMPARE(f.chart()->getParams().hpfType, (row.low == 20 || row.low == 20000) ? 0 : 6);

    // As QString the action is compared by its text; two char pointers would be compared by
    // address.
    const QString action = row.action;
    const QString value = row.value;
    if (action == "lowText") {
        f.typeInto("lineEdit_LCut", value);
    } else if (action == "highText") {
        f.typeInto("lineEdit_HCut", value);
    } else if (action == "lowSlider") {
        // setValue sends valueChanged at once, so the page's slot has finished before the checks
        // below. A value equal to the current one would send nothing.
        lowSlider->setValue(value.toInt());
    } else if (action == "highSlider") {
        highSlider->setValue(value.toInt());
    } else {
        // Both handle actions end here. The index tells the page which cut was dragged, and the
        // largest frequency used, 20000, fits into 16 bits.
        GEQ_Param drag;
        drag.index = action == "lowHandle" ? 100 : 200;
        drag.freq = static_cast<int16_t>(value.toInt());
        // The signal is sent without a mouse, so the page sees the dragged frequency just as the
        // row gives it.
        emit f.chart()->valueChange(drag);
    }

    const ChannelParam &r = f.rec(record);
    QCOMPARE(r.lowCut, row.wantLow);
    QCOMPARE(r.highCut, row.wantHigh);
    const QStringList want = row.code ? QStringList{reportText(channel, row.code, -1)} : QStringList{};
    // The whole list is compared, so a second report fails too. This matters when a slider springs
    // back: moving it from 9000 to 8000 is another value change, which must not be reported again.
    QCOMPARE(f.reports(), want);
    QCOMPARE(sharedChartSelection(), row.selection);
    const EqCurveParams curve = f.chart()->getParams();
    if (row.lowType >= 0)
        QCOMPARE(curve.hpfType, row.lowType);
    if (row.highType >= 0)
        QCOMPARE(curve.lpfType, row.highType);
    // Also after an edit that changed nothing, the boxes show the stored cuts.
    QCOMPARE(f.text("lineEdit_LCut"), QString::number(row.wantLow) + "Hz");
    // Typing 10 with 20 stored must bring the box back to 20Hz, although nothing was written or
    // reported.
    QCOMPARE(f.text("lineEdit_HCut"), QString::number(row.wantHigh) + "Hz");
    if (!row.code)
        return;
    // The slider must follow typed text and chart drags as well, and must not stay at a refused
    // position such as 9000.
    QCOMPARE(lowSlider->value(), row.wantLow);
    QCOMPARE(highSlider->value(), row.wantHigh);
    // Whenever the page selected a handle, the chart's handle stands on the stored cut.
    if (row.selection == 100)
        QCOMPARE(curve.hpfFreq, float(row.wantLow));
    if (row.selection == 200)
        QCOMPARE(curve.lpfFreq, float(row.wantHigh));
}

} // namespace

class PatternCutsTest : public QObject
{
    Q_OBJECT

private slots:
    void cutEdit_data();
    void cutEdit();
    void cutsIgnoredWhileFlagClear_data();
    void cutsIgnoredWhileFlagClear();
    void refreshSetsUpChart_data();
    void refreshSetsUpChart();
};

// Two pages times 26 rows give 52 cases. Only the row's index goes into the test table, which
// spares Row a registration as a Qt metatype.
void PatternCutsTest::cutEdit_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("row");
    for (const char *page : {"music", "mic"}) {
        for (int i = 0; i < int(sizeof kRows / sizeof kRows[0]); ++i)
            QTest::addRow("%s: %s", page, kRows[i].name) << QString(page) << i;
    }
}

void PatternCutsTest::cutEdit()
{
    QFETCH(QString, page);
    QFETCH(int, row);
    if (page == "music")
        runRow<MusicWindows>(kRows[row], 1, 0);
    else
        runRow<MicroPhoneWindows>(kRows[row], 2, 1);
}

void PatternCutsTest::cutsIgnoredWhileFlagClear_data()
{
    QTest::addColumn<QString>("page");
    QTest::newRow("music") << "music";
    QTest::newRow("mic") << "mic";
}

// A refresh that moves the cut sliders (with the flag clear) reports nothing,
// also when the stored cuts lie outside the sliders' range.
void PatternCutsTest::cutsIgnoredWhileFlagClear()
{
    QFETCH(QString, page);
    // The two fixtures are different types, so the shared checks take the fixture as auto.
    auto check = [](auto &f, int record) {
        ChannelParam &r = f.rec(record);
        // The slider begins at 20 and cannot show 0. A slot that took the refresh for a user's
        // edit could store 20 over the 0, which the byte comparison below would reveal.
        r.lowCut = 0;
        r.highCut = 500;
        const QByteArray before = paramBytes();
        f.page->updateData();
        QVERIFY(f.reports().isEmpty());
        QCOMPARE(paramBytes(), before);
        // The box shows the stored 0, while the slider rests on its lower end.
        QCOMPARE(f.text("lineEdit_LCut"), QString("0Hz"));
        QCOMPARE(f.template widget<QSlider>("horizontalSlider_Lcut")->value(), 20);
        QCOMPARE(f.template widget<QSlider>("horizontalSlider_Hcut")->value(), 500);
    };
    if (page == "music") {
        PageFixture<MusicWindows> f;
        check(f, 0);
    } else {
        PageFixture<MicroPhoneWindows> f;
        check(f, 1);
    }
}

void PatternCutsTest::refreshSetsUpChart_data()
{
    cutsIgnoredWhileFlagClear_data();
}

// The refresh hands the chart both cuts with their types.
void PatternCutsTest::refreshSetsUpChart()
{
    QFETCH(QString, page);
    auto check = [](auto &f, int record) {
        // One cut lies inside the range and one on its end, so the two types must differ: 150
        // gives 6 and 20000 gives 0.
        f.rec(record).lowCut = 150;
        f.rec(record).highCut = 20000;
        f.page->updateData();
        const EqCurveParams curve = f.chart()->getParams();
        QCOMPARE(curve.hpfFreq, 150.0f);
        QCOMPARE(curve.lpfFreq, 20000.0f);
        QCOMPARE(curve.hpfType, 6);
        QCOMPARE(curve.lpfType, 0);
        QCOMPARE(curve.bandCount, 7);
    };
    if (page == "music") {
        PageFixture<MusicWindows> f;
        check(f, 0);
    } else {
        PageFixture<MicroPhoneWindows> f;
        check(f, 1);
    }
}

QTEST_MAIN(PatternCutsTest)
#include "tst_pattern_cuts.moc"
