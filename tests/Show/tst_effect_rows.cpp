// The effect page's rows: the four cuts (slider, typed text and chart handle,
// held to the slider's range and to the other cut of their group) and the 22
// echo and reverb parameter rows with their storage order and hidden rows.

#include "PageFixture.h"

#include "EffectWindows.h"

#include <QLabel>
#include <QSlider>

#include <cstddef>

namespace {

using Fixture = PageFixture<EffectWindows>;

// The record these tests write and read directly. Index 2 is repeated in withEffectByte's offset,
// so the two must change together.
ChannelParam &effect() { return AllData::params.channels[2]; }

// The four stored cut frequencies as one value, used as set-up, as expectation and as snapshot.
// The fields without a 2 belong to the echo group, those with a 2 to the reverb group.
struct Cuts
{
    // The default pairs are open: each high-pass at its slider's minimum and each low-pass at its
    // slider's maximum, so a row built on them meets only the slider's own range.
    int lowCut = 20, highCut = 18000, lowCut2 = 20, highCut2 = 20000;
    // Writes straight to the record, past the page, so setting up neither limits a value nor makes
    // a report.
    void apply() const
    {
        effect().lowCut = lowCut;
        effect().highCut = highCut;
        effect().lowCut2 = lowCut2;
        effect().highCut2 = highCut2;
    }
    static Cuts stored()
    {
        // The braces fill the fields in declaration order, so reordering the members of Cuts
        // without this line would silently swap frequencies.
        return {effect().lowCut, effect().highCut, effect().lowCut2, effect().highCut2};
    }
    // QCOMPARE needs this. All four cuts take part, so an edit that also disturbs a cut it was not
    // meant for fails the comparison.
    bool operator==(const Cuts &o) const
    {
        return lowCut == o.lowCut && highCut == o.highCut && lowCut2 == o.lowCut2 && highCut2 == o.highCut2;
    }
};

// Cut c: its controls, its report code, its group and which handle it is.
struct CutControls
{
    const char *slider;
    const char *edit;
    // Second argument of reportText in the expected report.
    int code;
    // 0 for reverb, 1 for echo; the same numbers showGroup takes and shownGroup() returns.
    int group;
    // True for the handle the chart selects as 100, false for the one it selects as 200.
    bool highPass;
};
// The position is the cut number that getQSliderCutObj and getCutEditObj take. The field arrays in
// cutEdits and cutDrags follow the same order, reverb before echo, which is not the order of the
// fields in Cuts.
const CutControls kCut[4] = {
    {"H_Slider_Rev_LCut", "lineEdit_Rev_LCut_V", 5, 0, true},
    {"H_Slider_Rev_HCut", "lineEdit_Rev_HCut_V", 6, 0, false},
    {"H_Slider_Echo_LCut", "lineEdit_Echo_LCut_V", 7, 1, true},
    {"H_Slider_Echo_HCut", "lineEdit_Echo_HCut_V", 8, 1, false},
};

// Switches the chart's group the way a user does, by clicking a gain field: lineEdit_gain1 for
// group 1, lineEdit_gain4 for any other number.
void showGroup(Fixture &f, int group)
{
    QWidget *w = f.widget(group == 1 ? "lineEdit_gain1" : "lineEdit_gain4");
    QTest::mousePress(w, Qt::LeftButton);
    QTest::mouseRelease(w, Qt::LeftButton);
}

// The block's bytes with one byte of the effect parameters replaced.
QByteArray withEffectByte(QByteArray bytes, int byte, int value)
{
    // Start of the channel array, plus two whole channels to reach effect(), plus the parameter
    // array inside the channel, plus the byte. The array is taken by value, so the caller's
    // snapshot stays as it was.
    const size_t at = offsetof(ParamBlock, channels) + 2 * sizeof(ChannelParam)
                      + offsetof(ChannelParam, effectParams) + size_t(byte);
    bytes[int(at)] = char(value);
    return bytes;
}

// Reads the handle's frequency from the chart, not from the record. The two may differ after a
// typed cut, and several tests depend on seeing that difference. The chart carries one group at a
// time, so the result belongs to the group shown.
float chartCut(const Fixture &f, bool highPass)
{
    const EqCurveParams curve = f.chart()->getParams();
    return highPass ? curve.hpfFreq : curve.lpfFreq;
}

} // namespace

// Lets Cuts travel through addColumn and QFETCH, which pass values by meta type. The macro has to
// stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Cuts)

class TestEffectRows : public QObject
{
    Q_OBJECT

private slots:
    void freqText_data()
    {
        QTest::addColumn<int>("hz");
        QTest::addColumn<QString>("text");
        QTest::newRow("20") << 20 << "20HZ";
        QTest::newRow("999") << 999 << "999HZ";
        QTest::newRow("1000") << 1000 << "1.0KHZ";
        // 1001 / 1000 is 1.001, which one decimal shows as 1.0, so different frequencies can share
        // a text.
        QTest::newRow("1001") << 1001 << "1.0KHZ";
        // The thousands are formed in single precision: 1.05f lies below 1.05.
        QTest::newRow("1050") << 1050 << "1.0KHZ";
        QTest::newRow("8000") << 8000 << "8.0KHZ";
        QTest::newRow("18000") << 18000 << "18.0KHZ";
        QTest::newRow("20000") << 20000 << "20.0KHZ";
    }
    void freqText()
    {
        QFETCH(int, hz);
        QFETCH(QString, text);
        QCOMPARE(EffectWindows::freqText(hz), text);
    }

    // The form's ranges are the cuts' only bounds.
    void cutRanges_data()
    {
        // The two reverb ranges overlap from 1001 to 8000, so only the check against the other cut
        // keeps that pair in order. The echo ranges, up to 1001 and from 4000, cannot meet, which
        // is why the crossing rows further down all use reverb.
        QTest::addColumn<int>("cut");
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::newRow("reverb high-pass") << 0 << 20 << 8000;
        QTest::newRow("reverb low-pass") << 1 << 1001 << 20000;
        QTest::newRow("echo high-pass") << 2 << 20 << 1001;
        QTest::newRow("echo low-pass") << 3 << 4000 << 18000;
    }
    void cutRanges()
    {
        QFETCH(int, cut);
        QFETCH(int, min);
        QFETCH(int, max);
        Fixture f;
        auto *slider = f.widget<QSlider>(kCut[cut].slider);
        // Same pointer, not just an equal range: the page must hand out the very slider the form
        // names for this cut.
        QCOMPARE(f.page->getQSliderCutObj(cut), slider);
        QCOMPARE(f.page->getCutEditObj(cut)->objectName(), QString(kCut[cut].edit));
        QCOMPARE(slider->minimum(), min);
        QCOMPARE(slider->maximum(), max);
        QCOMPARE(slider->pageStep(), 10);
    }

    // Every cut edit stores, shows and reports, and never crosses the other
    // cut of its group. A slider move moves the chart's handle (a slider of the
    // other group brings its group first); a typed value leaves the chart as it
    // was until the next group switch or refresh.
    void cutEdits_data()
    {
        QTest::addColumn<int>("cut");
        QTest::addColumn<QString>("source"); // slider, text
        QTest::addColumn<int>("shown");      // group on the chart before
        QTest::addColumn<QString>("input");
        QTest::addColumn<Cuts>("before");
        // The value expected in the record after limiting, which is often not the input.
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("text");

        const Cuts defaults;
        Cuts revLow5000;
        revLow5000.highCut2 = 5000;
        Cuts revHigh3000;
        revHigh3000.lowCut2 = 3000;

        QTest::newRow("reverb high-pass slider, echo shown") << 0 << "slider" << 1 << "3000" << defaults << 3000 << "3.0KHZ";
        // 8000 is within the slider's range of 20 to 8000, but the low-pass stands at 5000, so the
        // high-pass stops there. Equal cuts are allowed.
        QTest::newRow("reverb high-pass slider onto low-pass") << 0 << "slider" << 0 << "8000" << revLow5000 << 5000 << "5.0KHZ";
        QTest::newRow("reverb low-pass slider under high-pass") << 1 << "slider" << 0 << "1500" << revHigh3000 << 3000 << "3.0KHZ";
        QTest::newRow("echo high-pass slider") << 2 << "slider" << 1 << "500" << defaults << 500 << "500HZ";
        QTest::newRow("echo high-pass slider, reverb shown") << 2 << "slider" << 0 << "700" << defaults << 700 << "700HZ";
        QTest::newRow("echo low-pass slider") << 3 << "slider" << 1 << "10000" << defaults << 10000 << "10.0KHZ";

        QTest::newRow("echo low-pass typed over range") << 3 << "text" << 1 << "50000" << defaults << 18000 << "18.0KHZ";
        QTest::newRow("echo low-pass typed under range") << 3 << "text" << 1 << "10" << defaults << 4000 << "4.0KHZ";
        QTest::newRow("echo high-pass typed with unit") << 2 << "text" << 1 << "800 Hz" << defaults << 800 << "800HZ";
        // A decimal does not count as 2 or 25: it reads as 0, as the row 9 case in
        // paramRowTyped_data shows, and is then raised to the minimum of 20.
        QTest::newRow("echo high-pass typed decimal") << 2 << "text" << 1 << "2.5" << defaults << 20 << "20HZ";
        // The cut stands at 3000 before the edit. Unreadable text does not keep that value but
        // drops it to the slider's minimum.
        QTest::newRow("reverb high-pass typed unreadable") << 0 << "text" << 0 << "abc" << revHigh3000 << 20 << "20HZ";
        QTest::newRow("reverb high-pass typed past low-pass") << 0 << "text" << 0 << "7000" << revLow5000 << 5000 << "5.0KHZ";
        QTest::newRow("reverb low-pass typed under high-pass") << 1 << "text" << 0 << "1500" << revHigh3000 << 3000 << "3.0KHZ";
    }
    void cutEdits()
    {
        QFETCH(int, cut);
        QFETCH(QString, source);
        QFETCH(int, shown);
        QFETCH(QString, input);
        QFETCH(Cuts, before);
        QFETCH(int, stored);
        QFETCH(QString, text);

        Fixture f([&] { before.apply(); });
        showGroup(f, shown);
        const CutControls &c = kCut[cut];
        auto *slider = f.widget<QSlider>(c.slider);
        // Both values are taken after showGroup, because the switch itself may change the chart;
        // what differs later is due to the edit alone.
        const int selectionBefore = sharedChartSelection();
        const float chartBefore = chartCut(f, c.highPass);

        if (source == "slider") {
            // QSlider signals only a real change, so a slider row's input must differ from the
            // value already stored.
            slider->setValue(input.toInt());
        } else {
            f.typeInto(c.edit, input);
        }

        Cuts expected = before;
        // Pointers in cut order: cuts 0 and 1 are the reverb fields, 2 and 3 the echo fields. Only
        // one is replaced in the copy, so the other three must come back untouched.
        int *fields[4] = {&expected.lowCut2, &expected.highCut2, &expected.lowCut, &expected.highCut};
        *fields[cut] = stored;
        QCOMPARE(Cuts::stored(), expected);
        QCOMPARE(slider->value(), stored);
        QCOMPARE(f.text(c.edit), text);
        // Exactly one report, even when the value was limited: moving the slider back from 8000 to
        // 5000 must not report a second time.
        QCOMPARE(f.reports(), QStringList{reportText(3, c.code, -1)});

        if (source == "slider") {
            QCOMPARE(f.page->shownGroup(), c.group);
            QCOMPARE(sharedChartSelection(), c.highPass ? 100 : 200);
            QCOMPARE(chartCut(f, c.highPass), float(stored));
        } else {
            QCOMPARE(f.page->shownGroup(), shown);
            QCOMPARE(sharedChartSelection(), selectionBefore);
            QCOMPARE(chartCut(f, c.highPass), chartBefore);
        }

        // Nothing is compared: confirming the same text again reports again.
        if (source == "text") {
            f.clearReports();
            QTest::keyClick(f.widget<QLineEdit>(c.edit), Qt::Key_Return);
            QCOMPARE(f.reports(), QStringList{reportText(3, c.code, -1)});
            QCOMPARE(Cuts::stored(), expected);

            // The refresh brings the handle of the group shown onto the record.
            f.page->updateData();
            // The chart has no handle for a group that is not shown, so there would be nothing to
            // compare. That case has its own test, cutTypedForHiddenGroup.
            if (shown == c.group)
                QCOMPARE(chartCut(f, c.highPass), float(stored));
        }
    }

    // A typed cut of the group not shown leaves the chart alone: it shows the
    // other group, whose handles must not move.
    void cutTypedForHiddenGroup()
    {
        Fixture f([] {
            // 100 and 9000 match neither the reverb defaults nor the 6000 typed below, so a chart
            // drawing the wrong group is noticed.
            effect().lowCut = 100;
            effect().highCut = 9000;
        });
        showGroup(f, 1);
        const int selection = sharedChartSelection();
        f.typeInto("lineEdit_Rev_HCut_V", "6000");
        QCOMPARE(effect().highCut2, 6000);
        QCOMPARE(f.page->shownGroup(), 1);
        QCOMPARE(chartCut(f, true), 100.0f);
        QCOMPARE(chartCut(f, false), 9000.0f);
        QCOMPARE(sharedChartSelection(), selection);

        // The group's next showing draws the typed value.
        showGroup(f, 0);
        QCOMPARE(chartCut(f, false), 6000.0f);
    }

    // A drag of a cut handle on the group shown: held to the slider's range
    // (the plot's edges report 20 and 20000 Hz) and to the group's other cut,
    // and the chart's handle is put back where it was held.
    void cutDrags_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("handle");
        QTest::addColumn<int>("freq");
        QTest::addColumn<Cuts>("before");
        QTest::addColumn<int>("cut");
        QTest::addColumn<int>("stored");
        // Whether the page writes the held value back to the chart. False means the handle is left
        // alone because the drag was accepted as it came.
        QTest::addColumn<bool>("chartMoved");

        const Cuts defaults;
        Cuts revHigh3000;
        revHigh3000.lowCut2 = 3000;
        Cuts revLow3000;
        revLow3000.highCut2 = 3000;
        Cuts echoLow9000;
        // Starts below 18000 so that putting the handle back at the slider's maximum shows as a
        // change on the chart; with the default the handle would already be there.
        echoLow9000.highCut = 9000;
        Cuts revLow9000;
        // Starts at 9000 so that a chart left alone still reads 9000 while the record goes to
        // 20000.
        revLow9000.highCut2 = 9000;

        QTest::newRow("echo high-pass inside") << 1 << 100 << 600 << defaults << 2 << 600 << false;
        QTest::newRow("echo high-pass at right edge") << 1 << 100 << 20000 << defaults << 2 << 1001 << true;
        QTest::newRow("echo low-pass inside") << 1 << 200 << 7000 << defaults << 3 << 7000 << false;
        QTest::newRow("echo low-pass at left edge") << 1 << 200 << 20 << defaults << 3 << 4000 << true;
        QTest::newRow("echo low-pass at right edge") << 1 << 200 << 20000 << defaults << 3 << 18000 << true;
        // Inside the plot the chart stops the handle at its alternative limit,
        // the slider's maximum: a limit reached is a limit held.
        QTest::newRow("echo low-pass at slider maximum") << 1 << 200 << 18000 << echoLow9000 << 3 << 18000 << true;
        QTest::newRow("reverb high-pass inside") << 0 << 100 << 2000 << defaults << 0 << 2000 << false;
        QTest::newRow("reverb high-pass past slider") << 0 << 100 << 9000 << defaults << 0 << 8000 << true;
        // Landing exactly on the other cut counts as held, so the handle is written back although
        // the frequency did not change.
        QTest::newRow("reverb low-pass onto high-pass") << 0 << 200 << 3000 << revHigh3000 << 1 << 3000 << true;
        QTest::newRow("reverb low-pass below high-pass") << 0 << 200 << 2500 << revHigh3000 << 1 << 3000 << true;
        QTest::newRow("reverb low-pass at left edge") << 0 << 200 << 20 << defaults << 1 << 1001 << true;
        // The plot's own edge needs no putting back.
        QTest::newRow("reverb low-pass at right edge") << 0 << 200 << 20000 << revLow9000 << 1 << 20000 << false;
        // The right edge gives 20000 Hz: past the slider, and past a low-pass
        // typed below the slider's maximum.
        QTest::newRow("reverb high-pass at right edge past low-pass") << 0 << 100 << 20000 << revLow3000 << 0 << 3000 << true;
    }
    void cutDrags()
    {
        QFETCH(int, group);
        QFETCH(int, handle);
        QFETCH(int, freq);
        QFETCH(Cuts, before);
        QFETCH(int, cut);
        QFETCH(int, stored);
        QFETCH(bool, chartMoved);

        Fixture f([&] { before.apply(); });
        showGroup(f, group);
        // Selects the handle before the signal, as a real drag would, and before chartBefore is
        // read.
        f.chart()->selectBand(handle);
        const float chartBefore = chartCut(f, handle == 100);

        GEQ_Param drag;
        drag.freq = int16_t(freq);
        drag.index = int16_t(handle);
        // The signal is emitted by the test, so the chart's own handle does not move with it. Any
        // new frequency on the chart must therefore have been set by the page.
        emit f.chart()->valueChange(drag);

        Cuts expected = before;
        int *fields[4] = {&expected.lowCut2, &expected.highCut2, &expected.lowCut, &expected.highCut};
        *fields[cut] = stored;
        QCOMPARE(Cuts::stored(), expected);
        QCOMPARE(f.widget<QSlider>(kCut[cut].slider)->value(), stored);
        QCOMPARE(f.text(kCut[cut].edit), EffectWindows::freqText(stored));
        QCOMPARE(f.reports(), QStringList{reportText(3, kCut[cut].code, -1)});
        QCOMPARE(chartCut(f, handle == 100), chartMoved ? float(stored) : chartBefore);
    }

    // A typed cut leaves the chart's handle where it was; a later drag of the
    // other handle is still held against the stored value.
    void typedCutHoldsLaterDrag()
    {
        Fixture f;
        showGroup(f, 0);
        f.typeInto("lineEdit_Rev_HCut_V", "3000");
        QCOMPARE(effect().highCut2, 3000);
        // Record and chart now disagree, 3000 against 20000, which is what the drag below needs.
        QCOMPARE(chartCut(f, false), 20000.0f);

        f.chart()->selectBand(100);
        f.clearReports();
        GEQ_Param drag;
        drag.freq = 20000;
        drag.index = 100;
        emit f.chart()->valueChange(drag);
        // Held against the chart's 20000, the drag would have ended at the slider's maximum of
        // 8000. 3000 shows that the stored low-pass is the limit.
        QCOMPARE(effect().lowCut2, 3000);
        QCOMPARE(effect().highCut2, 3000);
        // The handles may meet but not cross on the chart, whichever value the low-pass handle has
        // by then.
        QVERIFY(chartCut(f, true) <= chartCut(f, false));
        QCOMPARE(chartCut(f, true), 3000.0f);
        QCOMPARE(f.reports(), QStringList{reportText(3, 5, -1)});
    }

    // ---- parameter rows ----

    void paramRows_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("slider");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("container");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("labelText");
        // Index into effectParams, which is not the row number for rows 1 to 7: row 3 is kept in
        // byte 5 and row 6 in byte 1. Each of the bytes 0 to 21 is used by exactly one row.
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("pageStep");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("shown");

        struct Row
        {
            const char *slider, *edit, *container, *label, *text;
            int byte, min, max, pageStep;
            bool shown;
        };
        // The array position is the row number. Three rows leave the range 0 to 100: row 1 starts
        // at 1, row 20 ends at 5 and row 21 ends at 4.
        const Row rows[22] = {
            {"H_Slider_Echo_A_Rep", "lineEdit_Echo_A_Rep_V", "widget_17", "label_Echo_A_Rep_N", "回声音量", 0, 0, 100, 1, true},
            {"H_Slider_Echo_A_Dly", "lineEdit_Echo_A_Dly_V", "widget_18", "label_Echo_A_Dly_N", "回声延时", 2, 1, 100, 1, true},
            {"H_Slider_Echo_A_Vol", "lineEdit_Echo_A_Vol_V", "widget_19", "label_Echo_A_Vol_N", "回声次数", 4, 0, 100, 1, true},
            {"H_Slider_Echo_B_Vol", "lineEdit_Echo_B_Vol_V", "widget_20", "label_Echo_B_Vol_N", "回声左延时", 5, 0, 100, 1, true},
            {"H_Slider_Echo_B_HCut", "lineEdit_Echo_B_HCut_V", "widget_21", "label_Echo_B_HCut_N", "回声右延时", 6, 0, 100, 1, true},
            {"H_Slider_Echo_B_LR", "lineEdit_Echo_B_LR_V", "widget_22", "label_Echo_B_LR_N", "回声中置延时", 7, 0, 100, 1, false},
            {"H_Slider_Echo_B_Rep", "lineEdit_Echo_B_Rep_V", "widget_23", "label_Echo_B_Rep_N", "回声中置音量", 1, 0, 100, 1, false},
            {"H_Slider_Echo_B_Dly", "lineEdit_Echo_B_Dly_V", "widget_24", "label_Echo_B_Dly_N", "回声干声音量", 3, 0, 100, 1, false},
            {"H_Slider_Echo_Cen", "lineEdit_Echo_Cen", "widget_25", "label_Echo_Cen", "回声湿声音量", 8, 0, 100, 1, false},
            {"H_Slider_Echo_Rep", "lineEdit_Echo_Rep_V", "widget_2", "label_Echo_Rep_N", "混响音量", 9, 0, 100, 1, true},
            {"H_Slider_Echo_Dly", "lineEdit_Echo_Dly_V", "widget_3", "label_Echo_Dly_N", "混响延时", 10, 0, 100, 1, false},
            {"H_Slider_Echo_Vol", "lineEdit_Echo_Vol_V", "widget_5", "label_Echo_Vol_N", "混响时间", 11, 0, 100, 1, true},
            {"H_Slider_Rev_Vol", "lineEdit_Rev_Vol_V", "widget_6", "label_Rev_Vol_N", "混响回声延时", 12, 0, 100, 1, false},
            {"H_Slider_Rev_1_Time", "lineEdit_Rev_1_Time_V", "widget_7", "label_Rev_1_Time_N", "混响回声音量", 13, 0, 100, 1, false},
            {"H_Slider_Rev_2_Time", "lineEdit_Rev_2_Time_V", "widget_8", "label_Rev_2_Time_N", "混响回声速度", 14, 0, 100, 1, false},
            {"H_Slider_Rev_3_Time", "lineEdit_Rev_3_Time_V", "widget_9", "label_Rev_3_Time_N", "混响干声音量", 15, 0, 100, 1, false},
            {"H_Slider_Rev_Dly", "lineEdit_Rev_Dly_V", "widget_10", "label_Rev_Dly_N", "混响湿声音量", 16, 0, 100, 1, false},
            {"H_Slider_Rev_HCut1", "lineEdit_Rev_HCut1_V", "widget_11", "label_Rev_HCut1_N", "混响前音量", 17, 0, 100, 1, false},
            {"H_Slider_Rev_HCut2", "lineEdit_Rev_HCut2_V", "widget_12", "label_Rev_HCut2_N", "混响后音量", 18, 0, 100, 1, false},
            {"H_Slider_Rev_Delay", "lineEdit_Rev_Delay", "widget_29", "label_Rev_Delay", "混响高频衰减", 19, 0, 100, 10, true},
            {"H_Slider_Rev_Vol_2", "lineEdit_Rev_Vol", "widget_28", "label_Rev_Vol_2", "混响深度", 20, 0, 5, 10, false},
            {"H_Slider_Rev_Speed", "lineEdit_Rev_Speed", "widget_27", "label_Rev_Speed", "混响类型", 21, 0, 4, 10, false},
        };
        // The row number alone decides the report code: 33 up to row 8, 34 from row 9. Widget
        // names are no guide, since rows 9 to 11 are named Echo but report 34.
        for (int row = 0; row < 22; ++row) {
            const Row &r = rows[row];
            QTest::addRow("row %d", row)
                << row << r.slider << r.edit << r.container << r.label << QString::fromUtf8(r.text)
                << r.byte << r.min << r.max << r.pageStep << (row < 9 ? 33 : 34) << r.shown;
        }
    }

    // The form's range of each row, its label, and what the refresh shows.
    void paramRowRefresh_data() { paramRows_data(); }
    void paramRowRefresh()
    {
        QFETCH(int, row);
        QFETCH(QString, slider);
        QFETCH(QString, edit);
        QFETCH(QString, container);
        QFETCH(QString, label);
        QFETCH(QString, labelText);
        QFETCH(int, byte);
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(int, pageStep);
        QFETCH(bool, shown);

        // A value inside each row's range that mostly differs from row to row: row 0 gets 1, row 9
        // gets 10, row 20 gets 5 instead of 21.
        const int value = qMin(row + 1, max);
        Fixture f([&] { effect().effectParams[byte] = uint8_t(value); });
        auto *s = f.widget<QSlider>(slider);
        QCOMPARE(f.page->getQSliderParamObj(row), s);
        QCOMPARE(f.page->getLineEditObj(row)->objectName(), edit);
        QCOMPARE(s->minimum(), min);
        QCOMPARE(s->maximum(), max);
        QCOMPARE(s->pageStep(), pageStep);
        QCOMPARE(f.widget<QLabel>(label)->text(), labelText);

        QCOMPARE(s->value(), value);
        QCOMPARE(f.text(edit), QString::number(value));
        // isHidden() tells whether the widget itself was hidden, not whether it is on screen.
        // Container and slider are checked separately because hiding the container alone would not
        // set the slider's flag.
        QCOMPARE(f.widget(container)->isHidden(), !shown);
        QCOMPARE(s->isHidden(), !shown);
        QCOMPARE(f.reports(), QStringList{});
    }

    // Moving a row's slider stores its byte, and only that byte, and reports
    // the row's block; also at the ends of the range.
    void paramRowSlider_data() { paramRows_data(); }
    void paramRowSlider()
    {
        QFETCH(int, row);
        QFETCH(QString, slider);
        QFETCH(QString, edit);
        QFETCH(int, byte);
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(int, code);

        // Starting at min + 1 makes the moves to max and then to min both real changes, without
        // which the slider would signal nothing.
        Fixture f([&] { effect().effectParams[byte] = uint8_t(min + 1); });
        auto *s = f.widget<QSlider>(slider);
        QCOMPARE(f.page->getQSliderParamObj(row), s);
        for (int value : {max, min}) {
            f.clearReports();
            // Taken afresh before each move, so the comparison covers the whole block and any
            // other byte written along the way fails it.
            const QByteArray expected = withEffectByte(paramBytes(), byte, value);
            s->setValue(value);
            QCOMPARE(paramBytes(), expected);
            QCOMPARE(f.text(edit), QString::number(value));
            QCOMPARE(f.reports(), QStringList{reportText(3, code, -1)});
        }
    }

    // A typed value is parsed and held to the row's range, also on the
    // hidden rows 13, 14 and 15; an unchanged text reports again.
    void paramRowTyped_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored");

        // Maxima by row, repeated from the form because this table does not use paramRows_data.
        const int maxOf[22] = {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100,
                               100, 100, 100, 100, 100, 100, 100, 100, 100, 5, 4};
        for (int row = 0; row < 22; ++row) {
            const int min = row == 1 ? 1 : 0;
            // The smallest maximum is 4, so 3 is stored unchanged on every row, while 150 is cut
            // to 100, 5 or 4.
            QTest::addRow("row %d typed 3", row) << row << "3" << qMin(3, maxOf[row]);
            QTest::addRow("row %d typed 150", row) << row << "150" << maxOf[row];
            // Unreadable text gives the row's minimum, which is 1 on row 1 and 0 elsewhere.
            QTest::addRow("row %d typed abc", row) << row << "abc" << min;
        }
        // 2 would be within range, so storing 0 shows that a decimal is not cut down to its whole
        // part.
        QTest::newRow("row 9 typed 2.5") << 9 << "2.5" << 0;
        // The sign counts: 7 would be within range, but -7 is raised to 0.
        QTest::newRow("row 0 typed -7") << 0 << "-7" << 0;
        QTest::newRow("row 11 typed with text") << 11 << "time 40 ms" << 40;
        QTest::newRow("row 13 typed 77") << 13 << "77" << 77;
        QTest::newRow("row 14 typed 100") << 14 << "100" << 100;
        QTest::newRow("row 15 typed 9") << 15 << "9" << 9;
    }
    void paramRowTyped()
    {
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(int, stored);

        Fixture f;
        QLineEdit *edit = f.page->getLineEditObj(row);
        const QByteArray before = paramBytes();
        f.typeInto(edit->objectName(), typed);

        // The position comes from the program's own row mapping here; paramRowSlider checks the
        // same rows against written-out byte numbers.
        QCOMPARE(paramBytes(), withEffectByte(before, AllData::effectRowByte(row), stored));

        QCOMPARE(f.page->getQSliderParamObj(row)->value(), stored);
        QCOMPARE(edit->text(), QString::number(stored));
        const QString report = reportText(3, row < 9 ? 33 : 34, -1);
        QCOMPARE(f.reports(), QStringList{report});

        QTest::keyClick(edit, Qt::Key_Return);
        // The reports are not cleared in between, so both confirmations are listed. The extra
        // parentheses keep the macro from splitting its argument at the comma.
        QCOMPARE(f.reports(), (QStringList{report, report}));
    }

    // While the page writes its own widgets nothing is reported.
    void refreshReportsNothing()
    {
        Fixture f([] {
            for (int k = 0; k < kEffectParamCount; ++k)
                effect().effectParams[k] = uint8_t(k + 2);
            effect().lowCut = 300;
            effect().highCut2 = 9000;
        });
        const QByteArray before = paramBytes();
        // Repeated because a first refresh may change widgets while later ones find them already
        // set; neither case may report.
        for (int i = 0; i < 3; ++i)
            f.page->updateData();
        QCOMPARE(f.reports(), QStringList{});
        QCOMPARE(paramBytes(), before);
        QCOMPARE(f.text("lineEdit_Echo_LCut_V"), QString("300HZ"));
        QCOMPARE(f.text("lineEdit_Rev_HCut_V"), QString("9.0KHZ"));
    }
};

// Provides main() with the application object that widgets need. The class is declared in a source
// file, so its generated moc code has to be included after it.
QTEST_MAIN(TestEffectRows)
#include "tst_effect_rows.moc"
