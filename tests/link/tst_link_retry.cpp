// The resend rule, against a line that never answers and against the
// emulator, with the program's reply checker installed.
#include <QtTest>

#include "AllData.h"
#include "Commands.h"
#include "CommunicationExecute.h"
#include "DeviceEmulator.h"
#include "LinkHarness.h"
#include "RawLine.h"

#include <memory>

namespace {
const QByteArray kHandshake = bytesOf("BD A5 00 03 06 01 7F 79");
const QByteArray kHandshakeHead = bytesOf("BD A5 00 02 06 01 F8");
const QByteArray kReadAll = bytesOf("BD A5 00 02 06 02 F7");
const QByteArray kReadAllHead = bytesOf("BD A5 01 16 06 02");
const QByteArray kRecallHead = bytesOf("BD A5 01 16 06 03");
} // namespace

class TestLinkRetry : public QObject
{
    Q_OBJECT

    std::unique_ptr<LinkHarness> link;

private slots:
    void initTestCase()
    {
        link.reset(new LinkHarness);
        link->controller->checkFunc = &AllData::takeFrame;
    }

    void cleanup() { link->reset(); }

    void unansweredMessage_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<int>("intervalMs");
        QTest::newRow("device frame") << kHandshake << 500;
        QTest::newRow("2-byte frame") << bytesOf("AB CD") << 300;
    }

    // Ten transmissions, the time-out one interval after the tenth, then an
    // empty queue; a command queued during that last wait is discarded, and
    // reported with the message given up.
    void unansweredMessage()
    {
        QFETCH(QByteArray, frame);
        QFETCH(int, intervalMs);
        RawLine line;
        QVERIFY(line.open());
        QVERIFY(link->openPort(line.slavePath()));
        QList<qint64> arrivals;
        connect(&line, &RawLine::bytesArrived, this, [&] { arrivals.append(link->clock.elapsed()); });
        link->send(frame, kHandshakeHead);
        QTRY_COMPARE_WITH_TIMEOUT(line.received().size(), 10 * frame.size(), 20000);
        link->send(kReadAll, kReadAllHead);
        QTRY_COMPARE_WITH_TIMEOUT(link->timeouts, 1, 10000);
        QCOMPARE(line.received(), frame.repeated(10));
        QVERIFY(link->queuedFrames().isEmpty());
        QCOMPARE(link->givenUp.frame, frame);
        QCOMPARE(link->droppedByTimeout.size(), 1);
        QCOMPARE(link->droppedByTimeout.at(0).frame, kReadAll);
        QTest::qWait(2 * intervalMs);
        QCOMPARE(line.received(), frame.repeated(10));
        QCOMPARE(link->timeouts, 1);
        // Loose bounds: the rule, not the timer's precision.
        const qint64 span = link->timeoutAt - arrivals.first();
        QVERIFY2(span >= 10 * intervalMs * 8 / 10, qPrintable(QString::number(span)));
        QVERIFY2(span <= 10 * intervalMs + 1500, qPrintable(QString::number(span)));
    }

    void answerAfterThirdTransmission()
    {
        DeviceEmulator emulator;
        QVERIFY(emulator.open());
        QVERIFY(link->openPort(emulator.slavePath()));
        emulator.setSilentFor(2);
        link->send(kHandshake, kHandshakeHead);
        link->send(kReadAll, kReadAllHead);
        QTRY_COMPARE_WITH_TIMEOUT(link->answers.size(), 2, 15000);
        QCOMPARE(link->answers[0], bytesOf("06 01 F8"));
        QCOMPARE(link->answers[1].size(), 279);
        QCOMPARE(link->answers[1].left(2), bytesOf("06 02"));
        QTest::qWait(1200);
        QCOMPARE(emulator.receivedFrames(),
                 (QList<QByteArray>{kHandshake, kHandshake, kHandshake, kReadAll}));
        QCOMPARE(link->timeouts, 0);
    }

    void lateAnswerIsHandedOn()
    {
        DeviceEmulator emulator;
        QVERIFY(emulator.open());
        QVERIFY(link->openPort(emulator.slavePath()));
        emulator.setAnswerDelay(7000);
        link->send(kHandshake, kHandshakeHead);
        QTRY_COMPARE_WITH_TIMEOUT(link->timeouts, 1, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(!link->answers.isEmpty(), 15000);
        QCOMPARE(link->answers.first(), bytesOf("06 01 F8"));
        QCOMPARE(link->events.mid(0, 2), (QStringList{"status:INIT_DONE", "timeout"}));
        QCOMPARE(link->events.at(2), QStringLiteral("answer"));
    }

    void closeEndsTheMessageInFlight()
    {
        RawLine line;
        QVERIFY(line.open());
        QVERIFY(link->openPort(line.slavePath()));
        link->send(kHandshake, kHandshakeHead);
        link->send(kReadAll, kReadAllHead);
        QTRY_COMPARE_WITH_TIMEOUT(line.received().size(), 2 * kHandshake.size(), 10000);
        link->reset();
        QTest::qWait(1200);
        QCOMPARE(line.received(), kHandshake.repeated(2));
        QCOMPARE(link->timeouts, 0);
        QVERIFY(link->queuedFrames().isEmpty());
    }

    // What the link owes: the message in flight, then the queue behind it,
    // in order; nothing once the time-out has dropped them.
    void backlogListsInFlightThenQueue()
    {
        RawLine line;
        QVERIFY(line.open());
        QVERIFY(link->openPort(line.slavePath()));
        const SendPack edit = AllData::buildFrame(1, 1, -1, -1);
        const SendPack store = AllData::buildFrame(6, 4, 3, -1);
        link->send(kHandshake, kHandshakeHead);
        link->send(edit.frame, edit.replyHead);
        link->send(store.frame, store.replyHead);
        link->flushQueue();
        QTRY_COMPARE_WITH_TIMEOUT(line.received().size(), kHandshake.size(), 3000);
        const CommunicationExecute::Backlog owed = CommunicationExecute::backlog();
        QList<QByteArray> frames;
        for (const SendMesStr &m : owed.messages)
            frames << m.frame;
        QCOMPARE(frames, (QList<QByteArray>{kHandshake, edit.frame, store.frame}));
        QVERIFY(owed.waitedMs >= 0);
        QTRY_COMPARE_WITH_TIMEOUT(link->timeouts, 1, 10000);
        QVERIFY(CommunicationExecute::backlog().messages.isEmpty());
    }

    // Bytes left in the buffer by an earlier connection must not acknowledge
    // the next handshake.
    void reopeningForgetsOldBytes()
    {
        RawLine line;
        QVERIFY(line.open());
        QVERIFY(link->openPort(line.slavePath()));
        link->send(kHandshake, kHandshakeHead);
        QTRY_COMPARE_WITH_TIMEOUT(line.received(), kHandshake, 10000);
        line.write(kHandshakeHead + kHandshakeHead); // the second copy stays buffered
        QTRY_COMPARE_WITH_TIMEOUT(link->answers.size(), 1, 10000);
        QMetaObject::invokeMethod(link->controller, "Close", Qt::QueuedConnection);
        QVERIFY(link->openPort(line.slavePath()));
        line.clearReceived();
        link->send(kHandshake, kHandshakeHead);
        QTRY_COMPARE_WITH_TIMEOUT(line.received(), kHandshake, 10000);
        line.write(bytesOf("00"));
        // Still unanswered: it is sent again.
        QTRY_COMPARE_WITH_TIMEOUT(line.received(), kHandshake.repeated(2), 10000);
        QCOMPARE(link->answers.size(), 1);
    }

    // A second copy of an answer that reaches the port before the link has
    // passed on the first cannot answer the message sent next.
    void lateCopyDoesNotAnswerTheNextMessage()
    {
        RawLine line;
        QVERIFY(line.open());
        QVERIFY(link->openPort(line.slavePath()));
        link->send(kHandshake, kHandshakeHead);
        QTRY_COMPARE_WITH_TIMEOUT(line.received(), kHandshake, 10000);
        link->send(kHandshake, kHandshakeHead); // waits behind the one in flight
        link->flushQueue();
        // While the link thread is busy here, the copy stays unread in the
        // port: the first answer reaches the controller as the serial link
        // hands it on, and the second message goes out at once.
        link->inLinkThread([&] {
            line.write(kHandshakeHead);
            link->controller->onReadData(LinkHarness::serialLink(line.slavePath()),
                                         kHandshakeHead);
        });
        QTRY_COMPARE_WITH_TIMEOUT(link->answers.size(), 1, 10000);
        // Unanswered, the second message is sent again.
        QTRY_COMPARE_WITH_TIMEOUT(line.received(), kHandshake.repeated(3), 10000);
        QCOMPARE(link->answers.size(), 1);
        line.write(kHandshakeHead);
        QTRY_COMPARE_WITH_TIMEOUT(link->answers.size(), 2, 10000);
    }

    // A device slower than the resend answers a message's first transmission
    // after its second went out; the answer to that second one must not
    // count for the next message, whose first transmission is lost: that
    // one is sent again until the device has it.
    void lateAnswersOfAResendAreItsOwn_data()
    {
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<int>("slot"); // 0: the level decides
        QTest::newRow("two levels") << frameOf(bytesOf("04 01 1E")) << frameOf(bytesOf("04 01 1F"))
                                    << 0;
        QTest::newRow("two stores") << frameOf(bytesOf("06 04 02")) << frameOf(bytesOf("06 04 05"))
                                    << 5;
    }

    void lateAnswersOfAResendAreItsOwn()
    {
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, second);
        QFETCH(int, slot);
        constexpr int kCentreLevel = 144;
        DeviceEmulator emulator;
        QVERIFY(emulator.open());
        QByteArray body = DeviceEmulator::factoryBody();
        body[kCentreLevel] = char(77);
        emulator.setBody(body);
        QVERIFY(link->openPort(emulator.slavePath()));
        emulator.setAnswerDelay(650);
        const QByteArray head = AllData::replyHeadFor(quint8(first.at(4)), quint8(first.at(5)));
        link->send(first, head);
        // Its resend is out: the next frame, the second message's first
        // transmission, is lost.
        QTRY_COMPARE_WITH_TIMEOUT(emulator.receivedCount(), 2, 10000);
        emulator.setSilentFor(1);
        link->send(second, head);
        QTRY_VERIFY_WITH_TIMEOUT(emulator.receivedFrames().count(second) >= 2, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(link->answers.size() >= 2, 10000);
        QTest::qWait(1500);
        if (slot)
            QCOMPARE(int(quint8(emulator.presetSlot(slot).at(kCentreLevel))), 77);
        else
            QCOMPARE(int(quint8(emulator.body().at(kCentreLevel))), 0x1F);
        QCOMPARE(link->timeouts, 0);
    }

    // Two requests of one head in a row, on a line whose answers come late,
    // twice, or both: each is taken for answered by its own answer, never by
    // one the device still owed the request before it, however late.
    void twoRequestsOfOneHead_data()
    {
        QTest::addColumn<bool>("recall"); // else two full reads
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<bool>("twice");
        for (const bool recall : {true, false}) {
            const char *what = recall ? "recalls of two slots" : "two dumps";
            QTest::addRow("%s, answers twice", what) << recall << 0 << true;
            QTest::addRow("%s, answers 700 ms late", what) << recall << 700 << false;
            // Later than two time-outs after the first transmission.
            QTest::addRow("%s, answers 1200 ms late", what) << recall << 1200 << false;
            QTest::addRow("%s, answers twice 700 ms late", what) << recall << 700 << true;
        }
    }

    void twoRequestsOfOneHead()
    {
        QFETCH(bool, recall);
        QFETCH(int, delayMs);
        QFETCH(bool, twice);
        constexpr int kCentreLevel = 144;
        const auto marked = [](int level) {
            QByteArray body = DeviceEmulator::factoryBody();
            body[kCentreLevel] = char(level);
            return body;
        };
        DeviceEmulator emulator;
        QVERIFY(emulator.open());
        emulator.setPresetSlot(4, marked(44));
        emulator.setPresetSlot(2, marked(42));
        emulator.setBody(marked(40));
        QVERIFY(link->openPort(emulator.slavePath()));
        // A dump brings what the device holds when it hears it: the body
        // changes once the first answer is out, after the first request's
        // last transmission and before the second request's first.
        bool changed = false;
        connect(&emulator, &DeviceEmulator::answerWritten, this, [&] {
            if (!recall && !changed) {
                changed = true;
                emulator.setBody(marked(41));
            }
        });
        emulator.setAnswerDelay(delayMs);
        emulator.setAnswerTwice(twice);
        const QByteArray head = recall ? kRecallHead : kReadAllHead;
        link->send(recall ? frameOf(bytesOf("06 03 04")) : kReadAll, head);
        link->send(recall ? frameOf(bytesOf("06 03 02")) : kReadAll, head);
        QTRY_COMPARE_WITH_TIMEOUT(link->answers.size(), 2, 15000);
        // What the device still owes comes, and is not handed on.
        QTest::qWait(2 * delayMs + 1000);
        QCOMPARE(link->answers.size(), 2);
        QCOMPARE(int(quint8(link->answers[0].at(2 + kCentreLevel))), recall ? 44 : 40);
        QCOMPARE(int(quint8(link->answers[1].at(2 + kCentreLevel))), recall ? 42 : 41);
        QCOMPARE(link->answers[1].mid(2, 276), emulator.body());
        QCOMPARE(link->timeouts, 0);
    }

    // A device that answers each request once and on time hears the
    // requests alone, in order, however many of one head follow each other.
    void aPromptDeviceHearsOnlyTheRequests()
    {
        DeviceEmulator emulator;
        QVERIFY(emulator.open());
        QVERIFY(link->openPort(emulator.slavePath()));
        const QByteArray reset = AllData::buildFrame(5, 16, -1, -1).frame;
        // Each orders the queue around it, so none merges with another.
        const QList<QByteArray> frames = {
            frameOf(bytesOf("06 03 04")), frameOf(bytesOf("06 03 02")), kReadAll, kReadAll,
            reset, reset, frameOf(bytesOf("06 04 01")), frameOf(bytesOf("06 04 02")),
        };
        for (const QByteArray &frame : frames)
            link->send(frame, AllData::replyHeadFor(quint8(frame.at(4)), quint8(frame.at(5))));
        QTRY_COMPARE_WITH_TIMEOUT(link->answers.size(), frames.size(), 10000);
        QTest::qWait(200);
        QCOMPARE(emulator.receivedFrames(), frames);
    }

    // After a message that went out twice the device falls silent: the
    // fence ahead of the next message of that head goes unanswered, and the
    // time-out is that message's.
    void theFenceTimesOutForItsMessage()
    {
        DeviceEmulator emulator;
        QVERIFY(emulator.open());
        QVERIFY(link->openPort(emulator.slavePath()));
        emulator.setAnswerDelay(700);
        const QByteArray first = frameOf(bytesOf("04 01 1E"));
        const QByteArray second = frameOf(bytesOf("04 01 1F"));
        link->send(first, ackHead(4, 1));
        QTRY_COMPARE_WITH_TIMEOUT(emulator.receivedCount(), 2, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(link->answers.size(), 1, 10000);
        emulator.setSilentFor(1000);
        link->send(second, ackHead(4, 1));
        QTRY_COMPARE_WITH_TIMEOUT(link->timeouts, 1, 15000);
        QCOMPARE(link->givenUp.frame, second);
        QCOMPARE(emulator.receivedFrames().count(second), 0);
        QCOMPARE(emulator.receivedFrames().count(Commands::fence().frame), 10);
        QCOMPARE(link->answers.size(), 1);
    }

    // A device that repeats an answer after the next request of its head went
    // out: a recalled body that carries the earlier recall's slot is that
    // one's, set aside; one that carries a slot no recall asked for is the
    // request's own.
    void repeatedBodySaysWhichRecall_data()
    {
        QTest::addColumn<int>("preset"); // of the body that comes first
        QTest::addColumn<bool>("setAside");
        QTest::newRow("the earlier recall's slot") << 4 << true;
        QTest::newRow("the slot in flight") << 2 << false;
        QTest::newRow("neither slot") << 7 << false;
    }

    void repeatedBodySaysWhichRecall()
    {
        QFETCH(int, preset);
        QFETCH(bool, setAside);
        const auto recalled = [](int slot, int marker) {
            QByteArray payload = bytesOf("06 03") + QByteArray(AllData::kBodySize, char(marker));
            payload[2 + AllData::kBodySize - 1] = char(slot);
            return frameOf(payload);
        };
        const QByteArray first = frameOf(bytesOf("06 03 04"));
        const QByteArray second = frameOf(bytesOf("06 03 02"));
        RawLine line;
        QVERIFY(line.open());
        QVERIFY(link->openPort(line.slavePath()));
        link->send(first, kRecallHead);
        QTRY_COMPARE_WITH_TIMEOUT(line.received(), first, 10000);
        line.write(recalled(4, 0x44));
        QTRY_COMPARE_WITH_TIMEOUT(link->answers.size(), 1, 10000);
        link->send(second, kRecallHead);
        QTRY_VERIFY_WITH_TIMEOUT(line.received().startsWith(first + second), 10000);
        line.write(recalled(preset, 0x55));
        if (setAside)
            line.write(recalled(2, 0x42));
        QTRY_COMPARE_WITH_TIMEOUT(link->answers.size(), 2, 10000);
        QCOMPARE(int(quint8(link->answers[1].at(2))), setAside ? 0x42 : 0x55);
        QTest::qWait(200);
        QCOMPARE(link->answers.size(), 2);
    }

    // Recalls in a row on a line that writes every answer again 500 to
    // 900 ms after its first copy, when the next request may already be
    // on its way: a recalled body that carries another recall's slot is
    // never taken for the recall in flight, however many recalls back it
    // was asked, fence or none.
    void recallsOnALineThatRepeatsLater_data()
    {
        QTest::addColumn<QList<int>>("recalled");
        QTest::addColumn<int>("delayMs");
        for (const QList<int> &recalled : {QList<int>{4, 2}, QList<int>{4, 2, 6}}) {
            for (const int delayMs : {0, 300, 700, 950})
                QTest::addRow("%d recalls, answers %d ms late", int(recalled.size()), delayMs)
                    << recalled << delayMs;
        }
    }

    void recallsOnALineThatRepeatsLater()
    {
        QFETCH(QList<int>, recalled);
        QFETCH(int, delayMs);
        constexpr int kCentreLevel = 144;
        DeviceEmulator emulator;
        QVERIFY(emulator.open());
        for (int n = 1; n <= DeviceEmulator::PresetSlots; ++n) {
            QByteArray slot = emulator.presetSlot(n);
            slot[kCentreLevel] = char(40 + n);
            emulator.setPresetSlot(n, slot);
        }
        QVERIFY(link->openPort(emulator.slavePath()));
        emulator.setAnswerDelay(delayMs);
        emulator.setRepeatLater(500, 900, quint32(delayMs + recalled.size()));
        // Each goes out once the one before is answered, as the window
        // holds a recall clicked while another is on its way.
        for (int i = 0; i < recalled.size(); ++i) {
            link->send(frameOf(bytesOf("06 03") + QByteArray(1, char(recalled[i]))), kRecallHead);
            QTRY_COMPARE_WITH_TIMEOUT(link->answers.size(), i + 1, 15000);
            QCOMPARE(int(quint8(link->answers[i].at(2 + kCentreLevel))), 40 + recalled[i]);
        }
        // What the device still owes comes, and is not handed on.
        QTest::qWait(delayMs + 1200);
        QCOMPARE(link->answers.size(), recalled.size());
        QCOMPARE(link->answers.last().mid(2, AllData::kBodySize), emulator.body());
        QCOMPARE(link->timeouts, 0);
    }

    // Lost transmissions are never answered. However many of a message were
    // lost before one got through, the next message of the same reply head
    // is taken for answered by its own first or second answer, and the
    // device holds it.
    void aDeviceThatAnswersIsKept_data()
    {
        QTest::addColumn<int>("lost");
        QTest::newRow("one lost") << 1;
        QTest::newRow("three lost") << 3;
        QTest::newRow("five lost") << 5;
        QTest::newRow("nine lost") << 9;
    }

    void aDeviceThatAnswersIsKept()
    {
        QFETCH(int, lost);
        constexpr int kCentreLevel = 144;
        const QByteArray first = frameOf(bytesOf("04 01 1E"));
        const QByteArray second = frameOf(bytesOf("04 01 1F"));
        DeviceEmulator emulator;
        QVERIFY(emulator.open());
        QVERIFY(link->openPort(emulator.slavePath()));
        emulator.setSilentFor(lost);
        link->send(first, ackHead(4, 1));
        QTRY_COMPARE_WITH_TIMEOUT(link->answers.size(), 1, 15000);
        QCOMPARE(emulator.receivedFrames().count(first), lost + 1);
        link->send(second, ackHead(4, 1));
        QTRY_COMPARE_WITH_TIMEOUT(link->answers.size(), 2, 15000);
        QTest::qWait(1200);
        QVERIFY2(emulator.receivedFrames().count(second) <= 2,
                 qPrintable(QString::number(emulator.receivedFrames().count(second))));
        QCOMPARE(int(quint8(emulator.body().at(kCentreLevel))), 0x1F);
        QCOMPARE(link->timeouts, 0);
    }

    // A message sent twice to a slow device, its second answer on the way.
    // Where that answer is no longer awaited, the next message of the same
    // head is taken for answered by its own first answer.
    void lateAnswerAwaited(DeviceEmulator &emulator, const QByteArray &frame)
    {
        QVERIFY(emulator.open());
        QVERIFY(link->openPort(emulator.slavePath()));
        emulator.setAnswerDelay(650);
        link->send(frame, ackHead(4, 1));
        QTRY_COMPARE_WITH_TIMEOUT(emulator.receivedCount(), 2, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(link->answers.size(), 1, 10000);
    }

    void lateAnswersThatCameWhileIdleAreCounted()
    {
        const QByteArray next = frameOf(bytesOf("04 01 1F"));
        DeviceEmulator emulator;
        lateAnswerAwaited(emulator, frameOf(bytesOf("04 01 1E")));
        emulator.setAnswerDelay(0);
        // The second answer comes while nothing is in flight.
        const QString key = CommunicationExecute::linkKey(LinkHarness::serialLink(emulator.slavePath()));
        QByteArray buffer;
        QTRY_VERIFY_WITH_TIMEOUT(
            (link->inLinkThread([&] { buffer = link->controller->readBuffers.value(key); }),
             buffer.contains(ackHead(4, 1))),
            10000);
        link->send(next, ackHead(4, 1));
        QTRY_COMPARE_WITH_TIMEOUT(link->answers.size(), 2, 10000);
        QTest::qWait(700);
        QCOMPARE(emulator.receivedFrames().count(next), 1);
    }

    void lateAnswersStayWithTheirPort()
    {
        const QByteArray next = frameOf(bytesOf("04 01 1F"));
        DeviceEmulator slow;
        lateAnswerAwaited(slow, frameOf(bytesOf("04 01 1E")));
        DeviceEmulator other;
        QVERIFY(other.open());
        QVERIFY(link->openPort(other.slavePath()));
        link->send(next, ackHead(4, 1));
        QTRY_COMPARE_WITH_TIMEOUT(link->answers.size(), 2, 10000);
        QTest::qWait(700);
        QCOMPARE(other.receivedFrames().count(next), 1);
    }

    void idleBufferIsCapped()
    {
        RawLine line;
        QVERIFY(line.open());
        QVERIFY(link->openPort(line.slavePath()));
        link->send(kHandshake, kHandshakeHead);
        QTRY_COMPARE_WITH_TIMEOUT(line.received(), kHandshake, 10000);
        line.write(kHandshakeHead);
        QTRY_COMPARE_WITH_TIMEOUT(link->answers.size(), 1, 10000);
        // Nothing in flight now; a chatty line must not grow the buffer.
        QByteArray noise(3 * CommunicationExecute::kIdleBufferCap, '\x55');
        noise.append(bytesOf("BD A5 00"));
        line.write(noise);
        const QString key = CommunicationExecute::linkKey(LinkHarness::serialLink(line.slavePath()));
        QByteArray buffer;
        QTRY_VERIFY_WITH_TIMEOUT(
            (link->inLinkThread([&] { buffer = link->controller->readBuffers.value(key); }),
             buffer.endsWith(bytesOf("BD A5 00"))),
            10000);
        QCOMPARE(buffer.size(), int(CommunicationExecute::kIdleBufferCap));
        QCOMPARE(link->answers.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestLinkRetry)
#include "tst_link_retry.moc"
