// Deleting the update dialog ends its downloader: nothing more reaches the
// device, and the port is free again, so the device link connects to it.
// A dialog closes only once its download has ended; one whose download
// still runs goes only with the program (its event loops end under it).

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>

#include "AllData.h"
#include "CommunicationExecute.h"
#include "DeviceEmulator.h"
#include "LinkHarness.h"
#include "PortList.h"
#include "UpdateDialog.h"
#include "UpdateTestSupport.h"
#include "UpdateThread.h"

namespace {
constexpr int kInterval = 50;
constexpr int kPause = 1000;

enum Stage { HeaderStage, Pause, FailedAtOnce, FailedMidway };
} // namespace
Q_DECLARE_METATYPE(Stage)

class TestUpdateClose : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<DebugCounter> quiet;
    std::unique_ptr<LinkHarness> link;

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        quiet.reset(new DebugCounter(nullptr));
        link.reset(new LinkHarness);
        link->controller->checkFunc = &AllData::takeFrame; // as the main window does
    }

    void cleanupTestCase()
    {
        setPortListFunc({});
        UpdateDialog::setDownloaderFactory({});
    }

    void cleanup() { link->reset(); }

    void closedDialogFreesThePort_data()
    {
        QTest::addColumn<Stage>("stage");
        QTest::addColumn<QStringList>("boxes");
        const QString wait = QStringLiteral("请等待固件更新完成!");
        QTest::newRow("deleted while the header waits") << HeaderStage << QStringList{wait};
        QTest::newRow("deleted during the pause after the header") << Pause << QStringList{wait};
        QTest::newRow("closed after an answer too late")
            << FailedAtOnce << QStringList{QStringLiteral("设备没有响应")};
        QTest::newRow("closed after a download failed midway")
            << FailedMidway << QStringList{QStringLiteral("设备没有响应")};
    }

    void closedDialogFreesThePort()
    {
        QFETCH(Stage, stage);
        QFETCH(QStringList, boxes);
        RecordingPrompts prompts;
        DeviceEmulator device;
        QVERIFY2(device.open(), qPrintable(device.errorString()));
        const QString port = device.slavePath();
        setPortListFunc([port] { return QList<PortEntry>{{port, QString()}}; });
        std::atomic<QThread *> deletedIn{nullptr};
        UpdateDialog::setDownloaderFactory([stage, &deletedIn](QObject *parent) {
            auto *d = new UpdateThread(parent);
            d->setResendInterval(kInterval);
            d->setHeaderPause(stage == Pause ? kPause : 0);
            QObject::connect(d, &QObject::destroyed, [&deletedIn] {
                deletedIn = QThread::currentThread();
            });
            return d;
        });
        switch (stage) {
        case HeaderStage: device.setSilentFor(1000); break;
        case Pause: break;
        case FailedAtOnce: device.setSilentFor(9); break;
        case FailedMidway:
            connect(&device, &DeviceEmulator::frameReceived, this, [&device] {
                if (device.receivedCount() == 3)
                    device.setSilentFor(1000);
            });
            break;
        }
        const QString image = dir.filePath("fw.bin");
        QVERIFY(writeFile(image, patternImage(10000)));

        auto dialog = std::make_unique<UpdateDialog>();
        dialog->show();
        prompts.fileAnswers.append(image);
        dialog->findChild<QPushButton *>("file_select")->click();
        dialog->findChild<QPushButton *>("updata")->click();
        switch (stage) {
        case HeaderStage: QTRY_VERIFY(device.receivedCount() >= 2); break;
        case Pause:
            QTRY_VERIFY(!device.writtenAnswers().isEmpty());
            QTest::qWait(100); // into the pause
            break;
        case FailedAtOnce:
        case FailedMidway: QTRY_VERIFY_WITH_TIMEOUT(!prompts.boxes.isEmpty(), 10000); break;
        }
        const bool running = stage == HeaderStage || stage == Pause;
        QCOMPARE(dialog->close(), !running);
        // As the main window does once the dialog has closed, or the end of
        // the program under a running download.
        dialog.reset();
        // The downloader went with it, deleted in the thread it worked in.
        QVERIFY(deletedIn.load());
        QVERIFY(deletedIn.load() != QThread::currentThread());

        QTest::qWait(20); // frames written before the close may still wait on the line
        const int heard = device.receivedCount();
        device.clearFaults();
        QTest::qWait(kPause + 5 * kInterval);
        QCOMPARE(device.receivedCount(), heard);
        if (running) {
            for (const FirmwareFrame &f : firmwareFrames(device))
                QCOMPARE(f.type, 0xFE);
        }
        QCOMPARE(prompts.texts(), boxes);

        QVERIFY(link->openPort(port));
        link->send(bytesOf("BD A5 00 03 06 01 7F 79"), bytesOf("BD A5 00 02 06 01 F8"));
        QTRY_COMPARE(link->answers, QList<QByteArray>{bytesOf("06 01 F8")});
    }
};

QTEST_MAIN(TestUpdateClose)
#include "tst_update_close.moc"
