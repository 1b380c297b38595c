// A device that garbles, splits, repeats or spoils its answers, or is
// unplugged: no crash, no freeze, and the parameter block stays whole.

#include "DeviceShell.h"

#include <QAbstractSlider>

class TestFaults : public QObject
{
    Q_OBJECT

    std::unique_ptr<ShellFixture> f;
    std::unique_ptr<EmulatedPorts> ports;

    // A few edits on two pages; the device must end up holding what the
    // program holds.
    void editAndCompare(DeviceEmulator *device)
    {
        QWidget *music = showPage(*f, QStringLiteral("widget_Mus"));
        typeInto(music->findChild<QLineEdit *>(QStringLiteral("lineEdit_f3")), QStringLiteral("777"));
        typeInto(music->findChild<QLineEdit *>(QStringLiteral("lineEdit_gain2")), QStringLiteral("3"));
        QWidget *sub = showPage(*f, QStringLiteral("widget_Sub"));
        typeInto(sub->findChild<QLineEdit *>(QStringLiteral("lineEdit_q1")), QStringLiteral("3.3"));
        QVERIFY(deviceFollows(device, 6000));
        QCOMPARE(AllData::params.channels[0].bandFreq[2], 777);
    }

private slots:
    void initTestCase() { registerLinkMetaTypes(); }

    void init()
    {
        ports = std::make_unique<EmulatedPorts>();
        f = std::make_unique<ShellFixture>();
    }

    void cleanup()
    {
        f.reset();
        ports.reset();
    }

    void answersThatStillArrive_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("garbage before every answer") << "garbage";
        QTest::newRow("every answer twice") << "twice";
        QTest::newRow("slow answers") << "slow";
        // As an adapter hands on what it has when it has it.
        QTest::newRow("answers in two parts, cut in the head") << "split";
        QTest::newRow("garbage, then answers cut in the head") << "garbage, split";
    }

    void answersThatStillArrive()
    {
        QFETCH(QString, fault);
        DeviceEmulator *device = ports->add();
        if (fault.startsWith(QStringLiteral("garbage")))
            device->setGarbagePrefix(QByteArray("\x00\xBD\x06\xA5\x01\x16", 6));
        if (fault.endsWith(QStringLiteral("split")))
            device->setSplitAnswer(fault == QStringLiteral("split") ? 5 : 6 + 3, 20);
        else if (fault == QStringLiteral("twice"))
            device->setAnswerTwice(true);
        else if (fault == QStringLiteral("slow"))
            device->setAnswerDelay(250);
        QVERIFY(connectDevice(*f, 5000));
        QCOMPARE(f->prompts.texts(), QStringList{"设备连接完成！"});
        QCOMPARE(AllData::modelToBytes(), device->body());
        editAndCompare(device);
        QTest::qWait(300);
        QCOMPARE(f->prompts.texts(), QStringList{"设备连接完成！"});
        QVERIFY(isConnected());
    }

    void answersThatNeverCount_data()
    {
        QTest::addColumn<QString>("fault");
        // The dump's check byte is verified; the handshake's is not.
        QTest::newRow("wrong check bytes") << "check";
    }

    void answersThatNeverCount()
    {
        QFETCH(QString, fault);
        DeviceEmulator *device = ports->add();
        if (fault == QStringLiteral("check"))
            device->setWrongCheck(true);
        const QByteArray block = paramBytes();
        f->a().connectAction()->trigger();
        QVERIFY(waitForBox(f->prompts, QStringLiteral("连接超时"), 1, kLinkTimeoutMs));
        QCOMPARE(paramBytes(), block);
        QVERIFY(!isConnected());
        QCOMPARE(f->prompts.texts(), QStringList{"连接超时"});
        // Once the line is clean again, a new connection works.
        device->clearFaults();
        QVERIFY(connectDevice(*f));
    }

    // Garbage on the line, also as a message goes out and its stale input is
    // dropped: a read that then finds nothing is no pulled adapter.
    void aNoisyLineIsNoPulledAdapter()
    {
        DeviceEmulator *device = ports->add();
        QVERIFY(connectDevice(*f));
        device->setNoise(QByteArray("\x55\x00\xAA\x13", 4).repeated(750), 150);
        QWidget *centre = showPage(*f, QStringLiteral("widget_Cen"));
        auto *level = centre->findChild<QAbstractSlider *>(QStringLiteral("horizontalSlider_Cen"));
        QElapsedTimer t;
        t.start();
        for (int i = 0; t.elapsed() < 6000; ++i) {
            level->setValue(i % 80);
            QTest::qWait(70);
        }
        device->clearFaults();
        QVERIFY(deviceFollows(device, 6000));
        QCOMPARE(f->prompts.texts(), QStringList{"设备连接完成！"});
        QVERIFY(isConnected());
    }

    void unpluggedWhileEstablished()
    {
        DeviceEmulator *device = ports->add();
        QVERIFY(connectDevice(*f));
        editAndCompare(device);
        device->unplug();
        // An edit after the plug is pulled waits for its answer in vain.
        QWidget *music = showPage(*f, QStringLiteral("widget_Mus"));
        typeInto(music->findChild<QLineEdit *>(QStringLiteral("lineEdit_f1")), QStringLiteral("60"));
        const QByteArray block = paramBytes();
        // The window keeps answering meanwhile.
        QElapsedTimer waited;
        waited.start();
        int ticks = 0;
        QTimer tick;
        connect(&tick, &QTimer::timeout, this, [&] { ++ticks; });
        tick.start(100);
        QVERIFY(waitForBox(f->prompts, QStringLiteral("连接超时"), 1, kLinkTimeoutMs));
        QVERIFY(ticks >= waited.elapsed() / 100 / 2);
        QTest::qWait(500);
        QCOMPARE(f->prompts.count(QStringLiteral("连接超时")), 1);
        QVERIFY(!isConnected());
        QVERIFY(!f->a().heartbeatTimer()->isActive());
        QCOMPARE(paramBytes(), block);
        QCOMPARE(AllData::params.channels[0].bandFreq[0], 60);

        // The device serves again on a new line: connecting works.
        DeviceEmulator *again = ports->add();
        ports->entries.removeFirst();
        ports->install();
        QVERIFY(connectDevice(*f));
        QCOMPARE(AllData::currentLink.name, again->slavePath());
        QVERIFY(deviceFollows(again));
    }
};

QTEST_MAIN(TestFaults)
#include "tst_faults.moc"
