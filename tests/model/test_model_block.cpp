// The parameter block: its layout, start-up defaults and the older helpers
// that work on the whole block.
#include "ModelFixture.h"

#include <QtTest>

// Pins the process-wide parameter block AllData::params to literal numbers: its size and start-up
// values first, then the helpers that save and restore it whole, and last the older frames and
// lookup tables. Test functions write straight into the static block and read the result back
// through AllData, so they share state and rely on init() to part them. A change of field order,
// width or default shows up here before it reaches stored images or frames.
class TestModelBlock : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row, so no case sees
    // what an earlier one wrote into the block.
    void init() { resetBlock(); }

    void layoutMatchesTheDevice();
    void metaObjectWithoutMembers();
    void startUpDefaults_data();
    void startUpDefaults();
    void defaultBandsOfEveryRecord();
    void channelRecords();
    void effectRowsInStorage();
    void blockImageRoundTrip();
    void blockImageRejectsWrongOrShortData();
    void olderChannelLayout();
    void olderDefaultBands();
    void olderFrames();
    void codeTables();
    void sequenceWrapsAfter201();
    void splitAddress();
};

// sizeof counts padding, and blockToImage() writes as many bytes as the struct occupies, so a
// field that changes type or place changes the stored image too. With spare at 32143 in a struct
// of 32144 bytes, nothing follows it.
void TestModelBlock::layoutMatchesTheDevice()
{
    QCOMPARE(int(sizeof(ChannelParam)), 316);
    QCOMPARE(int(sizeof(ParamBlock)), 32144);
    QCOMPARE(int(offsetof(ParamBlock, mute)), 32140);
    QCOMPARE(int(offsetof(ParamBlock, spare)), 32143);
    QCOMPARE(AllData::modelToBytes().size(), AllData::kBodySize);
    QCOMPARE(AllData::legacyModelToBytes().size(), AllData::kLegacyBodySize);
}

// methodCount() and propertyCount() include what is inherited, so counts equal to QObject's mean
// that AllData adds no signal, slot, invokable or property of its own.
void TestModelBlock::metaObjectWithoutMembers()
{
    const QMetaObject &meta = AllData::staticMetaObject;
    QCOMPARE(QByteArray(meta.className()), QByteArray("AllData"));
    QCOMPARE(meta.methodCount(), QObject::staticMetaObject.methodCount());
    QCOMPARE(meta.propertyCount(), QObject::staticMetaObject.propertyCount());
    QCOMPARE(AllData::skin, 1);
    QVERIFY(AllData::currentLink.kind.isEmpty());
}

// The record column is the index into params.channels. Only what differs between records is listed
// here; values common to all eight are checked in the test function. The subwoofer alone starts
// with 0 in its second pair of cuts.
void TestModelBlock::startUpDefaults_data()
{
    QTest::addColumn<int>("record");
    QTest::addColumn<int>("bands");
    QTest::addColumn<int>("lowCut");
    QTest::addColumn<int>("highCut");
    QTest::addColumn<int>("lowCut2");
    QTest::addColumn<int>("highCut2");

    QTest::newRow("music") << 0 << 7 << 20 << 20000 << 20 << 20000;
    QTest::newRow("microphone") << 1 << 7 << 20 << 20000 << 20 << 20000;
    QTest::newRow("effect") << 2 << 3 << 20 << 18000 << 20 << 20000;
    QTest::newRow("centre") << 3 << 5 << 20 << 20000 << 20 << 20000;
    QTest::newRow("subwoofer") << 4 << 3 << 20 << 400 << 0 << 0;
    QTest::newRow("reverb") << 5 << 3 << 20 << 20000 << 20 << 20000;
    QTest::newRow("surround") << 6 << 5 << 20 << 20000 << 20 << 20000;
    QTest::newRow("main") << 7 << 5 << 20 << 20000 << 20 << 20000;
}

void TestModelBlock::startUpDefaults()
{
    QFETCH(int, record);
    QFETCH(int, bands);
    QFETCH(int, lowCut);
    QFETCH(int, highCut);
    QFETCH(int, lowCut2);
    QFETCH(int, highCut2);

    const ChannelParam &c = AllData::params.channels[record];
    QCOMPARE(c.bandCount, bands);
    QCOMPARE(c.lowCut, lowCut);
    QCOMPARE(c.highCut, highCut);
    QCOMPARE(c.lowCut2, lowCut2);
    QCOMPARE(c.highCut2, highCut2);
    // From here on the values are the same for every row. The int() casts give QCOMPARE two sides
    // of one type and make a failure print a number, not a character.
    QCOMPARE(int(c.maxVolume), 80);
    QCOMPARE(int(c.powerOnVolume), 0);
    QCOMPARE(int(c.inputSelect), 1);
    QCOMPARE(int(c.legacyA), 127);
    QCOMPARE(int(c.lowCutType), 6);
    QCOMPARE(int(c.highCutType), 6);
    QCOMPARE(int(c.eqSwitch), 0);
    QCOMPARE(int(c.delay), 0);
    QCOMPARE(int(c.mainVolume), 0);
}

void TestModelBlock::defaultBandsOfEveryRecord()
{
    // The steps are 80 up to 530 and 100 from there to 1330, so no single-step formula can replace
    // this table.
    static const int freqs[15] = {50, 130, 210, 290, 370, 450, 530, 630,
                                  730, 830, 930, 1030, 1130, 1230, 1330};
    // Walks all slots of each record, not just its bandCount: the subwoofer has 3 bands, yet its
    // slot 14 still starts at 1330. Slots from 15 on are zero.
    for (const ChannelParam &c : AllData::params.channels) {
        for (int b = 0; b < kBandSlots; ++b) {
            const bool filled = b < 15;
            QCOMPARE(int(c.bandGain[b]), filled ? 90 : 0);
            QCOMPARE(int(c.bandQ[b]), filled ? 4 : 0);
            QCOMPARE(c.bandFreq[b], filled ? freqs[b] : 0);
            QCOMPARE(int(c.bandType[b]), 0);
        }
    }
    // Ties the raw defaults to their units: 90 is 0 dB and 4 is a Q of 0.4. QCOMPARE's float
    // tolerance is relative, so against 0 the result must be exact.
    QCOMPARE(AllData::sliderToDb(AllData::params.channels[3].bandGain[0]), 0.0f);
    QCOMPARE(AllData::byteToQ(AllData::params.channels[3].bandQ[0]), 0.4f);
    for (uint8_t v : AllData::params.channels[2].effectParams)
        QCOMPARE(int(v), 0);
    QCOMPARE(int(AllData::params.mute), 0);
    QCOMPARE(int(AllData::params.userMode), 0);
}

void TestModelBlock::channelRecords()
{
    // A channel number is its record index plus one, so channel 5 gives record 4. Channels 0, 6
    // and 9 give -1, which must be tested before it is used as an index; record 5 is reached by no
    // channel here.
    const int expected[] = {-1, 0, 1, 2, 3, 4, -1, 6, 7, -1};
    for (int channel = 0; channel <= 9; ++channel)
        QCOMPARE(AllData::channelRecord(channel), expected[channel]);
    QCOMPARE(AllData::channelRecord(250), -1);
}

void TestModelBlock::effectRowsInStorage()
{
    // Lists the row held by each storage byte, the inverse of what effectRowByte() returns: byte 1
    // holds row 6, so effectRowByte(6) must be 1. From row 8 on, row and byte are equal.
    const int rowOfByte[8] = {0, 6, 1, 7, 2, 3, 4, 5};
    for (int byte = 0; byte < 8; ++byte)
        QCOMPARE(AllData::effectRowByte(rowOfByte[byte]), byte);
    for (int row = 8; row < kEffectParamCount; ++row)
        QCOMPARE(AllData::effectRowByte(row), row);
    QCOMPARE(AllData::effectRowByte(-1), -1);
    QCOMPARE(AllData::effectRowByte(22), -1);
}

void TestModelBlock::blockImageRoundTrip()
{
    // Puts values that differ from the defaults in three distant places, so a copy that stops
    // early or skips a stretch cannot pass.
    AllData::params.mute = 0xFF;
    AllData::params.channels[7].bandFreq[30] = 12345;
    AllData::params.reserve[100] = 0x42;
    QByteArray image = AllData::blockToImage(0x81);
    QCOMPARE(image.size(), 3 + 32144);
    QCOMPARE(image.left(3), hex("0A0281"));
    QCOMPARE(quint8(image.at(3 + 32140)), quint8(0xFF));
    // A deep copy of the block, so it outlives the reset below, which makes sure that the final
    // match comes from the image.
    const QByteArray expected = blockBytes();

    resetBlock();
    // A surplus byte at the end must not make the reader refuse the image.
    image.append(hex("99"));
    QVERIFY(AllData::blockFromImage(0x81, image));
    QVERIFY(blockBytes() == expected);
}

void TestModelBlock::blockImageRejectsWrongOrShortData()
{
    const QByteArray before = blockBytes();
    QByteArray image = AllData::blockToImage(1);
    // The third head byte is the number given to blockToImage(), here 1. Asking for 2 fails on the
    // head, and the image keeps its full length.
    QVERIFY(!AllData::blockFromImage(2, image));
    QCOMPARE(image.size(), 3 + 32144);

    // Here the head matches but only 100 of 32144 bytes follow. A caller cannot try the same array
    // again after such a refusal.
    QByteArray shortImage = hex("0A0203") + QByteArray(100, char(0x55));
    QVERIFY(!AllData::blockFromImage(3, shortImage));
    QCOMPARE(shortImage.size(), 100); // the matched head is removed all the same
    QByteArray tiny = hex("0A");
    QVERIFY(!AllData::blockFromImage(0, tiny));
    QVERIFY(blockBytes() == before);
}

void TestModelBlock::olderChannelLayout()
{
    ChannelParam &c = AllData::params.channels[1];
    c.volume = 0x11; c.legacyC = 0x22; c.legacyB = 0x33; c.phase = 1;
    c.lowCut = 0x0102; c.highCut = 0x4E20;
    c.bandFreq[14] = 0x0A0B;
    c.bandType[0] = 2;
    c.eqSwitch = 1;
    c.legacyBlock[4] = 0x55;
    c.fbeMode = 3;
    const QByteArray bytes = AllData::channelToBytes(1);
    QCOMPARE(bytes.size(), 93);
    // Four single bytes come first, then the two cuts with the low byte first: 0x0102 becomes 02
    // 01. The newer body stores the high byte first, so the two formats cannot share a 16-bit
    // writer.
    QCOMPARE(bytes.left(8), hex("11223301 0201 204E"));
    QCOMPARE(bytes.mid(8, 2), hex("0606"));
    QCOMPARE(bytes.mid(68, 2), hex("0B0A"));
    QCOMPARE(quint8(bytes.at(70)), quint8(2));
    QCOMPARE(quint8(bytes.at(85)), quint8(1));
    QCOMPARE(quint8(bytes.at(90)), quint8(0x55));
    // 7F is the start-up legacyA, 127, which this case leaves alone; 03 is the fbeMode set above.
    QCOMPARE(bytes.right(2), hex("7F03"));
    QVERIFY(AllData::channelToBytes(8).isEmpty());
    QVERIFY(AllData::channelToBytes(-1).isEmpty());
}

void TestModelBlock::olderDefaultBands()
{
    // Each call overwrites part of the start-up bands, so values that remain, such as gain 90 in
    // slot 7, show where it stops. The unknown record 99 must be harmless.
    AllData::setDefaultBands(0);
    AllData::setDefaultBands(4);
    AllData::setDefaultBands(6);
    AllData::setDefaultBands(99);
    const ChannelParam *c = AllData::params.channels;
    QCOMPARE(c[0].bandFreq[0], 37);
    QCOMPARE(c[0].bandFreq[6], 2455);
    QCOMPARE(int(c[0].bandQ[6]), 10);
    QCOMPARE(int(c[0].bandGain[6]), 120);
    QCOMPARE(int(c[0].bandGain[7]), 90);
    QCOMPARE(c[4].bandFreq[2], 180);
    // Slots 3 and 6 lie beyond the subwoofer's three bands, yet their start-up frequencies 290 and
    // 530 are replaced. Frequencies are thus set over more slots than Q.
    QCOMPARE(c[4].bandFreq[3], 400);
    QCOMPARE(c[4].bandFreq[6], 2500);
    QCOMPARE(int(c[4].bandQ[3]), 4); // beyond the subwoofer's three bands
    QCOMPARE(c[6].bandFreq[0], 50);  // surround: only bands 3..6 move
    QCOMPARE(c[6].bandFreq[3], 400);
    QCOMPARE(int(c[6].bandGain[4]), 120);
}

void TestModelBlock::olderFrames()
{
    const QByteArray head = QByteArray(1, char(0xA5)) + "k7204";
    // Start-up mute is 0, so the FF that ends the frame proves that the value is read from the
    // block. The reply head repeats the first two payload bytes in reverse: 08 0C becomes 0C 08.
    AllData::params.mute = 0xFF;
    SendPack pack = AllData::buildLegacyFrame(13, 0, 0, 0);
    QCOMPARE(pack.frame, head + hex("080CFF"));
    QCOMPARE(pack.replyHead, hex("35820C08"));

    pack = AllData::buildLegacyQuery(3);
    QCOMPARE(pack.frame, head + hex("05 000010 03 08"));
    QCOMPARE(pack.replyHead, hex("1003"));

    pack = AllData::buildLegacySumFrame(11, 0, 0, 0);
    QCOMPARE(pack.frame, head + hex("07"));
    QCOMPARE(pack.replyHead, hex("35820807"));

    // Payloads too short for the heads: missing bytes count as 0.
    pack = AllData::buildLegacyFrame(0, -1, 0, 0);
    QCOMPARE(pack.frame, head + hex("01"));
    QCOMPARE(pack.replyHead, hex("35820001"));
    // An unknown code gives an empty frame but still a filled reply head, so only the frame tells
    // whether there is something to send.
    pack = AllData::buildLegacyFrame(9, 0, 0, 0);
    QVERIFY(pack.frame.isEmpty());
    QCOMPARE(pack.replyHead, hex("35820000"));
    pack = AllData::buildLegacySumFrame(9, 0, 0, 0);
    QVERIFY(pack.frame.isEmpty());
    QCOMPARE(pack.replyHead, hex("35820000"));
}

void TestModelBlock::codeTables()
{
    // The two tables are not inverses: 42 and 54 both give 0x03, while 0x03 looks up as -1, and
    // 0xD1 gives 55, which indexToCode() answers with 0. One cannot be generated from the other.
    // Failure is 0 in one direction and -1 in the other.
    QCOMPARE(AllData::indexToCode(0), 0x01);
    QCOMPARE(AllData::indexToCode(42), 0x03);
    QCOMPARE(AllData::indexToCode(54), 0x03);
    QCOMPARE(AllData::indexToCode(55), 0);
    QCOMPARE(AllData::indexToCode(-1), 0);
    QCOMPARE(AllData::codeToIndex(0x03), -1);
    QCOMPARE(AllData::codeToIndex(0xD1), 55);
    QCOMPARE(AllData::codeToIndex(0x1B), 51);
    QCOMPARE(AllData::codeToIndex(0x10), 3);
}

void TestModelBlock::sequenceWrapsAfter201()
{
    // The counter is static and steps before it returns, so starting from 0 gives 1 first. After
    // 201 it goes back to 1, not to 0.
    AllData::sequence = 0;
    for (int expected = 1; expected <= 201; ++expected)
        QCOMPARE(int(AllData::nextSequence()), expected);
    QCOMPARE(int(AllData::nextSequence()), 1);
}

void TestModelBlock::splitAddress()
{
    // The old entry shows that the list is replaced, not appended to. The text is emptied through
    // its reference, and the result is false even though four parts were stored, so the parts have
    // to be read from addressParts.
    AllData::addressParts = QStringList{"old"};
    QString text = "192.168.1.20";
    QVERIFY(!AllData::splitAddress(text));
    QVERIFY(text.isEmpty());
    QCOMPARE(AllData::addressParts, (QStringList{"192", "168", "1", "20"}));
    QCOMPARE(AllData::passCode(7), 7);
}

// Creates no application object, so a test function that needs one, for instance for
// applicationFilePath(), requires another main macro. The moc include must stay, because the
// Q_OBJECT class is declared in a source file.
QTEST_APPLESS_MAIN(TestModelBlock)
#include "test_model_block.moc"
