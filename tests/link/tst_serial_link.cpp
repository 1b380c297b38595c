// The serial link on its own, in the test thread, against the emulator.
#include <QtTest>
#include <QSocketNotifier>

#include "CommunicationSerialPort.h"
#include "DeviceEmulator.h"
#include "LinkHarness.h"
#include "MetaTypes.h"

#include <cerrno>
#include <memory>

class TestSerialLink : public QObject
{
    Q_OBJECT

    std::unique_ptr<DeviceEmulator> emulator;
    std::unique_ptr<CommunicationSerialPort> link;
    QList<QByteArray> chunks;
    QStringList errors;
    QString missingPort;

    // As the port reports an error of its own.
    void failLine(QSerialPort::SerialPortError error) { emit link->port->errorOccurred(error); }

private slots:
    void initTestCase()
    {
        registerLinkMetaTypes();
        missingPort = QDir::tempPath() + QStringLiteral("/no-such-serial-port-%1")
                                             .arg(QCoreApplication::applicationPid());
    }

    void init()
    {
        emulator.reset(new DeviceEmulator);
        QVERIFY2(emulator->open(), qPrintable(emulator->errorString()));
        link.reset(new CommunicationSerialPort(QStringLiteral("SERIAL_PORT")));
        chunks.clear();
        errors.clear();
        connect(link.get(), &VKCommunicationBase::sigReadyRead, this,
                [this](CommunicationType t, QByteArray b) {
                    QCOMPARE(t.kind, QStringLiteral("SERIAL_PORT"));
                    QCOMPARE(t.name, link->portName);
                    chunks.append(b);
                });
        connect(link.get(), &VKCommunicationBase::sigLinkStatus, this,
                [this](CommunicationType, LinkStatus status) {
                    QCOMPARE(status.kind(), LinkStatus::PortError);
                    errors.append(status.text());
                });
    }

    void cleanup()
    {
        link->closeDevice();
        link.reset();
        emulator.reset();
    }

    void opensAt115200_8N1()
    {
        QVERIFY(link->initDevice(emulator->slavePath(), 115200));
        QVERIFY(link->port->isOpen());
        QCOMPARE(link->port->baudRate(), 115200);
        QCOMPARE(link->port->dataBits(), QSerialPort::Data8);
        QCOMPARE(link->port->parity(), QSerialPort::NoParity);
        QCOMPARE(link->port->stopBits(), QSerialPort::OneStop);
        QCOMPARE(link->port->flowControl(), QSerialPort::NoFlowControl);
        QVERIFY(errors.isEmpty());
    }

    void passesRawBytes()
    {
        QVERIFY(link->initDevice(emulator->slavePath(), 115200));
        link->port->write(bytesOf("BD A5 00 03 06 01 7F 79"));
        QTRY_VERIFY_WITH_TIMEOUT(!chunks.isEmpty() && chunks.join().size() >= 7, 10000);
        QCOMPARE(chunks.join(), bytesOf("BD A5 00 02 06 01 F8"));
    }

    void emptyReadStillEmits()
    {
        QVERIFY(link->initDevice(emulator->slavePath(), 115200));
        link->readData();
        QCOMPARE(chunks, QList<QByteArray>{QByteArray()});
    }

    void failedOpenKeepsThePortObject()
    {
        QVERIFY(!link->initDevice(missingPort, 115200));
        // The port's own error report comes before the result.
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors[0].startsWith(QLatin1String("ERROR:")));
        QSerialPort *first = link->port;
        QVERIFY(first && !first->isOpen());
        QVERIFY(link->initDevice(emulator->slavePath(), 115200));
        QCOMPARE(link->port, first);
        QCOMPARE(link->portName, emulator->slavePath());
    }

    // A port that opens but refuses a setting (here the baud rate) is
    // reported, closed again and counts as not opened; the object stays.
    void refusedSettingsFailTheOpen()
    {
        QVERIFY(!link->initDevice(emulator->slavePath(), 0));
        QCOMPARE(errors, QStringList{"ERROR:10"}); // QSerialPort::UnsupportedOperationError
        QSerialPort *first = link->port;
        QVERIFY(first && !first->isOpen());
        QVERIFY(!link->isDeviceOpen());
        QVERIFY(!link->writeDevice(bytesOf("BD A5 00 01 FA 05")));
        QVERIFY(link->initDevice(emulator->slavePath(), 115200));
        QCOMPARE(link->port, first);
        QCOMPARE(link->port->baudRate(), 115200);
        QCOMPARE(errors.size(), 1);
    }

    // The close that follows a lost line belongs to that opening: a port
    // opened again before it runs stays open, and reports its own loss.
    void reopenedAtOnceStaysOpen()
    {
        QVERIFY(link->initDevice(emulator->slavePath(), 115200));
        emulator->unplug();
        failLine(QSerialPort::ResourceError);
        QVERIFY(emulator->open()); // a fresh line
        QVERIFY(link->initDevice(emulator->slavePath(), 115200));
        QTest::qWait(50);
        QVERIFY(link->port->isOpen());
        emulator->unplug();
        failLine(QSerialPort::ResourceError);
        QCOMPARE(errors, (QStringList{"ERROR:9", "ERROR:9"}));
        QTRY_VERIFY_WITH_TIMEOUT(!link->port->isOpen(), 5000);
    }

    void secondPortReusesTheObject()
    {
        DeviceEmulator other;
        QVERIFY(other.open());
        QVERIFY(link->initDevice(emulator->slavePath(), 115200));
        QSerialPort *first = link->port;
        QVERIFY(link->initDevice(other.slavePath(), 115200));
        QCOMPARE(link->port, first);
        QCOMPARE(link->portName, other.slavePath());
        link->port->write(bytesOf("BD A5 00 01 FA 05"));
        QTRY_COMPARE_WITH_TIMEOUT(other.receivedCount(), 1, 10000);
        QCOMPARE(emulator->receivedCount(), 0);
        link->closeDevice();
    }

    // Closing what is not open reports nothing, also twice in a row.
    void closeReportsNothing_data()
    {
        QTest::addColumn<bool>("openFirst");
        QTest::addColumn<bool>("openSucceeds");
        QTest::addColumn<bool>("lineFails"); // the link closed the port itself
        QTest::newRow("never opened") << false << false << false;
        QTest::newRow("open failed") << true << false << false;
        QTest::newRow("open") << true << true << false;
        QTest::newRow("closed after a line failure") << true << true << true;
    }

    void closeReportsNothing()
    {
        QFETCH(bool, openFirst);
        QFETCH(bool, openSucceeds);
        QFETCH(bool, lineFails);
        if (openFirst)
            QCOMPARE(link->initDevice(openSucceeds ? emulator->slavePath() : missingPort, 115200),
                     openSucceeds);
        if (lineFails) {
            emulator->unplug();
            failLine(QSerialPort::ResourceError);
            QTRY_VERIFY_WITH_TIMEOUT(!link->port->isOpen(), 5000);
        }
        errors.clear();
        link->closeDevice();
        QVERIFY(!link->port);
        link->closeDevice();
        QVERIFY(!link->port);
        QCoreApplication::processEvents();
        QCOMPARE(errors, QStringList());
    }

    // Each error reported twice by the port, on a line that is up or one
    // whose far end is gone.
    void errorReports_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("unplugged");
        QTest::addColumn<QStringList>("reports");
        QTest::addColumn<bool>("closesPort");
        QTest::newRow("no error") << int(QSerialPort::NoError) << false << QStringList() << false;
        QTest::newRow("parity") << int(QSerialPort::ParityError) << false
                                << QStringList{"ERROR:4", "ERROR:4"} << false;
        // What the port says when it finds nothing where it saw bytes
        // waiting, as after a flush: the line is still there.
        QTest::newRow("read, line up") << int(QSerialPort::ReadError) << false << QStringList()
                                       << false;
        QTest::newRow("read, line hung up") << int(QSerialPort::ReadError) << true
                                            << QStringList{"ERROR:8"} << true;
        QTest::newRow("resource, line up") << int(QSerialPort::ResourceError) << false
                                           << QStringList() << false;
        QTest::newRow("resource, line hung up") << int(QSerialPort::ResourceError) << true
                                                << QStringList{"ERROR:9"} << true;
    }

    void errorReports()
    {
        QFETCH(int, error);
        QFETCH(bool, unplugged);
        QFETCH(QStringList, reports);
        QFETCH(bool, closesPort);
        QVERIFY(link->initDevice(emulator->slavePath(), 115200));
        if (unplugged)
            emulator->unplug();
        failLine(QSerialPort::SerialPortError(error));
        failLine(QSerialPort::SerialPortError(error));
        QCoreApplication::processEvents();
        QCOMPARE(errors, reports);
        QCOMPARE(link->port->isOpen(), !closesPort);
        // A new opening may report its own failure again.
        if (closesPort) {
            QVERIFY(emulator->open()); // a fresh line
            QVERIFY(link->initDevice(emulator->slavePath(), 115200));
            emulator->unplug();
            failLine(QSerialPort::SerialPortError(error));
            QCOMPARE(errors.size(), 2);
        }
    }

    // The controller's view: opened, tested, written and drained through the
    // base alone.
    void throughTheBase()
    {
        VKCommunicationBase *base = link.get();
        QVERIFY(!base->isDeviceOpen());
        QVERIFY(!base->writeDevice(bytesOf("BD A5 00 01 FA 05")));
        QVERIFY(!base->openDevice(missingPort, 115200));
        QVERIFY(!base->isDeviceOpen());
        QVERIFY(base->openDevice(emulator->slavePath(), 115200));
        QVERIFY(base->isDeviceOpen());
        QCOMPARE(link->port->baudRate(), 115200);

        // An answer that arrives while the link is not reading is dropped.
        {
            QSignalBlocker unread(link->port);
            QVERIFY(base->writeDevice(bytesOf("BD A5 00 03 06 01 7F 79")));
            QTRY_COMPARE_WITH_TIMEOUT(emulator->writtenAnswers().size(), 1, 10000);
            QTest::qWait(100);
            base->discardInput();
        }
        QVERIFY(base->writeDevice(bytesOf("BD A5 00 01 FA 05")));
        QTRY_VERIFY_WITH_TIMEOUT(chunks.join().size() >= 6, 10000);
        QTest::qWait(100);
        QCOMPARE(chunks.join(), bytesOf("BD A5 00 01 FA 05"));

        base->closeDevice();
        QVERIFY(!base->isDeviceOpen());
        QVERIFY(!base->writeDevice(bytesOf("BD A5 00 01 FA 05")));
        base->discardInput(); // nothing open: nothing to drop
        QCOMPARE(emulator->receivedCount(), 2);
    }

    // The port is told its line is readable when nothing is left to read,
    // as when input is dropped after the port saw bytes waiting. It names
    // the error after whatever errno was left behind, and after a resource
    // error it stops listening for input. The line is up, so the link stays
    // and hears the next answer.
    void aReadThatFindsNothingKeepsTheLine_data()
    {
        QTest::addColumn<int>("staleErrno");
        QTest::addColumn<int>("reported");
        QTest::newRow("none") << 0 << int(QSerialPort::ReadError);
        QTest::newRow("EINTR") << EINTR << int(QSerialPort::ReadError);
        QTest::newRow("EAGAIN") << EAGAIN << int(QSerialPort::ResourceError);
        QTest::newRow("EIO") << EIO << int(QSerialPort::ResourceError);
    }

    void aReadThatFindsNothingKeepsTheLine()
    {
        QFETCH(int, staleErrno);
        QFETCH(int, reported);
        QVERIFY(link->initDevice(emulator->slavePath(), 115200));
        QSocketNotifier *reader = nullptr;
        for (QSocketNotifier *n : link->port->findChildren<QSocketNotifier *>()) {
            if (n->type() == QSocketNotifier::Read)
                reader = n;
        }
        QVERIFY(reader);
        QList<int> portErrors;
        const QMetaObject::Connection c = connect(
            link->port, &QSerialPort::errorOccurred, this, [&](QSerialPort::SerialPortError e) {
                if (e != QSerialPort::NoError)
                    portErrors.append(int(e));
            });
        QEvent readable(QEvent::SockAct);
        errno = staleErrno; // nothing may touch it before the port's read
        QCoreApplication::sendEvent(reader, &readable);
        disconnect(c);
        QCOMPARE(portErrors, QList<int>{reported});
        QCoreApplication::processEvents();
        QVERIFY(errors.isEmpty());
        QVERIFY(link->port->isOpen());
        QCOMPARE(link->port->error(), QSerialPort::NoError);
        link->port->write(bytesOf("BD A5 00 03 06 01 7F 79"));
        QTRY_VERIFY_WITH_TIMEOUT(chunks.join().size() >= 7, 10000);
        QCOMPARE(chunks.join(), bytesOf("BD A5 00 02 06 01 F8"));
    }

    // The line goes away: one report, the port closed, no flood.
    void unplugReportsOnce()
    {
        QVERIFY(link->initDevice(emulator->slavePath(), 115200));
        emulator->unplug();
        QTRY_VERIFY_WITH_TIMEOUT(!errors.isEmpty(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!link->port->isOpen(), 10000);
        QTest::qWait(500);
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors[0] == "ERROR:9" || errors[0] == "ERROR:8");
    }
};

QTEST_GUILESS_MAIN(TestSerialLink)
#include "tst_serial_link.moc"
