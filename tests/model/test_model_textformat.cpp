// Text formatters of the 0..127 scales and the volume-step scale.
#include "ModelFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QtTest>

#include <climits>

// Checks the static text functions of AllData, which turn a control's number into the text shown.
// One table serves all formatters of the form QString(int), with the function itself as a column.
// The volume scale has its own tables, because its text is also read back into a step.
class TestModelTextFormat : public QObject
{
    Q_OBJECT

private slots:
    void formatters_data();
    void formatters();
    void scalesBeyondTheIntRange();
    void tablesRiseThroughTheirAnchors();
    void volumeStepToText_data();
    void volumeStepToText();
    void volumeTextToStep_data();
    void volumeTextToStep();
    void volumeStepsSurviveTextAndBack();
    void setVolumeText();
};

using Formatter = QString (*)(int);
// Lets a function pointer be stored in a QVariant, which the test table uses for its cells. It has
// to stand before the first use of Formatter as a column type.
Q_DECLARE_METATYPE(Formatter)

void TestModelTextFormat::formatters_data()
{
    QTest::addColumn<Formatter>("format");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("text");

    // The typed parameter f makes every cell a Formatter, the exact type that the column declares
    // and QFETCH asks for.
    const auto row = [](const char *name, Formatter f, int n, const QString &text) {
        QTest::newRow(name) << f << n << text;
    };
    row("offset low", &AllData::offsetText, 52, "-12");
    row("offset high", &AllData::offsetText, 76, "12");
    // 52 to 76 maps to -12 to 12 around 64. One step past the end gives the neutral text instead
    // of 13.
    row("offset outside", &AllData::offsetText, 77, "0");
    row("delay", &AllData::delayText, 127, "127 ms");
    row("delay over", &AllData::delayText, 128, "0 ms");
    row("delay negative", &AllData::delayText, -1, "0 ms");
    row("freq 1200", &AllData::freqText1200, 64, "604.00 Hz");
    row("freq 1200 over", &AllData::freqText1200, 128, "0 Hz");
    // 1500 + 64 x 6500 / 127 is 4775.59, and the fraction is cut off, not rounded. Beyond 127 the
    // text falls back to the scale's low end, 1500 Hz.
    row("high freq", &AllData::highFreqText, 64, "4775 Hz");
    row("high freq top", &AllData::highFreqText, 127, "8000 Hz");
    row("high freq over", &AllData::highFreqText, 200, "1500 Hz");
    row("freq 8000", &AllData::freqText8000, 1, "62 Hz");
    row("balance left", &AllData::balanceText, 0, "L 100%");
    row("balance 99", &AllData::balanceText, 99, "L 1%");
    row("balance centre", &AllData::balanceText, 100, "L = R ");
    row("balance right", &AllData::balanceText, 150, "R 50%");
    row("input level 1", &AllData::inputLevelText, 1, "0.775V");
    row("input level 6", &AllData::inputLevelText, 6, "2V");
    row("input level off", &AllData::inputLevelText, 7, "OFF");
    row("reverb preset 1", &AllData::reverbPresetName, 1, QString::fromUtf8("房间 1"));
    row("reverb preset 12", &AllData::reverbPresetName, 12, QString::fromUtf8("混响 + 延时 4"));
    row("reverb preset 20", &AllData::reverbPresetName, 20, QString::fromUtf8("会议"));
    row("reverb preset none", &AllData::reverbPresetName, 21, QString());
    row("short time low", &AllData::shortTimeText, 0, "0.66 ms");
    row("short time top", &AllData::shortTimeText, 127, "20.00 ms");
    row("short time over", &AllData::shortTimeText, 128, "0 ms");
    row("triple offset", &AllData::tripleOffsetText, 45, "0");
    // 64 x 100 / 127 is 50.39, yet the text is 50.00: the decimals are appended to a whole number.
    row("percent", &AllData::percentText, 64, "50.00 %");
    row("percent over", &AllData::percentText, -5, "0 %");
    row("long time", &AllData::longTimeText, 127, "1200 ms");
    row("long time over", &AllData::longTimeText, 200, "18 ms");
    row("percent 200", &AllData::percent200Text, 64, "100 %");
    row("scale 500", &AllData::scale500Text, 64, "251");
    row("scale 500 top", &AllData::scale500Text, 127, "500");
    row("half ms", &AllData::halfMsText, 3, "1.5ms");
    row("scale 2000", &AllData::scale2000Text, 127, "2000");
    row("minus 50", &AllData::minus50Text, 0, "-50");
    row("feedback", &AllData::feedbackText, 3, "FB3");
    row("feedback off", &AllData::feedbackText, 0, "OFF");
    row("feedback negative", &AllData::feedbackText, -1, QString());
    // The values fit 100 / (100 - n): 50 gives 2.00 and 99 gives 100.00. At 100 the divisor would
    // be zero, so that step has the text INF.
    row("ratio 50", &AllData::ratioText, 50, "2.00");
    row("ratio 99", &AllData::ratioText, 99, "100.00");
    row("ratio 100", &AllData::ratioText, 100, "INF");
    row("rate table 0", &AllData::tableFreqText, 0, "0.02 Hz");
    row("rate table 64", &AllData::tableFreqText, 64, "0.89 Hz");
    row("rate table 127", &AllData::tableFreqText, 127, "5.80 Hz");
    row("rate table over", &AllData::tableFreqText, 128, "0 Hz");
    row("gain table 0", &AllData::tableGainText, 0, "-12.00 dB");
    row("gain table 64", &AllData::tableGainText, 64, "0.00 dB");
    row("gain table 127", &AllData::tableGainText, 127, "6.00 dB");
    // The fallback text has no decimals, which tells it apart from the table's own -12.00 dB at 0.
    row("gain table over", &AllData::tableGainText, -1, "-12 dB");
    // The int range ends do not overflow on the way to the text.
    row("triple offset lowest", &AllData::tripleOffsetText, INT_MIN, "-6442451079");
    // 3 x (2147483647 - 45) = 6442450806, which needs more than 32 bits in the multiplication.
    row("triple offset highest", &AllData::tripleOffsetText, INT_MAX, "6442450806");
    row("minus 50 lowest", &AllData::minus50Text, INT_MIN, "-2147483698");
    // The distance from the centre at 100 is 100 + 2147483648. Taking the absolute value in int
    // would overflow.
    row("balance lowest", &AllData::balanceText, INT_MIN, "L 2147483748%");
    row("scale 500 negative", &AllData::scale500Text, -127, "-500");
    // The lowest piece of the scale is -120 + 2 x step, here -120 - 4294967296.
    row("volume step lowest", &AllData::volumeStepToText, INT_MIN, "-4294967416.0dB");
}

void TestModelTextFormat::formatters()
{
    QFETCH(Formatter, format);
    QFETCH(int, n);
    QFETCH(QString, text);
    QCOMPARE(format(n), text);
}

void TestModelTextFormat::scalesBeyondTheIntRange()
{
    // n / 127 x 500 and x 2000 of the largest int lie far above the int range.
    QVERIFY(AllData::scale500Text(INT_MAX).toLongLong() > qint64(INT_MAX));
    // toLongLong gives 0 for a text that is not a plain integer, such as one with an exponent, so
    // these comparisons also fail on a wrong format.
    QVERIFY(AllData::scale2000Text(INT_MAX).toLongLong() > qint64(INT_MAX));
    QVERIFY(AllData::scale2000Text(INT_MIN).toLongLong() < qint64(INT_MIN));
}

void TestModelTextFormat::tablesRiseThroughTheirAnchors()
{
    // Both start values lie below the first table entries, 0.02 Hz and -12.00 dB, so n = 0 passes
    // the same check as the rest.
    double lastRate = -1.0;
    double lastGain = -100.0;
    for (int n = 0; n < 128; ++n) {
        // Takes the part before the space, so the number is compared without its unit.
        const double rate = AllData::tableFreqText(n).section(' ', 0, 0).toDouble();
        const double gain = AllData::tableGainText(n).section(' ', 0, 0).toDouble();
        // Neighbouring rates may show the same two-decimal text, so equality is allowed there; the
        // gain has to rise at every step. A failure prints the n concerned.
        QVERIFY2(rate >= lastRate && gain > lastGain, qPrintable(QString::number(n)));
        lastRate = rate;
        lastGain = gain;
    }
}

void TestModelTextFormat::volumeStepToText_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "-120.0dB";
    QTest::newRow("35") << 35 << "-50.0dB";
    QTest::newRow("135") << 135 << "-10.0 dB";
    QTest::newRow("160") << 160 << "-5.0 dB";
    QTest::newRow("189") << 189 << "-0.2 dB";
    QTest::newRow("190") << 190 << "0dB";
    QTest::newRow("191") << 191 << "+0.2 dB";
    QTest::newRow("214") << 214 << "+4.8 dB";
    QTest::newRow("215") << 215 << "+5.0dB";
    QTest::newRow("250") << 250 << "+10.0dB";
    QTest::newRow("255") << 255 << "+10.7dB";
}

void TestModelTextFormat::volumeStepToText()
{
    QFETCH(int, step);
    QFETCH(QString, text);
    QCOMPARE(AllData::volumeStepToText(step), text);
}

void TestModelTextFormat::volumeTextToStep_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("step");
    QTest::newRow("minus infinity") << QString::fromUtf8("- ∞") << 0;
    QTest::newRow("10") << "10" << 250;
    QTest::newRow("0") << "0" << 190;
    QTest::newRow("-120") << "-120" << 0;
    // -50.5 lies between step 34 at -52 dB and step 35 at -50 dB. It reads as step 0, not as the
    // nearer step.
    QTest::newRow("between pieces") << "-50.5" << 0;
    QTest::newRow("-50") << "-50" << 35;
    QTest::newRow("-10") << "-10" << 135;
    QTest::newRow("-5") << "-5" << 160;
    QTest::newRow("-0.2") << "-0.2" << 189;
    QTest::newRow("4.8") << "4.8" << 214;
    // Numbers past either end are held at the ends of the readable range, 250 and 0.
    QTest::newRow("too high") << "20" << 250;
    QTest::newRow("too low") << "-300" << 0;
    // Text without a number gives the same step as 0 dB, not silence.
    QTest::newRow("not a number") << "loud" << 190;
    QTest::newRow("with its unit") << "+0.2 dB" << 191;
}

void TestModelTextFormat::volumeTextToStep()
{
    QFETCH(QString, text);
    QFETCH(int, step);
    QCOMPARE(AllData::volumeTextToStep(text), step);
}

// Above 215 the steps are 1/7 dB apart but the text has one decimal, so reading back must round to
// the nearest step. Step 216 is 5.14 dB, shown as +5.1dB, and 0.1 x 7 = 0.7 has to become 1. The
// loop ends at 250, the highest step the rows above read from a text.
void TestModelTextFormat::volumeStepsSurviveTextAndBack()
{
    for (int step = 0; step <= 250; ++step)
        QCOMPARE(AllData::volumeTextToStep(AllData::volumeStepToText(step)), step);
}

void TestModelTextFormat::setVolumeText()
{
    QLineEdit edit;
    // Step 0 gets the infinity sign here, where volumeStepToText gives -120.0dB. volumeTextToStep
    // reads both as 0.
    AllData::setVolumeText(&edit, 0);
    QCOMPARE(edit.text(), QString::fromUtf8("- ∞"));
    AllData::setVolumeText(&edit, 190);
    QCOMPARE(edit.text(), QString("0dB"));
    AllData::setVolumeText(nullptr, 5); // no line edit: nothing to do
}

// QLineEdit is a widget and needs a QApplication, which this macro creates before the tests run.
QTEST_MAIN(TestModelTextFormat)
#include "test_model_textformat.moc"
