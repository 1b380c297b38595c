// What only the microphone page has: the feedback-eliminator mode.

#include "MicroPhoneWindows.h"
#include "PageFixture.h"

#include <QComboBox>

// Checks the comboBox_MicMF selector against the fbeMode byte of record 1 in both directions. A
// choice must store its list index and report "2,7,-1", unless that mode is already stored. A
// refresh through updateData() must show the stored mode without reporting or changing a parameter
// byte.
class MicroPageTest : public QObject
{
    Q_OBJECT

private slots:
    void feedbackMode_data();
    void feedbackMode();
    void refreshShowsFeedbackMode_data();
    void refreshShowsFeedbackMode();
};

void MicroPageTest::feedbackMode_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<bool>("reports");
    QTest::newRow("OFF to 2") << 0 << 2 << true;
    QTest::newRow("2 to 3") << 2 << 3 << true;
    QTest::newRow("3 to OFF") << 3 << 0 << true;
    QTest::newRow("unknown 7 to 1") << 7 << 1 << true;
    QTest::newRow("2 again") << 2 << 2 << false;
}

void MicroPageTest::feedbackMode()
{
    QFETCH(int, stored);
    QFETCH(int, chosen);
    QFETCH(bool, reports);
    PageFixture<MicroPhoneWindows> f([&] { AllData::params.channels[1].fbeMode = stored; });
    auto *combo = f.widget<QComboBox>("comboBox_MicMF");
    // setCurrentIndex() emits nothing when the index stays the same, so the "2 again" row has to
    // emit the signal itself to reach the page.
    if (combo->currentIndex() == chosen)
        emit combo->currentIndexChanged(chosen);
    else
        combo->setCurrentIndex(chosen);
    QCOMPARE(int(f.rec(1).fbeMode), reports ? chosen : stored);
    QCOMPARE(f.reports(), reports ? QStringList{"2,7,-1"} : QStringList{});
}

void MicroPageTest::refreshShowsFeedbackMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("shown");
    QTest::newRow("OFF") << 0 << "OFF";
    QTest::newRow("3") << 3 << "3";
    // Mode 4 has no entry in the list, so the selector must show no text.
    QTest::newRow("unknown") << 4 << "";
}

void MicroPageTest::refreshShowsFeedbackMode()
{
    QFETCH(int, mode);
    QFETCH(QString, shown);
    PageFixture<MicroPhoneWindows> f;
    f.rec(1).fbeMode = mode;
    // Taken after the mode is written, so that a difference can only come from the refresh.
    const QByteArray before = paramBytes();
    f.page->updateData();
    QCOMPARE(f.widget<QComboBox>("comboBox_MicMF")->currentText(), shown);
    QVERIFY(f.reports().isEmpty());
    QCOMPARE(paramBytes(), before);
}

QTEST_MAIN(MicroPageTest)
#include "tst_micro_page.moc"
