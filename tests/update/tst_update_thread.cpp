// The downloader alone against the emulated device: the frames on the line,
// resends, the codes it reports and what it does after each of them.

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "DeviceEmulator.h"
#include "UpdateTestSupport.h"
#include "UpdateThread.h"

namespace {
constexpr int kInterval = 100; // resend interval for cases that wait on it
constexpr int kCalm = 1000;   // long enough that a prompt answer never needs a resend

enum Fault { NoFault, WrongCheck, LostFrames, SplitAfter3, SplitAfter6 };
} // namespace
Q_DECLARE_METATYPE(Fault)

class TestUpdateThread : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<DebugCounter> quiet;
    std::unique_ptr<DeviceEmulator> device;
    UpdateThread *downloader = nullptr;
    QList<int> percents;
    QList<int> codes;

    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        writeFile(path, bytes);
        return path;
    }

    void start(const QString &path, const QString &port)
    {
        QMetaObject::invokeMethod(downloader, "init", Qt::QueuedConnection,
                                  Q_ARG(QString, path), Q_ARG(QString, port), Q_ARG(int, 115200));
    }

    // Waits long enough for anything that would still follow to show.
    void quietFor(int ms) { QTest::qWait(ms); }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        quiet.reset(new DebugCounter(nullptr));
    }

    void init()
    {
        device.reset(new DeviceEmulator);
        QVERIFY2(device->open(), qPrintable(device->errorString()));
        downloader = new UpdateThread;
        downloader->setResendInterval(kCalm);
        downloader->setHeaderPause(0);
        percents.clear();
        codes.clear();
        connect(downloader, &UpdateThread::progress, this, [this](int p) { percents.append(p); });
        connect(downloader, &UpdateThread::error, this, [this](int c) { codes.append(c); });
    }

    void cleanup()
    {
        downloader->shutdown();
        downloader = nullptr;
        // Reports still on their way belong to this case, not to the next.
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        device.reset();
    }

    // Every byte on the line, header kind included, and the percentages the
    // acknowledgements report.
    void framesOnTheLine_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("image");
        QTest::addColumn<QList<QByteArray>>("frames");
        QTest::addColumn<QList<int>>("percents");
        using B = QList<QByteArray>;
        using I = QList<int>;
        // A data frame: its head, the image bytes it carries, its check byte.
        const auto data = [](const char *head, const QByteArray &bytes, const char *check) {
            return hexBytes(head) + bytes + hexBytes(check);
        };
        QTest::newRow("one byte") << "fw.bin" << hexBytes("10")
                                  << B{hexBytes("BD A5 00 02 FE 01 00"),
                                       hexBytes("BD A5 00 03 FF 01 10 EF"),
                                       hexBytes("BD A5 00 02 FF 02 FE")}
                                  << I{0, 100};
        const QByteArray full = patternImage(1024);
        QTest::newRow("exactly 1024 bytes, eeprom image")
            << "main_eeprom.bin" << full
            << B{hexBytes("BD A5 00 02 FE 02 FF"), data("BD A5 04 02 FF 01", full, "C6"),
                 hexBytes("BD A5 00 02 FF 02 FE")}
            << I{0, 100};
        const QByteArray over = patternImage(1025);
        QTest::newRow("1025 bytes, bottom image")
            << "bottom.bin" << over
            << B{hexBytes("BD A5 00 02 FE 03 FE"), data("BD A5 04 02 FF 01", over.left(1024), "C6"),
                 data("BD A5 00 03 FF 02", over.mid(1024), "5D"), hexBytes("BD A5 00 02 FF 03 FD")}
            << I{0, 99, 100};
    }

    void framesOnTheLine()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, image);
        QFETCH(QList<QByteArray>, frames);
        QFETCH(QList<int>, percents);
        start(file(name, image), device->slavePath());
        QTRY_VERIFY_WITH_TIMEOUT(device->firmwareComplete(), 10000);
        QTRY_COMPARE(this->percents, percents);
        QCOMPARE(device->receivedFrames(), frames);
        QCOMPARE(device->firmwareImage(), image);
        QVERIFY(codes.isEmpty());
    }

    // The frame builder alone: the frame of a number and how many image
    // bytes it carries.
    void buildFrame_data()
    {
        QTest::addColumn<QByteArray>("image");
        QTest::addColumn<int>("number");
        QTest::addColumn<QByteArray>("head"); // the frame's first six bytes
        QTest::addColumn<int>("carried");
        QTest::addColumn<QByteArray>("frame"); // the exact frame, or empty
        QTest::newRow("end frame 5") << QByteArray() << 5 << hexBytes("BD A5 00 02 FF 05") << 0
                                     << hexBytes("BD A5 00 02 FF 05 FB");
        QTest::newRow("one byte, frame 1") << hexBytes("10") << 1 << hexBytes("BD A5 00 03 FF 01")
                                           << 1 << hexBytes("BD A5 00 03 FF 01 10 EF");
        QTest::newRow("1023 bytes, frame 7") << patternImage(1023) << 7
                                             << hexBytes("BD A5 04 01 FF 07") << 1023 << QByteArray();
        QTest::newRow("1025 bytes, frame 255") << patternImage(1025) << 255
                                               << hexBytes("BD A5 04 02 FF FF") << 1024 << QByteArray();
    }

    void buildFrame()
    {
        QFETCH(QByteArray, image);
        QFETCH(int, number);
        QFETCH(QByteArray, head);
        QFETCH(int, carried);
        QFETCH(QByteArray, frame);
        const UpdateThread::DataFrame built = UpdateThread::buildFrame(image, number);
        QCOMPARE(built.chunkLength, carried);
        QCOMPARE(built.bytes.size(), carried + 7);
        QCOMPARE(built.bytes.left(6), head);
        QCOMPARE(built.bytes.mid(6, carried), image.left(carried));
        if (!frame.isEmpty())
            QCOMPARE(built.bytes, frame);
    }

    // Bad or missing answers cost a transmission each; acknowledgements are
    // judged by their first six bytes, one read at a time.
    void resends_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<int>("interval");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<int>("transmissions"); // frames the device received
        QTest::addColumn<QList<int>>("codes");
        // header, 3 data frames, end
        QTest::newRow("answers with a wrong check byte")
            << WrongCheck << kCalm << true << 5 << QList<int>{};
        QTest::newRow("two frames lost on the line")
            << LostFrames << kInterval << true << 7 << QList<int>{};
        // Every answer comes in two reads, each judged bad: the resends run
        // out and the answer after the tenth gives code 4.
        QTest::newRow("answers split after 3 bytes")
            << SplitAfter3 << kCalm << false << 10 << QList<int>{4};
        QTest::newRow("answers split after 6 bytes")
            << SplitAfter6 << kCalm << false << 10 << QList<int>{4};
    }

    void resends()
    {
        QFETCH(Fault, fault);
        QFETCH(int, interval);
        QFETCH(bool, complete);
        QFETCH(int, transmissions);
        QFETCH(QList<int>, codes);
        downloader->setResendInterval(interval);
        switch (fault) {
        case NoFault: break;
        case WrongCheck: device->setWrongCheck(true); break;
        case LostFrames:
            // the second data frame and its first resend
            connect(device.get(), &DeviceEmulator::frameReceived, this, [this] {
                if (device->receivedCount() == 2)
                    device->setSilentFor(2);
            });
            break;
        // The pause keeps the two parts in two reads however late the reader.
        case SplitAfter3: device->setSplitAnswer(3, 150); break;
        case SplitAfter6: device->setSplitAnswer(6, 150); break;
        }
        const QByteArray image = patternImage(2500, 7);
        start(file("fw.bin", image), device->slavePath());
        if (complete) {
            QTRY_VERIFY_WITH_TIMEOUT(device->firmwareComplete(), 10000);
            QCOMPARE(device->firmwareImage(), image);
            QTRY_COMPARE(percents.last(), 100);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(!this->codes.isEmpty(), 10000);
        }
        quietFor(3 * kInterval);
        QCOMPARE(device->receivedCount(), transmissions);
        QCOMPARE(this->codes, codes);
    }

    // Only an answer with the awaited frame's own number acknowledges it:
    // one for another frame costs a transmission like any bad answer, the
    // frame goes out again unchanged, and nothing advances until its own
    // acknowledgement comes; once the end frame has its own, a repeat of it
    // completes nothing again.
    void acknowledgementOfAnotherFrame_data()
    {
        QTest::addColumn<int>("size"); // image bytes: frame 2 is data or end
        QTest::addColumn<QByteArray>("answer"); // given to frame 2
        QTest::addColumn<QByteArray>("then");   // first six bytes of the frame after 2; empty: none
        QTest::addColumn<QList<int>>("percents");
        QTest::newRow("data frame 2 answered for frame 1")
            << 2500 << hexBytes("BD A5 00 02 FF 01 FF") << hexBytes("BD A5 01 C6 FF 03")
            << QList<int>{0, 40};
        QTest::newRow("data frame 2 answered for frame 3")
            << 2500 << hexBytes("BD A5 00 02 FF 03 FD") << hexBytes("BD A5 01 C6 FF 03")
            << QList<int>{0, 40};
        QTest::newRow("data frame 2 answered as a header of its number")
            << 2500 << hexBytes("BD A5 00 02 FE 02 FF") << hexBytes("BD A5 01 C6 FF 03")
            << QList<int>{0, 40};
        QTest::newRow("end frame 2 answered for frame 1")
            << 1024 << hexBytes("BD A5 00 02 FF 01 FF") << QByteArray() << QList<int>{0, 100};
    }

    void acknowledgementOfAnotherFrame()
    {
        QFETCH(int, size);
        QFETCH(QByteArray, answer);
        QFETCH(QByteArray, then);
        QFETCH(QList<int>, percents);
        TestLine line;
        QVERIFY2(line.open(), qPrintable(line.errorString()));
        start(file("fw.bin", patternImage(size)), line.path());
        QCOMPARE(line.nextFrame(), hexBytes("BD A5 00 02 FE 01 00"));
        QVERIFY(line.answer(hexBytes("BD A5 00 02 FE 01 00")));
        QCOMPARE(line.nextFrame().left(6), hexBytes("BD A5 04 02 FF 01"));
        QVERIFY(line.answer(hexBytes("BD A5 00 02 FF 01 FF")));
        const QByteArray second = line.nextFrame();
        QCOMPARE(second.mid(4, 2), hexBytes("FF 02"));

        QVERIFY(line.answer(answer));
        QCOMPARE(line.nextFrame(), second);
        QVERIFY(line.answer(hexBytes("BD A5 00 02 FF 02 FE")));
        if (!then.isEmpty())
            QCOMPARE(line.nextFrame().left(6), then);
        QTRY_COMPARE(this->percents, percents);
        if (then.isEmpty()) {
            // Complete: the same answer again finds nothing awaiting it.
            QVERIFY(line.answer(hexBytes("BD A5 00 02 FF 02 FE")));
            QCOMPARE(line.nextFrame(300), QByteArray());
            QCOMPARE(this->percents, percents);
        }
        QVERIFY(codes.isEmpty());
    }

    // The tenth transmission of a frame: an answer within its wait gives
    // code 4, none gives code 10; either way nothing further is sent or
    // reported, also when the answer comes only after the wait.
    void tenthTransmission_data()
    {
        QTest::addColumn<int>("answerDelay");
        QTest::addColumn<int>("code");
        QTest::newRow("answered within the wait") << 0 << 4;
        QTest::newRow("answered after the wait") << 4 * kInterval << 10;
    }

    void tenthTransmission()
    {
        QFETCH(int, answerDelay);
        QFETCH(int, code);
        downloader->setResendInterval(kInterval);
        device->setSilentFor(9);
        device->setAnswerDelay(answerDelay);
        start(file("fw.bin", patternImage(100)), device->slavePath());
        QTRY_VERIFY_WITH_TIMEOUT(!codes.isEmpty(), 10000);
        quietFor(answerDelay + 3 * kInterval);
        QCOMPARE(device->receivedCount(), 10);
        QCOMPARE(codes, QList<int>{code});
        QVERIFY(percents.isEmpty());
    }

    // A port that does not open is reported once, as code 10.
    void failedOpen()
    {
        start(file("fw.bin", patternImage(10)), dir.filePath("no-such-port"));
        QTRY_COMPARE(codes, QList<int>{UpdateThread::NoAnswer});
        quietFor(200);
        QCOMPARE(codes, QList<int>{UpdateThread::NoAnswer});
    }

    // A port that opens but refuses its settings is reported as code 11,
    // nothing is sent on it, and it is closed again: another port opens it.
    void refusedSettings()
    {
        QMetaObject::invokeMethod(downloader, "init", Qt::QueuedConnection,
                                  Q_ARG(QString, file("fw.bin", patternImage(10))),
                                  Q_ARG(QString, device->slavePath()), Q_ARG(int, 0));
        QTRY_COMPARE(codes, QList<int>{UpdateThread::PortFailed});
        quietFor(200);
        QCOMPARE(codes, QList<int>{UpdateThread::PortFailed});
        QCOMPARE(device->receivedCount(), 0);
        QSerialPort other(device->slavePath());
        QVERIFY2(other.open(QIODevice::ReadWrite), qPrintable(other.errorString()));
    }

    // After a port that did not open, one that refuses its settings is
    // reported as code 11 all the same, once, and nothing is sent on it.
    void refusedSettingsAfterAFailedOpen()
    {
        const QString image = file("fw.bin", patternImage(10));
        start(image, dir.filePath("no-such-port"));
        QTRY_COMPARE(codes, QList<int>{UpdateThread::NoAnswer});
        QMetaObject::invokeMethod(downloader, "init", Qt::QueuedConnection, Q_ARG(QString, image),
                                  Q_ARG(QString, device->slavePath()), Q_ARG(int, 0));
        QTRY_COMPARE(codes, (QList<int>{UpdateThread::NoAnswer, UpdateThread::PortFailed}));
        quietFor(200);
        QCOMPARE(codes, (QList<int>{UpdateThread::NoAnswer, UpdateThread::PortFailed}));
        QCOMPARE(device->receivedCount(), 0);
    }

    // Pulling the plug: one code 11, the port closed at once (no stream of
    // errors), and neither a resend nor a later code.
    void unplugged()
    {
        DebugCounter errors("UpdateThread::onSerialError");
        downloader->setResendInterval(kInterval);
        device->setUnplugAfter(3);
        start(file("fw.bin", patternImage(5000)), device->slavePath());
        QTRY_VERIFY_WITH_TIMEOUT(!codes.isEmpty(), 10000);
        quietFor(3 * kInterval);
        QCOMPARE(codes, QList<int>{UpdateThread::PortFailed});
        QCOMPARE(device->receivedCount(), 3);
        QVERIFY2(errors.count() <= 5, qPrintable(QString::number(errors.count())));
    }

    // The file is checked when the download starts: nothing goes out for a
    // file that cannot be sent, and the report is code 1.
    void refusedFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << "missing.bin";
        QTest::newRow("empty") << "empty.bin";
        QTest::newRow("directory") << "folder.bin";
        QTest::newRow("64 MiB") << "huge.bin";
    }

    void refusedFiles()
    {
        QFETCH(QString, name);
        const QString path = dir.filePath(name);
        QFile::remove(path);
        if (name == "empty.bin")
            QVERIFY(writeFile(path, {}));
        else if (name == "folder.bin")
            QVERIFY(QDir(dir.path()).mkpath(name));
        else if (name == "huge.bin")
            QVERIFY(sparseFile(path, 64 * 1024 * 1024));
        start(path, device->slavePath());
        QTRY_COMPARE(codes, QList<int>{UpdateThread::FileRefused});
        quietFor(100);
        QCOMPARE(codes, QList<int>{UpdateThread::FileRefused});
        QCOMPARE(device->receivedCount(), 0);
        if (name == "missing.bin")
            QVERIFY(!QFile::exists(path));
    }

    // Every start reads the file again; a file gone since sends nothing, not
    // the image read before.
    void fileReadAtEveryStart()
    {
        const QString path = dir.filePath("again_eeprom.bin");
        const QByteArray first = patternImage(1500, 1);
        QVERIFY(writeFile(path, first));
        start(path, device->slavePath());
        QTRY_VERIFY_WITH_TIMEOUT(device->firmwareComplete(), 10000);
        QCOMPARE(device->firmwareImage(), first);

        const QByteArray second = patternImage(700, 2);
        QVERIFY(writeFile(path, second));
        start(path, device->slavePath());
        QTRY_COMPARE(percents.count(100), 2);
        QCOMPARE(device->firmwareImage(), second);
        QCOMPARE(device->firmwareKind(), 2);

        const int before = device->receivedCount();
        start(dir.filePath("gone_bottom.bin"), device->slavePath());
        QTRY_COMPARE(codes, QList<int>{UpdateThread::FileRefused});
        quietFor(100);
        QCOMPARE(device->receivedCount(), before);
        QCOMPARE(device->firmwareKind(), 2);
    }

    // A second start while the first waits takes over: the first port hears
    // nothing more and its timer reports nothing.
    void newStartTakesOver()
    {
        downloader->setResendInterval(kInterval);
        DeviceEmulator second;
        QVERIFY(second.open());
        device->setSilentFor(1000);
        const QByteArray image = patternImage(3000, 3);
        const QString path = file("fw.bin", image);
        start(path, device->slavePath());
        QTRY_VERIFY(device->receivedCount() >= 1);
        start(path, second.slavePath());
        QTRY_VERIFY_WITH_TIMEOUT(second.firmwareComplete(), 10000);
        const int heard = device->receivedCount();
        quietFor(3 * kInterval);
        QCOMPARE(device->receivedCount(), heard);
        QCOMPARE(second.firmwareImage(), image);
        QVERIFY(codes.isEmpty());
    }

    // The share done of an image too large for 32-bit arithmetic.
    void percentOfALargeImage()
    {
        device->setSilentFor(1000);
        const qint64 size = 30 * 1000 * 1000;
        const QString path = dir.filePath("large.bin");
        QVERIFY(sparseFile(path, size));
        start(path, device->slavePath());
        QTRY_VERIFY(device->receivedCount() >= 1);
        QList<int> got;
        QMetaObject::invokeMethod(downloader, [&] {
            for (qint64 remaining : {size, size - 1, qint64(size / 2), qint64(1), qint64(0)})
                got.append(downloader->percentDone(int(remaining)));
        }, Qt::BlockingQueuedConnection);
        QCOMPARE(got, (QList<int>{0, 0, 50, 99, 100}));
        QFile::remove(path);
    }
};

QTEST_GUILESS_MAIN(TestUpdateThread)
#include "tst_update_thread.moc"
