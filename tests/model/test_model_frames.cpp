// Device command frames and their reply heads, against bytes worked out by hand.
#include "Commands.h"
#include "ModelFixture.h"

#include <QtTest>

// Checks how AllData turns a type, code, index and extra value into a command frame and the head
// expected of its reply, with bytes worked out by hand. The tests fill the shared parameter block,
// or fileBuffer for a preset push, and then call buildPayload for the content or buildFrame for
// the wrapped result. Because that block is static, init resets it before each test and each data
// row. The last test runs the other way and asks Commands::saysItAnswers whether a received answer
// fits a request.
class TestModelFrames : public QObject
{
    Q_OBJECT

private slots:
    void init() { resetBlock(); }

    void workedExamples_data();
    void workedExamples();
    void replyHeads_data();
    void replyHeads();
    void channelValues_data();
    void channelValues();
    void effectBandFourUsesReverbBandsAndEchoBypass();
    void effectParameterBlocksAreInRowOrder();
    void mainLevelSendsMainVolume();
    void presetPushOver255Bytes();
    void emptyPayloadKeepsAcknowledgementHead();
    void storePresetLeavesOutMissingNumber();
    void outOfRangeRequestsGiveNoFrame_data();
    void outOfRangeRequestsGiveNoFrame();
    void checkByteIsNotOfEightBitSum();
    void ignoredTrailingArguments();
    void slotIndexOfOlderCommands();
    void olderGenericCommands_data();
    void olderGenericCommands();
    void whatAnAnswerSays_data();
    void whatAnAnswerSays();
};

namespace {

// Gives the fields read by channelValues recognisable contents. Types 1 to 5, 7 and 8 use the
// record one below their number, so the subwoofer, type 5, is channels[4]. Type 6 is the device
// itself, and channels[5] holds the reverb bands of the effect channel.
void setSampleValues()
{
    ChannelParam *c = AllData::params.channels;
    c[0].volume = 41; c[0].powerOnVolume = 12; c[0].maxVolume = 77; c[0].lowCut = 200;
    c[0].highCut = 0x4E20; c[0].inputGain = 3; c[0].phase = 1; c[0].inputSelect = 5;
    c[1].fbeMode = 2; c[1].centreSend = 0x81;
    // Record 2 carries both effect filters: lowCut and highCut belong to the echo, lowCut2 and
    // highCut2 to the reverb. Four different values show a command that takes the wrong pair.
    c[2].lowCut = 0x0102; c[2].highCut = 0x0304; c[2].lowCut2 = 0x0506; c[2].highCut2 = 0x0708;
    c[2].centreSend = 9;
    // The delay is wider than a byte on purpose: the command sends just the low byte, so 0x0164
    // must appear as 64.
    c[4].micVolume = 33; c[4].delay = 0x0164; c[4].lowCut = 35; c[4].highCut = 380;
    c[6].surroundMusicSend = 1; c[6].surroundMicSend = 2; c[6].surroundEffectSend = 3;
    c[7].leftMute = 127; c[7].rightMute = 0; c[7].mainEffectSend = 80;
    AllData::params.userMode = 4;
    AllData::params.panelLock = 1;
    // A value of its own for every other field a command sends, so that a
    // command reading the wrong field shows.
    c[0].musicAux = 0x0E;
    c[1].volume = 0x31; c[1].powerOnVolume = 0x32; c[1].maxVolume = 0x33;
    c[1].lowCut = 0x0134; c[1].highCut = 0x1F35; c[1].phase = 0x36;
    c[2].volume = 0x37; c[2].powerOnVolume = 0x38; c[2].maxVolume = 0x39; c[2].effectAux = 0x3A;
    c[3].volume = 0x3B; c[3].phase = 0x3C;
    c[4].volume = 0x3D; c[4].phase = 0x3E;
    c[6].volume = 0x3F; c[6].phase = 0x40;
    // Replaces the zero given to rightMute above. mainVolume differs from volume, so the main
    // level row shows which of the two is sent.
    c[7].volume = 0x41; c[7].mainVolume = 0x42; c[7].rightMute = 0x43;
    c[7].mainMusicSend = 0x44; c[7].mainMicSend = 0x45; c[7].phase = 0x46;
}

// Values for the older command types, kept apart from setSampleValues because both write some of
// the same fields, such as the volumes and cuts, and the expected bytes of each table rely on
// their own set.
void setOlderSampleValues()
{
    ChannelParam *c = AllData::params.channels;
    c[0].centreSend = 5; c[1].centreSend = 6; c[2].centreSend = 7;
    c[1].bandQ[2] = 0x11; c[1].bandGain[2] = 0x22; c[1].bandFreq[2] = 0x0333;
    c[2].eqSwitch = 1; c[2].lowCut = 0x1234; c[2].highCut2 = 0x0A0B;
    c[2].effectParams[AllData::effectRowByte(6)] = 0x66;
    c[2].effectParams[AllData::effectRowByte(9)] = 0x99;
    c[2].maxVolume = 70; c[1].powerOnVolume = 15;
    c[4].lowCut = 0x0123; c[4].volume = 44;
    AllData::params.mute = 0xFF;

}

} // namespace

void TestModelFrames::workedExamples_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QByteArray>("head");

    // A frame is BD A5, a two-byte length with the high byte first, the payload and a check byte.
    // Here the nine payload bytes add up to 0x137; the low byte 37 inverted gives C8. The band's
    // payload is type, code, bypass, band number, band type, gain, Q and a two-byte frequency.
    QTest::newRow("music band 2") << 1 << 4 << 2 << hex("BDA5000901040002005A0400D2C8")
                                  << hex("BDA50002 0104FA");
    QTest::newRow("handshake") << 6 << 1 << 127 << hex("BDA50003 06017F79") << hex("BDA5000206 01F8");
    QTest::newRow("disconnect notice") << 6 << 1 << 0 << hex("BDA50003060100F8") << hex("BDA500020601F8");
    // The head of a long reply stops after type and code, since the body and so the check byte are
    // not known beforehand. Its length 0x0116 is 278: two bytes for type and code and a body of
    // 276.
    QTest::newRow("read everything") << 6 << 2 << -1 << hex("BDA500020602F7") << hex("BDA501160602");
    // An unknown code leaves just the type in the payload, yet the reply head still names the code
    // asked for, 0x12.
    QTest::newRow("unknown code") << 1 << 18 << -1 << hex("BDA5000101FE") << hex("BDA5000201 12EC");
    // The heartbeat sends its type alone, without the code, and expects exactly the same bytes
    // back.
    QTest::newRow("heartbeat") << 250 << 0 << -1 << hex("BDA50001FA05") << hex("BDA50001FA05");
    QTest::newRow("factory reset") << 6 << 6 << -1 << hex("BDA500020606F3") << hex("BDA500020606F3");
    QTest::newRow("recall preset 1") << 6 << 3 << -1 << hex("BDA50003060301F5") << hex("BDA501160603");
}

void TestModelFrames::workedExamples()
{
    QFETCH(int, type);
    QFETCH(int, code);
    QFETCH(int, index);
    QFETCH(QByteArray, frame);
    QFETCH(QByteArray, head);
    // Recalling a preset takes its number from userMode and not from the index argument, so the
    // recall row needs this 1 to give 060301.
    AllData::params.userMode = 1;
    const SendPack pack = AllData::buildFrame(type, code, index, -1);
    // Comparing as spaced hex makes a failure print the bytes in readable form.
    QCOMPARE(pack.frame.toHex(' '), frame.toHex(' '));
    QCOMPARE(pack.replyHead.toHex(' '), head.toHex(' '));
}

void TestModelFrames::replyHeads_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("head");

    QTest::newRow("full dump") << 6 << 2 << hex("BDA501160602");
    QTest::newRow("recalled preset") << 6 << 3 << hex("BDA501160603");
    // An equaliser reset is answered with the channel's data block, so its length differs by
    // channel: 0x25 is 37, two bytes for type and code plus 35 of data. The centre, surround and
    // main channels share 0x1B, which leaves 25 of data.
    QTest::newRow("music eq reset") << 1 << 16 << hex("BDA500250110");
    QTest::newRow("mic eq reset") << 2 << 16 << hex("BDA500250210");
    QTest::newRow("effect eq reset") << 3 << 16 << hex("BDA500200310");
    QTest::newRow("subwoofer eq reset") << 5 << 16 << hex("BDA500110510");
    QTest::newRow("centre eq reset") << 4 << 16 << hex("BDA5001B0410");
    QTest::newRow("surround eq reset") << 7 << 16 << hex("BDA5001B0710");
    QTest::newRow("main eq reset") << 8 << 16 << hex("BDA5001B0810");
    QTest::newRow("heartbeat") << 250 << 0 << hex("BDA50001FA05");
    QTest::newRow("acknowledgement") << 3 << 33 << hex("BDA500020321DB");
    QTest::newRow("device group reset") << 6 << 16 << hex("BDA500020610E9");
    // Type and code are cut to their low bytes in the head: 0x105 and 0x102 become 05 and 02, and
    // the check byte is the inverse of 07.
    QTest::newRow("low bytes of arguments") << 0x105 << 0x102 << hex("BDA500020502F8");
}

void TestModelFrames::replyHeads()
{
    QFETCH(int, type);
    QFETCH(int, code);
    QFETCH(QByteArray, head);
    QCOMPARE(AllData::buildFrame(type, code, 0, -1).replyHead.toHex(' '), head.toHex(' '));
}

// Payloads of single-value commands, after the value was stored in the block.
void TestModelFrames::channelValues_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("payload");

    QTest::newRow("music level") << 1 << 1 << hex("010129");
    QTest::newRow("music power-on") << 1 << 2 << hex("01020C");
    QTest::newRow("music maximum") << 1 << 3 << hex("01034D");
    QTest::newRow("music low cut 200 Hz") << 1 << 5 << hex("010500C8");
    QTest::newRow("music high cut") << 1 << 6 << hex("01064E20");
    QTest::newRow("music input gain") << 1 << 8 << hex("010803");
    QTest::newRow("music phase") << 1 << 9 << hex("010901");
    QTest::newRow("music eq reset") << 1 << 16 << hex("0110");
    QTest::newRow("music input") << 1 << 17 << hex("011105");
    QTest::newRow("mic feedback") << 2 << 7 << hex("020702");
    // The order of codes does not follow the fields: 5 and 6 send the reverb filter from lowCut2
    // and highCut2, while 7 and 8 send the echo filter from lowCut and highCut.
    QTest::newRow("reverb high-pass") << 3 << 5 << hex("03050506");
    QTest::newRow("reverb low-pass") << 3 << 6 << hex("03060708");
    QTest::newRow("echo high-pass") << 3 << 7 << hex("03070102");
    QTest::newRow("echo low-pass") << 3 << 8 << hex("03080304");
    QTest::newRow("centre music send") << 4 << 5 << hex("040500");
    // The centre's mic and effect sends are stored with the sending channel, in records 1 and 2.
    // The surround and main sends sit in those channels' own records.
    QTest::newRow("centre mic send") << 4 << 6 << hex("040681");
    QTest::newRow("centre effect send") << 4 << 7 << hex("040709");
    QTest::newRow("subwoofer mic") << 5 << 2 << hex("050221");
    QTest::newRow("subwoofer cuts") << 5 << 6 << hex("0506017C");
    QTest::newRow("subwoofer delay low byte") << 5 << 8 << hex("050864");
    QTest::newRow("surround sends") << 7 << 7 << hex("070703");
    QTest::newRow("main left mute") << 8 << 2 << hex("08027F");
    QTest::newRow("main effect send") << 8 << 7 << hex("080750");
    QTest::newRow("recall preset") << 6 << 3 << hex("060304");
    QTest::newRow("panel lock") << 6 << 7 << hex("060701");
    // A code the type does not know adds nothing after the type byte. The rows named "has no code"
    // pin the same rule for the other channels.
    QTest::newRow("unknown device code") << 6 << 9 << hex("06");

    QTest::newRow("music aux") << 1 << 7 << hex("01070E");
    QTest::newRow("mic level") << 2 << 1 << hex("020131");
    QTest::newRow("mic power-on") << 2 << 2 << hex("020232");
    QTest::newRow("mic maximum") << 2 << 3 << hex("020333");
    QTest::newRow("mic low cut") << 2 << 5 << hex("02050134");
    QTest::newRow("mic high cut") << 2 << 6 << hex("02061F35");
    QTest::newRow("mic phase") << 2 << 9 << hex("020936");
    QTest::newRow("mic eq reset") << 2 << 16 << hex("0210");
    QTest::newRow("mic has no code 8") << 2 << 8 << hex("02");
    QTest::newRow("effect level") << 3 << 1 << hex("030137");
    QTest::newRow("effect power-on") << 3 << 2 << hex("030238");
    QTest::newRow("effect maximum") << 3 << 3 << hex("030339");
    // Codes 9 and 32 both send effectAux, so a change to one must keep the other in step.
    QTest::newRow("effect aux 9") << 3 << 9 << hex("03093A");
    QTest::newRow("effect aux 32") << 3 << 32 << hex("03203A");
    QTest::newRow("effect eq reset") << 3 << 16 << hex("0310");
    QTest::newRow("effect has no code 10") << 3 << 10 << hex("03");
    QTest::newRow("centre level") << 4 << 1 << hex("04013B");
    QTest::newRow("centre phase") << 4 << 9 << hex("04093C");
    QTest::newRow("centre eq reset") << 4 << 16 << hex("0410");
    QTest::newRow("centre has no code 2") << 4 << 2 << hex("04");
    QTest::newRow("subwoofer level") << 5 << 1 << hex("05013D");
    QTest::newRow("subwoofer low cut") << 5 << 5 << hex("05050023");
    QTest::newRow("subwoofer phase") << 5 << 9 << hex("05093E");
    QTest::newRow("subwoofer eq reset") << 5 << 16 << hex("0510");
    QTest::newRow("subwoofer has no code 7") << 5 << 7 << hex("05");
    QTest::newRow("surround level") << 7 << 1 << hex("07013F");
    QTest::newRow("surround music send") << 7 << 5 << hex("070501");
    QTest::newRow("surround mic send") << 7 << 6 << hex("070602");
    QTest::newRow("surround phase") << 7 << 9 << hex("070940");
    QTest::newRow("surround eq reset") << 7 << 16 << hex("0710");
    QTest::newRow("surround has no code 2") << 7 << 2 << hex("07");
    QTest::newRow("main level") << 8 << 1 << hex("080142");
    QTest::newRow("main right mute") << 8 << 3 << hex("080343");
    QTest::newRow("main music send") << 8 << 5 << hex("080544");
    QTest::newRow("main mic send") << 8 << 6 << hex("080645");
    QTest::newRow("main phase") << 8 << 9 << hex("080946");
    QTest::newRow("main eq reset") << 8 << 16 << hex("0810");
    QTest::newRow("main has no code 8") << 8 << 8 << hex("08");
    // With an index of -1 the handshake still sends a value byte, the low byte FF. Storing a
    // preset leaves the number out in the same case.
    QTest::newRow("handshake without value") << 6 << 1 << hex("0601FF");
    QTest::newRow("read everything") << 6 << 2 << hex("0602");
    QTest::newRow("push of no file") << 6 << 5 << hex("0605");
    QTest::newRow("factory reset") << 6 << 6 << hex("0606");
}

void TestModelFrames::channelValues()
{
    QFETCH(int, type);
    QFETCH(int, code);
    QFETCH(QByteArray, payload);
    setSampleValues();
    QCOMPARE(AllData::buildPayload(type, code, -1, -1).toHex(' '), payload.toHex(' '));
    const QByteArray frame = AllData::buildFrame(type, code, -1, -1).frame;
    // The wrapping adds five bytes: two of start mark, two of length and one check byte. The
    // payload therefore starts at offset 4.
    QCOMPARE(frame.size(), payload.size() + 5);
    QCOMPARE(frame.mid(4, payload.size()), payload);
}

// The effect channel has one run of band numbers over two records: band 1 is entry 1 of the echo,
// band 4 is entry 1 of the reverb, an offset of three. The bypass byte comes from the echo record
// for both, which is why the two switches are set differently here.
void TestModelFrames::effectBandFourUsesReverbBandsAndEchoBypass()
{
    ChannelParam &echo = AllData::params.channels[2];
    ChannelParam &reverb = AllData::params.channels[5];
    echo.eqSwitch = 1;
    reverb.eqSwitch = 0;
    echo.bandType[1] = 0; echo.bandGain[1] = 10; echo.bandQ[1] = 11; echo.bandFreq[1] = 111;
    reverb.bandType[1] = 2; reverb.bandGain[1] = 0xB4; reverb.bandQ[1] = 0xC8; reverb.bandFreq[1] = 0x4E20;

    QCOMPARE(AllData::buildPayload(3, 4, 4, -1).toHex(' '), hex("030401 04 02B4C84E20").toHex(' '));
    // Echo band 1 comes from record 2.
    QCOMPARE(AllData::buildPayload(3, 4, 1, -1).toHex(' '), hex("030401 01 000A0B006F").toHex(' '));
}

// Storage order and sending order differ, so effectRowByte must be used to find a row's byte.
// Filling each row with 0xA0 plus its number makes the sent order readable: code 33 sends rows 0
// to 8 and code 34 rows 9 to 21.
void TestModelFrames::effectParameterBlocksAreInRowOrder()
{
    ChannelParam &effect = AllData::params.channels[2];
    for (int row = 0; row < kEffectParamCount; ++row)
        effect.effectParams[AllData::effectRowByte(row)] = static_cast<uint8_t>(0xA0 + row);
    // Storage keeps rows 0, 6, 1, 7, 2, 3, 4, 5 in its first eight bytes.
    QCOMPARE(effect.effectParams[1], uint8_t(0xA6));
    QCOMPARE(effect.effectParams[3], uint8_t(0xA7));

    QCOMPARE(AllData::buildPayload(3, 33, -1, -1).toHex(' '),
             hex("0321 A0A1A2A3A4A5A6A7A8").toHex(' '));
    QCOMPARE(AllData::buildPayload(3, 34, -1, -1).toHex(' '),
             hex("0322 A9AAABACADAEAFB0B1B2B3B4B5").toHex(' '));
}

// The main channel has both a volume and a mainVolume field. The level command must send the
// second, 66 or 0x42, and not the 11 beside it.
void TestModelFrames::mainLevelSendsMainVolume()
{
    ChannelParam &main = AllData::params.channels[7];
    main.volume = 11;
    main.mainVolume = 66;
    QCOMPARE(AllData::buildPayload(8, 1, -1, -1), hex("080142"));
}

void TestModelFrames::presetPushOver255Bytes()
{
    // A payload of 278 bytes needs the high length byte, 01 16. Bytes of 0x80 also make the sum
    // overflow many times: 276 of them add up to a multiple of 256, so just 06 and 05 count and
    // the check byte is F4.
    AllData::fileBuffer = QByteArray(AllData::kBodySize, char(0x80));
    const QByteArray frame = AllData::buildFrame(6, 5, -1, -1).frame;
    QCOMPARE(frame.size(), 4 + 278 + 1);
    QCOMPARE(frame.left(6), hex("BDA501160605"));
    QCOMPARE(frame.mid(6, AllData::kBodySize), AllData::fileBuffer);
    QCOMPARE(quint8(frame.back()), AllData::checkByte(frame.mid(4, 278)));
}

void TestModelFrames::emptyPayloadKeepsAcknowledgementHead()
{
    // These types have no payload, so there is nothing to send and the frame stays empty. The
    // reply head is built regardless, with its usual seven bytes, so callers must look at the
    // frame to know whether a command exists.
    for (int type : {-1, 9, 10, 12, 16, 21, 24, 31, 45, 55, 249, 251}) {
        const SendPack pack = AllData::buildFrame(type, 3, 0, -1);
        QVERIFY2(pack.frame.isEmpty(), qPrintable(QString::number(type)));
        QCOMPARE(pack.replyHead.size(), 7);
    }
    QCOMPARE(AllData::buildFrame(9, 3, 0, -1).replyHead, hex("BDA50002 0903F3"));
}

void TestModelFrames::storePresetLeavesOutMissingNumber()
{
    QCOMPARE(AllData::buildPayload(6, 4, 3, -1), hex("060403"));
    // A negative index means no number was given, and the byte is left out instead of being sent
    // as FF.
    QCOMPARE(AllData::buildPayload(6, 4, -1, -1), hex("0604"));
}

void TestModelFrames::outOfRangeRequestsGiveNoFrame_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("extra");

    // Band numbers index arrays of the parameter block, so they have to be checked before reading.
    // An accepted -1 or 31 would send memory from outside the band array.
    QTest::newRow("band -1") << 1 << 4 << -1 << -1;
    QTest::newRow("band 31") << 8 << 4 << 31 << -1;
    QTest::newRow("band far out") << 2 << 4 << 100000 << -1;
    // Reverb bands start at number 3, so 34 would be entry 31, the same position that is refused
    // as band 31 on the main channel.
    QTest::newRow("effect band past reverb arrays") << 3 << 4 << 34 << -1;
    QTest::newRow("older band past arrays") << 15 << 1 << 0 << 31;
    QTest::newRow("older negative band") << 15 << 1 << 0 << -1;
    // In the older commands the code is the channel and the index is added to it: channel 6 with
    // index 250 gives slot 5 + 250 = 255, beyond the records of the block.
    QTest::newRow("older slot past block") << 15 << 6 << 250 << 0;
    QTest::newRow("older channel 7") << 36 << 7 << 0 << 0;
    QTest::newRow("older channel 0") << 27 << 0 << 0 << 0;
}

void TestModelFrames::outOfRangeRequestsGiveNoFrame()
{
    QFETCH(int, type);
    QFETCH(int, code);
    QFETCH(int, index);
    QFETCH(int, extra);
    QVERIFY(AllData::buildPayload(type, code, index, extra).isEmpty());
    const SendPack pack = AllData::buildFrame(type, code, index, extra);
    QVERIFY(pack.frame.isEmpty());
    // A refused request still gets a reply head, as a type without payload does, so an empty head
    // cannot serve as the sign of refusal.
    QVERIFY(!pack.replyHead.isEmpty());
}

void TestModelFrames::checkByteIsNotOfEightBitSum()
{
    // 0x80 + 0x80 + 0x01 wraps to 0x01.
    QCOMPARE(AllData::checkByte(hex("808001")), quint8(0xFE));
    // An empty payload has the sum 0, whose inverse is FF.
    QCOMPARE(AllData::checkByte(QByteArray()), quint8(0xFF));
    AllData::fileBuffer = QByteArray(70000, char(1));
    QVERIFY2(AllData::buildFrame(6, 5, -1, -1).frame.isEmpty(),
             "a payload the length field cannot hold is dropped");
    // The largest body that fits: 65533 bytes plus type and code make 65535, or FFFF, in the two
    // length bytes. The 70000 above would not fit, and cutting the length would announce a wrong
    // size.
    AllData::fileBuffer = QByteArray(65533, char(1));
    QCOMPARE(AllData::buildFrame(6, 5, -1, -1).frame.mid(2, 2), hex("FFFF"));
}

void TestModelFrames::ignoredTrailingArguments()
{
    // Arguments after the fourth have no effect on the frame, and leaving out the fourth equals
    // passing -1.
    QCOMPARE(AllData::buildFrame(1, 4, 2, -1, 7, 8, 9).frame, AllData::buildFrame(1, 4, 2).frame);
}

void TestModelFrames::slotIndexOfOlderCommands()
{
    // The slot is the channel number less one plus the sub-index, so channel 6 with 2 gives 7.
    // Channels outside 1 to 6 give -1. The result can lie far past the records, as 2 + 255 = 257
    // shows, so callers must check it before use.
    QCOMPARE(channelSlotIndex(1, 0), 0);
    QCOMPARE(channelSlotIndex(6, 2), 7);
    QCOMPARE(channelSlotIndex(3, -1), 257); // the sub-index is taken as a byte
    QCOMPARE(channelSlotIndex(0, 0), -1);
    QCOMPARE(channelSlotIndex(7, 0), -1);
}

void TestModelFrames::olderGenericCommands_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("extra");
    QTest::addColumn<QByteArray>("payload");

    QTest::newRow("legacy 0 with code") << 0 << 5 << 0 << 0 << hex("0105");
    QTest::newRow("legacy 0 no code") << 0 << -1 << 0 << 0 << hex("01");
    QTest::newRow("legacy 13 mute") << 13 << 0 << 0 << 0 << hex("080CFF");
    QTest::newRow("legacy 11") << 11 << 0 << 0 << 0 << hex("08FF");
    QTest::newRow("14 centre send") << 14 << 2 << 0 << 3 << hex("020306");
    QTest::newRow("14 other sub-code") << 14 << 2 << 0 << 9 << hex("0209");
    // The older band command sends Q before gain, 11 and then 22, and no band type. The current
    // band command sends type, gain and then Q, so the two cannot share one writer.
    QTest::newRow("15 band") << 15 << 2 << 0 << 2 << hex("0201 02 11 22 0333");
    QTest::newRow("19 effect") << 19 << 3 << 0 << 0 << hex("031901");
    QTest::newRow("20 channel 6") << 20 << 6 << 0 << 0 << hex("06");
    // Both rows end up at record 4, once as channel 5 and once as channel 1 with sub-index 4. They
    // send the low byte of its lowCut, 0x23 of 0x0123, after different leading bytes.
    QTest::newRow("25 subwoofer") << 25 << 5 << 0 << 0 << hex("050223");
    QTest::newRow("25 music") << 25 << 1 << 4 << 0 << hex("0123");
    QTest::newRow("27 effect") << 27 << 3 << 0 << 0 << hex("03041234");
    QTest::newRow("30 effect") << 30 << 3 << 0 << 0 << hex("03030A0B");
    QTest::newRow("43 subwoofer") << 43 << 5 << 0 << 0 << hex("05052C");
    // The extra value goes out as the sub-code and also picks the effect row, but the numbers
    // differ: 12 reads row 6 and 14 reads row 9. A sub-code without a row, such as 30, is sent
    // with no value after it.
    QTest::newRow("50 row 6") << 50 << 3 << 0 << 12 << hex("030C66");
    QTest::newRow("50 row 9") << 50 << 3 << 0 << 14 << hex("030E99");
    QTest::newRow("50 no row") << 50 << 3 << 0 << 30 << hex("031E");
    QTest::newRow("52 effect maximum") << 52 << 1 << 0 << 6 << hex("010646");
    QTest::newRow("53 mic power-on") << 53 << 1 << 0 << 3 << hex("01030F");
}

void TestModelFrames::olderGenericCommands()
{
    QFETCH(int, type);
    QFETCH(int, code);
    QFETCH(int, index);
    QFETCH(int, extra);
    QFETCH(QByteArray, payload);
    setOlderSampleValues();
    QCOMPARE(AllData::buildPayload(type, code, index, extra).toHex(' '), payload.toHex(' '));
}

// Whether an answer, as the reply checker cuts it, says it answers a
// request: a recalled body by its current preset, a data block by its
// channel; nothing else says anything.
void TestModelFrames::whatAnAnswerSays_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("slot"); // the preset recalled
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("says");

    const auto body = [](int code, int preset) {
        // Builds an answer without start mark and length: type, code, body and one last byte where
        // the check byte goes. That 00 is not the matching check value, so the rows expecting true
        // also show that the decision does not depend on it.
        QByteArray answer = QByteArray(1, char(6)) + QByteArray(1, char(code))
                            + QByteArray(AllData::kBodySize, char(0x11)) + hex("00");
        // The current preset is the last byte of the body, offset 277 of the answer. The rest is
        // filled with 0x11 so that no other byte looks like one of the preset numbers used.
        answer[2 + AllData::kBodySize - 1] = char(preset);
        return answer;
    };
    // The block sizes match the heads in replyHeads: 15 data bytes plus type and code make 0x11
    // for the subwoofer, 25 make 0x1B for the centre.
    const QByteArray block5 = hex("0510") + QByteArray(15, char(0x5A)) + hex("00");
    const QByteArray block4 = hex("0410") + QByteArray(25, char(0x5A)) + hex("00");
    QTest::newRow("recall, its slot") << 6 << 3 << 4 << body(3, 4) << true;
    QTest::newRow("recall, another slot") << 6 << 3 << 4 << body(3, 2) << false;
    // Cut to 100 bytes, the answer no longer reaches the preset byte, so the length must be
    // checked before that byte is read.
    QTest::newRow("recall, a body cut short") << 6 << 3 << 4 << body(3, 4).left(100) << false;
    // The body ends in the same preset number, but a request to read everything names no preset
    // that could be compared with it.
    QTest::newRow("full dump") << 6 << 2 << 4 << body(2, 4) << false;
    QTest::newRow("equaliser reset, its channel") << 5 << 16 << 0 << block5 << true;
    QTest::newRow("equaliser reset, another channel") << 5 << 16 << 0 << block4 << false;
    QTest::newRow("store") << 6 << 4 << 4 << hex("0604F5") << false;
    QTest::newRow("heartbeat") << 250 << -1 << 0 << hex("FA05") << false;
}

void TestModelFrames::whatAnAnswerSays()
{
    QFETCH(int, type);
    QFETCH(int, code);
    QFETCH(int, slot);
    QFETCH(QByteArray, answer);
    QFETCH(bool, says);
    // Must be set before the frame is built, because a recall request takes its preset number from
    // userMode. The answer is then compared with the number inside the request.
    AllData::params.userMode = quint8(slot);
    const QByteArray request = AllData::buildFrame(type, code, -1, -1).frame;
    QCOMPARE(Commands::saysItAnswers(request, answer), says);
}

QTEST_APPLESS_MAIN(TestModelFrames)
#include "test_model_frames.moc"
