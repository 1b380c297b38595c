// The 276-byte parameter body, the nine master volumes and the older 213-byte body.
#include "ModelFixture.h"

#include <QtTest>

namespace {

// Byte i is (i * 7 + seed) & 0xFF, so seed 3 gives 3, 10, 17. As 7 is odd, a value comes back only
// after 256 bytes, and a field read from a shifted or swapped place gets a wrong value.
QByteArray patternBody(int size, int seed)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + seed) & 0xFF);
    return bytes;
}

} // namespace

// Checks three byte formats against the shared block in both directions. Round trips show only
// that reader and writer agree with each other, and both could be wrong alike; the offset cases
// therefore set fields by hand and look for them at fixed positions. The formats differ on short
// input: the 276-byte body fills up with zeros, while the volumes and the older body are refused
// whole.
class TestModelBody : public QObject
{
    Q_OBJECT

private slots:
    void init() { resetBlock(); }

    void bodyRoundTripKeepsEveryByte();
    void blockRoundTripKeepsEveryCarriedField();
    void goldenOffsets_data();
    void goldenOffsets();
    void readerTakesBytesAsUnsigned();
    void readerLeavesUncarriedFields();
    void readerLeavesBytesAfterTheBody();
    void shortDataReadsMissingBytesAsZero();
    void volumesKeepTheirOwnOrder();
    void shortVolumesChangeNothing();
    void legacyBodyLayout();
    void legacyReaderReadsWhatTheWriterWrote();
    void shortLegacyBodyChangesNothing();
};

void TestModelBody::bodyRoundTripKeepsEveryByte()
{
    // Two seeds give every position two different values, so a byte that the writer fixes or the
    // reader drops cannot match both times. The second seed also starts above 0x7F, where signed
    // bytes would go wrong.
    for (int seed : {3, 0x80}) {
        const QByteArray body = patternBody(AllData::kBodySize, seed);
        // The reader removes what it reads from its argument, so it gets a copy and the original
        // stays for the comparison.
        QByteArray data = body;
        AllData::modelFromBytes(data);
        QVERIFY(data.isEmpty());
        QCOMPARE(AllData::modelToBytes().toHex(' '), body.toHex(' '));
    }
}

void TestModelBody::blockRoundTripKeepsEveryCarriedField()
{
    QByteArray data = patternBody(AllData::kBodySize, 0x91);
    AllData::modelFromBytes(data);
    // Compares the block rather than the bytes: whatever the reader stored must survive a write
    // and a second read. Both reads start from a reset block, so fields outside the body hold the
    // same defaults on both sides.
    const QByteArray written = blockBytes();
    const QByteArray body = AllData::modelToBytes();
    QCOMPARE(body.size(), AllData::kBodySize);

    resetBlock();
    data = body;
    AllData::modelFromBytes(data);
    QVERIFY(blockBytes() == written);
}

void TestModelBody::goldenOffsets_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("bytes");

    // 16-bit values are stored high byte first, so 200 is 00 C8. Each row gives a position in the
    // body and the bytes expected from the values set in goldenOffsets().
    QTest::newRow("music low cut 200 Hz") << 0 << hex("00C8");
    QTest::newRow("music high cut") << 2 << hex("4E20");
    QTest::newRow("music eq bypass") << 5 << hex("01");
    // B4 is the 180 set for band 0, the five 5A are untouched defaults of 90, and 80 is band 6.
    // The window covers exactly the seven music bands.
    QTest::newRow("music band gains") << 13 << hex("B45A5A5A5A5A80");
    QTest::newRow("music last band freq") << 39 << hex("0ABC");
    QTest::newRow("mic feedback") << 82 << hex("03");
    // Rows 5, 6 and 7 sit in storage bytes 7, 1 and 3 but are neighbours in the body, so the
    // writer has to go through effectRowByte() and not copy the array.
    QTest::newRow("effect rows 5..7 in row order") << 88 << hex("858687");
    QTest::newRow("echo high-pass") << 105 << hex("00FF");
    QTest::newRow("reverb band types") << 117 << hex("020100");
    QTest::newRow("reverb band freq 2") << 142 << hex("8123");
    QTest::newRow("centre level") << 144 << hex("50");
    QTest::newRow("sends into centre") << 172 << hex("81 82 83");
    QTest::newRow("surround sends") << 203 << hex("C0C1C2");
    QTest::newRow("main mutes") << 237 << hex("7F00");
    // The delay is set to 0x0164 and the body has one byte for it, so 64 is stored and the upper
    // part is lost.
    QTest::newRow("subwoofer delay low byte") << 241 << hex("64");
    QTest::newRow("subwoofer high cut") << 245 << hex("0190");
    // Three levels, three power-on volumes and three maximum volumes, grouped by kind, then
    // inputSelect, panelLock, mute and userMode. These 13 bytes from 263 on end the body at 276.
    QTest::newRow("trailer") << 263 << hex("90 91 92 A0 A1 A2 B0 B1 B2 07 FF 00 08");
}

void TestModelBody::goldenOffsets()
{
    QFETCH(int, offset);
    QFETCH(QByteArray, bytes);

    // Every row fills the whole block and compares one window, so a field written over its
    // neighbour is noticed as well. Many values have the top bit set to reveal sign extension.
    ChannelParam *c = AllData::params.channels;
    c[0].lowCut = 200; c[0].highCut = 20000; c[0].eqSwitch = 1;
    c[0].bandGain[0] = 180; c[0].bandGain[6] = 0x80; c[0].bandFreq[6] = 0x0ABC;
    c[0].bandGain[7] = 0x77; // beyond the music bands: not in the body
    c[1].fbeMode = 3;
    c[2].effectParams[AllData::effectRowByte(5)] = 0x85;
    c[2].effectParams[AllData::effectRowByte(6)] = 0x86;
    c[2].effectParams[AllData::effectRowByte(7)] = 0x87;
    c[2].lowCut = 255;
    c[5].bandType[0] = 2; c[5].bandType[1] = 1; c[5].bandFreq[2] = 0x8123;
    c[3].volume = 80;
    c[0].centreSend = 0x81; c[1].centreSend = 0x82; c[2].centreSend = 0x83;
    c[6].surroundMusicSend = 0xC0; c[6].surroundMicSend = 0xC1; c[6].surroundEffectSend = 0xC2;
    c[7].leftMute = 127; c[7].rightMute = 0;
    c[4].delay = 0x0164; c[4].highCut = 400;
    c[0].volume = 0x90; c[1].volume = 0x91; c[2].volume = 0x92;
    c[0].powerOnVolume = 0xA0; c[1].powerOnVolume = 0xA1; c[2].powerOnVolume = 0xA2;
    c[0].maxVolume = 0xB0; c[1].maxVolume = 0xB1; c[2].maxVolume = 0xB2;
    c[0].inputSelect = 7;
    AllData::params.panelLock = 0xFF;
    AllData::params.mute = 0;
    AllData::params.userMode = 8;

    const QByteArray body = AllData::modelToBytes();
    QCOMPARE(body.mid(offset, bytes.size()).toHex(' '), bytes.toHex(' '));
}

void TestModelBody::readerTakesBytesAsUnsigned()
{
    QByteArray body(AllData::kBodySize, '\0');
    // Taken as a signed char, C8 would be -56 and the cut would not come out as 200; likewise FF
    // FE would be -2 instead of 65534.
    body[0] = char(0x00); body[1] = char(0xC8);      // music low cut 200 Hz
    body[2] = char(0xFF); body[3] = char(0xFE);      // largest 16-bit values stay positive
    body[241] = char(0xF0);                          // subwoofer delay byte
    body[263] = char(0x9C);                          // music level
    AllData::modelFromBytes(body);
    QCOMPARE(AllData::params.channels[0].lowCut, 200);
    QCOMPARE(AllData::params.channels[0].highCut, 0xFFFE);
    QCOMPARE(int(AllData::params.channels[4].delay), 0xF0);
    QCOMPARE(int(AllData::params.channels[0].volume), 0x9C);
}

void TestModelBody::readerLeavesUncarriedFields()
{
    ChannelParam *c = AllData::params.channels;
    // Non-default values, so that a reader which resets these fields is caught as well as one
    // which overwrites them.
    c[0].inputGain = 4;
    c[5].eqSwitch = 1;
    c[0].musicAux = 9;
    c[2].effectAux = 8;
    const ParamBlock before = AllData::params;

    QByteArray data = patternBody(AllData::kBodySize, 0x55);
    AllData::modelFromBytes(data);
    // The band counts are not in the body, so loading one must not change how many bands a record
    // has.
    for (int r = 0; r < kChannelRecords; ++r)
        QCOMPARE(c[r].bandCount, before.channels[r].bandCount);
    QCOMPARE(int(c[0].inputGain), 4);
    QCOMPARE(int(c[5].eqSwitch), 1);
    QCOMPARE(int(c[0].musicAux), 9);
    QCOMPARE(int(c[2].effectAux), 8);
    QCOMPARE(c[4].lowCut2, 0);
    QCOMPARE(c[4].highCut2, 0);
    // Slot 7 of the music and slot 5 of the centre are the first ones past their 7 and 5 carried
    // bands, where a loop that runs one too far would write.
    QCOMPARE(c[0].bandFreq[7], before.channels[0].bandFreq[7]);
    QCOMPARE(c[3].bandFreq[5], before.channels[3].bandFreq[5]);
    QCOMPARE(int(c[0].lowCutType), 6);
    QCOMPARE(int(c[0].legacyA), 127);
}

void TestModelBody::readerLeavesBytesAfterTheBody()
{
    // The reader takes exactly kBodySize bytes from the front; the caller finds whatever follows,
    // here three bytes, at the start of the array.
    QByteArray data = patternBody(AllData::kBodySize, 1) + hex("C3 BDA5");
    AllData::modelFromBytes(data);
    QCOMPARE(data, hex("C3 BDA5"));
}

void TestModelBody::shortDataReadsMissingBytesAsZero()
{
    // One byte left for the music high cut: it becomes the high byte.
    QByteArray data = hex("00C8 12");
    AllData::modelFromBytes(data);
    QVERIFY(data.isEmpty());
    QCOMPARE(AllData::params.channels[0].lowCut, 200);
    // 12 followed by a missing byte gives 0x1200. All later fields become 0 too, even gains that
    // start at 90, so a caller that wants to keep the block must check the length first.
    QCOMPARE(AllData::params.channels[0].highCut, 0x1200);
    QCOMPARE(int(AllData::params.channels[0].phase), 0);
    QCOMPARE(int(AllData::params.channels[0].bandGain[0]), 0);
    QCOMPARE(int(AllData::params.userMode), 0);

    // Empty input is no exception: the low cut of 200 from the read above turns into 0.
    QByteArray none;
    AllData::modelFromBytes(none);
    QCOMPARE(AllData::params.channels[0].lowCut, 0);
}

void TestModelBody::volumesKeepTheirOwnOrder()
{
    ChannelParam *c = AllData::params.channels;
    // This format groups by record: level, maximum, power-on. Record 1 gets 83, 84, 85. The
    // trailer of the body groups the same nine values by kind, so the two stretches cannot be
    // exchanged.
    for (int r = 0; r < 3; ++r) {
        c[r].volume = uint8_t(0x80 + 3 * r);
        c[r].maxVolume = uint8_t(0x81 + 3 * r);
        c[r].powerOnVolume = uint8_t(0x82 + 3 * r);
    }
    const QByteArray saved = AllData::volumesToBytes();
    QCOMPARE(saved.toHex(' '), hex("808182 838485 868788").toHex(' '));

    QByteArray file = patternBody(AllData::kBodySize, 0);
    AllData::modelFromBytes(file);
    // Makes sure that the body really replaced the level (its byte 263 is 0x31 in this pattern);
    // otherwise the restore below would prove nothing.
    QVERIFY(c[0].volume != 0x80);
    AllData::volumesFromBytes(saved);
    QCOMPARE(AllData::volumesToBytes(), saved);
    QCOMPARE(saved.size(), AllData::kVolumesSize); // the argument is left as it was
}

void TestModelBody::shortVolumesChangeNothing()
{
    const QByteArray before = AllData::volumesToBytes();
    // Eight bytes are one short of a full set. Nothing at all is stored, not even the complete
    // first two records.
    AllData::volumesFromBytes(hex("0102030405060708"));
    AllData::volumesFromBytes(QByteArray());
    QCOMPARE(AllData::volumesToBytes(), before);
}

void TestModelBody::legacyBodyLayout()
{
    ChannelParam *c = AllData::params.channels;
    c[0].bandGain[9] = 0x99; c[0].legacyD = 0x44;
    c[2].centreSend = 0x83;
    // The older body has one byte for each subwoofer cut, so 0x0123 and 0x0190 leave only 23 and
    // 90, while the microphone's low cut keeps both bytes, high byte first.
    c[4].lowCut = 0x0123; c[4].highCut = 0x0190; c[4].phase = 1;
    c[1].lowCut = 0x1234;
    c[2].effectParams[1] = 0xE1; // storage byte 1 = row 6
    c[2].effectParams[AllData::effectRowByte(18)] = 0xE2;
    c[2].highCut2 = 0x4E20;
    c[2].effectAux = 0x5A;

    const QByteArray body = AllData::legacyModelToBytes();
    QCOMPARE(body.size(), AllData::kLegacyBodySize);
    QCOMPARE(quint8(body.at(9)), quint8(0x99));
    QCOMPARE(quint8(body.at(40)), quint8(0x44));
    QCOMPARE(body.mid(41, 13), QByteArray(13, '\0'));
    QCOMPARE(quint8(body.at(56)), quint8(0x83));
    QCOMPARE(body.mid(69, 2), hex("2390"));
    QCOMPARE(quint8(body.at(85)), quint8(1));
    QCOMPARE(body.mid(128, 2), hex("1234"));
    // Storage bytes 1 and 18 land 18 positions apart, at 143 and 161, though they are 17 apart in
    // the array. The effect values are therefore not one straight copy of effectParams.
    QCOMPARE(quint8(body.at(143)), quint8(0xE1));
    QCOMPARE(quint8(body.at(161)), quint8(0xE2));
    QCOMPARE(body.mid(168, 2), hex("4E20"));
    QCOMPARE(quint8(body.at(170)), quint8(0x5A));
    // The last 42 bytes are zero filler that brings the body to 213.
    QCOMPARE(body.mid(171), QByteArray(42, '\0'));
}

void TestModelBody::legacyReaderReadsWhatTheWriterWrote()
{
    ChannelParam *c = AllData::params.channels;
    // Both cuts stay below 256 because the single byte in this format could not bring back more.
    c[4].lowCut = 0xAB; c[4].highCut = 0xCD;
    c[1].lowCut = 0x1234;
    for (int row = 0; row < kEffectParamCount; ++row)
        c[2].effectParams[AllData::effectRowByte(row)] = uint8_t(0xC0 + row);
    // Frequencies from 0x8000 up would turn negative if the reader took them as signed 16-bit
    // values.
    for (int b = 0; b < 10; ++b)
        c[1].bandFreq[b] = 0x8000 + b;
    const QByteArray written = AllData::legacyModelToBytes();

    resetBlock();
    QByteArray data = written + hex("77");
    AllData::legacyModelFromBytes(data);
    QCOMPARE(data, hex("77"));
    // The pointer is still good after the reset, since the block is static and is refilled in
    // place.
    QCOMPARE(c[4].lowCut, 0xAB);
    QCOMPARE(c[4].highCut, 0xCD);
    QCOMPARE(c[1].lowCut, 0x1234);
    QCOMPARE(c[1].bandFreq[9], 0x8009);
    // Writing again compares the carried fields that are not checked one by one above.
    QCOMPARE(AllData::legacyModelToBytes().toHex(' '), written.toHex(' '));
}

void TestModelBody::shortLegacyBodyChangesNothing()
{
    const QByteArray before = blockBytes();
    // One byte short is enough for a refusal, and the input is not consumed either, unlike in
    // modelFromBytes(), so the caller can still try it as something else.
    QByteArray data = patternBody(AllData::kLegacyBodySize - 1, 9);
    const QByteArray copy = data;
    AllData::legacyModelFromBytes(data);
    QCOMPARE(data, copy);
    QVERIFY(blockBytes() == before);
}

// This macro defines main(), as the one in the block tests does, so each of the two files has to
// be built as its own program.
QTEST_APPLESS_MAIN(TestModelBody)
#include "test_model_body.moc"
