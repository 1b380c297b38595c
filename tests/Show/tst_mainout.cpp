// The main-output page's hidden mute switches.

#include "tst_output_support.h"

namespace {
// Drives the two mute switches of MainOutWindows in both directions. An emitted checkedChanged
// must land in the channel block and be reported, and a byte written to the block must show on the
// switch after updateData(). Record 7 counts from zero, so the same channel appears as 8 in the
// reports.
ChannelParam &mainOut() { return AllData::params.channels[7]; }
}

class TestMainOut : public QObject
{
    Q_OBJECT

private slots:
    void muteSwitch_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("left");
        QTest::addColumn<int>("code");
        QTest::newRow("left") << "widget_Switch_LeftMute" << true << 2;
        QTest::newRow("right") << "widget_Switch_RightMute" << false << 3;
    }
    void muteSwitch()
    {
        QFETCH(QString, name);
        QFETCH(bool, left);
        QFETCH(int, code);
        PageFixture<MainOutWindows> f;
        auto *sw = f.widget<SwitchButton>(name);
        QCOMPARE(sw->getTextOff(), QString("OFF"));
        QCOMPARE(sw->getTextOn(), QString("NO"));
        quint8 &field = left ? mainOut().leftMute : mainOut().rightMute;

        emit sw->checkedChanged(true);
        // On is stored as 127, not 1, and off as 0.
        QCOMPARE(int(field), 127);
        emit sw->checkedChanged(false);
        QCOMPARE(int(field), 0);
        // Both reports read the same, because they carry the code and not the new value.
        QCOMPARE(f.reports(), QStringList({reportText(8, code, -1), reportText(8, code, -1)}));

        // Any byte but 0 shows as muted; the refresh itself sends nothing.
        field = 1;
        f.page->updateData();
        QVERIFY(sw->isChecked());
        field = 0;
        f.page->updateData();
        QVERIFY(!sw->isChecked());
        QCOMPARE(f.reports().size(), 2);
    }
};

QTEST_MAIN(TestMainOut)
#include "tst_mainout.moc"
