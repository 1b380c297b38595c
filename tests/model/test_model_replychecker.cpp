// Cutting the answer of the message in flight out of the receive buffer.
#include "ModelFixture.h"

#include <QtTest>

namespace {

// A complete device frame around a payload, with its proper check byte.
QByteArray frameOf(const QByteArray &payload)
{
    // The frame is laid out as BD A5, a two-byte length, the payload and the check byte, so the
    // payload starts at index 4. That is why the tests expect frame.mid(4) as the answer.
    QByteArray frame = hex("BDA5");
    // The length goes high byte first and counts the payload without the check byte: a dump
    // payload of 278 bytes gives 01 16.
    frame.append(char(payload.size() >> 8)).append(char(payload.size() & 0xFF));
    frame.append(payload).append(char(AllData::checkByte(payload)));
    return frame;
}

// The payload of a full dump: the bytes 06 and code, then kBodySize body bytes. Code 2 matches the
// head BDA501160602, code 3 the recalled preset's head BDA501160603.
QByteArray dumpPayload(char code = 2)
{
    QByteArray payload = QByteArray(1, char(6)) + QByteArray(1, code);
    // Neighbouring body bytes differ by 13 (80, 8D, 9A and so on), so the pair BD A5 never occurs
    // in the body and cannot be taken for a frame start there.
    for (int i = 0; i < AllData::kBodySize; ++i)
        payload.append(char((i * 13 + 0x80) & 0xFF));
    return payload;
}

} // namespace

// Drives AllData::takeFrame with a head to look for and a receive buffer that it shortens in
// place. Qt Test runs a slot once per row of the slot with the same name plus _data, so these
// pairs must keep matching names. The split cases call takeFrame twice on one buffer, since what
// the first call leaves there is the state the second builds on.
class TestModelReplyChecker : public QObject
{
    Q_OBJECT

private slots:
    void singleDelivery_data();
    void singleDelivery();
    void dumpInTwoParts();
    void headSplitOverTwoDeliveries_data();
    void headSplitOverTwoDeliveries();
    void tailThatBeginsNoHeadIsDropped_data();
    void tailThatBeginsNoHeadIsDropped();
    void emptyHeadKeepsBufferUntilNextHead();
    void corruptedLongAnswerIsDropped_data();
    void corruptedLongAnswerIsDropped();
    void lengthBytesAreUnsigned();
    void checkArgumentStaysUntouched();
};

void TestModelReplyChecker::singleDelivery_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("buffer");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QByteArray>("rest");

    // Three bands of five bytes each.
    const QByteArray sub = frameOf(hex("0510") + QByteArray(15, char(0x5A)));
    // Payload and check byte together make 279 bytes, far more than the six bytes its head covers.
    const QByteArray dump = frameOf(dumpPayload());

    // For a short answer the head is the complete frame, check byte included. For the long ones
    // below it is just the first six bytes: start, length and the first two payload bytes.
    QTest::newRow("acknowledgement") << hex("BDA500020104FA") << hex("BDA500020104FA") << true
                                     << hex("0104FA") << QByteArray();
    QTest::newRow("garbage before the head") << hex("BDA500020601F8") << hex("0011 BDA500020601F8")
                                             << true << hex("0601F8") << QByteArray();
    // The buffer holds a complete frame, but of another answer. It is dropped, so the rest is
    // empty as well.
    QTest::newRow("no head at all") << hex("BDA500020601F8") << hex("BDA500020104FA") << false
                                    << QByteArray() << QByteArray();
    // The single BD behind the frame may start the next one and must stay in the buffer.
    QTest::newRow("heartbeat") << hex("BDA50001FA05") << hex("BDA50001FA05 BD") << true
                               << hex("FA05") << hex("BD");
    QTest::newRow("subwoofer data block") << hex("BDA500110510") << sub << true << sub.mid(4)
                                          << QByteArray();
    QTest::newRow("dump followed by another frame") << hex("BDA501160602") << dump + hex("BDA500")
                                                    << true << dump.mid(4) << hex("BDA500");
    QTest::newRow("recalled preset") << hex("BDA501160603") << frameOf(dumpPayload(3)) << true
                                     << frameOf(dumpPayload(3)).mid(4) << QByteArray();
}

void TestModelReplyChecker::singleDelivery()
{
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, buffer);
    QFETCH(bool, answered);
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, rest);

    QByteArray got;
    QByteArray check;
    // takeFrame changes buffer itself, so the last comparison looks at what is left after the cut.
    QCOMPARE(AllData::takeFrame(head, buffer, got, check), answered);
    QCOMPARE(got.toHex(' '), answer.toHex(' '));
    QCOMPARE(buffer.toHex(' '), rest.toHex(' '));
}

void TestModelReplyChecker::dumpInTwoParts()
{
    const QByteArray head = hex("BDA501160602");
    const QByteArray dump = frameOf(dumpPayload());
    // Two garbage bytes, the six bytes of the head and 100 body bytes: the head is complete, the
    // frame is not.
    QByteArray buffer = hex("FFFF") + dump.left(6 + 100);
    QByteArray answer, check;
    QVERIFY(!AllData::takeFrame(head, buffer, answer, check));
    QVERIFY(answer.isEmpty());
    // The garbage goes at once, even though no answer is ready, while the 106 bytes of the
    // unfinished frame stay.
    QCOMPARE(buffer, dump.left(106));

    buffer.append(dump.mid(106));
    QVERIFY(AllData::takeFrame(head, buffer, answer, check));
    // 0x0116 = 278 payload bytes plus the check byte.
    QCOMPARE(answer.size(), 279);
    QCOMPARE(answer.left(2), hex("0602"));
    QCOMPARE(answer, dump.mid(4));
    QVERIFY(buffer.isEmpty());
}

// An answer that reaches the port in two parts, cut after each byte of its
// head, with or without bytes before it: the first part waits from the
// head's first byte on, the second completes it.
void TestModelReplyChecker::headSplitOverTwoDeliveries_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<int>("cut");

    const struct
    {
        const char *name;
        QByteArray head;
        QByteArray frame;
    } answers[] = {
        {"acknowledgement", hex("BDA500020601F8"), hex("BDA500020601F8")},
        {"heartbeat", hex("BDA50001FA05"), hex("BDA50001FA05")},
        {"dump", hex("BDA501160602"), frameOf(dumpPayload())},
        {"data block", hex("BDA500110510"), frameOf(hex("0510") + QByteArray(15, char(0x5A)))},
    };
    // What stands in the buffer ahead of the frame. The name is a suffix for the row name.
    const struct
    {
        const char *name;
        QByteArray bytes;
    } befores[] = {
        {"", QByteArray()},
        {", garbage first", hex("0011 55AA")},
        // A start of the head that goes on otherwise is skipped too.
        {", a false start first", hex("BDA500 BD 13")},
    };
    for (const auto &a : answers) {
        for (const auto &b : befores) {
            // The cut runs from 1 to one less than the head's size, so the first part never holds
            // the whole head. The seven-byte acknowledgement gives 6 cuts and the six-byte heads 5
            // each: 21 cuts, times three beginnings, make 63 rows.
            for (int cut = 1; cut < a.head.size(); ++cut)
                QTest::addRow("%s cut after byte %d%s", a.name, cut, b.name)
                    << a.head << b.bytes << a.frame << cut;
        }
    }
}

void TestModelReplyChecker::headSplitOverTwoDeliveries()
{
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, frame);
    QFETCH(int, cut);

    QByteArray buffer = before + frame.left(cut);
    QByteArray answer, check;
    QVERIFY(!AllData::takeFrame(head, buffer, answer, check));
    QVERIFY(answer.isEmpty());
    // The bytes before the head are gone already, and the kept part begins exactly at the head's
    // first byte, even if that is a lone BD.
    QCOMPARE(buffer.toHex(' '), frame.left(cut).toHex(' '));

    buffer.append(frame.mid(cut));
    QVERIFY(AllData::takeFrame(head, buffer, answer, check));
    QCOMPARE(answer.toHex(' '), frame.mid(4).toHex(' '));
    QVERIFY(buffer.isEmpty());
}

// Only what can still become the head stays, never the whole head's length.
void TestModelReplyChecker::tailThatBeginsNoHeadIsDropped_data()
{
    QTest::addColumn<QByteArray>("buffer");
    QTest::addColumn<QByteArray>("kept");

    QTest::newRow("no start byte") << hex("0102030405") << QByteArray();
    // It agrees with the wanted head through BD A5 00 02 and differs at the fifth byte, so nothing
    // of it can still become that head.
    QTest::newRow("another frame's head") << hex("BDA500020104FA") << QByteArray();
    QTest::newRow("a start that went on otherwise") << hex("BDA50099") << QByteArray();
    // The first BD A5 is followed by BD instead of 00 and is dropped; the last three bytes match
    // the head's beginning and wait.
    QTest::newRow("the longest start at the end") << hex("BDA5BDA500") << hex("BDA500");
    QTest::newRow("all but the last byte") << hex("BDA500020601") << hex("BDA500020601");
}

void TestModelReplyChecker::tailThatBeginsNoHeadIsDropped()
{
    QFETCH(QByteArray, buffer);
    QFETCH(QByteArray, kept);

    QByteArray answer, check;
    QVERIFY(!AllData::takeFrame(hex("BDA500020601F8"), buffer, answer, check));
    QVERIFY(answer.isEmpty());
    QCOMPARE(buffer.toHex(' '), kept.toHex(' '));
}

// An empty head counts as answered at once, with an empty answer. The buffer is not touched, not
// even its leading garbage, so a frame already received is still there for the next call with a
// real head.
void TestModelReplyChecker::emptyHeadKeepsBufferUntilNextHead()
{
    QByteArray buffer = hex("0102 BDA500020104FA");
    QByteArray answer, check;
    QVERIFY(AllData::takeFrame(QByteArray(), buffer, answer, check));
    QVERIFY(answer.isEmpty());
    QCOMPARE(buffer, hex("0102 BDA500020104FA"));

    QVERIFY(AllData::takeFrame(hex("BDA500020104FA"), buffer, answer, check));
    QCOMPARE(answer, hex("0104FA"));
    QVERIFY(buffer.isEmpty());
}

void TestModelReplyChecker::corruptedLongAnswerIsDropped_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("frame");
    // Index of the byte to damage. Each one lies behind the six head bytes, so the head is still
    // found and the check byte has to reveal the damage.
    QTest::addColumn<int>("flip");

    const QByteArray dump = frameOf(dumpPayload());
    QTest::newRow("dump body byte") << hex("BDA501160602") << dump << 100;
    QTest::newRow("dump check byte") << hex("BDA501160602") << dump << dump.size() - 1;
    // Index 6 is the first body byte, right behind the head.
    QTest::newRow("preset body byte") << hex("BDA501160603") << frameOf(dumpPayload(3)) << 6;
    QTest::newRow("eq data block") << hex("BDA5001B0410")
                                   << frameOf(hex("0410") + QByteArray(25, char(0x5A))) << 10;
}

void TestModelReplyChecker::corruptedLongAnswerIsDropped()
{
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, frame);
    QFETCH(int, flip);

    QByteArray bad = frame;
    // Flips one bit, so the byte surely differs from the original: 5A becomes 4A.
    bad[flip] = char(bad.at(flip) ^ 0x10);
    // The extra AA shows that the damaged frame is removed by its own length and what follows it
    // is kept.
    QByteArray buffer = bad + hex("AA");
    QByteArray answer, check;
    QVERIFY(!AllData::takeFrame(head, buffer, answer, check));
    QVERIFY(answer.isEmpty());
    QCOMPARE(buffer, hex("AA"));

    // The resend brings a sound copy, which is taken.
    buffer.append(frame);
    // The AA left from before now stands ahead of the resent frame and is skipped as garbage.
    QVERIFY(AllData::takeFrame(head, buffer, answer, check));
    QCOMPARE(answer, frame.mid(4));
    QVERIFY(buffer.isEmpty());
}

// A length byte of 0x90 is 144, but read as a signed char it would be -112. The frame is delivered
// in two parts, because a wrong length would show as an answer taken too early or a partial frame
// thrown away.
void TestModelReplyChecker::lengthBytesAreUnsigned()
{
    // A data block head whose length byte is 0x80 or above.
    const QByteArray payload = hex("0710") + QByteArray(0x8E, char(0xC1));
    // 2 + 0x8E = 0x90 payload bytes, which makes a frame of 149 bytes with start, length and check
    // byte.
    const QByteArray frame = frameOf(payload);
    QCOMPARE(quint8(frame.at(3)), quint8(0x90));
    QByteArray buffer = frame.left(50);
    QByteArray answer, check;
    QVERIFY(!AllData::takeFrame(frame.left(6), buffer, answer, check));
    QCOMPARE(buffer.size(), 50);
    buffer.append(frame.mid(50));
    QVERIFY(AllData::takeFrame(frame.left(6), buffer, answer, check));
    QCOMPARE(answer.size(), 0x90 + 1);
}

// The fourth parameter belongs to the signature that FrameCheckFunc asks for; takeFrame leaves it
// as it was, even when it takes an answer.
void TestModelReplyChecker::checkArgumentStaysUntouched()
{
    QByteArray buffer = hex("BDA500020104FA");
    QByteArray answer;
    QByteArray check;
    AllData::takeFrame(hex("BDA500020104FA"), buffer, answer, check);
    QVERIFY(check.isEmpty());
    const FrameCheckFunc installed = &AllData::takeFrame; // fits the controller's slot
    QVERIFY(installed != nullptr);
}

QTEST_APPLESS_MAIN(TestModelReplyChecker)
#include "test_model_replychecker.moc"
