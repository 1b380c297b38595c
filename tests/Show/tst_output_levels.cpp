// The level rows of the four output pages: slider, typed text, refresh.

#include "tst_output_support.h"

#include <QSlider>
#include <cstddef>

namespace {

// Ties one slider and its line edit to the byte they edit and to the report they send. The tests
// carry an index into kLevels through their data tables, look the row up again, and run on the
// page named in it. A new level is covered by the slider and typing tests as soon as it has a row
// here.
struct LevelCase
{
    const char *page;
    const char *slider;
    const char *edit;
    // Index into AllData::params.channels. It need not be the page's own record: the centre page's
    // three sends sit in records 0 to 2, while its own volume sits in record 3.
    int record;
    size_t fieldOffset; // within the record
    // The channel named in the report, which stays the page's own even where the byte lies in
    // another record: lineEdit_CenToMus writes record 0 but reports channel 4, code 5.
    int channel;
    int code;
};

// A byte offset lets one table reach differently named members. Members listed here must be one
// byte wide, because field() reads and writes them as quint8.
#define FIELD(f) offsetof(ChannelParam, f)

const LevelCase kLevels[] = {
    {"centre", "horizontalSlider_Cen", "lineEdit_Cen", 3, FIELD(volume), 4, 1},
    // The sends into the centre live in the input records.
    {"centre", "horizontalSlider_CenToMus", "lineEdit_CenToMus", 0, FIELD(centreSend), 4, 5},
    {"centre", "horizontalSlider_CenToMic", "lineEdit_CenToMic", 1, FIELD(centreSend), 4, 6},
    {"centre", "horizontalSlider_CenToEff", "lineEdit_CenToEff", 2, FIELD(centreSend), 4, 7},
    {"subwoofer", "horizontalSlider_SubVol", "lineEdit_SubVol", 4, FIELD(volume), 5, 1},
    {"subwoofer", "horizontalSlider_MicVol", "lineEdit_MicVol", 4, FIELD(micVolume), 5, 2},
    {"surround", "horizontalSlider_SurVol", "lineEdit_SurVol", 6, FIELD(volume), 7, 1},
    // The surround rows are named against their roles.
    {"surround", "horizontalSlider_Main", "lineEdit_Main", 6, FIELD(surroundMusicSend), 7, 5},
    {"surround", "horizontalSlider_MusVol", "lineEdit_MusVol", 6, FIELD(surroundMicSend), 7, 6},
    {"surround", "horizontalSlider_MicVol", "lineEdit_MicVol", 6, FIELD(surroundEffectSend), 7, 7},
    {"main", "horizontalSlider_Main", "lineEdit_Main", 7, FIELD(mainVolume), 8, 1},
    {"main", "horizontalSlider_MusVol", "lineEdit_MusVol", 7, FIELD(mainMusicSend), 8, 5},
    {"main", "horizontalSlider_MicVol", "lineEdit_MicVol", 7, FIELD(mainMicSend), 8, 6},
    {"main", "horizontalSlider_EffVol", "lineEdit_EffVol", 7, FIELD(mainEffectSend), 8, 7},
};

// Returns a reference into the live block, so the tests use it both to plant a value and to read
// back what the page stored.
quint8 &field(const LevelCase &c)
{
    return reinterpret_cast<quint8 *>(&AllData::params.channels[c.record])[c.fieldOffset];
}

// The same byte as field(), counted from channels[0]. Comparing it with changedOffsets() relies on
// the snapshot starting with that array.
int blockOffset(const LevelCase &c)
{
    return int(c.record * sizeof(ChannelParam) + c.fieldOffset);
}

// The page is part of the name because edit names repeat: lineEdit_MicVol occurs on the subwoofer,
// surround and main pages.
QString rowName(const LevelCase &c) { return QString("%1/%2").arg(c.page, c.edit); }

} // namespace

// The bodies are generic lambdas because the fixture type differs with the page, hence the
// f.template widget<...> calls. A failed QCOMPARE inside a body leaves just that lambda, and the
// fixture is then destroyed normally.
class TestOutputLevels : public QObject
{
    Q_OBJECT

private:
    void addRows()
    {
        QTest::addColumn<int>("row");
        for (int i = 0; i < int(std::size(kLevels)); ++i)
            QTest::newRow(qPrintable(rowName(kLevels[i]))) << i;
    }

private slots:
    void sliderStoresAndReportsOnce_data() { addRows(); }
    void sliderStoresAndReportsOnce()
    {
        QFETCH(int, row);
        const LevelCase &c = kLevels[row];
        withOutputPage(c.page, [&] { field(c) = 10; }, [&](auto &f) {
            auto *slider = f.template widget<QSlider>(c.slider);
            // Taken after the 10 was planted, so the comparison below sees just what the slider
            // move changed.
            const QByteArray before = paramBytes();
            slider->setValue(33);
            QCOMPARE(int(field(c)), 33);
            QCOMPARE(f.text(c.edit), QString("33"));
            // Comparing the whole list also proves that rewriting the line edit did not send a
            // second report.
            QCOMPARE(f.reports(), QStringList{reportText(c.channel, c.code, -1)});
            QCOMPARE(f.itemsSeen, 0);
            // Nothing but the row's own byte changed, wherever it lives.
            QCOMPARE(changedOffsets(before, paramBytes()), QList<int>{blockOffset(c)});

            // A slider that lands on the stored value sends nothing.
            field(c) = 50;
            // The byte was set behind the slider's back, so moving from 33 to 50 is a real change
            // for the widget but not for the record. The single report counted below is still the
            // one for 33.
            slider->setValue(50);
            QCOMPARE(f.reports().size(), 1);
        });
    }

    // Crosses the levels with the typed cases, so all levels must follow the same rules. The last
    // column is true exactly where the expected value differs from the stored one.
    void typedLevel_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("reports");
        struct Typed { const char *name; const char *text; int stored, expected; bool reports; };
        // Text that is not a whole integer counts as 0, not as its leading digits: "12abc" gives 0
        // rather than 12, and "30.5" gives 0 rather than 30. Readable numbers are held to 0..80.
        const Typed cases[] = {
            {"held to 80", "95", 40, 80, true},
            // Already in force: nothing goes out and the edit shows 80 again.
            {"held to the stored 80", "95", 80, 80, false},
            {"negative", "-5", 30, 0, true},
            {"trailing letters", "12abc", 30, 0, true},
            {"decimal point", "30.5", 30, 0, true},
            {"empty", "", 30, 0, true},
            {"beyond 32 bits", "2147483648", 30, 0, true},
            {"plain", "45", 30, 45, true},
            {"unreadable while 0", "abc", 0, 0, false},
            // A dump may carry any byte; typing brings it back into range.
            {"over a stored 200", "95", 200, 80, true},
        };
        for (int i = 0; i < int(std::size(kLevels)); ++i) {
            for (const Typed &t : cases) {
                QTest::newRow(qPrintable(rowName(kLevels[i]) + " " + t.name))
                    << i << QString(t.text) << t.stored << t.expected << t.reports;
            }
        }
    }
    void typedLevel()
    {
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(int, stored);
        QFETCH(int, expected);
        QFETCH(bool, reports);
        const LevelCase &c = kLevels[row];
        withOutputPage(c.page, [&] { field(c) = quint8(stored); }, [&](auto &f) {
            f.typeInto(c.edit, typed);
            QCOMPARE(int(field(c)), expected);
            QCOMPARE(f.text(c.edit), QString::number(expected));
            QCOMPARE(f.template widget<QSlider>(c.slider)->value(), expected);
            // One report although the slider moved too.
            QCOMPARE(f.reports(), reports ? QStringList{reportText(c.channel, c.code, -1)} : QStringList{});
        });
    }

    void refreshShowsOddBytesAndReportsNothing_data()
    {
        QTest::addColumn<QString>("page");
        // The page's own record, used for the equaliser and phase bytes. The level bytes go by
        // LevelCase::record instead.
        QTest::addColumn<int>("record");
        QTest::newRow("centre") << "centre" << 3;
        QTest::newRow("subwoofer") << "subwoofer" << 4;
        QTest::newRow("surround") << "surround" << 6;
        QTest::newRow("main") << "main" << 7;
    }
    void refreshShowsOddBytesAndReportsNothing()
    {
        QFETCH(QString, page);
        QFETCH(int, record);
        // 200 lies above the sliders' limit of 80, so the edit and the slider have to show
        // different numbers for the same byte.
        auto prepare = [&] {
            for (const LevelCase &c : kLevels) {
                if (page == c.page)
                    field(c) = 200;
            }
            // Neither 0 nor 1: the checks below expect any such byte to show as switched on.
            AllData::params.channels[record].eqSwitch = 2;
            AllData::params.channels[record].phase = 5;
        };
        withOutputPage(page, prepare, [&](auto &f) {
            f.page->updateData();
            QCOMPARE(f.reports(), QStringList{});
            // Remembers one row of this page for the closing step. It is set by then because all
            // four pages have rows in kLevels.
            const LevelCase *first = nullptr;
            for (const LevelCase &c : kLevels) {
                if (page != c.page)
                    continue;
                if (!first)
                    first = &c;
                // The edit shows the raw byte while the slider stops at its maximum.
                QCOMPARE(f.text(c.edit), QString("200"));
                QCOMPARE(f.template widget<QSlider>(c.slider)->value(), 80);
            }
            QVERIFY(showsBypassed(f.widget("toolButton_EqSw")));
            QVERIFY(f.template widget<SwitchButton>("widget_Switch")->isChecked());

            // The refresh left the page taking input again.
            f.template widget<QSlider>(first->slider)->setValue(12);
            QCOMPARE(f.reports(), QStringList{reportText(first->channel, first->code, -1)});
        });
    }
};

QTEST_MAIN(TestOutputLevels)
#include "tst_output_levels.moc"
