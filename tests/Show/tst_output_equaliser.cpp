// Equaliser behaviour the output pages add to the channel-page pattern:
// hidden band columns still follow the chart, hidden cut handles are
// ignored, and any bypass byte but 0 shows as bypassed.

#include "tst_output_support.h"

#include <QToolButton>

// Emits the chart's valueChange and clicks the bypass button on pages that withOutputPage() opens
// by name, then compares the channel record, the shown texts and the reports. The rows give a
// channel twice: as the number used in reports and as the record index, which is one lower. Bands
// count from zero in the drag, the record and the report, but from one in the names of the edit
// fields.
class TestOutputEqualiser : public QObject
{
    Q_OBJECT

private slots:
    void chartDragsEveryBand_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("record");
        QTest::addColumn<int>("band");
        // Band 3 here is the fourth band, whose fields are lineEdit_gain4, lineEdit_f4 and
        // lineEdit_q4.
        QTest::newRow("centre, hidden band 4") << "centre" << 4 << 3 << 3;
        QTest::newRow("centre, hidden band 5") << "centre" << 4 << 3 << 4;
        QTest::newRow("surround, hidden band 4") << "surround" << 7 << 6 << 3;
        QTest::newRow("surround, hidden band 5") << "surround" << 7 << 6 << 4;
        QTest::newRow("main, band 5") << "main" << 8 << 7 << 4;
        QTest::newRow("subwoofer, band 3") << "subwoofer" << 5 << 4 << 2;
    }
    void chartDragsEveryBand()
    {
        QFETCH(QString, page);
        QFETCH(int, channel);
        QFETCH(int, record);
        QFETCH(int, band);
        withOutputPage(page, [&](auto &f) {
            GEQ_Param drag;
            drag.gain = 3.1f;
            drag.q = 1.23f;
            drag.freq = 1000;
            drag.index = int16_t(band);
            emit f.chart()->valueChange(drag);

            const ChannelParam &r = f.rec(record);
            // The gain is kept as a slider step, so 3.1 dB becomes step 105, which reads back as
            // +3.0dB below.
            QCOMPARE(int(r.bandGain[band]), AllData::dbToSlider(3.1f));
            QCOMPARE(r.bandFreq[band], 1000);
            // Q is kept in whole tenths: 1.23 is stored as 12 and shown as 1.2.
            QCOMPARE(int(r.bandQ[band]), 12);
            const QString n = QString::number(band + 1);
            // The stored step 105 and Q byte 12, not the dragged values.
            QCOMPARE(f.text("lineEdit_gain" + n), QString("+3.0dB"));
            QCOMPARE(f.text("lineEdit_f" + n), QString("1000Hz"));
            QCOMPARE(f.text("lineEdit_q" + n), QString("1.2"));
            // One drag changes gain, frequency and Q together but must send a single report for
            // the band.
            QCOMPARE(f.reports(), QStringList{reportText(channel, 4, band)});
        });
    }

    void hiddenCutHandlesIgnored_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("index");
        for (const char *page : {"centre", "surround", "main"}) {
            // 5 and -1 lie just outside the band indexes 0 to 4.
            for (int index : {100, 200, 5, -1})
                QTest::newRow(qPrintable(QString("%1 %2").arg(page).arg(index))) << QString(page) << index;
        }
    }
    void hiddenCutHandlesIgnored()
    {
        QFETCH(QString, page);
        QFETCH(int, index);
        withOutputPage(page, [&](auto &f) {
            const QByteArray before = paramBytes();
            GEQ_Param drag;
            drag.gain = 6.0f;
            drag.q = 2.0f;
            drag.freq = 300;
            drag.index = int16_t(index);
            emit f.chart()->valueChange(drag);
            QCOMPARE(f.reports(), QStringList{});
            // Comparing bytes also catches a value written through a bad index into a neighbouring
            // field, which a look at the bands alone would miss.
            QCOMPARE(changedOffsets(before, paramBytes()), QList<int>{});
            // The chart of these pages draws no cut section at all.
            QCOMPARE(f.chart()->getParams().hpfType, 0);
            QCOMPARE(f.chart()->getParams().lpfType, 0);
        });
    }

    void bypassByteOtherThanZero_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("record");
        QTest::newRow("centre") << "centre" << 4 << 3;
        QTest::newRow("subwoofer") << "subwoofer" << 5 << 4;
        QTest::newRow("surround") << "surround" << 7 << 6;
        QTest::newRow("main") << "main" << 8 << 7;
    }
    void bypassByteOtherThanZero()
    {
        QFETCH(QString, page);
        QFETCH(int, channel);
        QFETCH(int, record);
        // The byte is set in the first callback and the test calls no updateData() itself, so the
        // page must already show it when the second callback runs.
        withOutputPage(page, [&] { AllData::params.channels[record].eqSwitch = 2; }, [&](auto &f) {
            // The type of f depends on the page, so the template keyword is needed for the
            // compiler to read the angle bracket as a template argument list.
            auto *button = f.template widget<QToolButton>("toolButton_EqSw");
            QVERIFY(showsBypassed(button));
            QCOMPARE(f.reports(), QStringList{});

            button->click();
            // The click turns the bypass off as a whole: 2 becomes 0, not another non-zero value.
            QCOMPARE(int(f.rec(record).eqSwitch), 0);
            QVERIFY(!showsBypassed(button));
            // The bypass is reported under code 4 like a band drag, with 0 in the band's place.
            QCOMPARE(f.reports(), QStringList{reportText(channel, 4, 0)});
        });
    }
};

QTEST_MAIN(TestOutputEqualiser)
#include "tst_output_equaliser.moc"
