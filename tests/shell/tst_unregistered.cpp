// A front end of its own builds the main window without start-up's
// registration of the types that cross threads: the link still reaches the
// window with every report, a time-out among them, and nothing is dropped
// for a type that cannot be queued.

#include "DeviceShell.h"

#include <QLineEdit>

namespace {

QStringList unqueued;
QtMessageHandler previousHandler = nullptr;

void recordUnqueued(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (text.contains(QLatin1String("Cannot queue arguments")))
        unqueued << text;
    previousHandler(type, context, text);
}

} // namespace

class TestUnregistered : public QObject
{
    Q_OBJECT

private slots:
    // Deliberately no registerLinkMetaTypes() here.
    void initTestCase() { previousHandler = qInstallMessageHandler(recordUnqueued); }
    void cleanupTestCase()
    {
        qInstallMessageHandler(previousHandler);
        CommunicationExecute::shutdown();
    }

    void theLinkReachesTheWindow_data()
    {
        QTest::addColumn<QList<bool>>("silent"); // per adapter, in the order listed
        QTest::addColumn<QString>("box");
        QTest::newRow("a device that answers") << QList<bool>{false} << "设备连接完成！";
        QTest::newRow("a silent device is given up") << QList<bool>{true} << "连接超时";
        QTest::newRow("a silent adapter, then the device")
            << QList<bool>{true, false} << "设备连接完成！";
    }

    void theLinkReachesTheWindow()
    {
        QFETCH(QList<bool>, silent);
        QFETCH(QString, box);
        unqueued.clear();
        EmulatedPorts ports;
        QList<DeviceEmulator *> devices;
        for (bool s : silent) {
            DeviceEmulator *device = ports.add();
            if (s)
                device->setSilentFor(1 << 20);
            devices << device;
        }
        ShellFixture f;
        f.a().connectAction()->trigger();
        QVERIFY2(waitForBox(f.prompts, box, 1, kLinkTimeoutMs), qPrintable(f.prompts.texts().join(", ")));
        QCOMPARE(f.prompts.texts(), QStringList{box});
        if (box == QLatin1String("设备连接完成！")) {
            // An edit reaches the device: the window's frames reach the queue.
            QWidget *music = showPage(f, QStringLiteral("widget_Mus"));
            typeInto(music->findChild<QLineEdit *>(QStringLiteral("lineEdit_f3")), QStringLiteral("777"));
            QVERIFY(deviceFollows(devices.last()));
        }
        QVERIFY2(unqueued.isEmpty(), qPrintable(unqueued.join("; ")));
    }
};

QTEST_MAIN(TestUnregistered)
#include "tst_unregistered.moc"
