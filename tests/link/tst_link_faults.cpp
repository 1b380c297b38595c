// A misbehaving device: the link keeps going, reports what it should and
// never writes to a line that is gone.
#include <QtTest>

#include "AllData.h"
#include "CommunicationExecute.h"
#include "CommunicationSerialPort.h"
#include "DeviceEmulator.h"
#include "EmulatedLinkTest.h"
#include "LinkHarness.h"

#include <memory>

Q_DECLARE_METATYPE(QList<QByteArray>)

namespace {
const QByteArray kHandshake = bytesOf("BD A5 00 03 06 01 7F 79");
const QByteArray kHandshakeHead = bytesOf("BD A5 00 02 06 01 F8");
const QByteArray kReadAll = bytesOf("BD A5 00 02 06 02 F7");
const QByteArray kReadAllHead = bytesOf("BD A5 01 16 06 02");
const QByteArray kRecallFirst = bytesOf("BD A5 00 03 06 03 01 F5");
const QByteArray kRecallHead = bytesOf("BD A5 01 16 06 03");
constexpr int kGenerationByte = 263; // the music level: a recall leaves it alone

enum Fault { Silent, WrongCheck, Garbage, SplitBody, SplitHead, Twice };
} // namespace
Q_DECLARE_METATYPE(Fault)

class TestLinkFaults : public EmulatedLinkTest
{
    Q_OBJECT

public:
    TestLinkFaults() : EmulatedLinkTest(true) {}

    bool portOpen()
    {
        bool open = false;
        link->inLinkThread([&] {
            auto *serial = qobject_cast<CommunicationSerialPort *>(link->controller->device);
            open = serial && serial->port && serial->port->isOpen();
        });
        return open;
    }

    // As the main window's close request, with its reports delivered.
    void closeLink()
    {
        QMetaObject::invokeMethod(link->controller, "Close", Qt::BlockingQueuedConnection);
        QCoreApplication::sendPostedEvents();
    }

private slots:
    // A short acknowledgement and a full dump under each fault. The
    // acknowledgement's head includes its check byte.
    void faultyAnswers_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<bool>("ack");  // send the handshake
        QTest::addColumn<bool>("dump"); // send read-everything
        QTest::addColumn<QList<QByteArray>>("answers"); // dumps left out
        QTest::addColumn<int>("dumps");
        QTest::addColumn<int>("transmissions"); // frames the device received
        QTest::addColumn<int>("timeouts");
        const QByteArray ack = bytesOf("06 01 F8");
        using L = QList<QByteArray>;
        QTest::newRow("silent device") << Silent << true << true << L{} << 0 << 10 << 1;
        QTest::newRow("wrong check byte, acknowledgement")
            << WrongCheck << true << false << L{} << 0 << 10 << 1;
        // The program's checker drops a spoilt dump, so it is asked for again.
        QTest::newRow("wrong check byte, dump") << WrongCheck << false << true << L{} << 0 << 10 << 1;
        QTest::newRow("garbage before the answer") << Garbage << true << true << L{ack} << 1 << 2 << 0;
        QTest::newRow("dump split in its body") << SplitBody << false << true << L{} << 1 << 1 << 0;
        // The start of a head waits in the buffer for the rest.
        QTest::newRow("answer split in its head") << SplitHead << true << false << L{ack} << 0 << 1 << 0;
        QTest::newRow("every answer twice") << Twice << true << true << L{ack} << 1 << 2 << 0;
    }

    void faultyAnswers()
    {
        QFETCH(Fault, fault);
        QFETCH(bool, ack);
        QFETCH(bool, dump);
        QFETCH(QList<QByteArray>, answers);
        QFETCH(int, dumps);
        QFETCH(int, transmissions);
        QFETCH(int, timeouts);
        switch (fault) {
        case Silent: emulator->setSilentFor(1000); break;
        case WrongCheck: emulator->setWrongCheck(true); break;
        case Garbage: emulator->setGarbagePrefix(bytesOf("00 BD A5 11 BD")); break;
        case SplitBody: emulator->setSplitAnswer(100, 300); break;
        case SplitHead: emulator->setSplitAnswer(3, 300); break;
        case Twice: emulator->setAnswerTwice(true); break;
        }
        if (ack)
            link->send(kHandshake, kHandshakeHead);
        if (dump)
            link->send(kReadAll, kReadAllHead);
        if (timeouts)
            QTRY_COMPARE_WITH_TIMEOUT(link->timeouts, timeouts, 20000);
        else
            QTRY_COMPARE_WITH_TIMEOUT(link->answers.size(), answers.size() + dumps, 20000);
        QTest::qWait(700); // nothing further follows
        QList<QByteArray> got = link->answers;
        if (dumps) {
            const QByteArray d = got.takeLast();
            QCOMPARE(d.size(), 279);
            QCOMPARE(d.left(2), bytesOf("06 02"));
            QCOMPARE(d.mid(2, 276), emulator->body());
        }
        QCOMPARE(got, answers);
        QCOMPARE(emulator->receivedCount(), transmissions);
        QCOMPARE(link->timeouts, timeouts);
        QVERIFY(link->queuedFrames().isEmpty());
    }

    // An answer that reaches the port in two parts, cut after each byte of
    // its head, with garbage before it or none: each is taken at its first
    // transmission.
    void splitHeadsArrive_data()
    {
        QTest::addColumn<QByteArray>("garbage");
        QTest::addColumn<bool>("dump");
        QTest::addColumn<int>("cut"); // bytes of the head in the first part
        for (const bool dump : {false, true}) {
            const int headSize = (dump ? kReadAllHead : kHandshakeHead).size();
            for (const QByteArray &garbage : {QByteArray(), bytesOf("00 BD A5 11 BD")}) {
                for (int cut = 1; cut < headSize; ++cut)
                    QTest::addRow("%s cut after byte %d%s", dump ? "dump" : "acknowledgement", cut,
                                  garbage.isEmpty() ? "" : ", garbage first")
                        << garbage << dump << cut;
            }
        }
    }

    void splitHeadsArrive()
    {
        QFETCH(QByteArray, garbage);
        QFETCH(bool, dump);
        QFETCH(int, cut);
        emulator->setGarbagePrefix(garbage);
        // The emulator cuts what it writes, garbage included.
        emulator->setSplitAnswer(garbage.size() + cut, 20);
        link->send(kHandshake, kHandshakeHead);
        if (dump)
            link->send(kReadAll, kReadAllHead);
        QTRY_COMPARE_WITH_TIMEOUT(link->answers.size(), dump ? 2 : 1, 10000);
        QCOMPARE(link->answers.first(), bytesOf("06 01 F8"));
        if (dump)
            QCOMPARE(link->answers.last(), bytesOf("06 02") + emulator->body() + link->answers.last().right(1));
        QCOMPARE(emulator->receivedCount(), dump ? 2 : 1);
        QCOMPARE(link->timeouts, 0);
    }

    // A device that answers every request twice: each full read and each
    // recall hands on the body the device holds at that request, never the
    // second copy of the answer before it.
    void answeredTwiceGivesTheCurrentBody_data()
    {
        QTest::addColumn<bool>("recall");
        QTest::addColumn<bool>("settle"); // the second copy is in before the next request
        QTest::newRow("full reads, one after the other") << false << false;
        QTest::newRow("full reads, second copy in first") << false << true;
        QTest::newRow("recalls, one after the other") << true << false;
        QTest::newRow("recalls, second copy in first") << true << true;
    }

    void answeredTwiceGivesTheCurrentBody()
    {
        QFETCH(bool, recall);
        QFETCH(bool, settle);
        const QByteArray request = recall ? kRecallFirst : kReadAll;
        const QByteArray head = recall ? kRecallHead : kReadAllHead;
        emulator->setAnswerTwice(true);
        constexpr int kReads = 5;
        for (int generation = 0; generation < kReads; ++generation) {
            QByteArray body = DeviceEmulator::factoryBody();
            body[kGenerationByte] = char(generation);
            if (recall)
                emulator->setPresetSlot(1, body);
            else
                emulator->setBody(body);
            const int before = link->answers.size();
            link->send(request, head);
            QTRY_COMPARE_WITH_TIMEOUT(link->answers.size(), before + 1, 10000);
            const QByteArray answer = link->answers.last();
            QCOMPARE(answer.size(), 279);
            QCOMPARE(answer.left(2), head.mid(4));
            QCOMPARE(int(answer.at(2 + kGenerationByte)), generation);
            QCOMPARE(answer.mid(2, 276), emulator->body());
            if (settle) {
                QTRY_COMPARE_WITH_TIMEOUT(emulator->writtenAnswers().size(), 2 * (generation + 1),
                                          10000);
                QTest::qWait(150); // past the link's read pause
            }
        }
        QCOMPARE(emulator->receivedCount(), kReads);
        QCOMPARE(link->answers.size(), kReads);
        QCOMPARE(link->timeouts, 0);
    }

    // The adapter is pulled while the handshake waits for its answer: one
    // report, the port closed, the message times out unwritten, and the
    // link opens again afterwards.
    void unplugInTheMiddleOfAMessage()
    {
        emulator->setUnplugAfter(1);
        link->send(kHandshake, kHandshakeHead);
        QTRY_VERIFY_WITH_TIMEOUT(link->statuses.size() >= 2, 10000);
        const QString report = link->statuses.at(1);
        QVERIFY2(report == "ERROR:9" || report == "ERROR:8", qPrintable(report));
        QTRY_VERIFY_WITH_TIMEOUT(!portOpen(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(link->timeouts, 1, 20000);
        QCOMPARE(link->statuses, (QStringList{"INIT_DONE", report}));
        QCOMPARE(emulator->receivedCount(), 1);
        QVERIFY(link->answers.isEmpty());
        // The final time-out closes the link; a report from that close would
        // send the main window on to another port.
        closeLink();
        QCOMPARE(link->statuses, (QStringList{"INIT_DONE", report}));

        link->reset();
        DeviceEmulator fresh;
        QVERIFY(fresh.open());
        QVERIFY(link->openPort(fresh.slavePath()));
        link->send(kHandshake, kHandshakeHead);
        QTRY_COMPARE_WITH_TIMEOUT(link->answers, QList<QByteArray>{bytesOf("06 01 F8")}, 10000);
    }

    // Opening another port while one is open: one status, for the new one,
    // and the frames go there.
    void secondPortReplacesTheFirst()
    {
        DeviceEmulator second;
        QVERIFY(second.open());
        link->statuses.clear();
        QVERIFY(link->openPort(second.slavePath()));
        QCOMPARE(link->statuses, QStringList{"INIT_DONE"});
        link->send(kHandshake, kHandshakeHead);
        QTRY_COMPARE_WITH_TIMEOUT(link->answers, QList<QByteArray>{bytesOf("06 01 F8")}, 10000);
        QCOMPARE(second.receivedCount(), 1);
        QCOMPARE(emulator->receivedCount(), 0);
    }

    // What was meant for a port given up never reaches the port opened
    // next, nor times out there: neither the message in flight nor those
    // queued behind it, nor one queued for the old port afterwards.
    void nothingForTheOldPortReachesTheNext()
    {
        emulator->setSilentFor(1000);
        link->send(kHandshake, kHandshakeHead);
        link->send(kReadAll, kReadAllHead);
        QTRY_COMPARE_WITH_TIMEOUT(emulator->receivedCount(), 1, 10000);
        const CommunicationType old = LinkHarness::serialLink(emulator->slavePath());
        DeviceEmulator second;
        QVERIFY(second.open());
        QVERIFY(link->openPort(second.slavePath()));
        link->sendTo(old, kRecallFirst, kRecallHead);
        QTest::qWait(1200);
        QCOMPARE(second.receivedCount(), 0);
        QCOMPARE(link->timeouts, 0);
        link->send(kHandshake, kHandshakeHead);
        QTRY_COMPARE_WITH_TIMEOUT(link->answers, QList<QByteArray>{bytesOf("06 01 F8")}, 10000);
        QCOMPARE(second.receivedFrames(), QList<QByteArray>{kHandshake});
    }

    // The same port opened again after a close: what was queued for it
    // before is not its new connection's.
    void reopenedPortHearsItsHandshakeFirst()
    {
        emulator->setSilentFor(1000);
        link->send(kReadAll, kReadAllHead);
        QTRY_COMPARE_WITH_TIMEOUT(emulator->receivedCount(), 1, 10000);
        closeLink();
        link->send(kRecallFirst, kRecallHead); // for the link that is gone
        link->flushQueue();
        emulator->clearFaults();
        QVERIFY(link->openPort(emulator->slavePath()));
        link->send(kHandshake, kHandshakeHead);
        QTRY_COMPARE_WITH_TIMEOUT(link->answers, QList<QByteArray>{bytesOf("06 01 F8")}, 10000);
        QTest::qWait(300);
        const QList<QList<QByteArray>> sessions = emulator->sessions();
        QCOMPARE(sessions.size(), 2);
        QCOMPARE(sessions.at(1), QList<QByteArray>{kHandshake});
        QCOMPARE(link->timeouts, 0);
    }

    void portThatDoesNotOpen()
    {
        const QString missing = QDir::tempPath() + QStringLiteral("/no-such-serial-port-%1")
                                                       .arg(QCoreApplication::applicationPid());
        link->reset();
        QVERIFY(!link->openPort(missing));
        QCOMPARE(link->statuses.size(), 2);
        QVERIFY(link->statuses[0].startsWith(QLatin1String("ERROR:")));
        QCOMPARE(link->statuses[1], QStringLiteral("INIT_ERROR"));
        closeLink(); // the port never opened: closing it reports nothing
        QCOMPARE(link->statuses.size(), 2);
    }

    // A port that opens but refuses its settings: its port error, then
    // "INIT_ERROR", as for a port that does not open; nothing is written.
    void portThatRefusesItsSettings()
    {
        link->reset();
        QMetaObject::invokeMethod(link->controller, "onDeviceInit", Qt::QueuedConnection,
                                  Q_ARG(QString, emulator->slavePath()), Q_ARG(int, 0));
        QTRY_COMPARE_WITH_TIMEOUT(link->statuses.size(), 2, 10000);
        QCOMPARE(link->statuses, (QStringList{"ERROR:10", "INIT_ERROR"}));
        QVERIFY(!portOpen());
        link->send(kHandshake, kHandshakeHead);
        QTest::qWait(200);
        QCOMPARE(emulator->receivedCount(), 0);
        closeLink();
        QCOMPARE(link->statuses.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestLinkFaults)
#include "tst_link_faults.moc"
