// The exit: what the link owes the device goes out first, while the device
// answers, and nothing else is started; the program's own exit ends while a
// message is in flight and more wait in the queue, and the link's threads
// stop before the window and the process-wide statics go (run under the
// sanitizers in CI).

#include "DeviceShell.h"

#include <QSlider>

class TestExit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerLinkMetaTypes(); }

    // The window closed with stores on their way: each reaches the device
    // before the program ends, while the device answers; a box the device's
    // answers bring is not shown any more. A silent device is given up
    // long before the link's own ten transmissions.
    void closingSendsWhatIsQueued_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("stores on a slow line") << "slow";
        QTest::newRow("a store behind a recall on its way") << "recall";
        QTest::newRow("a silent device") << "silent";
    }

    void closingSendsWhatIsQueued()
    {
        QFETCH(QString, line);
        constexpr int kCentreLevel = 144;
        EmulatedPorts ports;
        ShellFixture f;
        DeviceEmulator *device = ports.add();
        QVERIFY(connectDevice(f));
        QWidget *centre = showPage(f, QStringLiteral("widget_Cen"));
        auto *level = centre->findChild<QSlider *>(QStringLiteral("horizontalSlider_Cen"));
        QByteArray preset = device->body();
        preset[kCentreLevel] = char(33);
        device->setPresetSlot(3, preset);
        QList<int> stored; // the level each slot 1.. must hold
        if (line == QLatin1String("slow")) {
            device->setAnswerDelay(900);
            for (int slot = 1; slot <= 4; ++slot) {
                level->setValue(10 * slot);
                f.a().storeAction(slot - 1)->trigger();
                stored << 10 * slot;
            }
            QTest::qWait(1100);
        } else if (line == QLatin1String("recall")) {
            device->setAnswerDelay(300);
            f.a().recallAction(2)->trigger();
            f.a().storeAction(0)->trigger();
            stored << 33;
        } else {
            device->setSilentFor(1000);
            f.a().storeAction(0)->trigger();
            f.a().storeAction(1)->trigger();
        }
        const int shown = f.prompts.records.size();
        f.window->close();
        f.window->finishBeforeExit();
        QCOMPARE(f.prompts.records.size(), shown);
        for (int i = 0; i < stored.size(); ++i)
            QCOMPARE(int(quint8(device->presetSlot(i + 1).at(kCentreLevel))), stored[i]);
        if (line == QLatin1String("silent")) {
            const int sent = device->receivedFrames().count(frameOf(6, 4, 1));
            QVERIFY2(sent >= 1 && sent < 10, qPrintable(QString::number(sent)));
        }
    }

    // The window closed on the way in, or with 连接 asked for on the way
    // out: no connection goes on or starts during the close.
    void closingOnTheWayInOrOut_data()
    {
        QTest::addColumn<bool>("wayIn");
        QTest::newRow("the handshake on its way") << true;
        QTest::newRow("连接 asked for on the way out") << false;
    }

    void closingOnTheWayInOrOut()
    {
        QFETCH(bool, wayIn);
        EmulatedPorts ports;
        ShellFixture f;
        DeviceEmulator *device = ports.add();
        DeviceConnection *connection = f.a().connection();
        if (wayIn) {
            device->setAnswerDelay(900);
            f.a().connectAction()->trigger();
            QTRY_COMPARE(connection->state(), DeviceConnection::State::AwaitingHandshake);
        } else {
            QVERIFY(connectDevice(f));
            device->setAnswerDelay(900);
            f.a().storeAction(0)->trigger();
            f.a().disconnectAction()->trigger();
            QVERIFY(waitForBox(f.prompts, QStringLiteral("连接已断开！")));
            QCOMPARE(connection->state(), DeviceConnection::State::Closing);
            f.a().connectAction()->trigger();
        }
        f.window->close();
        f.window->finishBeforeExit();
        // Whatever the program still did, nothing more reached the device.
        QTest::qWait(2000);
        QCOMPARE(connection->state(), DeviceConnection::State::Disconnected);
        QCOMPARE(device->sessions().size(), 1);
        const QByteArray handshake = frameOf(6, 1, 127);
        if (wayIn) {
            for (const QByteArray &frame : device->receivedFrames())
                QCOMPARE(frame, handshake);
        } else {
            QVERIFY(device->receivedFrames().contains(frameOf(6, 1, 0)));
        }
    }

    // A factory reset clicked while a recalled preset is on its way, and
    // still held when the window closes, is not carried out: its question
    // answers No with nobody left to answer it.
    void aHeldResetAtTheClose()
    {
        EmulatedPorts ports;
        ShellFixture f;
        DeviceEmulator *device = ports.add();
        QVERIFY(connectDevice(f));
        device->setAnswerDelay(600);
        f.a().recallAction(2)->trigger();
        QCOMPARE(f.a().connection()->state(), DeviceConnection::State::Reading);
        f.prompts.clear();
        f.prompts.answers = {QMessageBox::Yes};
        f.a().restoreFactoryAction()->trigger();
        QVERIFY(f.prompts.records.isEmpty());
        f.window->close();
        f.window->finishBeforeExit();
        QTest::qWait(1200);
        // The recall came in during the close; the reset never went out.
        QVERIFY(device->receivedFrames().contains(frameOf(6, 3)));
        QVERIFY(!device->receivedFrames().contains(frameOf(6, 6)));
        QVERIFY(f.prompts.records.isEmpty());
    }

    // Last, as the program's own exit ends the link's threads: through it,
    // a store queued behind another still reaches the device, the device
    // then going silent is given up with a message in flight, and no box is
    // shown after the close.
    void theProgramsOwnExit()
    {
        QTemporaryDir dir;
        QDir::setCurrent(dir.path());
        RecordingPrompts prompts;
        DeviceEmulator emulator;
        QVERIFY(emulator.open());
        setPortListFunc([&] {
            return QList<PortEntry>{{emulator.slavePath(), QStringLiteral("USB-SERIAL CH340")}};
        });
        std::unique_ptr<MainWindow> window = startMainWindow(*qApp);
        MainWindow *w = window.get();
        MainWindowAccess(w).connectAction()->trigger();
        QVERIFY(waitForBox(prompts, QStringLiteral("设备连接完成！")));
        emulator.setAnswerDelay(300);
        // Both stores answered, then nothing more.
        const QByteArray storeAnswer = AllData::buildFrame(6, 4, 2, -1).replyHead;
        int storesAnswered = 0;
        connect(&emulator, &DeviceEmulator::answerWritten, this, [&](const QByteArray &bytes) {
            if (bytes.startsWith(storeAnswer) && ++storesAnswered == 2)
                emulator.setSilentFor(1 << 20);
        });
        MainWindowAccess(w).storeAction(0)->trigger();
        MainWindowAccess(w).storeAction(1)->trigger();
        const CommunicationType link{QStringLiteral("SERIAL_PORT"), emulator.slavePath()};
        for (int i = 0; i < 50; ++i) {
            SendPack pack = AllData::buildFrame(1, 4, i % 7, -1);
            emit w->sigDisposeData(link, pack);
        }
        const int shown = prompts.records.size();
        QTimer::singleShot(20, qApp, &QCoreApplication::quit);
        QCOMPARE(runMainWindow(*qApp, std::move(window)), 0);
        QVERIFY(emulator.receivedFrames().contains(frameOf(6, 4, 2)));
        QCOMPARE(storesAnswered, 2);
        int edits = 0;
        for (const QByteArray &frame : emulator.receivedFrames())
            edits += frame.mid(4, 2) == QByteArray::fromHex("0104");
        QVERIFY2(edits >= 1 && edits < 10, qPrintable(QString::number(edits)));
        QCOMPARE(prompts.records.size(), shown);
        QVERIFY(CommunicationExecute::instance->thread()->isFinished());
        QVERIFY(VLSendDatahandle::instance->thread()->isFinished());
        // A second shutdown, as from a later exit path, is harmless.
        VLSendDatahandle::shutdown();
        CommunicationExecute::shutdown();
        setPortListFunc({});
    }
};

QTEST_MAIN(TestExit)
#include "tst_exit.moc"
