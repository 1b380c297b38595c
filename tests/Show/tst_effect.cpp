// The effect page's two equaliser groups on one chart: where each page band
// is stored and drawn, the switch of the chart between the groups, the bypass
// byte both groups share, and the refresh.

#include "PageFixture.h"

#include "DSlider.h"
#include "EffectWindows.h"

#include <QLabel>
#include <QSlider>
#include <QToolButton>
#include <QTranslator>

#include <utility>

namespace {

// The page with its protected getters in reach.
class EffectProbe : public EffectWindows
{
public:
    explicit EffectProbe(QWidget *parent) : EffectWindows(parent) {}
    using EffectWindows::numToLineEdit_F;
    using EffectWindows::numToLineEdit_G;
    using EffectWindows::numToLineEdit_Q;
    using EffectWindows::numToSlider_G;
    using EffectWindows::numToToolBtn_S;
};

using Fixture = PageFixture<EffectProbe>;

// Holds page bands 0 to 2; reverb() holds bands 3 to 5. Both give references into the live
// parameter block, so a test can change a record behind the page's back.
ChannelParam &echo() { return AllData::params.channels[2]; }
ChannelParam &reverb() { return AllData::params.channels[5]; }

// Reads the bypass state from the button's look. The colour is matched as text, so writing the
// same colour with other spacing makes this false.
bool bypassStyled(const Fixture &f)
{
    return f.widget<QToolButton>("toolButton_EqSw")->styleSheet().contains("rgb(41, 41, 252)");
}

// Tells whether a filter type button is highlighted, again by a piece of its style sheet, matched
// with its odd spacing.
bool markedType(const Fixture &f, const QString &button)
{
    return f.widget<QToolButton>(button)->styleSheet().contains("62 , 255");
}

// Used to bring a control's group onto the chart before the step under test. The release follows
// so that no button stays held for later events.
void press(QWidget *w)
{
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data first to fill its rows.
// Most tests build a fresh Fixture, which resets the parameter block and the chart selection they
// share, so none depends on what ran before it.
class TestEffect : public QObject
{
    Q_OBJECT

private slots:
    // Each page band: every kind of band edit lands in the band's record and
    // slot, reports the page band, and shows on the chart band of its group,
    // whichever group the chart showed before (keyboard edits included).
    void bandEdits_data()
    {
        QTest::addColumn<int>("band");
        QTest::addColumn<int>("record");
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("chartBand");
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("edit"); // slider, gain, freq, q, type

        const QStringList kinds = {"slider", "gain", "freq", "q", "type"};
        // Bands 0 to 2 belong to echo (record 2, group 1), 3 to 5 to reverb (record 5, group 0).
        // Band 4, for instance, gives record 5, slot 1, chart band 1, group 0. With five kinds of
        // edit this makes 30 rows.
        for (int band = 0; band < 6; ++band) {
            for (const QString &kind : kinds) {
                QTest::addRow("band %d %s", band, qPrintable(kind))
                    << band << (band < 3 ? 2 : 5) << band % 3 << band % 3
                    << (band < 3 ? 1 : 0) << kind;
            }
        }
    }
    // Makes one edit through the widget a user would touch, then looks for it in the record, on
    // the page's controls and on the chart. The checks after the branches hold for every kind of
    // edit.
    void bandEdits()
    {
        QFETCH(int, band);
        QFETCH(int, record);
        QFETCH(int, slot);
        QFETCH(int, chartBand);
        QFETCH(int, group);
        QFETCH(QString, edit);

        // Start on the other group, so that the edit has to bring its own.
        Fixture f;
        press(f.widget(group == 1 ? "lineEdit_f4" : "lineEdit_f1"));
        QCOMPARE(f.page->shownGroup(), 1 - group);
        // A copy of the other group's whole record, compared at the end to show that the edit did
        // not spill into it.
        const QByteArray otherRecord(reinterpret_cast<const char *>(&f.rec(record == 2 ? 5 : 2)),
                                     sizeof(ChannelParam));
        // Widget names count from 1, so band 4 is edited in lineEdit_f5.
        const QString n = QString::number(band + 1);
        ChannelParam &rec = f.rec(record);

        if (edit == "slider") {
            // Stored gains are steps of 0.2 dB with 90 as 0 dB: 105 is (105 - 90) / 5 = +3.0 dB.
            f.widget<DSlider>("verticalSlider_f" + n)->setValue(105);
            QCOMPARE(int(rec.bandGain[slot]), 105);
            QCOMPARE(f.text("lineEdit_gain" + n), QString("+3.0dB"));
            QCOMPARE(f.chart()->getParams().gain[chartBand], 3.0f);
        } else if (edit == "gain") {
            // The way back from text to storage: -4.2 * 5 + 90 = 69.
            f.typeInto("lineEdit_gain" + n, "-4.2");
            QCOMPARE(int(rec.bandGain[slot]), 69);
            QCOMPARE(f.widget<DSlider>("verticalSlider_f" + n)->value(), 69);
            QCOMPARE(f.chart()->getParams().gain[chartBand], -4.2f);
        } else if (edit == "freq") {
            // Typed with a unit and a space: the number has to be picked out and the text written
            // back in the page's own form.
            f.typeInto("lineEdit_f" + n, "1000 Hz");
            QCOMPARE(rec.bandFreq[slot], 1000);
            QCOMPARE(f.text("lineEdit_f" + n), QString("1000Hz"));
            QCOMPARE(f.chart()->getParams().freq[chartBand], 1000.0f);
        } else if (edit == "q") {
            f.typeInto("lineEdit_q" + n, "2.5");
            // Q is stored in tenths, so 2.5 becomes 25.
            QCOMPARE(int(rec.bandQ[slot]), 25);
            QCOMPARE(f.text("lineEdit_q" + n), QString("2.5"));
            QCOMPARE(f.chart()->getParams().q[chartBand], 2.5f);
        } else {
            f.widget<QToolButton>("toolButton_HS" + n)->click();
            QCOMPARE(int(rec.bandType[slot]), 2);
            QVERIFY(markedType(f, "toolButton_HS" + n));
            // The type buttons exclude each other: the peak button, marked at the start-up
            // defaults, must lose its mark.
            QVERIFY(!markedType(f, "toolButton_p" + n));
            QCOMPARE(f.chart()->getParams().type[chartBand], 2);
        }

        // Comparing the whole list also catches a second report of the same edit. The index is the
        // page band 0 to 5, not the slot in the record.
        QCOMPARE(f.reports(), QStringList{reportText(3, 4, band)});
        QCOMPARE(f.page->shownGroup(), group);
        QCOMPARE(sharedChartSelection(), chartBand);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(&f.rec(record == 2 ? 5 : 2)),
                            sizeof(ChannelParam)),
                 otherRecord);
    }

    // A drag on the chart belongs to the group it shows.
    void chartBandDrag_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("band");

        // The chart numbers its bands 0 to 2 in either group; reverb's page bands lie 3 higher, so
        // its index 2 is band 5.
        QTest::newRow("echo 0") << 1 << 0 << 0;
        QTest::newRow("echo 2") << 1 << 2 << 2;
        QTest::newRow("reverb 0") << 0 << 0 << 3;
        QTest::newRow("reverb 1") << 0 << 1 << 4;
        QTest::newRow("reverb 2") << 0 << 2 << 5;
    }
    void chartBandDrag()
    {
        QFETCH(int, group);
        QFETCH(int, index);
        QFETCH(int, band);

        Fixture f;
        // Nothing in the drag names a group, so the group shown is all that can decide which
        // record is written.
        press(f.widget(group == 1 ? "lineEdit_f1" : "lineEdit_f4"));
        GEQ_Param drag;
        drag.gain = -3.0f;
        drag.q = 1.5f;
        drag.freq = 440;
        drag.index = int16_t(index);
        // The chart's signal is emitted directly, which stands for a mouse drag and gives exact
        // values.
        emit f.chart()->valueChange(drag);

        const ChannelParam &rec = f.rec(band < 3 ? 2 : 5);
        // -3.0 dB is stored as 90 - 15 = 75, and a Q of 1.5 as 15.
        QCOMPARE(int(rec.bandGain[index]), 75);
        QCOMPARE(int(rec.bandQ[index]), 15);
        QCOMPARE(rec.bandFreq[index], 440);
        const QString n = QString::number(band + 1);
        QCOMPARE(f.text("lineEdit_gain" + n), QString("-3.0dB"));
        QCOMPARE(f.text("lineEdit_f" + n), QString("440Hz"));
        QCOMPARE(f.text("lineEdit_q" + n), QString("1.5"));
        QCOMPARE(f.widget<DSlider>("verticalSlider_f" + n)->value(), 75);
        QCOMPARE(f.reports(), QStringList{reportText(3, 4, band)});
    }

    void chartIgnoresOtherIndexes()
    {
        Fixture f;
        const QByteArray before = paramBytes();
        GEQ_Param drag;
        drag.freq = 500;
        // 3 is the first index past a group's three bands; 150 lies between 100 and 200, the
        // numbers that groupSwitch() expects for the high-pass and the low-pass.
        drag.index = 3;
        emit f.chart()->valueChange(drag);
        drag.index = 150;
        emit f.chart()->valueChange(drag);
        QCOMPARE(paramBytes(), before);
        QCOMPARE(f.reports(), QStringList{});
    }

    // A press on a control of a group shows that group on the chart, rebuilt
    // from the records, and selects the control's item.
    void groupSwitch_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("selection");

        // The selection is 0 to 2 for a band within its group, 100 for the high-pass and 200 for
        // the low-pass. lineEdit_q5 is page band 4, hence reverb's band 1.
        QTest::newRow("reverb Q edit") << "lineEdit_q5" << 0 << 1;
        QTest::newRow("reverb gain slider") << "verticalSlider_f4" << 0 << 0;
        QTest::newRow("reverb type button") << "toolButton_LS6" << 0 << 2;
        QTest::newRow("reverb high-pass edit") << "lineEdit_Rev_LCut_V" << 0 << 100;
        QTest::newRow("reverb low-pass slider") << "H_Slider_Rev_HCut" << 0 << 200;
        QTest::newRow("echo gain edit") << "lineEdit_gain2" << 1 << 1;
        QTest::newRow("echo type button") << "toolButton_HS3" << 1 << 2;
        QTest::newRow("echo high-pass slider") << "H_Slider_Echo_LCut" << 1 << 100;
        QTest::newRow("echo low-pass slider") << "H_Slider_Echo_HCut" << 1 << 200;
    }
    void groupSwitch()
    {
        QFETCH(QString, control);
        QFETCH(int, group);
        QFETCH(int, selection);

        // All four cuts are kept in record 2: lowCut and highCut for echo, lowCut2 and highCut2
        // for reverb. The values all differ, so a mixed-up pair shows.
        Fixture f([] {
            echo().lowCut = 100;
            echo().highCut = 9000;
            echo().lowCut2 = 300;
            echo().highCut2 = 6000;
            echo().bandGain[1] = 100;
            reverb().bandGain[1] = 60;
        });
        // From the other group, with records the chart has not seen yet.
        press(f.widget(group == 1 ? "lineEdit_f4" : "lineEdit_f1"));
        // Changed without telling the page. A chart still on the old records would show 100 as
        // +2.0 dB and 60 as -6.0 dB, instead of the +4.0 and -8.0 expected below.
        echo().bandGain[1] = 110;
        reverb().bandGain[1] = 50;
        const QByteArray before = paramBytes();

        // A left press on a slider's groove would page it; the right button
        // moves no slider and is a press all the same.
        QWidget *target = f.widget(control);
        // No release follows: the press alone has to switch the group.
        QTest::mousePress(target, qobject_cast<QSlider *>(target) ? Qt::RightButton : Qt::LeftButton);

        QCOMPARE(f.page->shownGroup(), group);
        QCOMPARE(sharedChartSelection(), selection);
        const EqCurveParams curve = f.chart()->getParams();
        QCOMPARE(curve.hpfType, 6);
        QCOMPARE(curve.lpfType, 6);
        QCOMPARE(curve.bandCount, 3);
        QVERIFY(f.chart()->usesAltCutRange());
        if (group == 1) {
            // Each group brings its own cut range; the first and third numbers equal the start
            // values of its two cut sliders in formBeforeRefresh().
            QCOMPARE(f.chart()->altCutRange(), (QVector<int>{20, 1001, 4000, 18000}));
            QCOMPARE(curve.hpfFreq, 100.0f);
            QCOMPARE(curve.lpfFreq, 9000.0f);
            QCOMPARE(curve.gain[1], 4.0f);
        } else {
            QCOMPARE(f.chart()->altCutRange(), (QVector<int>{20, 8000, 1001, 20000}));
            QCOMPARE(curve.hpfFreq, 300.0f);
            QCOMPARE(curve.lpfFreq, 6000.0f);
            QCOMPARE(curve.gain[1], -8.0f);
        }
        // Looking at the other group is no edit, so it must neither write to the block nor report.
        QCOMPARE(paramBytes(), before);
        QCOMPARE(f.reports(), QStringList{});
    }

    // The pressed control still receives its press.
    void pressReachesControl()
    {
        Fixture f;
        f.page->show();
        // Keyboard focus exists only in an active window, so the page has to be on screen and
        // active before the click.
        QVERIFY(QTest::qWaitForWindowExposed(f.page.get()));
        f.page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.page.get()));
        auto *edit = f.widget<QLineEdit>("lineEdit_q5");
        QVERIFY(!edit->hasFocus());
        QTest::mouseClick(edit, Qt::LeftButton);
        QCOMPARE(f.page->shownGroup(), 0);
        // Polled, because focus may arrive only after further events are handled.
        QTRY_VERIFY(edit->hasFocus());

        // Closing the page in the middle of an edit loses the focus quietly.
        const QByteArray before = paramBytes();
        // setText() commits nothing by itself. If losing the focus on destruction counted as
        // finishing the edit, a Q of 70 would land in the record.
        edit->setText("7");
        // Destroys the page together with its widgets, so edit must not be used from here on.
        f.page.reset();
        QCOMPARE(paramBytes(), before);
    }

    // The device gets record 2's bypass byte for both groups, so both groups
    // show that byte; record 5's own byte is left as it is.
    void bypassSharedByGroups_data()
    {
        QTest::addColumn<int>("group");
        QTest::newRow("echo shown") << 1;
        QTest::newRow("reverb shown") << 0;
    }
    void bypassSharedByGroups()
    {
        QFETCH(int, group);

        // Reverb's own byte is on while echo's is off, so a page that read record 5 would show the
        // bypass right away.
        Fixture f([] { reverb().eqSwitch = 1; });
        press(f.widget(group == 1 ? "lineEdit_gain1" : "lineEdit_gain4"));
        f.page->updateData();
        QVERIFY(!bypassStyled(f));
        QVERIFY(f.chart()->isEqEnabled());

        f.widget<QToolButton>("toolButton_EqSw")->click();
        // The click turns record 2's byte on. Record 5's was 1 beforehand and stays so.
        QCOMPARE(int(echo().eqSwitch), 1);
        QCOMPARE(int(reverb().eqSwitch), 1);
        QCOMPARE(f.reports(), QStringList{reportText(3, 4, 0)});
        QVERIFY(bypassStyled(f));
        // The chart's flag is the inverse of the byte: bypass on means the equaliser curve is off.
        QVERIFY(!f.chart()->isEqEnabled());

        // A refresh and a switch to the other group keep showing record 2's byte.
        f.page->updateData();
        QVERIFY(bypassStyled(f));
        QVERIFY(!f.chart()->isEqEnabled());
        press(f.widget(group == 1 ? "lineEdit_gain4" : "lineEdit_gain1"));
        QVERIFY(!f.chart()->isEqEnabled());

        f.clearReports();
        // Now the two bytes disagree the other way round: a click that toggled record 5's byte
        // would turn the bypass on instead of off.
        reverb().eqSwitch = 0;
        f.widget<QToolButton>("toolButton_EqSw")->click();
        QCOMPARE(int(echo().eqSwitch), 0);
        QCOMPARE(int(reverb().eqSwitch), 0);
        f.page->updateData();
        QVERIFY(!bypassStyled(f));
        QVERIFY(f.chart()->isEqEnabled());
        QCOMPARE(f.reports(), QStringList{reportText(3, 4, 0)});
    }

    // The reset button only sends its request, with -1 in place of a band; the parameter block
    // keeps its values.
    void resetReportsOnce()
    {
        Fixture f;
        const QByteArray before = paramBytes();
        f.widget<QToolButton>("toolButton_reset")->click();
        QCOMPARE(f.reports(), QStringList{reportText(3, 16, -1)});
        QCOMPARE(paramBytes(), before);
    }

    // The refresh rewrites every band, cut and row from the records, keeps the
    // group shown, clears the selection and reports nothing.
    void refresh()
    {
        // Every value here is off its default, spread over both records and several slots, so that
        // a row the refresh skips or takes from the wrong record stands out.
        Fixture f([] {
            echo().bandGain[0] = 180;
            echo().bandFreq[2] = 2000;
            echo().bandType[1] = 1;
            reverb().bandQ[0] = 55;
            reverb().bandType[2] = 2;
            reverb().bandType[0] = 7; // not a filter type: no button marked
            echo().lowCut2 = 500;
            echo().highCut = 12000;
        });
        // Shows reverb and selects its band 1, so the refresh has a group to keep and a selection
        // to clear.
        press(f.widget("lineEdit_gain5"));
        f.page->updateData();

        QCOMPARE(f.page->shownGroup(), 0);
        QCOMPARE(sharedChartSelection(), -1);
        QCOMPARE(f.chart()->getParams().q[0], 5.5f);
        // Reverb's high-pass comes from record 2, as lowCut2.
        QCOMPARE(f.chart()->getParams().hpfFreq, 500.0f);
        QCOMPARE(f.text("lineEdit_gain1"), QString("+18.0dB"));
        QCOMPARE(f.widget<DSlider>("verticalSlider_f1")->value(), 180);
        QCOMPARE(f.text("lineEdit_f3"), QString("2000Hz"));
        QCOMPARE(f.text("lineEdit_q4"), QString("5.5"));
        // Not set above: a start-up default, which shows that untouched bands are filled in too.
        QCOMPARE(f.text("lineEdit_f6"), QString("210Hz"));
        QCOMPARE(f.text("lineEdit_Rev_LCut_V"), QString("500HZ"));
        // From the kilohertz range on, cuts are shown with one decimal: 12000 reads 12.0KHZ, while
        // 500 stays in HZ.
        QCOMPARE(f.text("lineEdit_Echo_HCut_V"), QString("12.0KHZ"));
        QCOMPARE(f.widget<QSlider>("H_Slider_Echo_HCut")->value(), 12000);

        // Types 0, 1 and 2 mark the p, LS and HS button. Row 4 is missing, because reverb's band 0
        // has type 7.
        const QStringList marked = {"toolButton_p1", "toolButton_LS2", "toolButton_p3",
                                    "toolButton_p5", "toolButton_HS6"};
        for (int n = 1; n <= 6; ++n) {
            // All 18 buttons are checked, so a mark left on a wrong one fails as well as a missing
            // one.
            for (const char *type : {"toolButton_p", "toolButton_LS", "toolButton_HS"}) {
                const QString name = type + QString::number(n);
                QCOMPARE(markedType(f, name), marked.contains(name));
            }
        }
        QCOMPARE(f.reports(), QStringList{});
    }

    // Right after construction the page shows the form: all rows, start values.
    void formBeforeRefresh()
    {
        resetParams();
        // Built without the fixture, whose constructor refreshes the page and would hide the
        // form's start values.
        EffectWindows page(nullptr);
        QCOMPARE(page.objectName(), QString("EffectWindows"));
        QCOMPARE(page.shownGroup(), 1);
        for (const char *name : {"H_Slider_Echo_A_Rep", "H_Slider_Rev_Speed", "H_Slider_Echo_Cen"}) {
            auto *s = page.findChild<QSlider *>(name);
            QCOMPARE(s->value(), 0);
            // isHidden() rather than isVisible(): the page itself is not shown, so no child is
            // visible, but only a row hidden on purpose reports hidden.
            QVERIFY(!s->isHidden());
        }
        QCOMPARE(page.findChild<QSlider *>("H_Slider_Echo_A_Dly")->value(), 1);
        QCOMPARE(page.findChild<QSlider *>("H_Slider_Echo_LCut")->value(), 20);
        QCOMPARE(page.findChild<QSlider *>("H_Slider_Echo_HCut")->value(), 4000);
        QCOMPARE(page.findChild<QSlider *>("H_Slider_Rev_LCut")->value(), 20);
        QCOMPARE(page.findChild<QSlider *>("H_Slider_Rev_HCut")->value(), 1001);
        for (int n = 1; n <= 6; ++n) {
            auto *s = page.findChild<DSlider *>("verticalSlider_f" + QString::number(n));
            QCOMPARE(s->value(), 0);
            // The range 0 to 180 covers -18 to +18 dB.
            QCOMPARE(s->maximum(), 180);
        }
        auto *rowOne = page.findChild<QLineEdit *>("lineEdit_Echo_A_Dly_V");
        auto *rowTen = page.findChild<QLineEdit *>("lineEdit_Echo_Dly_V");
        QVERIFY(rowOne->isReadOnly());
        QCOMPARE(rowOne->focusPolicy(), Qt::NoFocus);
        QVERIFY(rowTen->isReadOnly());
        QCOMPARE(rowTen->focusPolicy(), Qt::TabFocus);
        QVERIFY(!page.findChild<QLineEdit *>("lineEdit_Echo_Rep_V")->isReadOnly());
        QCOMPARE(page.findChild<QWidget *>("widget_26")->maximumHeight(), 250);
        QCOMPARE(page.findChild<QWidget *>("widget_EQ_View")->minimumHeight(), 200);
        // The page's own texts replace the form's.
        QCOMPARE(page.findChild<QLabel *>("label_Rev_LCut_N")->text(), QString("混响高通:"));
        QCOMPARE(page.findChild<QLabel *>("label_Echo_HCut_N")->text(), QString("回声低通"));
        QCOMPARE(page.findChild<QLabel *>("label_Q_2")->text(), QString("Q值："));
        QCOMPARE(page.findChild<QToolButton *>("toolButton_EqSw")->text(), QString("EQ-直通"));
        QCOMPARE(page.findChild<QToolButton *>("toolButton_reset")->text(), QString("EQ-复位"));
        QCOMPARE(page.findChild<QToolButton *>("toolButton_LS4")->text(), QString("LS"));
    }

    // The page's texts follow the language through the shared context.
    void catalogues_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("chinese");
        QTest::addColumn<QString>("english");

        struct Row
        {
            const char *object, *source, *chinese, *english;
        };
        // Source is the text without a catalogue. It differs from the Chinese one only in the two
        // echo cut labels, which gain a colon, so those rows prove that the Chinese catalogue is
        // applied.
        const Row rows[] = {
            {"label_gain", "增益：", "增益：", "Gain:"},
            {"label_Q_2", "Q值：", "Q值：", "Q:"},
            {"label_Rev_LCut_N", "混响高通:", "混响高通:", "REV-HP:"},
            {"label_Rev_HCut_N", "混响低通:", "混响低通:", "REV-LP:"},
            {"label_Echo_LCut_N", "回声高通", "回声高通：", "Echo-HP:"},
            {"label_Echo_HCut_N", "回声低通", "回声低通：", "Echo-LP:"},
            {"label_Echo_A_Rep_N", "回声音量", "回声音量", "Echo Vol"},
            {"label_Echo_B_Vol_N", "回声左延时", "回声左延时", "Echo DelayL"},
            {"label_Echo_Dly_N", "混响延时", "混响延时", "REV Dly"},
            {"label_Rev_Delay", "混响高频衰减", "混响高频衰减", "Rev HighDamp"},
            {"label_Rev_Speed", "混响类型", "混响类型", "Rev MatType"},
            {"toolButton_reset", "EQ-复位", "EQ-复位", "EQ-Reset"},
            {"toolButton_EqSw", "EQ-直通", "EQ-直通", "EQ-BYPASS"},
            {"toolButton_LS5", "LS", "LS", "LS"},
        };
        for (const Row &r : rows) {
            QTest::newRow(r.object) << QString(r.object) << QString::fromUtf8(r.source)
                                    << QString::fromUtf8(r.chinese) << QString::fromUtf8(r.english);
        }
    }
    void catalogues()
    {
        QFETCH(QString, object);
        QFETCH(QString, source);
        QFETCH(QString, chinese);
        QFETCH(QString, english);

        Fixture f;
        QWidget *w = f.widget(object);
        // The rows name only labels and tool buttons, so whatever is not a label is read as a
        // button.
        auto shown = [w] {
            if (auto *label = qobject_cast<QLabel *>(w))
                return label->text();
            return qobject_cast<QToolButton *>(w)->text();
        };
        QCOMPARE(shown(), source);
        for (const auto &[file, expected] : {std::make_pair(":/language/ch.qm", chinese),
                                             std::make_pair(":/language/en.qm", english)}) {
            QTranslator translator;
            QVERIFY(translator.load(file));
            QVERIFY(QCoreApplication::installTranslator(&translator));
            // Installing a translator reaches the widgets through posted language-change events,
            // so the texts change only once these are processed.
            QCoreApplication::processEvents();
            QCOMPARE(shown(), expected);
            // Removed before the local translator goes out of scope; the text has to fall back to
            // the source before the next catalogue is tried.
            QCoreApplication::removeTranslator(&translator);
            QCoreApplication::processEvents();
            QCOMPARE(shown(), source);
        }
        QCOMPARE(f.reports(), QStringList{});
    }

    // Out of range, every getter names itself and answers with the first widget
    // of its family.
    void gettersOutOfRange_data()
    {
        QTest::addColumn<QString>("getter");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("widget");

        // The whole debug line is matched, so the bracketed number and the class name count as
        // fixed text, including SubwooferWindows for getters called on this page.
        const QString prefix = "[ Show/effectwindows ] [ %1 ] %2 %3";
        // Six bands with three types give buttons 0 to 17, so 18 is the first number past the end.
        QTest::newRow("type button 18") << "button" << 18
            << prefix.arg(401).arg("EffectWindows::numToToolBtn_S Error:").arg(18) << "toolButton_p1";
        QTest::newRow("gain slider 6") << "slider" << 6
            << prefix.arg(373).arg("EffectWindows::numToSlider_G Error:").arg(6) << "verticalSlider_f1";
        QTest::newRow("gain edit -1") << "gain" << -1
            << prefix.arg(325).arg("EffectWindows::numToLineEdit_G Error:").arg(-1) << "lineEdit_gain1";
        QTest::newRow("freq edit 6") << "freq" << 6
            << prefix.arg(357).arg("EffectWindows::numToLineEdit_F Error:").arg(6) << "lineEdit_f1";
        QTest::newRow("Q edit 7") << "q" << 7
            << prefix.arg(341).arg("EffectWindows::numToLineEdit_Q Error:").arg(7) << "lineEdit_q1";
        QTest::newRow("cut slider 4") << "cutSlider" << 4
            << prefix.arg(1155).arg("SubwooferWindows::getQSliderCutObj Error:").arg(4) << "H_Slider_Rev_LCut";
        QTest::newRow("cut edit -1") << "cutEdit" << -1
            << prefix.arg(1234).arg("SubwooferWindows::getCutEditObj Error:").arg(-1) << "lineEdit_Rev_LCut_V";
        QTest::newRow("row edit 22") << "rowEdit" << 22
            << prefix.arg(1220).arg("SubwooferWindows::getLineEditObj Error:").arg(22) << "lineEdit_Echo_A_Rep_V";
        QTest::newRow("row slider -5") << "rowSlider" << -5
            << prefix.arg(1188).arg("SubwooferWindows::getQSliderParamObj Error:").arg(-5) << "H_Slider_Echo_A_Rep";
    }
    void gettersOutOfRange()
    {
        QFETCH(QString, getter);
        QFETCH(int, index);
        QFETCH(QString, message);
        QFETCH(QString, widget);

        Fixture f;
        // Has to stand before the call. The test also fails if the announced message never comes.
        QTest::ignoreMessage(QtDebugMsg, qPrintable(message));
        QObject *got = nullptr;
        if (getter == "button")
            got = f.page->numToToolBtn_S(index);
        else if (getter == "slider")
            got = f.page->numToSlider_G(index);
        else if (getter == "gain")
            got = f.page->numToLineEdit_G(index);
        else if (getter == "freq")
            got = f.page->numToLineEdit_F(index);
        else if (getter == "q")
            got = f.page->numToLineEdit_Q(index);
        else if (getter == "cutSlider")
            got = f.page->getQSliderCutObj(index);
        else if (getter == "cutEdit")
            got = f.page->getCutEditObj(index);
        else if (getter == "rowEdit")
            got = f.page->getLineEditObj(index);
        else
            got = f.page->getQSliderParamObj(index);
        // Stops the test on a null answer before objectName() would dereference it.
        QVERIFY(got);
        QCOMPARE(got->objectName(), widget);
    }

    void stepTable_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("step");
        // Numbers 0 to 15 are looked up; outside them the argument comes back unchanged, as 16 and
        // -1 show on either side.
        QTest::newRow("0") << 0 << 12;
        QTest::newRow("3") << 3 << 49;
        QTest::newRow("15") << 15 << 196;
        QTest::newRow("16") << 16 << 16;
        QTest::newRow("-1") << -1 << -1;
    }
    void stepTable()
    {
        QFETCH(int, n);
        QFETCH(int, step);
        QCOMPARE(EffectWindows::stepTable(n), step);
    }
};

// Supplies the QApplication that widgets need before it runs the tests. The include after it
// brings in the moc code, which a Q_OBJECT class declared in a source file needs there.
QTEST_MAIN(TestEffect)
#include "tst_effect.moc"
