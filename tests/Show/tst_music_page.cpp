// What only the music page has: the input selector, the hidden input-gain
// selector and its unused press filter.

#include "MusicWindows.h"
#include "PageFixture.h"

#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QMouseEvent>

// Checks the music page's two selectors against record 0, and calls its event filter by hand.
// Choices made in a selector must be stored and reported, while values written to the record must
// show after updateData() without a report. The input is stored as the list index plus one, the
// gain as the list index itself.
class MusicPageTest : public QObject
{
    Q_OBJECT

private slots:
    void inputSelector_data();
    void inputSelector();
    void refreshShowsInput_data();
    void refreshShowsInput();
    void inputGainRowHidden();
    void pressFilter();
};

void MusicPageTest::inputSelector_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<int>("wantStored");
    QTest::addColumn<bool>("reports");
    // Index 4 is stored as 5, one above its place in the list.
    QTest::newRow("MP3") << 1 << 4 << 5 << true;
    QTest::newRow("ARC") << 1 << 6 << 7 << true;
    // 9 matches no entry, so choosing index 0 counts as a change and stores 1.
    QTest::newRow("BGM after an unknown input") << 9 << 0 << 1 << true;
    // A stored 2 already means index 1, so choosing it again must neither change the record nor
    // report.
    QTest::newRow("DVD again") << 2 << 1 << 2 << false;
}

void MusicPageTest::inputSelector()
{
    QFETCH(int, stored);
    QFETCH(int, chosen);
    QFETCH(int, wantStored);
    QFETCH(bool, reports);
    PageFixture<MusicWindows> f([&] { AllData::params.channels[0].inputSelect = stored; });
    auto *combo = f.widget<QComboBox>("comboBox_MusInput");
    if (combo->currentIndex() == chosen) // the refresh already shows it: choose it again
        emit combo->currentIndexChanged(chosen);
    else
        combo->setCurrentIndex(chosen);
    QCOMPARE(int(f.rec(0).inputSelect), wantStored);
    QCOMPARE(f.reports(), reports ? QStringList{"1,17,-1"} : QStringList{});
}

void MusicPageTest::refreshShowsInput_data()
{
    QTest::addColumn<int>("inputSelect");
    QTest::addColumn<int>("inputGain");
    QTest::addColumn<QString>("inputShown");
    QTest::addColumn<QString>("gainShown");
    QTest::newRow("MP3, 3.8dB") << 5 << 2 << "MP3" << "3.8dB";
    QTest::newRow("BGM, 8.2dB") << 1 << 5 << "BGM" << "8.2dB";
    // Input 0 falls before the first entry, which is stored as 1, and gain 6 has no entry either;
    // both selectors must go blank instead of keeping an old text.
    QTest::newRow("out of the lists") << 0 << 6 << "" << "";
    QTest::newRow("input 8") << 8 << 0 << "" << "0dB";
}

void MusicPageTest::refreshShowsInput()
{
    QFETCH(int, inputSelect);
    QFETCH(int, inputGain);
    QFETCH(QString, inputShown);
    QFETCH(QString, gainShown);
    PageFixture<MusicWindows> f;
    f.rec(0).inputSelect = inputSelect;
    f.rec(0).inputGain = inputGain;
    // The snapshot follows the two writes above, so the comparison below sees only what the
    // refresh does.
    const QByteArray before = paramBytes();
    f.page->updateData();
    QCOMPARE(f.widget<QComboBox>("comboBox_MusInput")->currentText(), inputShown);
    QCOMPARE(f.widget<QComboBox>("comboBox_MusInputGain")->currentText(), gainShown);
    QVERIFY(f.reports().isEmpty());
    QCOMPARE(paramBytes(), before);
}

// Never shown, but a programmatic choice still stores and reports.
void MusicPageTest::inputGainRowHidden()
{
    PageFixture<MusicWindows> f;
    // Children of a page that is not shown report isVisible() as false, so without this the two
    // hidden checks would prove nothing and the check of the input selector would fail.
    f.page->show();
    auto *combo = f.widget<QComboBox>("comboBox_MusInputGain");
    QVERIFY(!combo->isVisible());
    QVERIFY(!f.widget<QLabel>("label_MusInputGain")->isVisible());
    QVERIFY(f.widget<QComboBox>("comboBox_MusInput")->isVisible());
    combo->setCurrentIndex(3);
    // The gain is stored without an offset: index 3 gives 3.
    QCOMPARE(int(f.rec(0).inputGain), 3);
    QCOMPARE(f.reports(), QStringList{"1,8,-1"});
}

// The filter swallows a press and lets a release pass only near the press.
void MusicPageTest::pressFilter()
{
    PageFixture<MusicWindows> f;
    QWidget target;
    const QPointF at(5, 5);
    QMouseEvent press(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QEvent other(QEvent::Enter);
    // A true result means the filter keeps the event from its target. The press has to come first,
    // since the release is judged by its distance from it.
    QVERIFY(f.page->eventFilter(&target, &press));
    QVERIFY(!f.page->eventFilter(&target, &release)); // the cursor has not moved
    QVERIFY(!f.page->eventFilter(&target, &other));
    QVERIFY(f.reports().isEmpty());
}

QTEST_MAIN(MusicPageTest)
#include "tst_music_page.moc"
