// The clean exit: the event loop ends while a message is in flight and more
// wait in the queue; the link's threads stop before the window and the
// process-wide statics go (run under the sanitizers in CI).

#include "ShellFixture.h"

class TestExit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerLinkMetaTypes(); }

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
