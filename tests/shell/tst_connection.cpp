// Finding the device, the handshake, the heartbeat, page edits on the
// device, time-outs and the disconnection: the real main window against the
// emulator on pseudo-terminals listed as CH340 ports.

#include "DeviceShell.h"
#include "VKCommunicationBase.h"

#include "DSlider.h"

#include <QSlider>

class TestConnection : public QObject
{
    Q_OBJECT

    std::unique_ptr<ShellFixture> f;
    std::unique_ptr<EmulatedPorts> ports;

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

    void onlyCh340PortsAreCandidates()
    {
        DeviceEmulator *other = ports->add(QStringLiteral("ttyS0 serial"));
        Q_UNUSED(other)
        f->a().connectAction()->trigger();
        QCOMPARE(f->prompts.texts(), QStringList{"未找到设备!"});
        QCOMPARE(f->prompts.records.at(0).title, QStringLiteral("提示"));
        QTest::qWait(100);
        QCOMPARE(ports->at(0)->receivedCount(), 0);
    }

    void connectsToTheFirstPortThatAnswers()
    {
        DeviceEmulator *first = ports->add();
        DeviceEmulator *second = ports->add();
        // The reply checker is in place before the first port opens, so no
        // unchecked chunk ever reaches the reply dispatch.
        QVERIFY(!CommunicationExecute::getInstance()->checkFunc.load());
        f->a().connectAction()->trigger();
        QVERIFY(CommunicationExecute::getInstance()->checkFunc.load() == &AllData::takeFrame);
        QVERIFY(waitForBox(f->prompts, QStringLiteral("设备连接完成！")));
        QCOMPARE(AllData::currentLink.kind, QStringLiteral("SERIAL_PORT"));
        QCOMPARE(AllData::currentLink.name, first->slavePath());
        // The device is found: no other adapter is a candidate any more.
        QVERIFY(f->a().portQueue().isEmpty());
        QCOMPARE(first->receivedFrames(),
                 (QList<QByteArray>{frameOf(6, 1, 127), frameOf(6, 2)}));
        QCOMPARE(second->receivedCount(), 0);
        QCOMPARE(f->window->windowTitle(), QStringLiteral("Sorvanta Mirelix  (已连接)"));
        QVERIFY(f->a().heartbeatTimer()->isActive());
        QCOMPARE(f->a().heartbeatTimer()->interval(), 3500);
        QCOMPARE(f->a().connection()->state(), DeviceConnection::State::Established);
        QCOMPARE(f->prompts.texts(), QStringList{"设备连接完成！"});
        QCOMPARE(f->prompts.records.at(0).title, QStringLiteral("提示"));
        QVERIFY(deviceFollows(first));

        // Connecting again only says so.
        f->a().connectAction()->trigger();
        QCOMPARE(f->prompts.texts().last(), QStringLiteral("设备已联机！"));
        QTest::qWait(100);
        QCOMPARE(first->receivedCount(), 2);

        // The heartbeat goes to the device and changes nothing.
        const QByteArray block = paramBytes();
        QMetaObject::invokeMethod(f->window.get(), "SendHeartBeatData");
        QTRY_COMPARE(first->receivedFrames().last(), frameOf(250, -1));
        QTest::qWait(100);
        QCOMPARE(paramBytes(), block);
        QCOMPARE(f->prompts.records.size(), 2);
    }

    void aFailedOpenTakesOneCandidate()
    {
        ports->addMissing(QStringLiteral("/dev/no-such-adapter"));
        DeviceEmulator *good = ports->add();
        DeviceEmulator *third = ports->add();
        QVERIFY(connectDevice(*f));
        QCOMPARE(AllData::currentLink.name, good->slavePath());
        QVERIFY(f->a().portQueue().isEmpty());
        QCOMPARE(third->receivedCount(), 0);
    }

    void aSilentPortGivesWayToTheNext()
    {
        DeviceEmulator *silent = ports->add();
        silent->setSilentFor(1000);
        DeviceEmulator *good = ports->add();
        QVERIFY(connectDevice(*f, kLinkTimeoutMs));
        QCOMPARE(silent->receivedCount(), 10); // the handshake, ten times
        QCOMPARE(AllData::currentLink.name, good->slavePath());
        QVERIFY(f->a().portQueue().isEmpty());
        QVERIFY(!f->prompts.texts().contains(QStringLiteral("连接超时")));
    }

    void noPortAnswers()
    {
        DeviceEmulator *silent = ports->add();
        silent->setSilentFor(1000);
        QSignalSpy closes(f->window.get(), &MainWindow::sigCloseDevice);
        f->a().connectAction()->trigger();
        QVERIFY(waitForBox(f->prompts, QStringLiteral("连接超时"), 1, kLinkTimeoutMs));
        QCOMPARE(f->prompts.texts(), QStringList{"连接超时"});
        QVERIFY(!isConnected());
        QCOMPARE(closes.size(), 1);
        QVERIFY(!f->a().heartbeatTimer()->isActive());
        QCOMPARE(f->window->windowTitle(), QStringLiteral("Sorvanta Mirelix  (未连接)"));
        QCOMPARE(f->a().connection()->state(), DeviceConnection::State::Disconnected);
        QTRY_VERIFY(!CommunicationExecute::instance->device);
    }

    // Unanswered, the handshake keeps the connection on its way in for as
    // long as the test needs, whatever the machine's speed.
    static bool handshakesThenTheDump(const QList<QByteArray> &frames)
    {
        if (frames.isEmpty() || frames.last() != frameOf(6, 2))
            return false;
        for (int i = 0; i + 1 < frames.size(); ++i) {
            if (frames[i] != frameOf(6, 1, 127))
                return false;
        }
        return true;
    }

    void anEditBeforeTheHandshakeAnswerSendsNothing()
    {
        DeviceEmulator *device = ports->add();
        device->setSilentFor(1000);
        f->a().connectAction()->trigger();
        QCOMPARE(f->a().connection()->state(), DeviceConnection::State::Opening);
        QTRY_COMPARE(device->receivedCount(), 1);
        QCOMPARE(f->a().connection()->state(), DeviceConnection::State::AwaitingHandshake);
        QWidget *music = showPage(*f, QStringLiteral("widget_Mus"));
        typeInto(music->findChild<QLineEdit *>(QStringLiteral("lineEdit_f2")), QStringLiteral("300"));
        device->clearFaults();
        QVERIFY(waitForBox(f->prompts, QStringLiteral("设备连接完成！")));
        QVERIFY(handshakesThenTheDump(device->receivedFrames()));
        // The dump put the device's value back.
        QCOMPARE(AllData::params.channels[0].bandFreq[1], 130);
    }

    void disconnection()
    {
        DeviceEmulator *device = ports->add();
        QVERIFY(connectDevice(*f));
        QSignalSpy closes(f->window.get(), &MainWindow::sigCloseDevice);
        bool currentWhileBoxOpen = false;
        bool noticeBeforeBox = false;
        QString titleWhileBoxOpen;
        f->prompts.whileOpen = [&](const PromptRecord &r) {
            if (r.text != QStringLiteral("连接已断开！"))
                return;
            // The link lasts until the box is closed; the title no longer
            // says connected.
            currentWhileBoxOpen = isConnected() && closes.isEmpty()
                                  && f->a().connection()->state()
                                         == DeviceConnection::State::Closing;
            titleWhileBoxOpen = f->window->windowTitle();
            noticeBeforeBox = device->receivedFrames().contains(frameOf(6, 1, 0));
            // A second request while the box is up does nothing.
            f->a().disconnectAction()->trigger();
        };
        f->a().disconnectAction()->trigger();
        f->a().disconnectAction()->trigger();
        QVERIFY(!f->a().heartbeatTimer()->isActive());
        QVERIFY(!AllData::awaitingHandshake);
        QVERIFY(isConnected());
        QVERIFY(waitForBox(f->prompts, QStringLiteral("连接已断开！")));
        QTest::qWait(700);
        QCOMPARE(f->prompts.count(QStringLiteral("连接已断开！")), 1);
        QVERIFY(currentWhileBoxOpen);
        QCOMPARE(titleWhileBoxOpen, QStringLiteral("Sorvanta Mirelix  (未连接)"));
        QVERIFY(noticeBeforeBox);
        QCOMPARE(closes.size(), 1);
        QVERIFY(!isConnected());
        QCOMPARE(f->window->windowTitle(), QStringLiteral("Sorvanta Mirelix  (未连接)"));
        QCOMPARE(device->receivedFrames().count(frameOf(6, 1, 0)), 1);
        QCOMPARE(f->prompts.texts(), (QStringList{"设备连接完成！", "连接已断开！"}));

        // Not connected: nothing at all.
        f->a().disconnectAction()->trigger();
        QTest::qWait(700);
        QCOMPARE(f->prompts.count(QStringLiteral("连接已断开！")), 1);

        // And the device can be found again.
        QVERIFY(connectDevice(*f));
    }

    void disconnectingFromASilentDevice_data()
    {
        QTest::addColumn<bool>("spare");
        QTest::newRow("the only port") << false;
        QTest::newRow("another candidate left") << true;
    }

    void disconnectingFromASilentDevice()
    {
        QFETCH(bool, spare);
        DeviceEmulator *device = ports->add();
        DeviceEmulator *other = spare ? ports->add() : nullptr;
        QVERIFY(connectDevice(*f));
        f->prompts.clear();
        device->setSilentFor(1000);
        QSignalSpy timeouts(CommunicationExecute::getInstance(), &CommunicationExecute::sigWriteTimeout);
        QSignalSpy closes(f->window.get(), &MainWindow::sigCloseDevice);
        f->prompts.whileOpen = [&](const PromptRecord &r) {
            // The user reads the box for longer than the notice's ten
            // transmissions take.
            if (r.text == QStringLiteral("连接已断开！") && timeouts.wait(kLinkTimeoutMs))
                QTest::qWait(200);
        };
        f->a().disconnectAction()->trigger();
        QVERIFY(waitForBox(f->prompts, QStringLiteral("连接已断开！")));
        f->prompts.whileOpen = nullptr;
        QCOMPARE(timeouts.size(), 1);
        QCOMPARE(f->prompts.texts(), QStringList{"连接已断开！"});
        QCOMPARE(closes.size(), 1);
        QVERIFY(!isConnected());
        QVERIFY(!f->a().heartbeatTimer()->isActive());
        QCOMPARE(f->window->windowTitle(), QStringLiteral("Sorvanta Mirelix  (未连接)"));
        // The time-out took no other port either.
        QCOMPARE(f->a().currentPort(), device->slavePath());
        if (other)
            QCOMPARE(other->receivedCount(), 0);
    }

    // On the way in, whether the port stays the program's is not settled:
    // 更新 waits for it, then opens its dialog or says why not, in line with
    // the title.
    void updateOnTheWayIn_data()
    {
        QTest::addColumn<bool>("answers");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("the connection completes")
            << true << QStringList{"设备连接完成！", "请先断开设备后再更新！"};
        QTest::newRow("the handshake unanswered") << false << QStringList{"连接超时"};
    }

    void updateOnTheWayIn()
    {
        QFETCH(bool, answers);
        QFETCH(QStringList, shown);
        DeviceEmulator *device = ports->add();
        device->setSilentFor(1000);
        f->a().connectAction()->trigger();
        QTRY_COMPARE(device->receivedCount(), 1);
        QCOMPARE(f->a().connection()->state(), DeviceConnection::State::AwaitingHandshake);
        f->a().updateAction()->trigger();
        QTest::qWait(100);
        QVERIFY(f->prompts.records.isEmpty());
        if (answers)
            device->clearFaults();
        QVERIFY(waitForBox(f->prompts, shown.last(), 1, kLinkTimeoutMs));
        QTest::qWait(300);
        if (answers) {
            QCOMPARE(f->prompts.texts(), shown);
            QCOMPARE(f->prompts.records.last().title, QStringLiteral("更新"));
            return;
        }
        // The dialog, once the port is given up.
        QCOMPARE(f->prompts.records.size(), 2);
        QCOMPARE(f->prompts.records.at(1).kind, QStringLiteral("exec"));
    }

    // Once the box of the disconnection is closed the window says
    // unconnected; the link still sends what it owes the device. 连接 and
    // 更新 are carried out when it has.
    void clicksAfterTheBoxOfTheDisconnection_data()
    {
        QTest::addColumn<bool>("connect");
        QTest::newRow("连接") << true;
        QTest::newRow("更新") << false;
    }

    void clicksAfterTheBoxOfTheDisconnection()
    {
        QFETCH(bool, connect);
        DeviceEmulator *device = ports->add();
        QVERIFY(connectDevice(*f));
        device->setAnswerDelay(900);
        f->a().storeAction(1)->trigger();
        f->a().storeAction(2)->trigger();
        f->a().disconnectAction()->trigger();
        QVERIFY(waitForBox(f->prompts, QStringLiteral("连接已断开！")));
        QCOMPARE(f->a().connection()->state(), DeviceConnection::State::Closing);
        f->prompts.clear();
        if (connect)
            f->a().connectAction()->trigger();
        else
            f->a().updateAction()->trigger();
        QVERIFY(f->prompts.records.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(f->a().connection()->state() != DeviceConnection::State::Closing,
                                 kLinkTimeoutMs);
        QVERIFY(device->sessions().value(0).contains(frameOf(6, 1, 0)));
        if (connect) {
            QVERIFY(waitForBox(f->prompts, QStringLiteral("设备连接完成！"), 1, 5000));
            QCOMPARE(f->prompts.texts(), QStringList{"设备连接完成！"});
            QCOMPARE(device->sessions().size(), 2);
            QCOMPARE(device->sessions().at(1).value(0), frameOf(6, 1, 127));
            // Carried out once: the next way out ends unconnected.
            f->a().disconnectAction()->trigger();
            QVERIFY(waitForBox(f->prompts, QStringLiteral("连接已断开！")));
            QTRY_COMPARE_WITH_TIMEOUT(f->a().connection()->state(),
                                      DeviceConnection::State::Disconnected, kLinkTimeoutMs);
            QTest::qWait(1000);
            QCOMPARE(f->a().connection()->state(), DeviceConnection::State::Disconnected);
            QCOMPARE(device->sessions().size(), 2);
        } else {
            QTRY_COMPARE(f->prompts.records.size(), 1);
            QCOMPARE(f->prompts.records.at(0).kind, QStringLiteral("exec"));
        }
    }

    // Stores reported saved that have not reached the device when the line
    // goes on the way out are told of, once; where only the notice was
    // owed, the way out stays silent. The adapter is pulled once the box is
    // shown, with the first store still waiting for its answer; the device
    // goes silent before the notice, which is then given up.
    void theWayOutTellsOfWhatWasLost_data()
    {
        QTest::addColumn<int>("stores");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("lost");
        QTest::newRow("the adapter pulled, stores owed") << 3 << "unplug" << 1;
        QTest::newRow("the adapter pulled, one store in flight") << 1 << "unplug" << 1;
        QTest::newRow("the device silent, stores owed") << 3 << "silent" << 1;
        QTest::newRow("the adapter pulled, the notice owed") << 0 << "unplug" << 0;
        QTest::newRow("the device silent, the notice owed") << 0 << "silent" << 0;
    }

    void theWayOutTellsOfWhatWasLost()
    {
        QFETCH(int, stores);
        QFETCH(QString, fault);
        QFETCH(int, lost);
        DeviceEmulator *device = ports->add();
        QVERIFY(connectDevice(*f));
        device->setAnswerDelay(1500);
        for (int i = 0; i < stores; ++i)
            f->a().storeAction(i)->trigger();
        QSignalSpy timeouts(CommunicationExecute::getInstance(), &CommunicationExecute::sigWriteTimeout);
        if (fault == QLatin1String("silent"))
            device->setSilentFor(1000);
        f->a().disconnectAction()->trigger();
        QVERIFY(waitForBox(f->prompts, QStringLiteral("连接已断开！")));
        QCOMPARE(f->a().connection()->state(), DeviceConnection::State::Closing);
        if (fault == QLatin1String("unplug"))
            device->unplug();
        QTRY_COMPARE_WITH_TIMEOUT(f->a().connection()->state(),
                                  DeviceConnection::State::Disconnected, kLinkTimeoutMs);
        QTest::qWait(500);
        QCOMPARE(f->prompts.count(QStringLiteral("连接超时")), lost);
        QCOMPARE(f->prompts.texts().last(),
                 lost ? QStringLiteral("连接超时") : QStringLiteral("连接已断开！"));
        QCOMPARE(f->window->windowTitle(), QStringLiteral("Sorvanta Mirelix  (未连接)"));
        // A silent device ended the way out by a time-out, of a store or of
        // the notice.
        QCOMPARE(timeouts.size(), fault == QLatin1String("silent") ? 1 : 0);
    }

    // The adapter pulled, and the port closed before the window has heard
    // of it: what the user clicks then goes to a port that is gone. A store
    // reported saved that never went out is told of on the way out; with
    // only the notice owed, the way out ends with its own box.
    void clickedAfterAnUnnoticedPull_data()
    {
        QTest::addColumn<bool>("store");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("a store, then 断开") << true << QStringList{"保存完成!", "连接超时"};
        QTest::newRow("断开 alone") << false << QStringList{"连接已断开！"};
    }

    void clickedAfterAnUnnoticedPull()
    {
        QFETCH(bool, store);
        QFETCH(QStringList, shown);
        DeviceEmulator *device = ports->add();
        QVERIFY(connectDevice(*f));
        f->prompts.clear();
        CommunicationExecute *link = CommunicationExecute::getInstance();
        const auto portClosed = [link] {
            bool closed = false;
            QMetaObject::invokeMethod(
                link, [&] { closed = !link->device || !link->device->isDeviceOpen(); },
                Qt::BlockingQueuedConnection);
            return closed;
        };
        // This thread runs none of its events meanwhile, so the window does
        // not know yet.
        device->unplug();
        QElapsedTimer t;
        t.start();
        while (!portClosed() && t.elapsed() < 5000)
            QThread::msleep(5);
        QVERIFY(portClosed());
        if (store)
            f->a().storeAction(2)->trigger();
        f->a().disconnectAction()->trigger();
        // Taken by the link, which has no port to write them to.
        VLSendDatahandle::fence();
        t.restart();
        while (!CommunicationExecute::backlog().messages.isEmpty() && t.elapsed() < 5000)
            QThread::msleep(5);
        QVERIFY(CommunicationExecute::backlog().messages.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(f->a().connection()->state(),
                                  DeviceConnection::State::Disconnected, kLinkTimeoutMs);
        QTest::qWait(300);
        QCOMPARE(f->prompts.texts(), shown);
        QCOMPARE(f->window->windowTitle(), QStringLiteral("Sorvanta Mirelix  (未连接)"));
    }

    // The device stops answering with a heartbeat on its way and a level
    // and a store queued behind it: the heartbeat's time-out drops them with
    // the rest of the queue, and the user is told, on the way out too, as
    // when the adapter is pulled with them owed. With nothing behind the
    // heartbeat but the notice, the way out stays silent.
    void aStoreBehindAHeartbeatGivenUp_data()
    {
        QTest::addColumn<bool>("store");
        QTest::addColumn<bool>("disconnect");
        QTest::addColumn<bool>("pull"); // the adapter, as the way out begins
        QTest::addColumn<QStringList>("shown");
        using L = QStringList;
        QTest::newRow("connected") << true << false << false << L{"保存完成!", "连接超时"};
        QTest::newRow("on the way out")
            << true << true << false << L{"保存完成!", "连接已断开！", "连接超时"};
        QTest::newRow("on the way out, nothing behind it")
            << false << true << false << L{"连接已断开！"};
        QTest::newRow("on the way out, the adapter pulled")
            << true << true << true << L{"保存完成!", "连接超时"};
    }

    void aStoreBehindAHeartbeatGivenUp()
    {
        QFETCH(bool, store);
        QFETCH(bool, disconnect);
        QFETCH(bool, pull);
        QFETCH(QStringList, shown);
        DeviceEmulator *device = ports->add();
        QVERIFY(connectDevice(*f));
        f->prompts.clear();
        device->setSilentFor(1 << 20);
        QSignalSpy timeouts(CommunicationExecute::getInstance(), &CommunicationExecute::sigWriteTimeout);
        QMetaObject::invokeMethod(f->window.get(), "SendHeartBeatData");
        QTRY_COMPARE(device->receivedFrames().last(), frameOf(250, -1));
        if (store) {
            QWidget *centre = showPage(*f, QStringLiteral("widget_Cen"));
            centre->findChild<QSlider *>(QStringLiteral("horizontalSlider_Cen"))->setValue(41);
            f->a().storeAction(3)->trigger();
        }
        if (disconnect)
            f->a().disconnectAction()->trigger();
        if (pull) {
            QCOMPARE(f->a().connection()->state(), DeviceConnection::State::Disconnecting);
            device->unplug();
        }
        QTRY_COMPARE_WITH_TIMEOUT(f->a().connection()->state(),
                                  DeviceConnection::State::Disconnected, kLinkTimeoutMs);
        QTest::qWait(300);
        QCOMPARE(f->prompts.texts(), shown);
        // The heartbeat was the message given up, whatever was behind it,
        // unless the adapter went first.
        QCOMPARE(timeouts.size(), pull ? 0 : 1);
        if (!pull)
            QCOMPARE(timeouts.at(0).at(0).value<SendMesStr>().frame, frameOf(250, -1));
        QCOMPARE(f->window->windowTitle(), QStringLiteral("Sorvanta Mirelix  (未连接)"));
    }

    // The device answers slowly enough for the user to click in between.
    void oneConnectionAtATime()
    {
        DeviceEmulator *device = ports->add();
        device->setSilentFor(1000);
        f->a().connectAction()->trigger();
        f->a().connectAction()->trigger(); // while the port opens
        QTRY_COMPARE(device->receivedCount(), 1);
        QCOMPARE(f->a().connection()->state(), DeviceConnection::State::AwaitingHandshake);
        f->a().connectAction()->trigger(); // while the handshake waits
        device->clearFaults();
        QVERIFY(waitForBox(f->prompts, QStringLiteral("设备连接完成！")));
        QTest::qWait(800);
        QCOMPARE(f->prompts.texts(), QStringList{"设备连接完成！"});
        QCOMPARE(device->sessions().size(), 1);
        QVERIFY(handshakesThenTheDump(device->receivedFrames()));
    }

    // On the way in, the title says unconnected and 断开 ends the attempt at
    // once, silently; the dump that comes later changes nothing.
    void disconnectingOnTheWayIn_data()
    {
        QTest::addColumn<DeviceConnection::State>("state");
        QTest::addColumn<bool>("silent");
        QTest::newRow("a silent handshake") << DeviceConnection::State::AwaitingHandshake << true;
        QTest::newRow("the dump on its way") << DeviceConnection::State::AwaitingDump << false;
    }

    void disconnectingOnTheWayIn()
    {
        QFETCH(DeviceConnection::State, state);
        QFETCH(bool, silent);
        DeviceEmulator *device = ports->add();
        // The handshake unanswered, or answered and the dump request not.
        if (silent)
            device->setSilentFor(1000);
        else
            connect(device, &DeviceEmulator::frameReceived, this, [device](const QByteArray &frame) {
                if (frame == frameOf(6, 1, 127))
                    device->setSilentFor(1000);
            });
        f->a().connectAction()->trigger();
        QTRY_COMPARE(f->a().connection()->state(), state);
        QCOMPARE(f->window->windowTitle(), QStringLiteral("Sorvanta Mirelix  (未连接)"));
        const QByteArray block = paramBytes();
        QSignalSpy closes(f->window.get(), &MainWindow::sigCloseDevice);
        f->a().disconnectAction()->trigger();
        QCOMPARE(f->a().connection()->state(), DeviceConnection::State::Disconnected);
        QCOMPARE(closes.size(), 1);
        QTest::qWait(700);
        QVERIFY(f->prompts.records.isEmpty());
        QCOMPARE(paramBytes(), block);
        QVERIFY(!f->a().heartbeatTimer()->isActive());
        QVERIFY(!isConnected());
        QCOMPARE(f->window->windowTitle(), QStringLiteral("Sorvanta Mirelix  (未连接)"));
        // Nothing more reached the port, and it can be connected again.
        for (const QByteArray &frame : device->receivedFrames())
            QVERIFY(frame == frameOf(6, 1, 127) || frame == frameOf(6, 2));
        disconnect(device, &DeviceEmulator::frameReceived, this, nullptr);
        device->clearFaults();
        QVERIFY(connectDevice(*f));
    }

    // Two adapters, and the device connected to goes quiet: the connection
    // ends with one box, and the other device hears nothing of what the
    // user goes on editing.
    void aSilentDeviceEndsTheConnection()
    {
        DeviceEmulator *first = ports->add();
        DeviceEmulator *second = ports->add();
        QVERIFY(connectDevice(*f));
        QSignalSpy closes(f->window.get(), &MainWindow::sigCloseDevice);
        first->setSilentFor(1000);
        QWidget *music = showPage(*f, QStringLiteral("widget_Mus"));
        typeInto(music->findChild<QLineEdit *>(QStringLiteral("lineEdit_f1")), QStringLiteral("90"));
        QVERIFY(waitForBox(f->prompts, QStringLiteral("连接超时"), 1, kLinkTimeoutMs));
        for (int band = 2; band <= 7; ++band)
            typeInto(music->findChild<QLineEdit *>(QStringLiteral("lineEdit_f%1").arg(band)),
                     QString::number(100 * band));
        QTest::qWait(700);
        QCOMPARE(f->prompts.texts(), (QStringList{"设备连接完成！", "连接超时"}));
        QCOMPARE(second->receivedCount(), 0);
        QCOMPARE(first->receivedCount(), 2 + 10);
        QCOMPARE(closes.size(), 1);
        QVERIFY(!isConnected());
        QVERIFY(!f->a().heartbeatTimer()->isActive());
        QCOMPARE(f->a().connection()->state(), DeviceConnection::State::Disconnected);
        QCOMPARE(f->window->windowTitle(), QStringLiteral("Sorvanta Mirelix  (未连接)"));
        QTRY_VERIFY(!CommunicationExecute::instance->device);
    }

    // The adapter pulled while connected: the port says so at once, and so
    // does the program, long before the heartbeat would find out.
    void aPulledAdapterIsToldAtOnce()
    {
        DeviceEmulator *device = ports->add();
        QVERIFY(connectDevice(*f));
        f->prompts.clear();
        device->unplug();
        QVERIFY(waitForBox(f->prompts, QStringLiteral("连接超时"), 1, 1500));
        QCOMPARE(f->prompts.texts(), QStringList{"连接超时"});
        QVERIFY(!isConnected());
        QVERIFY(!f->a().heartbeatTimer()->isActive());
        QCOMPARE(f->window->windowTitle(), QStringLiteral("Sorvanta Mirelix  (未连接)"));
        // A click now is not told that the device is online.
        f->a().connectAction()->trigger();
        QTest::qWait(300);
        QVERIFY(!f->prompts.texts().contains(QStringLiteral("设备已联机！")));
    }

    // A command handed to the send queue just before the line was lost is
    // filed before the same port opens again, and so cleared with the rest:
    // the new session hears its handshake first.
    void aPortOpenedAgainHearsNothingHandedBefore()
    {
        DeviceEmulator *device = ports->add();
        QVERIFY(connectDevice(*f));
        QWidget *centre = showPage(*f, QStringLiteral("widget_Cen"));
        auto *level = centre->findChild<QSlider *>(QStringLiteral("horizontalSlider_Cen"));
        // The queue's thread busy: the edit waits to be filed.
        QMetaObject::invokeMethod(
            VLSendDatahandle::getInstance(), [] { QThread::msleep(500); }, Qt::QueuedConnection);
        level->setValue(level->value() == 40 ? 41 : 40);
        SendMesStr givenUp;
        givenUp.frame = frameOf(1, 1);
        QMetaObject::invokeMethod(f->window.get(), "onTimeroutHandle", Q_ARG(SendMesStr, givenUp),
                                  Q_ARG(QList<SendMesStr>, {}));
        QCOMPARE(f->a().connection()->state(), DeviceConnection::State::Disconnected);
        QVERIFY(connectDevice(*f));
        QCOMPARE(device->sessions().size(), 2);
        QCOMPARE(device->sessions().at(1).first(), frameOf(6, 1, 127));
    }

    // A store handed to the send queue just before a time-out on the way
    // out took the queue is lost with it: the time-out cannot list it, yet
    // the user is told.
    void aStoreHandedAsTheWayOutTimesOut()
    {
        ports->add();
        QVERIFY(connectDevice(*f));
        f->prompts.clear();
        // The queue's thread busy: the store and the notice wait to be filed.
        QMetaObject::invokeMethod(
            VLSendDatahandle::getInstance(), [] { QThread::msleep(500); }, Qt::QueuedConnection);
        f->a().storeAction(2)->trigger();
        f->a().disconnectAction()->trigger();
        QCOMPARE(f->a().connection()->state(), DeviceConnection::State::Disconnecting);
        SendMesStr givenUp;
        givenUp.frame = frameOf(250, -1);
        QMetaObject::invokeMethod(f->window.get(), "onTimeroutHandle", Q_ARG(SendMesStr, givenUp),
                                  Q_ARG(QList<SendMesStr>, {}));
        QCOMPARE(f->a().connection()->state(), DeviceConnection::State::Disconnected);
        QTest::qWait(700);
        QCOMPARE(f->prompts.texts(), (QStringList{"保存完成!", "连接超时"}));
    }

    void everyPageReachesTheDevice_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::newRow("music") << "widget_Mus" << "lineEdit_f1" << "1000";
        QTest::newRow("microphone") << "widget_Mic" << "lineEdit_f2" << "2000";
        QTest::newRow("effect") << "widget_Eff" << "lineEdit_f1" << "700";
        QTest::newRow("centre") << "widget_Cen" << "lineEdit_gain3" << "4.5";
        QTest::newRow("subwoofer") << "widget_Sub" << "lineEdit_q1" << "2.5";
        QTest::newRow("surround") << "widget_Sur" << "lineEdit_f5" << "9000";
        QTest::newRow("main output") << "widget_Main" << "lineEdit_gain1" << "-6";
        QTest::newRow("home page") << "widget_vol" << "lineEdit_MicVol" << "55";
        QTest::newRow("volume page") << "SystemWindows" << "lineEdit_EffMaxVol_V" << "44";
    }

    void everyPageReachesTheDevice()
    {
        QFETCH(QString, page);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        DeviceEmulator *device = ports->add();
        QVERIFY(connectDevice(*f));
        const QByteArray before = device->body();
        QWidget *where = nullptr;
        if (page == QStringLiteral("SystemWindows")) {
            f->a().volumeAction()->trigger();
            where = f->a().systemWindows();
        } else if (page == QStringLiteral("widget_vol")) {
            where = f->a().homeWindow()->findChild<QWidget *>(page);
        } else {
            where = showPage(*f, page);
        }
        auto *edit = where->findChild<QLineEdit *>(field);
        QVERIFY(edit);
        typeInto(edit, typed);
        QVERIFY(AllData::modelToBytes() != before);
        QVERIFY(deviceFollows(device));
    }

    // A maximum set below the master volume lowers the device's master
    // volume too, in the order power-on, master, maximum; a reconnect then
    // brings the lowered volume back, not the old one.
    void aLoweredMaximumLowersTheDevicesMasterVolume_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("typed");
        QTest::newRow("music slider") << 0 << false;
        QTest::newRow("microphone typed") << 1 << true;
        QTest::newRow("effect typed") << 2 << true;
    }

    void aLoweredMaximumLowersTheDevicesMasterVolume()
    {
        QFETCH(int, row);
        QFETCH(bool, typed);
        const int channel = row + 1;
        DeviceEmulator *device = ports->add();
        QVERIFY(connectDevice(*f));
        const QString name = QStringList{"MusVol", "MicVol", "EffVol"}.at(row);
        auto *strip = f->a().homeWindow()->findChild<QWidget *>(QStringLiteral("widget_vol"));
        auto *homeSlider = strip->findChild<QSlider *>(QStringLiteral("Slider_") + name);
        auto *homeField = strip->findChild<QLineEdit *>(QStringLiteral("lineEdit_") + name);
        f->a().volumeAction()->trigger();
        SystemWindows *page = f->a().systemWindows();
        typeInto(page->numToLineEdit(row + 3), QStringLiteral("50"));
        homeSlider->setValue(60);
        QVERIFY(deviceFollows(device));
        QCOMPARE(int(quint8(device->body().at(263 + row))), 60);
        const int before = device->receivedCount();

        if (typed)
            typeInto(page->numToLineEdit(row), QStringLiteral("30"));
        else
            page->numToSlider(row)->setValue(30);
        QCOMPARE(homeSlider->value(), 30);
        QVERIFY(deviceFollows(device));
        QCOMPARE(int(quint8(device->body().at(263 + row))), 30);
        QList<QByteArray> channelFrames;
        for (const QByteArray &frame : device->receivedFrames().mid(before)) {
            if (quint8(frame.at(4)) == channel)
                channelFrames << frame;
        }
        QCOMPARE(channelFrames, (QList<QByteArray>{frameOf(channel, 2), frameOf(channel, 1),
                                                   frameOf(channel, 3)}));

        f->a().disconnectAction()->trigger();
        QVERIFY(waitForBox(f->prompts, QStringLiteral("连接已断开！")));
        QTRY_COMPARE(f->a().connection()->state(), DeviceConnection::State::Disconnected);
        QVERIFY(connectDevice(*f));
        QCOMPARE(int(AllData::params.channels[row].volume), 30);
        QCOMPARE(homeSlider->value(), 30);
        QCOMPARE(homeField->text(), QStringLiteral("30"));
    }

    void aStormOfSliderMovesEndsWithTheLastValue()
    {
        DeviceEmulator *device = ports->add();
        QVERIFY(connectDevice(*f));
        QWidget *music = showPage(*f, QStringLiteral("widget_Mus"));
        auto *slider = music->findChild<DSlider *>(QStringLiteral("verticalSlider_f4"));
        for (int i = 0; i < 300; ++i)
            slider->setValue(i % 181);
        slider->setValue(137);
        QCOMPARE(int(AllData::params.channels[0].bandGain[3]), 137);
        QVERIFY(deviceFollows(device, 5000));
        // Coalescing kept the device's share of the storm small.
        QVERIFY(device->receivedCount() < 100);
    }
};

QTEST_MAIN(TestConnection)
#include "tst_connection.moc"
