// Value types, port list and the send queue's coalescing rules, without a line.
#include <QtTest>

#include "AllData.h"
#include "CommunicationExecute.h"
#include "LateAnswers.h"
#include "LinkHarness.h"
#include "MetaTypes.h"
#include "PortList.h"
#include "VLSendDatahandle.h"

// Checks frame keys, reply timeouts, queue merging and the bookkeeping of late answers by calling
// the functions directly. The tests are table-driven: a slot ending in _data fills the rows, and
// Qt Test runs the slot of the same name once per row, which fetches the columns by name. Small
// builders turn payload bytes into frames, so a row reads as type, code and value. Merging and
// late answers run on local objects; the port list function and the queue singleton are
// process-wide, so the tests on them restore or lock what they share. The metatypes are registered
// first, because a later test calls a queue slot by name across threads.
Q_DECLARE_METATYPE(QList<QByteArray>)

namespace {

// Only channel, bypass, band and gain vary; the other payload bytes are fixed. eqFrame(1, 3, 90)
// carries the payload 01 04 00 03 00 5A 04 00 D2, so the band is the fourth payload byte and sits
// at index 7 of the frame, behind the four header and length bytes.
QByteArray eqFrame(int channel, int band, int gain, int bypass = 0)
{
    QByteArray p;
    p.append(char(channel)).append(char(4)).append(char(bypass)).append(char(band));
    p.append(char(0)).append(char(gain)).append(char(4)).append(char(0)).append(char(210));
    return frameOf(p);
}

// A negative value means no value byte at all, while 0 is sent: cmd(6, 2) has a two-byte payload
// and cmd(6, 1, 0) a three-byte one. Type and code land at frame indexes 4 and 5, where the tests
// below read them.
QByteArray cmd(int type, int code, int value = -1)
{
    QByteArray p;
    p.append(char(type)).append(char(code));
    if (value >= 0)
        p.append(char(value));
    return frameOf(p);
}

// The payload is the single byte FA, so index 5 holds the check byte 05 and not a code. Code that
// reads type and code by index has to treat this frame separately.
const QByteArray kHeartbeat = bytesOf("BD A5 00 01 FA 05");

} // namespace

class TestLinkRules : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerLinkMetaTypes(); }

    void metaTypesAreRegistered()
    {
        for (const char *name : {"MessageCtl", "SendPack", "CommunicationType", "SendMesStr"})
            QVERIFY2(QMetaType::type(name) != QMetaType::UnknownType, name);
        // The reference spelling has to resolve to the same id as the value type, so that a lookup
        // by either name finds one type.
        QCOMPARE(QMetaType::type("SendPack&"), qMetaTypeId<SendPack>());
    }

    void linkKey()
    {
        QCOMPARE(CommunicationExecute::linkKey({"SERIAL_PORT", "ttyUSB0"}),
                 QStringLiteral("SERIAL_PORT:ttyUSB0"));
        // An empty port name yields the kind alone, without a trailing colon.
        QCOMPARE(CommunicationExecute::linkKey({"UDP", ""}), QStringLiteral("UDP"));
    }

    void portDescription_data()
    {
        QTest::addColumn<QString>("system");
        QTest::addColumn<bool>("hasIds");
        QTest::addColumn<int>("vendor");
        QTest::addColumn<int>("product");
        QTest::addColumn<QString>("expected");
        const QString ch340 = QStringLiteral("USB-SERIAL CH340");
        QTest::newRow("CH340 7523") << "USB2.0-Serial" << true << 0x1a86 << 0x7523 << ch340;
        QTest::newRow("CH340 5523") << "" << true << 0x1a86 << 0x5523 << ch340;
        // Maker and product must both match before the name is replaced; this row shares only the
        // maker with the CH340 rows, so the system's text stays.
        QTest::newRow("other product of the maker") << "USB Serial" << true << 0x1a86 << 0x7522
                                                    << "USB Serial";
        QTest::newRow("other maker") << "FT232R USB UART" << true << 0x0403 << 0x6001
                                     << "FT232R USB UART";
        // The ids would match a CH340, but hasIds is false, so they must be ignored.
        QTest::newRow("no USB ids") << "ttyS0" << false << 0x1a86 << 0x7523 << "ttyS0";
    }

    void portDescription()
    {
        QFETCH(QString, system);
        QFETCH(bool, hasIds);
        QFETCH(int, vendor);
        QFETCH(int, product);
        QFETCH(QString, expected);
#ifdef Q_OS_WIN
        // On Windows the system's own description is expected unchanged for all rows, including
        // those with CH340 ids.
        expected = system;
#endif
        QCOMPARE(describePort(system, hasIds, quint16(vendor), quint16(product)), expected);
    }

    void portListCanBeReplaced()
    {
        // The replacement is process-wide and stays in force until it is set again, hence the
        // reset further down.
        setPortListFunc([] { return QList<PortEntry>{{"/dev/pts/7", "USB-SERIAL CH340"}}; });
        const QList<PortEntry> ports = availablePortList();
        QCOMPARE(ports.size(), 1);
        QCOMPARE(ports[0].name, QStringLiteral("/dev/pts/7"));
        // An empty function is the way back to the system's list; without this call later users of
        // the port list would still get the made-up entry.
        setPortListFunc({});
        // Back to the system's list, whatever it holds here.
        QCOMPARE(availablePortList().size(), systemPortList().size());
    }

    void messageKey_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QByteArray>("key");
        QTest::newRow("level") << cmd(1, 1, 30) << bytesOf("01 01");
        // Equaliser keys carry the band as a third byte, so edits of different bands do not
        // replace each other. Gain and bypass are left out of the key.
        QTest::newRow("equaliser band 3") << eqFrame(1, 3, 90) << bytesOf("01 04 03");
        QTest::newRow("effect band 5") << eqFrame(3, 5, 90) << bytesOf("03 04 05");
        QTest::newRow("preset store") << cmd(6, 4, 2) << bytesOf("06 04");
        QTest::newRow("preset recall: the newest wins") << cmd(6, 3, 2) << bytesOf("06 03");
        // With a one-byte payload the second key byte is the check byte, so the key is FA 05.
        QTest::newRow("heartbeat: channel and check") << kHeartbeat << bytesOf("FA 05");
        // The key takes what exists from index 4 on: one byte here, nothing for the 2-byte frame
        // in the next row.
        QTest::newRow("5 bytes") << bytesOf("BD A5 00 00 01") << bytesOf("01");
        QTest::newRow("2 bytes") << bytesOf("AB CD") << QByteArray();
    }

    void messageKey()
    {
        QFETCH(QByteArray, frame);
        QFETCH(QByteArray, key);
        QCOMPARE(VLSendDatahandle::messageKey(frame), key);
    }

    void timeouts()
    {
        // A frame too short to hold a payload gets the shorter wait; the 6-byte heartbeat and the
        // 14-byte equaliser frame both get 500.
        QCOMPARE(VLSendDatahandle::timeoutFor(bytesOf("AB CD")), 300);
        QCOMPARE(VLSendDatahandle::timeoutFor(kHeartbeat), 500);
        QCOMPARE(VLSendDatahandle::timeoutFor(eqFrame(1, 2, 90)), 500);
    }

    // Frames queued in this order leave these frames waiting, in this order.
    void coalescing_data()
    {
        QTest::addColumn<QList<QByteArray>>("queued");
        QTest::addColumn<QList<QByteArray>>("waiting");
        using L = QList<QByteArray>;
        QTest::newRow("three edits of one key")
            << L{cmd(1, 1, 10), cmd(1, 1, 20), cmd(1, 1, 30)} << L{cmd(1, 1, 30)};
        // A plain value is overwritten where it waits: 30 takes the place of 10 and still goes out
        // ahead of the other channel's message.
        QTest::newRow("replacement keeps its place")
            << L{cmd(1, 1, 10), cmd(2, 1, 5), cmd(1, 1, 30)} << L{cmd(1, 1, 30), cmd(2, 1, 5)};
        QTest::newRow("different keys keep their order")
            << L{cmd(4, 1, 1), cmd(1, 9, 1), cmd(8, 1, 2)} << L{cmd(4, 1, 1), cmd(1, 9, 1), cmd(8, 1, 2)};
        QTest::newRow("band 2 then band 3")
            << L{eqFrame(1, 2, 80), eqFrame(1, 3, 70)} << L{eqFrame(1, 2, 80), eqFrame(1, 3, 70)};
        // Equaliser frames follow another rule than plain values: a repeated key is removed from
        // its place and appended at the end, as the next two rows show.
        QTest::newRow("repeated band goes last")
            << L{eqFrame(1, 2, 80), eqFrame(1, 3, 70), eqFrame(1, 2, 60)}
            << L{eqFrame(1, 3, 70), eqFrame(1, 2, 60)};
        // Both band 0 frames have the key 02 04 00, since bypass is not part of it. Replacing in
        // place would send bypass 1 first and then band 4 with its older bypass 0, so the last
        // bypass byte on the line would be the stale one.
        QTest::newRow("bypass change after a band edit goes last")
            << L{eqFrame(2, 0, 90, 0), eqFrame(2, 4, 95, 0), eqFrame(2, 0, 90, 1)}
            << L{eqFrame(2, 4, 95, 0), eqFrame(2, 0, 90, 1)};
        QTest::newRow("same band of two channels")
            << L{eqFrame(1, 2, 80), eqFrame(7, 2, 70)} << L{eqFrame(1, 2, 80), eqFrame(7, 2, 70)};
        // The code 6/1 is no barrier, so the notice with value 0 takes over the front place of the
        // handshake with value 127.
        QTest::newRow("disconnect notice replaces waiting handshake")
            << L{cmd(6, 1, 127), cmd(1, 1, 3), cmd(6, 1, 0)} << L{cmd(6, 1, 0), cmd(1, 1, 3)};
        // A store keeps what the device holds when it arrives: every one is
        // stored, and nothing crosses it.
        QTest::newRow("stores of two slots keep both, in order")
            << L{cmd(6, 4, 2), cmd(6, 4, 5)} << L{cmd(6, 4, 2), cmd(6, 4, 5)};
        QTest::newRow("a slot stored twice is stored twice")
            << L{cmd(6, 4, 2), cmd(6, 4, 5), cmd(6, 4, 2)}
            << L{cmd(6, 4, 2), cmd(6, 4, 5), cmd(6, 4, 2)};
        QTest::newRow("a value after a store does not replace the one before")
            << L{cmd(1, 1, 11), cmd(6, 4, 1), cmd(1, 1, 12), cmd(6, 4, 2), cmd(1, 1, 18)}
            << L{cmd(1, 1, 11), cmd(6, 4, 1), cmd(1, 1, 12), cmd(6, 4, 2), cmd(1, 1, 18)};
        QTest::newRow("a band before a store stays before it")
            << L{eqFrame(1, 2, 105), cmd(6, 4, 1), eqFrame(1, 2, 120)}
            << L{eqFrame(1, 2, 105), cmd(6, 4, 1), eqFrame(1, 2, 120)};
        // The 10 lies before the store and is out of reach. Behind it, 30 replaces 20 in place,
        // and band 2 with gain 60 is appended after the one with gain 80 is removed, which leaves
        // four of six messages.
        QTest::newRow("behind the last barrier values still merge")
            << L{cmd(1, 1, 10), cmd(6, 4, 1), cmd(1, 1, 20), eqFrame(1, 2, 80), cmd(1, 1, 30),
                 eqFrame(1, 2, 60)}
            << L{cmd(1, 1, 10), cmd(6, 4, 1), cmd(1, 1, 30), eqFrame(1, 2, 60)};
        // All twelve messages survive: each 1/1 value is cut off from the next by a barrier, and
        // the two adjacent 1/16 frames do not merge although their keys are equal.
        QTest::newRow("recall, push, read, reset and equaliser reset are barriers")
            << L{cmd(1, 1, 1), cmd(6, 3, 2), cmd(1, 1, 2), cmd(6, 5), cmd(1, 1, 3), cmd(6, 2),
                 cmd(1, 1, 4), cmd(6, 6), cmd(1, 1, 5), cmd(1, 16), cmd(1, 16), cmd(1, 1, 6)}
            << L{cmd(1, 1, 1), cmd(6, 3, 2), cmd(1, 1, 2), cmd(6, 5), cmd(1, 1, 3), cmd(6, 2),
                 cmd(1, 1, 4), cmd(6, 6), cmd(1, 1, 5), cmd(1, 16), cmd(1, 16), cmd(1, 1, 6)};
        // Type 6 alone does not make a barrier: 6/7 merges in place like a level.
        QTest::newRow("the lock is a value: the newest wins")
            << L{cmd(6, 7, 1), cmd(1, 1, 3), cmd(6, 7, 0)} << L{cmd(6, 7, 0), cmd(1, 1, 3)};
        // Both short frames have an empty key, which counts as equal, so the second replaces the
        // first at the front.
        QTest::newRow("2-byte frames share one entry")
            << L{bytesOf("AB CD"), cmd(1, 1, 3), bytesOf("EF 01")} << L{bytesOf("EF 01"), cmd(1, 1, 3)};
    }

    void coalescing()
    {
        QFETCH(QList<QByteArray>, queued);
        QFETCH(QList<QByteArray>, waiting);
        QList<SendMesStr> messages;
        QList<QByteArray> keys;
        for (const QByteArray &frame : queued) {
            SendMesStr m;
            m.kind = QStringLiteral("SERIAL_PORT");
            m.frame = frame;
            m.timeout = VLSendDatahandle::timeoutFor(frame);
            // The message list and the key list are passed together because they run in parallel:
            // entry i of one belongs to entry i of the other. Being local, they need no lock.
            VLSendDatahandle::addMessage(messages, keys, m);
        }
        QList<QByteArray> frames;
        for (const SendMesStr &m : messages)
            frames.append(m.frame);
        QCOMPARE(frames, waiting);
        QCOMPARE(keys.size(), messages.size());
        // Between two barriers, no key twice.
        QList<QByteArray> run;
        for (int i = 0; i < keys.size(); ++i) {
            QCOMPARE(keys[i], VLSendDatahandle::messageKey(messages[i].frame));
            // A barrier starts a new run and its own key is not recorded, so two stores in a row
            // pass. In 1/1, 6/4, 1/1 the second 1/1 is checked against an empty run.
            if (VLSendDatahandle::isBarrier(messages[i].frame)) {
                run.clear();
                continue;
            }
            QVERIFY(!run.contains(keys[i]));
            run.append(keys[i]);
        }
    }

    // The message answered last, after so many transmissions, and the next
    // one: whether the next goes out behind a fence.
    void fences_data()
    {
        QTest::addColumn<QByteArray>("earlier");
        QTest::addColumn<int>("transmissions");
        QTest::addColumn<QByteArray>("next");
        QTest::addColumn<bool>("fence");
        // One transmission can bring one answer, and that has been used up, so nothing stale can
        // be mistaken for the next reply.
        QTest::newRow("sent once, then one of its head") << cmd(4, 1, 30) << 1 << cmd(4, 1, 31) << false;
        // After two transmissions and one answer, a second answer may still arrive. It would have
        // the same head as the reply to the next message, hence the fence.
        QTest::newRow("resent, then one of its head") << cmd(4, 1, 30) << 2 << cmd(4, 1, 31) << true;
        QTest::newRow("resent, then one of another head") << cmd(4, 1, 30) << 2 << cmd(4, 2, 31) << false;
        QTest::newRow("recalls of two slots") << cmd(6, 3, 4) << 2 << cmd(6, 3, 2) << true;
        QTest::newRow("two dumps") << cmd(6, 2) << 3 << cmd(6, 2) << true;
        QTest::newRow("two equaliser resets of a channel") << cmd(5, 16) << 2 << cmd(5, 16) << true;
        // The channel is part of the reply head, so a late answer for channel 5 cannot pass for
        // one from channel 4.
        QTest::newRow("equaliser resets of two channels") << cmd(5, 16) << 2 << cmd(4, 16) << false;
        QTest::newRow("given up") << cmd(6, 4, 1) << 10 << cmd(6, 4, 2) << true;
        // Their answers say nothing and do nothing.
        QTest::newRow("heartbeats") << kHeartbeat << 3 << kHeartbeat << false;
    }

    void fences()
    {
        QFETCH(QByteArray, earlier);
        QFETCH(int, transmissions);
        QFETCH(QByteArray, next);
        QFETCH(bool, fence);
        // The heartbeat stands as its own head, because index 5 of that frame is the check byte
        // and would be taken for a code.
        const auto head = [](const QByteArray &frame) {
            return frame == kHeartbeat ? kHeartbeat
                                       : AllData::replyHeadFor(quint8(frame.at(4)), quint8(frame.at(5)));
        };
        LateAnswers late;
        late.answered({QStringLiteral("SERIAL_PORT"), QStringLiteral("p"), earlier, head(earlier), 500},
                      transmissions);
        QCOMPARE(late.needsFence(head(next)), fence);
        late.clear();
        // The record of resends belongs to one connection; after clear() the same head needs no
        // fence.
        QVERIFY(!late.needsFence(head(next)));
    }

    // Requests asked on this connection, then another of their head in
    // flight: an answer is set aside as owed to an earlier one only on its
    // own word, each time it comes, until the connection ends.
    void owedElsewhere_data()
    {
        QTest::addColumn<QList<QByteArray>>("earlier");
        QTest::addColumn<QByteArray>("inFlight");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("setAside");
        // Builds a recall answer whose last body byte is the preset number. One more byte follows
        // the body, so body(4) ends in 04 00.
        const auto body = [](int preset) {
            QByteArray answer = bytesOf("06 03") + QByteArray(AllData::kBodySize, char(0x11));
            answer[2 + AllData::kBodySize - 1] = char(preset);
            return answer + bytesOf("00");
        };
        const QByteArray block = bytesOf("05 10") + QByteArray(15, char(0x5A)) + bytesOf("00");
        using Frames = QList<QByteArray>;
        QTest::newRow("the earlier recall's slot")
            << Frames{cmd(6, 3, 4)} << cmd(6, 3, 2) << body(4) << true;
        QTest::newRow("a recall two back")
            << Frames{cmd(6, 3, 4), cmd(6, 3, 6)} << cmd(6, 3, 2) << body(4) << true;
        // Asking for slot 4 again must not push slot 6 out of the record: an answer for 6 is still
        // recognised as belonging to an earlier recall.
        QTest::newRow("a recall asked again since")
            << Frames{cmd(6, 3, 4), cmd(6, 3, 6), cmd(6, 3, 4)} << cmd(6, 3, 2) << body(6) << true;
        QTest::newRow("the slot in flight")
            << Frames{cmd(6, 3, 4)} << cmd(6, 3, 2) << body(2) << false;
        // The request in flight takes precedence: slot 2 was also asked before, but setting its
        // answer aside could leave the current recall without one.
        QTest::newRow("the slot in flight, asked before too")
            << Frames{cmd(6, 3, 4), cmd(6, 3, 2)} << cmd(6, 3, 2) << body(2) << false;
        // A device whose body carries another preset number still recalls.
        QTest::newRow("a slot nobody asked for")
            << Frames{cmd(6, 3, 4)} << cmd(6, 3, 2) << body(7) << false;
        QTest::newRow("no recall before") << Frames{cmd(6, 2)} << cmd(6, 3, 2) << body(4) << false;
        // Dump requests name no slot, so the preset number in the answer cannot tell an earlier
        // request from the current one, and the answer is accepted.
        QTest::newRow("two dumps") << Frames{cmd(6, 2)} << cmd(6, 2) << body(4) << false;
        QTest::newRow("two resets of a channel") << Frames{cmd(5, 16)} << cmd(5, 16) << block << false;
        QTest::newRow("another head")
            << Frames{cmd(6, 3, 4)} << cmd(6, 4, 2) << bytesOf("06 04 F5") << false;
    }

    void owedElsewhere()
    {
        QFETCH(QList<QByteArray>, earlier);
        QFETCH(QByteArray, inFlight);
        QFETCH(QByteArray, answer);
        QFETCH(bool, setAside);
        const auto message = [](const QByteArray &frame) {
            return SendMesStr{QStringLiteral("SERIAL_PORT"), QStringLiteral("p"), frame,
                              AllData::replyHeadFor(quint8(frame.at(4)), quint8(frame.at(5))), 500};
        };
        LateAnswers late;
        for (const QByteArray &frame : earlier) {
            late.asked(message(frame));
            // Each earlier request counts as answered after a single transmission, so the answer
            // is set aside because of what was asked, not because of a resend.
            late.answered(message(frame), 1);
        }
        late.asked(message(inFlight));
        QCOMPARE(late.owedElsewhere(message(inFlight), answer), setAside);
        // However often it comes.
        QCOMPARE(late.owedElsewhere(message(inFlight), answer), setAside);
        // A new connection owes nothing of the old one's.
        late.clear();
        // The request in flight is registered again after clear(), so only the earlier requests
        // are gone and the same answer is now accepted.
        late.asked(message(inFlight));
        QVERIFY(!late.owedElsewhere(message(inFlight), answer));
    }

    // A command without payload never reaches the queue or the controller.
    void shortFramesAreDropped_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one byte") << bytesOf("BD");
    }

    void shortFramesAreDropped()
    {
        QFETCH(QByteArray, frame);
        VLSendDatahandle *queue = VLSendDatahandle::getInstance();
        int signalled = 0;
        // With this object as context the lambda runs in the test's thread, so the counter is not
        // touched from the queue's thread.
        QMetaObject::Connection c = connect(queue, &VLSendDatahandle::sigUpdateWrite, this,
                                            [&] { ++signalled; });
        // The blocking call returns only once the slot has finished in the queue's thread, so the
        // checks below cannot run too early. Calling by name relies on both argument types being
        // registered.
        QMetaObject::invokeMethod(queue, "onDisposeData", Qt::BlockingQueuedConnection,
                                  Q_ARG(CommunicationType, LinkHarness::serialLink("x")),
                                  Q_ARG(SendPack, (SendPack{frame, bytesOf("BD A5")})));
        // A signal from the queue's thread would only be waiting as a posted event here. Without
        // delivering it, the counter would read 0 even if the frame had been passed on.
        QCoreApplication::sendPostedEvents();
        // The lambda refers to a local counter, and a failing QCOMPARE returns at once, so the
        // connection has to go before the first check.
        disconnect(c);
        QCOMPARE(signalled, 0);
        // The two lists are shared with the queue's thread and are read under their mutex.
        QMutexLocker lock(&sendMutex);
        QVERIFY(sendList.isEmpty());
        QVERIFY(sendKeyList.isEmpty());
    }
};

// Runs with a QCoreApplication and no GUI, which is enough for the posted events used above.
QTEST_GUILESS_MAIN(TestLinkRules)
#include "tst_link_rules.moc"
