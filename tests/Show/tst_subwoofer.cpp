// The subwoofer page's own controls: the ordered cut pair within 20..400 Hz
// from slider, text and chart handle, and the delay in tenths of a millisecond.

#include "tst_output_support.h"

#include <QSlider>

namespace {
// The live record, reported as channel 5. Being a reference, it serves both to prepare values and
// to read what the page stored.
ChannelParam &sub() { return AllData::params.channels[4]; }
using Fixture = PageFixture<SubwooferWindows>;
}

class TestSubwoofer : public QObject
{
    Q_OBJECT

private slots:
    void cutOrdering_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("low");
        // Text for all three sources; the slider and the handle convert it to a number.
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("lowBefore");
        QTest::addColumn<int>("highBefore");
        QTest::addColumn<int>("lowAfter");
        QTest::addColumn<int>("highAfter");
        QTest::addColumn<bool>("reports");

        // The edited cut stops at the other one, which itself stays put: 350 against a high cut of
        // 300 stores 300 and 300.
        QTest::newRow("low slider inside") << "slider" << true << "150" << 100 << 300 << 150 << 300 << true;
        QTest::newRow("low slider past high") << "slider" << true << "350" << 100 << 300 << 300 << 300 << true;
        QTest::newRow("high slider inside") << "slider" << false << "250" << 100 << 300 << 100 << 250 << true;
        QTest::newRow("high slider below low") << "slider" << false << "80" << 100 << 300 << 100 << 100 << true;

        // With the high cut at 400 the range and the ordering give the same limit. The next row
        // separates them: 500 is over the range, yet the result is 300, not 400.
        QTest::newRow("low text over range") << "text" << true << "500" << 100 << 400 << 400 << 400 << true;
        QTest::newRow("low text over high") << "text" << true << "500" << 100 << 300 << 300 << 300 << true;
        QTest::newRow("low text under range") << "text" << true << "10" << 100 << 300 << 20 << 300 << true;
        QTest::newRow("low text with unit") << "text" << true << "150Hz" << 100 << 300 << 150 << 300 << true;
        // Storing the same value sends nothing, unlike the delay further down.
        QTest::newRow("low text equal") << "text" << true << "100" << 100 << 300 << 100 << 300 << false;
        // The cut already stands at 20, the bottom of the range, so it stays there and no report
        // goes out.
        QTest::newRow("low text unreadable at 20") << "text" << true << "abc" << 20 << 300 << 20 << 300 << false;
        QTest::newRow("high text over range") << "text" << false << "1000" << 100 << 300 << 100 << 400 << true;
        QTest::newRow("high text under low") << "text" << false << "50" << 100 << 300 << 100 << 100 << true;

        QTest::newRow("low handle inside") << "handle" << true << "150" << 100 << 300 << 150 << 300 << true;
        QTest::newRow("low handle on high") << "handle" << true << "300" << 100 << 300 << 300 << 300 << true;
        QTest::newRow("low handle past high") << "handle" << true << "350" << 100 << 300 << 300 << 300 << true;
        QTest::newRow("high handle inside") << "handle" << false << "250" << 100 << 300 << 100 << 250 << true;
        QTest::newRow("high handle on low") << "handle" << false << "100" << 100 << 300 << 100 << 100 << true;
    }
    void cutOrdering()
    {
        QFETCH(QString, source);
        QFETCH(bool, low);
        QFETCH(QString, input);
        QFETCH(int, lowBefore);
        QFETCH(int, highBefore);
        QFETCH(int, lowAfter);
        QFETCH(int, highAfter);
        QFETCH(bool, reports);

        Fixture f([&] {
            sub().lowCut = lowBefore;
            sub().highCut = highBefore;
        });
        auto *slider = f.widget<QSlider>(low ? "horizontalSlider_Lcut" : "horizontalSlider_Hcut");
        const QString edit = low ? "lineEdit_Lcut" : "lineEdit_Hcut";

        if (source == "slider") {
            // QSlider signals only a real change, so each slider row asks for a value other than
            // the one it starts from.
            slider->setValue(input.toInt());
        } else if (source == "text") {
            f.typeInto(edit, input);
        } else {
            GEQ_Param drag;
            drag.freq = int16_t(input.toInt());
            // Index 100 is the handle of the low cut, 200 that of the high cut; band handles use
            // their band number instead.
            drag.index = low ? 100 : 200;
            emit f.chart()->valueChange(drag);
        }

        // Both cuts are compared, so an edit that pushed its neighbour along would fail as well.
        QCOMPARE(sub().lowCut, lowAfter);
        QCOMPARE(sub().highCut, highAfter);
        // The report names the edited cut, 5 for low and 6 for high, with -1 where a band edit has
        // its band index.
        QCOMPARE(f.reports(), reports ? QStringList{reportText(5, low ? 5 : 6, -1)} : QStringList{});
        const int stored = low ? lowAfter : highAfter;
        // Also when nothing changed, the box shows the stored cut.
        QCOMPARE(f.text(edit), QString("%1Hz").arg(stored));
        // A slider set to 350 has to come back to the stored 300, and text or handle edits have to
        // move it too.
        if (reports)
            QCOMPARE(slider->value(), stored);
    }

    void sliderLimits()
    {
        Fixture f;
        for (const char *name : {"horizontalSlider_Lcut", "horizontalSlider_Hcut"}) {
            QCOMPARE(f.widget<QSlider>(name)->minimum(), 20);
            QCOMPARE(f.widget<QSlider>(name)->maximum(), 400);
        }
        // Tenths of a millisecond, so 100 stands for 10.0 ms.
        QCOMPARE(f.widget<QSlider>("horizontalSlider_Delay")->minimum(), 0);
        QCOMPARE(f.widget<QSlider>("horizontalSlider_Delay")->maximum(), 100);
    }

    void cutTypesOnTheChart()
    {
        // The ends of the range are not alike: a low cut of 20 Hz turns the high-pass to type 0,
        // while a high cut of 400 Hz leaves the low-pass at type 6.
        Fixture f([] {
            sub().lowCut = 20;
            sub().highCut = 400;
        });
        Chartview *chart = f.chart();
        QCOMPARE(chart->getParams().hpfType, 0);
        QCOMPARE(chart->getParams().lpfType, 6);

        sub().lowCut = 60;
        // Writing the record does not reach the chart by itself; updateData carries it over.
        f.page->updateData();
        QCOMPARE(chart->getParams().hpfType, 6);
        QCOMPARE(chart->getParams().lpfType, 6);
        QCOMPARE(chart->getParams().hpfFreq, 60.0f);
        QCOMPARE(chart->getParams().lpfFreq, 400.0f);

        // Dragging the high-pass handle down to 20 Hz removes its section.
        GEQ_Param drag;
        drag.freq = 20;
        drag.index = 100;
        emit chart->valueChange(drag);
        QCOMPARE(sub().lowCut, 20);
        // No updateData before this check: the page's reaction to the drag has to bring the chart
        // up to date.
        QCOMPARE(chart->getParams().hpfType, 0);
    }

    void delay_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("shown");

        QTest::newRow("slider 55") << "slider" << "55" << 55 << "5.5ms";
        QTest::newRow("slider 100") << "slider" << "100" << 100 << "10.0ms";
        QTest::newRow("whole ms") << "text" << "7" << 70 << "7.0ms";
        QTest::newRow("with unit") << "text" << "7ms" << 70 << "7.0ms";
        QTest::newRow("one decimal") << "text" << "5.5" << 55 << "5.5ms";
        QTest::newRow("half ms") << "text" << "0.5" << 5 << "0.5ms";
        // The delay rounds where band gain and Q truncate: 2.56 ms is 25.6 tenths, stored as 26.
        QTest::newRow("rounded") << "text" << "2.56" << 26 << "2.6ms";
        QTest::newRow("over 10 ms") << "text" << "20" << 100 << "10.0ms";
        // Too large even for a 64-bit integer; it has to end at the upper limit like 20 does, not
        // wrap or count as unreadable.
        QTest::newRow("huge") << "text" << "99999999999999999999" << 100 << "10.0ms";
        QTest::newRow("negative") << "text" << "-3" << 0 << "0.0ms";
        // Unreadable text stores 0 here rather than keeping the old delay.
        QTest::newRow("unreadable") << "text" << "abc" << 0 << "0.0ms";
        QTest::newRow("two points") << "text" << "1.2.3" << 0 << "0.0ms";
    }
    void delay()
    {
        QFETCH(QString, source);
        QFETCH(QString, input);
        QFETCH(int, stored);
        QFETCH(QString, shown);

        // 30 is none of the expected results, so a row cannot pass with the old value left in
        // place.
        Fixture f([] { sub().delay = 30; });
        QCOMPARE(f.text("lineEdit_Delay"), QString("3.0ms"));
        auto *slider = f.widget<QSlider>("horizontalSlider_Delay");
        if (source == "slider")
            slider->setValue(input.toInt());
        else
            f.typeInto("lineEdit_Delay", input);

        QCOMPARE(int(sub().delay), stored);
        QCOMPARE(slider->value(), stored);
        QCOMPARE(f.text("lineEdit_Delay"), shown);
        // Exactly one report, although a text edit also moves the slider and a slider edit also
        // rewrites the box.
        QCOMPARE(f.reports(), QStringList{reportText(5, 8, -1)});
    }

    // 7 ms is the 70 tenths already stored, yet the edit is reported again, so typing the same
    // delay is a way to resend it.
    void delayEditResendsUnchangedValue()
    {
        Fixture f([] { sub().delay = 70; });
        f.typeInto("lineEdit_Delay", "7");
        QCOMPARE(int(sub().delay), 70);
        QCOMPARE(f.reports(), QStringList{reportText(5, 8, -1)});
    }

    void refreshWritesHiddenRowsAndUnusualBytes()
    {
        // Each value is set in the record alone; the texts and sliders below have to follow from
        // it.
        Fixture f([] {
            sub().micVolume = 33;
            sub().delay = 55;
            sub().phase = 5;
            sub().lowCut = 150;
            sub().highCut = 250;
        });
        f.page->updateData();
        // A refresh sets sliders and boxes from code, and none of that may count as an edit and be
        // sent.
        QCOMPARE(f.reports(), QStringList{});
        QCOMPARE(f.text("lineEdit_MicVol"), QString("33"));
        QCOMPARE(f.widget<QSlider>("horizontalSlider_MicVol")->value(), 33);
        QCOMPARE(f.text("lineEdit_Delay"), QString("5.5ms"));
        QCOMPARE(f.widget<QSlider>("horizontalSlider_Delay")->value(), 55);
        QCOMPARE(f.text("lineEdit_Lcut"), QString("150Hz"));
        QCOMPARE(f.text("lineEdit_Hcut"), QString("250Hz"));
        // The phase byte is 5, not 1: a value other than 0 and 1 shows the switch as on.
        QVERIFY(f.widget<SwitchButton>("widget_Switch")->isChecked());
    }
};

QTEST_MAIN(TestSubwoofer)
#include "tst_subwoofer.moc"
