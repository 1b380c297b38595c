// Coalescing while a message is in flight, through the queue thread and the
// controller to the emulator.
#include <QtTest>

#include "AllData.h"
#include "CommunicationExecute.h"
#include "DeviceEmulator.h"
#include "EmulatedLinkTest.h"
#include "LinkHarness.h"

#include <memory>

Q_DECLARE_METATYPE(QList<QByteArray>)

namespace {

// Takes ints so that byte values above 127, such as the 210 in eqBand, can be listed without a
// narrowing error; the cast below keeps the low eight bits.
QByteArray payload(std::initializer_list<int> bytes)
{
    QByteArray p;
    for (int b : bytes)
        p.append(char(b));
    return p;
}

// Band and gain are payload bytes 3 and 5. Edits of one channel merge only when the band matches
// too, as the rows below check.
QByteArray eqBand(int channel, int band, int gain)
{
    return frameOf(payload({channel, 4, 0, band, 0, gain, 4, 0, 210}));
}

QByteArray level(int channel, int value)
{
    return frameOf(payload({channel, 1, value}));
}

// A store copies the device's current body into the slot, so its place among the edits around it
// decides what the slot holds.
QByteArray store(int slot)
{
    return frameOf(payload({6, 4, slot}));
}

// Where the device keeps them.
constexpr int kCentreLevel = 144;
constexpr int kMusicBand2Gain = 15;

const QByteArray kHeartbeat = bytesOf("BD A5 00 01 FA 05");

// The reply head the program expects for a frame it built.
QByteArray headOf(const QByteArray &frame)
{
    // The heartbeat's payload is the single byte FA, so byte 5 is already its check byte and can't
    // serve as the second half of a reply key. Its answer is matched against the frame itself.
    if (frame == kHeartbeat)
        return kHeartbeat;
    return AllData::replyHeadFor(quint8(frame.at(4)), quint8(frame.at(5)));
}

} // namespace

class TestLinkCoalescing : public EmulatedLinkTest
{
    Q_OBJECT

public:
    TestLinkCoalescing() : EmulatedLinkTest(true) {}

private slots:
    void whileInFlight_data()
    {
        QTest::addColumn<QList<QByteArray>>("queued");
        QTest::addColumn<QList<QByteArray>>("sent");
        using L = QList<QByteArray>;
        QTest::newRow("three edits of one key")
            << L{level(1, 10), level(1, 20), level(1, 30)} << L{level(1, 30)};
        // A merged level takes over the place of the older one: 30 goes out first, where 10 stood,
        // ahead of channel 4.
        QTest::newRow("different keys keep their order")
            << L{level(1, 10), level(4, 20), level(1, 30), level(7, 5)}
            << L{level(1, 30), level(4, 20), level(7, 5)};
        QTest::newRow("band 2 then band 3 both reach the device")
            << L{eqBand(1, 2, 80), eqBand(1, 3, 70)} << L{eqBand(1, 2, 80), eqBand(1, 3, 70)};
        // Unlike a level, a repeated band gives up its old place: 80 is dropped and 60 goes behind
        // band 3.
        QTest::newRow("a repeated band goes out last")
            << L{eqBand(1, 2, 80), eqBand(1, 3, 70), eqBand(1, 2, 60)}
            << L{eqBand(1, 3, 70), eqBand(1, 2, 60)};
        QTest::newRow("two preset stores both reach the device")
            << L{frameOf(payload({6, 4, 2})), frameOf(payload({6, 4, 5}))}
            << L{frameOf(payload({6, 4, 2})), frameOf(payload({6, 4, 5}))};
        // Only waiting frames merge. The second heartbeat equals the one in flight, yet it must
        // still go out.
        QTest::newRow("key of the message in flight is queued behind")
            << L{level(1, 10), kHeartbeat} << L{level(1, 10), kHeartbeat};
    }

    // The heartbeat is held in flight (the device hears only its fourth
    // transmission) while the rows' frames are queued behind it.
    void whileInFlight()
    {
        QFETCH(QList<QByteArray>, queued);
        QFETCH(QList<QByteArray>, sent);
        emulator->setSilentFor(3);
        link->send(kHeartbeat, kHeartbeat);
        // Once the device has heard the first transmission, the heartbeat has left the queue, so
        // the queue compared below holds the row's frames alone.
        QTRY_VERIFY_WITH_TIMEOUT(emulator->receivedCount() >= 1, 10000);
        for (const QByteArray &frame : queued)
            link->send(frame, headOf(frame));
        QCOMPARE(link->queuedFrames(), sent);
        // One answer for the heartbeat and one for each frame that survived merging: three edits
        // of one key give 2, not 4.
        QTRY_COMPARE_WITH_TIMEOUT(link->answers.size(), 1 + sent.size(), 20000);
        const QList<QByteArray> frames = emulator->receivedFrames();
        QCOMPARE(frames.mid(0, 4), (QList<QByteArray>{kHeartbeat, kHeartbeat, kHeartbeat, kHeartbeat}));
        // The exact match also shows that no surviving frame was sent twice.
        QCOMPARE(frames.mid(4), sent);
        QCOMPARE(link->timeouts, 0);
        QVERIFY(link->queuedFrames().isEmpty());
    }

    // Queued behind a message in flight, a store keeps what was sent before
    // it and nothing sent after it: every slot holds its own value.
    void storesKeepWhatCameBefore_data()
    {
        QTest::addColumn<QList<QByteArray>>("queued");
        QTest::addColumn<QList<int>>("slotAt");  // slot, offset, value, ...
        QTest::addColumn<QList<int>>("bodyAt"); // offset, value
        using L = QList<QByteArray>;
        L levels;
        QList<int> stored;
        // Slot n must hold 10 + n, so slot 1 holds 11 and slot 8 holds 18, which is also the level
        // left in the body. A level merged across a store would spoil an earlier slot.
        for (int n = 1; n <= 8; ++n) {
            levels << level(4, 10 + n) << store(n);
            stored << n << kCentreLevel << 10 + n;
        }
        QTest::newRow("a level, then a store, eight times")
            << levels << stored << QList<int>{kCentreLevel, 18};
        // The two band edits share a key, but the store between them must keep them apart: slot 1
        // gets 105 and only the body moves on to 120.
        QTest::newRow("a band, a store, the band again")
            << L{eqBand(1, 2, 105), store(1), eqBand(1, 2, 120)}
            << QList<int>{1, kMusicBand2Gain, 105} << QList<int>{kMusicBand2Gain, 120};
        // The second store overwrites the first, so the values alone can't show a lost frame; the
        // count of received frames does.
        QTest::newRow("one slot stored twice")
            << L{level(4, 20), store(3), level(4, 21), store(3)}
            << QList<int>{3, kCentreLevel, 21} << QList<int>{kCentreLevel, 21};
    }

    void storesKeepWhatCameBefore()
    {
        QFETCH(QList<QByteArray>, queued);
        QFETCH(QList<int>, slotAt);
        QFETCH(QList<int>, bodyAt);
        emulator->setSilentFor(3);
        link->send(kHeartbeat, kHeartbeat);
        QTRY_VERIFY_WITH_TIMEOUT(emulator->receivedCount() >= 1, 10000);
        for (const QByteArray &frame : queued)
            link->send(frame, headOf(frame));
        // Nothing may merge here: four heartbeat transmissions plus every queued frame, so the
        // eight pairs make 4 + 16 = 20.
        QTRY_COMPARE_WITH_TIMEOUT(emulator->receivedCount(), 4 + queued.size(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(link->answers.size(), 1 + queued.size(), 20000);
        // Walks the triples of slot, offset and expected value.
        for (int i = 0; i + 2 < slotAt.size(); i += 3)
            QCOMPARE(int(quint8(emulator->presetSlot(slotAt[i]).at(slotAt[i + 1]))), slotAt[i + 2]);
        QCOMPARE(int(quint8(emulator->body().at(bodyAt[0]))), bodyAt[1]);
        QCOMPARE(link->timeouts, 0);
    }
};

QTEST_GUILESS_MAIN(TestLinkCoalescing)
#include "tst_link_coalescing.moc"
