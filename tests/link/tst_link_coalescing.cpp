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

QByteArray payload(std::initializer_list<int> bytes)
{
    QByteArray p;
    for (int b : bytes)
        p.append(char(b));
    return p;
}

QByteArray eqBand(int channel, int band, int gain)
{
    return frameOf(payload({channel, 4, 0, band, 0, gain, 4, 0, 210}));
}

QByteArray level(int channel, int value)
{
    return frameOf(payload({channel, 1, value}));
}

const QByteArray kHeartbeat = bytesOf("BD A5 00 01 FA 05");

// The reply head the program expects for a frame it built.
QByteArray headOf(const QByteArray &frame)
{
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
        QTest::newRow("different keys keep their order")
            << L{level(1, 10), level(4, 20), level(1, 30), level(7, 5)}
            << L{level(1, 30), level(4, 20), level(7, 5)};
        QTest::newRow("band 2 then band 3 both reach the device")
            << L{eqBand(1, 2, 80), eqBand(1, 3, 70)} << L{eqBand(1, 2, 80), eqBand(1, 3, 70)};
        QTest::newRow("a repeated band goes out last")
            << L{eqBand(1, 2, 80), eqBand(1, 3, 70), eqBand(1, 2, 60)}
            << L{eqBand(1, 3, 70), eqBand(1, 2, 60)};
        QTest::newRow("two preset stores both reach the device")
            << L{frameOf(payload({6, 4, 2})), frameOf(payload({6, 4, 5}))}
            << L{frameOf(payload({6, 4, 2})), frameOf(payload({6, 4, 5}))};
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
        QTRY_VERIFY_WITH_TIMEOUT(emulator->receivedCount() >= 1, 10000);
        for (const QByteArray &frame : queued)
            link->send(frame, headOf(frame));
        QCOMPARE(link->queuedFrames(), sent);
        QTRY_COMPARE_WITH_TIMEOUT(link->answers.size(), 1 + sent.size(), 20000);
        const QList<QByteArray> frames = emulator->receivedFrames();
        QCOMPARE(frames.mid(0, 4), (QList<QByteArray>{kHeartbeat, kHeartbeat, kHeartbeat, kHeartbeat}));
        QCOMPARE(frames.mid(4), sent);
        QCOMPARE(link->timeouts, 0);
        QVERIFY(link->queuedFrames().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLinkCoalescing)
#include "tst_link_coalescing.moc"
