// The exit: what the link owes the device goes out first, while the device
// answers; the event loop ends while a message is in flight and more wait
// in the queue; the link's threads stop before the window and the
// process-wide statics go (run under the sanitizers in CI).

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

    // Last: the link's threads end with it.
    void quitsWithAMessageInFlight()
    {
        QTemporaryDir dir;
        QDir::setCurrent(dir.path());
        RecordingPrompts prompts;
        DeviceEmulator emulator;
        QVERIFY(emulator.open());
        emulator.setSilentFor(1000);
        setPortListFunc([&] {
            return QList<PortEntry>{{emulator.slavePath(), QStringLiteral("USB-SERIAL CH340")}};
        });
        std::unique_ptr<MainWindow> window = startMainWindow(*qApp);
        MainWindow *w = window.get();
        MainWindowAccess(w).connectAction()->trigger();
        // The unanswered handshake is in flight; pile more behind it.
        QTRY_VERIFY(emulator.receivedCount() >= 1);
        const CommunicationType link{QStringLiteral("SERIAL_PORT"), emulator.slavePath()};
        for (int i = 0; i < 50; ++i) {
            SendPack pack = AllData::buildFrame(1, 4, i % 7, -1);
            emit w->sigDisposeData(link, pack);
            SendPack other = AllData::buildFrame(2, 1, -1, -1);
            emit w->sigDisposeData(link, other);
        }
        QTimer::singleShot(20, qApp, &QCoreApplication::quit);
        QCOMPARE(runMainWindow(*qApp, std::move(window)), 0);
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
