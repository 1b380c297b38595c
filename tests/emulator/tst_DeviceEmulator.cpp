// The emulator's contract, over a real pseudo-terminal: what it answers to
// every device command, channel edit, equaliser reset and firmware frame,
// how it reads frames sliced in any way, and what its fault switches do.

#include "DeviceEmulator.h"
#include "EmulatorClient.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Payload FA with its check byte 05. The emulator answers it with the same six bytes, so the tests
// use this one frame both as request and as expected answer.
const QByteArray heartbeat = hex("BD A5 00 01 FA 05");

// The acknowledgement repeats the two leading bytes of the request. With two start bytes, two
// length bytes and the check byte it comes to 7 bytes, the size many exchanges below ask for.
QByteArray ackFrame(int type, int code)
{
    QByteArray p;
    p.append(char(type)).append(char(code));
    return frameOf(p);
}

// Works on its own copy and replaces as many bytes as it puts in, so the body keeps its length and
// the offsets behind the change stay valid.
QByteArray withBytes(QByteArray body, int offset, const QByteArray &bytes)
{
    return body.replace(offset, bytes.size(), bytes);
}

// A body unlike the factory one, every byte distinct from its neighbours.
QByteArray patternBody(int seed)
{
    // Values step by 7, so a body shifted by one byte or written at a wrong offset shows up in a
    // comparison. Another seed shifts every byte: offset 263 holds 32 hex with seed 1 and 94 hex
    // with seed 99.
    QByteArray b(DeviceEmulator::BodySize, '\0');
    for (int i = 0; i < b.size(); ++i)
        b[i] = char((i * 7 + seed) & 0xFF);
    return b;
}

// The current preset's number is the last of the 276 bytes. The patterns leave an arbitrary value
// there (86 hex for seed 1), so an expected body needs this call wherever the device writes the
// number itself.
QByteArray withPreset(QByteArray body, int n)
{
    body[275] = char(n);
    return body;
}

} // namespace

// Runs each test, and each row of its data, against a fresh emulator and a fresh client on its
// line. Both live in this thread, so the emulator gets to work when a test turns the event loop:
// in take(), in a signal spy's wait or in a QTRY macro. A plain sleep would stop both ends.
class TestDeviceEmulator : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void deviceCommands_data();
    void deviceCommands();
    void storedPresetSurvivesFactoryReset();
    void channelEdits_data();
    void channelEdits();
    void equaliserBlocks_data();
    void equaliserBlocks();
    void factoryBody();

    void firmwareDownload_data();
    void firmwareDownload();
    void firmwareRepeatsAndGaps();

    void reassembly_data();
    void reassembly();
    void badCheckIsNotAnswered();

    void faultDelay();
    void faultSilentFor();
    void faultShapesAnswer_data();
    void faultShapesAnswer();
    void faultSplitAnswer();
    void faultRepeatLater();
    void unplugErrorsTheClient();
    void unplugAfterFrames();
    void lineGoesWithItsLink_data();
    void lineGoesWithItsLink();
    void faultPushTakenWhole();

    void unreadAnswersAreLostOnClose_data();
    void unreadAnswersAreLostOnClose();
    void framesBySession();
    void noiseWhileAClientHasTheLine();
    void programPrintsPathAndServes();

private:
    // Adds a heartbeat of its own to the traffic, which counts in receivedCount() and
    // writtenAnswers().
    void expectSilence(const QByteArray &frame);

    std::unique_ptr<DeviceEmulator> device;
    std::unique_ptr<EmulatorClient> client;
};

void TestDeviceEmulator::init()
{
    // The emulator has to be open first, because slavePath() names the line the client then opens.
    device = std::make_unique<DeviceEmulator>();
    QVERIFY2(device->open(), qPrintable(device->errorString()));
    client = std::make_unique<EmulatorClient>();
    QVERIFY2(client->open(device->slavePath()), qPrintable(client->port.errorString()));
}

void TestDeviceEmulator::cleanup()
{
    // The client lets go of the port before the line under it disappears. Resetting a pointer that
    // a test has already emptied does nothing, so a test may destroy its device early.
    client.reset();
    device.reset();
}

// The device stays silent on `frame`: the heartbeat sent after it is the
// first thing answered.
void TestDeviceEmulator::expectSilence(const QByteArray &frame)
{
    // An answer to `frame` would come ahead of the heartbeat and spoil the comparison, so silence
    // is proved without waiting for a timeout. The last check catches bytes that follow the
    // heartbeat. A failed check returns from this helper alone, and the calling test goes on.
    client->send(frame);
    QCOMPARE(client->exchange(heartbeat, heartbeat.size()).toHex(' '), heartbeat.toHex(' '));
    QCOMPARE(client->takeAll().toHex(' '), QByteArray());
}

void TestDeviceEmulator::deviceCommands_data()
{
    QTest::addColumn<QByteArray>("request");   // payload
    QTest::addColumn<QByteArray>("answer");    // payload; empty: no answer
    QTest::addColumn<QByteArray>("bodyAfter");
    QTest::addColumn<int>("slot");             // slot to check afterwards (0: none)
    QTest::addColumn<QByteArray>("slotAfter");

    // Three seeds keep the bodies apart: what the device holds at first, what is pushed to it and
    // what lies in slot 3. deviceCommands() loads the first and the last again with the same
    // seeds, so the two places must agree.
    const QByteArray start = patternBody(1);
    const QByteArray pushed = patternBody(99);
    const QByteArray slot3 = withPreset(patternBody(33), 3);

    // The value byte does not alter the answer: 7F and 00 both get 06 01 back.
    QTest::newRow("handshake") << hex("06 01 7F") << hex("06 01") << start << 0 << QByteArray();
    QTest::newRow("disconnection notice") << hex("06 01 00") << hex("06 01") << start << 0 << QByteArray();
    QTest::newRow("read everything") << hex("06 02") << hex("06 02") + start << start << 0 << QByteArray();
    // A recall answers with the slot's whole body and makes it the current one, while the slot
    // itself stays as it was.
    QTest::newRow("recall 3") << hex("06 03 03") << hex("06 03") + slot3 << slot3 << 3 << slot3;
    // The stored slot becomes the current preset, as the program takes it.
    QTest::newRow("store 5") << hex("06 04 05") << hex("06 04") << withPreset(start, 5) << 5
                             << withPreset(start, 5);
    // Slot 8 is the highest accepted number; 0 and 9 are among the refused rows below.
    QTest::newRow("store 8") << hex("06 04 08") << hex("06 04") << withPreset(start, 8) << 8
                             << withPreset(start, 8);
    // The device keeps its master volumes (offsets 263..271), as the program does.
    QTest::newRow("push a body") << hex("06 05") + pushed << hex("06 05")
                                 << withBytes(pushed, 263, start.mid(263, 9)) << 0 << QByteArray();
    // A reset replaces the current body but leaves the stored slots alone, which slot 3 shows.
    QTest::newRow("factory reset") << hex("06 06") << hex("06 06") << DeviceEmulator::factoryBody()
                                   << 3 << slot3;
    QTest::newRow("lock") << hex("06 07 01") << hex("06 07") << withBytes(start, 273, hex("01")) << 0
                          << QByteArray();
    // The lock byte is kept as sent, not reduced to 0 or 1, and any value other than 0 counts as
    // locked.
    QTest::newRow("lock FF") << hex("06 07 FF") << hex("06 07") << withBytes(start, 273, hex("FF")) << 0
                             << QByteArray();
    QTest::newRow("unlock") << hex("06 07 00") << hex("06 07") << withBytes(start, 273, hex("00")) << 0
                            << QByteArray();

    // Commands the device cannot carry out: no answer, nothing changes.
    QTest::newRow("recall 0") << hex("06 03 00") << QByteArray() << start << 0 << QByteArray();
    QTest::newRow("recall 9") << hex("06 03 09") << QByteArray() << start << 0 << QByteArray();
    QTest::newRow("store without number") << hex("06 04") << QByteArray() << start << 0 << QByteArray();
    QTest::newRow("store 9") << hex("06 04 09") << QByteArray() << start << 0 << QByteArray();
    // A push must carry exactly 276 bytes. One byte less or one more leaves the body untouched, so
    // no partial body is taken in.
    QTest::newRow("push 275 bytes") << hex("06 05") + pushed.left(275) << QByteArray() << start << 0
                                    << QByteArray();
    QTest::newRow("push 277 bytes") << hex("06 05") + pushed + 'x' << QByteArray() << start << 0
                                    << QByteArray();
    QTest::newRow("handshake without value") << hex("06 01") << QByteArray() << start << 0 << QByteArray();
    QTest::newRow("group alone") << hex("06") << QByteArray() << start << 0 << QByteArray();
    QTest::newRow("unknown code") << hex("06 08") << QByteArray() << start << 0 << QByteArray();
}

void TestDeviceEmulator::deviceCommands()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, bodyAfter);
    QFETCH(int, slot);
    QFETCH(QByteArray, slotAfter);

    // Loaded straight into the emulator and not over the line, so the counters and the list of
    // written answers still start empty.
    device->setBody(patternBody(1));
    device->setPresetSlot(3, withPreset(patternBody(33), 3));

    if (answer.isEmpty()) {
        expectSilence(frameOf(request));
    } else {
        // Asking for exactly the expected size returns as soon as the answer is complete. The
        // takeAll() after it then shows that nothing was sent beyond it.
        const QByteArray expected = frameOf(answer);
        QCOMPARE(client->exchange(frameOf(request), expected.size()).toHex(' '), expected.toHex(' '));
        QCOMPARE(client->takeAll().toHex(' '), QByteArray());
        QCOMPARE(device->writtenAnswers().size(), 1); // one write per answer
    }
    QCOMPARE(device->body().toHex(' '), bodyAfter.toHex(' '));
    // Slot 0 marks a row without a slot to check, as real slots start at 1.
    if (slot)
        QCOMPARE(device->presetSlot(slot).toHex(' '), slotAfter.toHex(' '));
    // The lock state must follow offset 273 of the body however that byte got there. The seed 1
    // pattern holds 78 hex at that place, so rows that leave the body alone expect a locked
    // device, while the factory reset expects an unlocked one.
    QCOMPARE(device->isLocked(), quint8(bodyAfter.at(273)) != 0);
}

// Switched on, a pushed body lands whole, master volumes included, until the
// switches are cleared.
void TestDeviceEmulator::faultPushTakenWhole()
{
    const QByteArray start = patternBody(1);
    const QByteArray pushed = patternBody(99);
    device->setBody(start);
    // Without this switch the device would keep its own nine volume bytes at offsets 263 to 271
    // and the next body comparison would fail.
    device->setPushTakenWhole(true);
    QCOMPARE(client->exchange(frameOf(hex("06 05") + pushed), 7), ackFrame(6, 5));
    QCOMPARE(device->body().toHex(' '), pushed.toHex(' '));
    device->clearFaults();
    QCOMPARE(client->exchange(frameOf(hex("06 05") + start), 7), ackFrame(6, 5));
    // The volumes kept are those the device held before this push, which the first push brought
    // in. Offset 263 therefore stays 94 hex, although the second body carries 32 hex there.
    QCOMPARE(device->body().toHex(' '), withBytes(start, 263, pushed.mid(263, 9)).toHex(' '));
}

void TestDeviceEmulator::storedPresetSurvivesFactoryReset()
{
    const QByteArray edited = patternBody(5);
    device->setBody(edited);
    // Storing also writes 4 into the preset byte, so the recalled body is the edited one with that
    // number at its end, not the plain pattern.
    QCOMPARE(client->exchange(frameOf(hex("06 04 04")), 7), ackFrame(6, 4));
    QCOMPARE(client->exchange(frameOf(hex("06 06")), 7), ackFrame(6, 6));
    QCOMPARE(device->body(), DeviceEmulator::factoryBody());
    // The dump's payload is two command bytes and 276 body bytes, 278 in all, so its length field
    // reads 01 16 and the whole frame has 283 bytes.
    const QByteArray dump = frameOf(hex("06 03") + withPreset(edited, 4));
    QCOMPARE(client->exchange(frameOf(hex("06 03 04")), dump.size()).toHex(' '), dump.toHex(' '));
    // Empty slots hold factory values under their own number.
    QCOMPARE(device->presetSlot(6), withPreset(DeviceEmulator::factoryBody(), 6));
}

void TestDeviceEmulator::channelEdits_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("offset");      // -1: the body does not change
    QTest::addColumn<QByteArray>("bytes"); // what lands at offset

    // A request is a channel, a code and the value. Levels, power-on levels and maxima lie in
    // three groups of three from offset 263, so the music entries are three bytes apart: 263, 266
    // and 269.
    QTest::newRow("music level") << hex("01 01 33") << 263 << hex("33");
    QTest::newRow("music power-on") << hex("01 02 21") << 266 << hex("21");
    QTest::newRow("music maximum") << hex("01 03 40") << 269 << hex("40");
    // Frequencies take two bytes, high byte first: 03 E8 is 1000.
    QTest::newRow("music high-pass 1000 Hz") << hex("01 05 03 E8") << 0 << hex("03 E8");
    QTest::newRow("music low-pass 20000 Hz") << hex("01 06 4E 20") << 2 << hex("4E 20");
    // Such edits are acknowledged like the others but have no place in the body, so the test
    // expects the body to stay exactly as it was.
    QTest::newRow("music aux (not kept)") << hex("01 07 05") << -1 << QByteArray();
    QTest::newRow("music input gain (not kept)") << hex("01 08 02") << -1 << QByteArray();
    QTest::newRow("music phase") << hex("01 09 01") << 4 << hex("01");
    QTest::newRow("music input") << hex("01 11 04") << 272 << hex("04");
    // The parts of a band land in four separate places, which one offset and one run of bytes
    // cannot describe. The empty bytes keep the general replacement away, and channelEdits()
    // builds the expected body for this row itself.
    QTest::newRow("music band 2") << hex("01 04 00 02 00 5A 04 00 D2") << 8 << QByteArray();
    QTest::newRow("microphone feedback mode") << hex("02 07 03") << 82 << hex("03");
    QTest::newRow("microphone low-pass") << hex("02 06 12 34") << 43 << hex("12 34");
    QTest::newRow("effect reverb high-pass") << hex("03 05 00 64") << 109 << hex("00 64");
    QTest::newRow("effect echo low-pass") << hex("03 08 46 50") << 107 << hex("46 50");
    // Nine bytes land at 83 to 91, and the thirteen of the next row follow at 92 to 104, right
    // before the echo cut frequencies at 105.
    QTest::newRow("effect echo rows") << hex("03 21 01 02 03 04 05 06 07 08 09") << 83
                                      << hex("01 02 03 04 05 06 07 08 09");
    QTest::newRow("effect reverb rows") << hex("03 22 0A 0B 0C 0D 0E 0F 10 11 12 13 14 15 16") << 92
                                        << hex("0A 0B 0C 0D 0E 0F 10 11 12 13 14 15 16");
    QTest::newRow("effect aux (not kept)") << hex("03 20 07") << -1 << QByteArray();
    QTest::newRow("centre from effect") << hex("04 07 11") << 174 << hex("11");
    QTest::newRow("subwoofer delay") << hex("05 08 64") << 241 << hex("64");
    QTest::newRow("subwoofer microphone") << hex("05 02 22") << 242 << hex("22");
    QTest::newRow("surround microphone send") << hex("07 06 23") << 204 << hex("23");
    QTest::newRow("main level") << hex("08 01 44") << 206 << hex("44");
    QTest::newRow("main right mute") << hex("08 03 7F") << 238 << hex("7F");
    QTest::newRow("main phase") << hex("08 09 01") << 207 << hex("01");
}

void TestDeviceEmulator::channelEdits()
{
    QFETCH(QByteArray, request);
    QFETCH(int, offset);
    QFETCH(QByteArray, bytes);

    // Comparing the whole body against this copy also catches an edit that writes its value
    // correctly but disturbs some other byte.
    const QByteArray before = device->body();
    QCOMPARE(client->exchange(frameOf(request), 7).toHex(' '),
             ackFrame(quint8(request[0]), quint8(request[1])).toHex(' '));
    QByteArray expected = before;
    if (offset >= 0 && !bytes.isEmpty())
        expected.replace(offset, bytes.size(), bytes);
    // Band 2 lies one entry behind band 1 in each list: type at 7 + 1, gain at 14 + 1, Q at 21 +
    // 1, and frequency at 29 + 2 because frequencies take two bytes. Type, gain and Q equal the
    // factory values here, so the visible change is the frequency, from 00 82 to 00 D2.
    if (request.startsWith(hex("01 04"))) // band 2 of music: type, gain, Q, frequency
        expected = withBytes(withBytes(withBytes(withBytes(before, 8, hex("00")), 15, hex("5A")),
                                       22, hex("04")), 31, hex("00 D2"));
    QCOMPARE(device->body().toHex(' '), expected.toHex(' '));
}

void TestDeviceEmulator::equaliserBlocks_data()
{
    QTest::addColumn<int>("channel");
    // Counts the payload: channel, code 10 hex and five bytes for each band. Seven bands give 2 +
    // 35 = 37, or 25 hex; the effect's six give 32, or 20 hex.
    QTest::addColumn<int>("lengthByte");
    // Factory bands in block order: types, gains, Qs, frequencies.
    QTest::addColumn<QByteArray>("block");
    // Where a band edit lands (band 1 of the channel; for the effect band 4,
    // reverb entry 1): offsets of bypass, type, gain, Q and frequency.
    QTest::addColumn<QVector<int>>("band1");
    QTest::addColumn<int>("band");

    // Factory frequencies start at 50 and rise by 80: 50, 130, 210 and so on up to 530. Channels
    // with fewer bands use the beginning of the same row, ten bytes for five bands and six for
    // three.
    const QByteArray f7 = hex("00 32 00 82 00 D2 01 22 01 72 01 C2 02 12");
    const QByteArray f5 = f7.left(10);
    const QByteArray f3 = f7.left(6);
    // Builds a block list by list, not band by band: all types (0), all gains (90), all Qs (4),
    // then the frequencies.
    auto flat = [](int n, const QByteArray &freqs) {
        return QByteArray(n, 0) + QByteArray(n, char(90)) + QByteArray(n, 4) + freqs;
    };
    QTest::newRow("music") << 1 << 0x25 << flat(7, f7) << QVector<int>{5, 7, 14, 21, 29} << 1;
    QTest::newRow("microphone") << 2 << 0x25 << flat(7, f7) << QVector<int>{46, 48, 55, 62, 70} << 1;
    // The effect channel has two groups of three bands, so the three frequencies come twice. Band
    // 4 is the first of the second group, which is why its type sits at 118, three entries into
    // the list.
    QTest::newRow("effect") << 3 << 0x20
                            << QByteArray(6, 0) + QByteArray(6, char(90)) + QByteArray(6, 4) + f3 + f3
                            << QVector<int>{113, 118, 124, 130, 140} << 4;
    QTest::newRow("centre") << 4 << 0x1B << flat(5, f5) << QVector<int>{146, 148, 153, 158, 164} << 1;
    QTest::newRow("subwoofer") << 5 << 0x11 << flat(3, f3) << QVector<int>{247, 249, 252, 255, 259} << 1;
    QTest::newRow("surround") << 7 << 0x1B << flat(5, f5) << QVector<int>{177, 179, 184, 189, 195} << 1;
    QTest::newRow("main output") << 8 << 0x1B << flat(5, f5) << QVector<int>{208, 210, 215, 220, 226} << 1;
}

void TestDeviceEmulator::equaliserBlocks()
{
    QFETCH(int, channel);
    QFETCH(int, lengthByte);
    QFETCH(QByteArray, block);
    QFETCH(QVector<int>, band1);
    QFETCH(int, band);

    // A band edit lands where the body keeps that band...
    QByteArray edit;
    edit.append(char(channel)).append(char(4)).append(char(1)).append(char(band));
    // Type 2, gain A0, Q 37 and frequency 20000 all differ from the factory values, so a part that
    // was not written, or not restored later, cannot pass unnoticed.
    edit += hex("02 A0 37 4E 20");
    QCOMPARE(client->exchange(frameOf(edit), 7), ackFrame(channel, 4));
    const QByteArray edited = device->body();
    QCOMPARE(quint8(edited[band1[0]]), quint8(1));
    QCOMPARE(quint8(edited[band1[1]]), quint8(2));
    QCOMPARE(quint8(edited[band1[2]]), quint8(0xA0));
    QCOMPARE(quint8(edited[band1[3]]), quint8(0x37));
    QCOMPARE(edited.mid(band1[4], 2), hex("4E 20"));

    // ...and a reset brings the factory bands back, bypass untouched, and
    // answers with the channel's data block.
    QByteArray reset;
    reset.append(char(channel)).append(char(0x10));
    // The size is given because the text contains a zero byte, at which a plain conversion from a
    // C string would stop.
    QByteArray head("\xBD\xA5\x00", 3);
    head.append(char(lengthByte)).append(char(channel)).append(char(0x10));
    const QByteArray expected = frameOf(QByteArray(reset) + block);
    // Ties the table's length byte to the block: four bytes of start and length, the payload, one
    // check byte. For music that is 4 + 37 + 1 = 42. If this fails, the row is inconsistent and
    // the emulator has not been asked yet.
    QCOMPARE(expected.size(), 4 + lengthByte + 1);
    QVERIFY(expected.startsWith(head));
    QCOMPARE(client->exchange(frameOf(reset), expected.size()).toHex(' '), expected.toHex(' '));
    // The emulator started from the factory body, so after the reset the bypass byte set by the
    // edit is the one difference left.
    QByteArray restored = DeviceEmulator::factoryBody();
    restored[band1[0]] = 1;
    QCOMPARE(device->body().toHex(' '), restored.toHex(' '));
}

void TestDeviceEmulator::factoryBody()
{
    const QByteArray f = DeviceEmulator::factoryBody();
    // Written as a number, so that a change of the emulator's own size constant is noticed here.
    QCOMPARE(f.size(), 276);
    QCOMPARE(f.left(4), hex("00 14 4E 20"));        // music cuts 20, 20000 Hz
    QCOMPARE(f.mid(105, 8), hex("00 14 46 50 00 14 4E 20")); // echo 20/18000, reverb 20/20000
    QCOMPARE(f.mid(243, 4), hex("00 14 01 90"));    // subwoofer 20/400 Hz
    // Levels and power-on levels are 0 and the three maxima 50 hex. Then come music input 1, the
    // lock byte at 273 open, and preset 1 in the last byte.
    QCOMPARE(f.mid(263, 13), hex("00 00 00 00 00 00 50 50 50 01 00 00 01"));
    // A newly opened emulator starts out with this body; the channel and equaliser tests build
    // their expectations on that.
    QCOMPARE(device->body(), f);
}

void TestDeviceEmulator::firmwareDownload_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("size");
    QTest::newRow("main image, one byte") << 1 << 1;
    // Exactly one full data frame; the next row spills a single byte into a second one.
    QTest::newRow("eeprom, 1024 bytes") << 2 << 1024;
    QTest::newRow("bottom, 1025 bytes") << 3 << 1025;
    // Needs 300 data frames. Number 255 is followed by 1, so the last data frame carries 45 and
    // the end frame 46.
    QTest::newRow("300 frames: numbers wrap after 255") << 1 << 300 * 1024 - 17;
    // No data frame at all: the end frame comes first, under number 1.
    QTest::newRow("empty image") << 1 << 0;
}

void TestDeviceEmulator::firmwareDownload()
{
    QFETCH(int, kind);
    QFETCH(int, size);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QByteArray image(size, '\0');
    // 31 times 1024 is a multiple of 256, so without the added chunk number all chunks would hold
    // the same bytes, and a chunk stored in another's place would go unnoticed.
    for (int i = 0; i < size; ++i)
        image[i] = char((i * 31 + i / 1024) & 0xFF);
    QFile file(dir.filePath("image.bin"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(image);
    file.close();
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray fromFile = file.readAll();

    QByteArray header("\xFE", 1);
    header.append(char(kind));
    // Compares start, length and payload without the check byte; firmwareRepeatsAndGaps() compares
    // whole header acknowledgements.
    QCOMPARE(client->exchange(frameOf(header), 7).left(6), frameOf(header).left(6));

    // Numbered data frames of up to 1024 bytes, then the empty end frame.
    int number = 1;
    QVector<int> numbers;
    // The bound includes the size itself, because at that position the chunk is empty and becomes
    // the end frame. With 1025 bytes the turns start at 0, 1024 and 1025.
    for (int at = 0; at <= fromFile.size(); at += 1024) {
        const QByteArray chunk = at < fromFile.size() ? fromFile.mid(at, 1024) : QByteArray();
        QByteArray data("\xFF", 1);
        data.append(char(number));
        data += chunk;
        // The acknowledgement carries FF and the frame's number but none of its data, so it has 7
        // bytes whatever the chunk's size.
        QCOMPARE(client->exchange(frameOf(data), 7).toHex(' '), frameOf(data.left(2)).toHex(' '));
        numbers.append(number);
        // 0 is left out when the numbers wrap.
        number = number == 255 ? 1 : number + 1;
        if (chunk.isEmpty())
            break;
        if (at + 1024 >= fromFile.size())
            at = fromFile.size() - 1024; // the next turn sends the end frame
    }
    // Data frames rounded up, plus the end frame: 1025 bytes give 2 + 1, an empty image 0 + 1.
    QCOMPARE(numbers.size(), (size + 1023) / 1024 + 1);
    QVERIFY(!numbers.contains(0));
    QCOMPARE(device->firmwareKind(), kind);
    QVERIFY(device->firmwareComplete());
    QCOMPARE(device->firmwareImage().size(), fromFile.size());
    QVERIFY(device->firmwareImage() == fromFile);
}

void TestDeviceEmulator::firmwareRepeatsAndGaps()
{
    // Data before any header is not a download.
    expectSilence(frameOf(hex("FF 01 10")));

    // The header is echoed whole and opens the download; from here on data frames are taken.
    QCOMPARE(client->exchange(frameOf(hex("FE 02")), 7), frameOf(hex("FE 02")));
    // Numbers start at 1: a frame 0 is out of turn, not a repeat of anything.
    expectSilence(frameOf(hex("FF 00 99")));
    QCOMPARE(client->exchange(frameOf(hex("FF 01 AA BB")), 7), frameOf(hex("FF 01")));
    // A repeat of a frame whose acknowledgement was lost: acknowledged, kept once.
    QCOMPARE(client->exchange(frameOf(hex("FF 01 AA BB")), 7), frameOf(hex("FF 01")));
    // New bytes under the number just taken are no repeat: the sender forgot
    // to count on.
    expectSilence(frameOf(hex("FF 01 CC")));
    // A frame out of turn gets no answer.
    expectSilence(frameOf(hex("FF 03 CC")));
    QCOMPARE(client->exchange(frameOf(hex("FF 02 CC")), 7), frameOf(hex("FF 02")));
    // All the data has arrived, but it is the empty frame under the next number that completes the
    // image.
    QVERIFY(!device->firmwareComplete());
    QCOMPARE(client->exchange(frameOf(hex("FF 03")), 7), frameOf(hex("FF 03")));
    QVERIFY(device->firmwareComplete());
    // AA BB appears once although it was sent twice, and neither refused CC frame has left a byte
    // behind.
    QCOMPARE(device->firmwareImage(), hex("AA BB CC"));
    // After the end nothing more is taken in; a new header starts over.
    expectSilence(frameOf(hex("FF 04 DD")));
    // The new header changes the kind from 2 to 1 and drops both the finished image and its
    // completed state.
    QCOMPARE(client->exchange(frameOf(hex("FE 01")), 7), frameOf(hex("FE 01")));
    QCOMPARE(device->firmwareKind(), 1);
    QVERIFY(device->firmwareImage().isEmpty());
    QVERIFY(!device->firmwareComplete());
}

void TestDeviceEmulator::reassembly_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Cuts are positions counted from the start of all the bytes, not slice lengths, and must
    // rise. An empty list sends everything in one write.
    QTest::addColumn<QVector<int>>("cuts"); // the bytes go out in these slices
    QTest::addColumn<QByteArray>("answers");

    const QByteArray shake = hex("BD A5 00 03 06 01 7F 79");
    const QByteArray shakeAck = hex("BD A5 00 02 06 01 F8");
    QTest::newRow("after the first start byte") << shake << QVector<int>{1} << shakeAck;
    QTest::newRow("inside the length") << shake << QVector<int>{3} << shakeAck;
    QTest::newRow("before the check byte") << shake << QVector<int>{7} << shakeAck;
    QTest::newRow("byte by byte") << shake << QVector<int>{1, 2, 3, 4, 5, 6, 7} << shakeAck;
    QTest::newRow("two frames in one write") << shake + heartbeat << QVector<int>{} << shakeAck + heartbeat;
    // The first frame has 8 bytes, so a cut at 10 leaves the start bytes of the second waiting
    // alone for the rest.
    QTest::newRow("second frame split") << shake + heartbeat << QVector<int>{10} << shakeAck + heartbeat;
    // The noise ends in a BD that is cut off from what follows, and the real frame then begins
    // with another BD. The emulator must drop the first and still take the second as a start.
    QTest::newRow("noise before a frame") << hex("00 BD 11 A5 BD") + shake << QVector<int>{5}
                                          << shakeAck;
    // FF FF announces 65535 bytes that do not come. The heartbeat right behind must still be
    // found, and not be held back as part of that payload.
    QTest::newRow("false start with a huge length") << hex("BD A5 FF FF") + heartbeat << QVector<int>{2}
                                                    << heartbeat;
    QTest::newRow("false start with length 0") << hex("BD A5 00 00") + heartbeat << QVector<int>{}
                                               << heartbeat;
    const QByteArray dumpRequest = hex("BD A5 00 02 06 02 F7");
    QTest::newRow("dump request split") << dumpRequest << QVector<int>{4}
                                        << frameOf(hex("06 02") + DeviceEmulator::factoryBody());
}

void TestDeviceEmulator::reassembly()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QVector<int>, cuts);
    QFETCH(QByteArray, answers);

    int from = 0;
    for (int cut : cuts) {
        // Sends the part between the previous cut and this one; the loop leaves the rest, or
        // everything when there are no cuts, to the send after it.
        client->send(bytes.mid(from, cut - from));
        QTest::qWait(20); // let the emulator read the slice on its own
        from = cut;
    }
    client->send(bytes.mid(from));
    QCOMPARE(client->take(answers.size()).toHex(' '), answers.toHex(' '));
    // Noise and false starts must not draw an answer of their own.
    QCOMPARE(client->takeAll().toHex(' '), QByteArray());
}

void TestDeviceEmulator::badCheckIsNotAnswered()
{
    // The sum of 06 01 7F calls for 79, so the last byte is off by one.
    const QByteArray spoilt = hex("BD A5 00 03 06 01 7F 78");
    expectSilence(spoilt);
    QCOMPARE(device->badCheckCount(), 1);
    // The spoilt frame and the heartbeat that expectSilence() sends after it: frames with a bad
    // check are counted and kept as well.
    QCOMPARE(device->receivedCount(), 2);
    QCOMPARE(device->receivedFrames().first(), spoilt);
    // A spoilt frame that hides the start of the next one loses only itself.
    client->send(hex("BD A5 00 05 06") + heartbeat);
    // Length 5 makes 06 BD A5 00 01 the payload and FA its check byte, where 96 would be right.
    // The search has to go on inside these bytes, as the heartbeat began there; skipping the whole
    // spoilt frame would lose it.
    QCOMPARE(client->take(heartbeat.size()), heartbeat);
}

void TestDeviceEmulator::faultDelay()
{
    device->setAnswerDelay(300);
    QElapsedTimer t;
    t.start();
    QCOMPARE(client->exchange(heartbeat, heartbeat.size()), heartbeat);
    // Ten milliseconds of slack for timer rounding; an answer without delay would come far below
    // this.
    QVERIFY2(t.elapsed() >= 290, qPrintable(QString::number(t.elapsed())));
    // Answers keep their order behind the delay.
    client->send(hex("BD A5 00 03 06 01 7F 79") + heartbeat);
    // Seven bytes of acknowledgement and then six of heartbeat, in the order of the requests.
    QCOMPARE(client->take(13), hex("BD A5 00 02 06 01 F8") + heartbeat);
}

void TestDeviceEmulator::faultSilentFor()
{
    device->setSilentFor(2);
    client->send(frameOf(hex("01 01 10")));
    client->send(frameOf(hex("01 01 20")));
    QCOMPARE(client->exchange(frameOf(hex("01 01 30")), 7), ackFrame(1, 1));
    // The three acknowledgements would look alike, so the exchange alone cannot tell which request
    // was answered. Nothing left over means that just one answer came.
    QCOMPARE(client->takeAll(), QByteArray());
    // Frames met with silence still count as received.
    QCOMPARE(device->receivedCount(), 3);
    // Unheard frames change nothing: only the third level landed.
    QCOMPARE(quint8(device->body()[263]), quint8(0x30));
}

void TestDeviceEmulator::faultShapesAnswer_data()
{
    QTest::addColumn<QByteArray>("garbage");
    QTest::addColumn<bool>("wrongCheck");
    QTest::addColumn<bool>("twice");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray ack = hex("BD A5 00 02 06 01 F8");
    // The wrong check byte is the complement of the right one, F8 turned into 07.
    QTest::newRow("wrong check byte") << QByteArray() << true << false << hex("BD A5 00 02 06 01 07");
    QTest::newRow("garbage before") << hex("00 BD 13") << false << false << hex("00 BD 13") + ack;
    QTest::newRow("twice") << QByteArray() << false << true << ack + ack;
    // With all three switches on, the garbage and the wrong check byte appear in both copies, not
    // in the first alone.
    QTest::newRow("all three") << hex("55") << true << true
                               << hex("55 BD A5 00 02 06 01 07 55 BD A5 00 02 06 01 07");
}

void TestDeviceEmulator::faultShapesAnswer()
{
    QFETCH(QByteArray, garbage);
    QFETCH(bool, wrongCheck);
    QFETCH(bool, twice);
    QFETCH(QByteArray, expected);

    device->setGarbagePrefix(garbage);
    device->setWrongCheck(wrongCheck);
    device->setAnswerTwice(twice);
    QCOMPARE(client->exchange(hex("BD A5 00 03 06 01 7F 79"), expected.size()).toHex(' '),
             expected.toHex(' '));
    // The second copy is a write of its own, with its own entry in the list.
    QCOMPARE(device->writtenAnswers().size(), twice ? 2 : 1);

    device->clearFaults();
    // One plain heartbeat with nothing after it shows that all three switches are off again.
    QCOMPARE(client->exchange(heartbeat, heartbeat.size()), heartbeat);
    QCOMPARE(client->takeAll(), QByteArray());
}

void TestDeviceEmulator::faultSplitAnswer()
{
    // The first 3 bytes go out at once and the rest 200 ms later.
    device->setSplitAnswer(3, 200);
    // The spy has to exist before the request is sent, or it could miss the first part.
    QSignalSpy written(device.get(), &DeviceEmulator::answerWritten);
    client->send(frameOf(hex("06 02")));
    QVERIFY(written.wait(5000));
    // The third byte is the high byte of the length 278, which is 01 16.
    QCOMPARE(written.first().first().toByteArray(), hex("BD A5 01"));
    const QByteArray dump = frameOf(hex("06 02") + DeviceEmulator::factoryBody());
    QCOMPARE(client->take(dump.size()).toHex(' '), dump.toHex(' '));
    // The signal comes once for each part written, so one split answer gives two.
    QCOMPARE(written.size(), 2);
    QCOMPARE(written.at(1).first().toByteArray(), dump.mid(3));
}

// A repeat comes a while after its answer and holds none of the answers
// behind it back, nor cuts into one that goes out in two parts.
void TestDeviceEmulator::faultRepeatLater()
{
    const QByteArray handshakeAck = hex("BD A5 00 02 06 01 F8");
    // Equal bounds make the wait a fixed 400 ms.
    device->setRepeatLater(400, 400);
    QElapsedTimer t;
    t.start();
    QCOMPARE(client->exchange(heartbeat, heartbeat.size()), heartbeat);
    QVERIFY2(t.elapsed() < 350, qPrintable(QString::number(t.elapsed())));
    QCOMPARE(client->exchange(hex("BD A5 00 03 06 01 7F 79"), handshakeAck.size()), handshakeAck);
    // The heartbeat's repeat is still to come at this point, so the handshake's answer cannot have
    // waited for it.
    QVERIFY2(t.elapsed() < 350, qPrintable(QString::number(t.elapsed())));
    // The first repeat falls due while the dump's second part waits.
    device->setSplitAnswer(3, 500);
    client->send(frameOf(hex("06 02")));
    const QByteArray dump = frameOf(hex("06 02") + DeviceEmulator::factoryBody());
    QCOMPARE(client->take(dump.size()).toHex(' '), dump.toHex(' '));
    // Both repeats fell due at about 400 ms, between the dump's two parts. They come after the
    // second part, in their original order, which the time check below confirms: the second part
    // was held for 500 ms.
    QCOMPARE(client->take(heartbeat.size() + handshakeAck.size()).toHex(' '),
             (heartbeat + handshakeAck).toHex(' '));
    QVERIFY2(t.elapsed() >= 490, qPrintable(QString::number(t.elapsed())));
    QCOMPARE(client->take(dump.size()).toHex(' '), dump.toHex(' '));

    // Drawn between the bounds.
    device->clearFaults();
    device->setRepeatLater(100, 600, 7);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(client->exchange(heartbeat, heartbeat.size()), heartbeat);
        // Restarted once the answer is in, so the clock measures the gap up to its repeat. The
        // limits allow some slack around 100 and 600 ms.
        t.restart();
        QCOMPARE(client->take(heartbeat.size(), 2000), heartbeat);
        QVERIFY2(t.elapsed() >= 90 && t.elapsed() <= 700, qPrintable(QString::number(t.elapsed())));
    }
    device->clearFaults();
    QCOMPARE(client->exchange(heartbeat, heartbeat.size()), heartbeat);
    // Longer than the upper bound of 600 ms, so a repeat still planned would have arrived by now.
    QTest::qWait(700);
    QCOMPARE(client->takeAll(), QByteArray());
}

void TestDeviceEmulator::unplugErrorsTheClient()
{
    QSignalSpy pulled(device.get(), &DeviceEmulator::unplugged);
    device->unplug();
    // Checked without turning the event loop: unplug() reports the pull before it returns.
    QCOMPARE(pulled.size(), 1);
    QVERIFY(!device->isOpen());
    // The client learns of the loss through its event loop, hence the wait. Either error kind is
    // accepted.
    QTRY_VERIFY_WITH_TIMEOUT(client->port.error() == QSerialPort::ResourceError
                                 || client->port.error() == QSerialPort::ReadError,
                             5000);
    device->unplug(); // a second pull does nothing
    QCOMPARE(pulled.size(), 1);
}

void TestDeviceEmulator::unplugAfterFrames()
{
    device->setUnplugAfter(2);
    QSignalSpy pulled(device.get(), &DeviceEmulator::unplugged);
    // The first of the two frames is answered as usual; the pull comes with the second, which is
    // counted but gets no answer.
    QCOMPARE(client->exchange(heartbeat, heartbeat.size()), heartbeat);
    client->send(heartbeat);
    QVERIFY(pulled.wait(5000));
    QCOMPARE(device->receivedCount(), 2);
    QCOMPARE(client->takeAll(), QByteArray());
}

void TestDeviceEmulator::lineGoesWithItsLink_data()
{
    QTest::addColumn<QString>("end");
    QTest::newRow("plug pulled") << "unplug";
    QTest::newRow("emulator ended") << "destroy";
    QTest::newRow("line opened again") << "reopen";
}

// A client reaches the line only through a link of the emulator's own,
// which goes with the line: the number the system gave it goes to the next
// line anybody asks for, and an open by the old name must not reach that one.
void TestDeviceEmulator::lineGoesWithItsLink()
{
    QFETCH(QString, end);
    const QString path = device->slavePath();
    const QFileInfo link(path);
    QVERIFY2(link.isSymLink(), qPrintable(path));
    QVERIFY2(link.symLinkTarget().startsWith(QLatin1String("/dev/pts/")),
             qPrintable(link.symLinkTarget()));
    // A second line held open at the same time, to show that each emulator keeps its link in a
    // directory of its own. Losing one line then cannot take the other's link away.
    DeviceEmulator other;
    QVERIFY2(other.open(), qPrintable(other.errorString()));
    QVERIFY(QFileInfo(other.slavePath()).absolutePath() != link.absolutePath());

    if (end == QLatin1String("unplug")) {
        device->unplug();
    } else if (end == QLatin1String("destroy")) {
        device.reset();
        // Destroying the emulator removes the link's directory too, not just the link.
        QVERIFY(!QFileInfo::exists(link.absolutePath()));
    } else {
        // Opening a device that is already open gives it a new line under a new path, and that
        // line must serve at once.
        QVERIFY2(device->open(), qPrintable(device->errorString()));
        QVERIFY(device->slavePath() != path);
        EmulatorClient again;
        QVERIFY(again.open(device->slavePath()));
        QCOMPARE(again.exchange(heartbeat, heartbeat.size()), heartbeat);
    }
    // Both checks are needed: exists() follows a link, so it would also be false for a link left
    // behind that points nowhere.
    QVERIFY(!QFileInfo(path).isSymLink());
    QVERIFY(!QFileInfo::exists(path));
    client->close(); // as the program closes a port that failed

    // The freed number most likely goes to this line, but to any line it
    // may: a late open by the old name finds nothing and says so.
    DeviceEmulator next;
    // Opened before the late attempt, so that there is a new line which may have been given the
    // freed number.
    QVERIFY2(next.open(), qPrintable(next.errorString()));
    EmulatorClient late;
    QVERIFY(!late.open(path));
    QCOMPARE(late.port.error(), QSerialPort::DeviceNotFoundError);
}

void TestDeviceEmulator::unreadAnswersAreLostOnClose_data()
{
    QTest::addColumn<int>("delayMs");
    QTest::newRow("answer waiting unread") << 0;
    QTest::newRow("answer written after the close") << 200;
}

// As on a real port: what the client did not read before closing, or what
// came while it was closed, is not there when it opens the line again.
void TestDeviceEmulator::unreadAnswersAreLostOnClose()
{
    QFETCH(int, delayMs);
    device->setAnswerDelay(delayMs);
    QSignalSpy written(device.get(), &DeviceEmulator::answerWritten);
    client->send(frameOf(hex("06 02")));
    // Without a delay the answer has to be on the line before the client closes, otherwise this
    // row would test the same case as the other.
    if (delayMs == 0)
        QVERIFY(written.wait(5000));
    // The request must have been read before the close. The client is not asked for bytes here,
    // since what it takes into its own buffer would outlive close().
    QTRY_COMPARE_WITH_TIMEOUT(device->receivedCount(), 1, 5000);
    client->close();
    // The answer is written while no client has the line open.
    if (delayMs > 0)
        QVERIFY(written.wait(5000));

    device->clearFaults();
    QVERIFY(client->open(device->slavePath()));
    // The dump would arrive ahead of the heartbeat if any of it had survived.
    QCOMPARE(client->exchange(heartbeat, heartbeat.size()).toHex(' '), heartbeat.toHex(' '));
    QCOMPARE(client->takeAll(), QByteArray());
}

// Each opening of the line by a client begins a session of its own, so a
// test can tell what a port heard before its handshake.
void TestDeviceEmulator::framesBySession()
{
    client->send(heartbeat);
    // The frame must be heard before the close, so that it belongs to the first session.
    QTRY_COMPARE_WITH_TIMEOUT(device->receivedCount(), 1, 5000);
    client->close();
    QVERIFY(client->open(device->slavePath()));
    const QByteArray handshake = frameOf(hex("06 01 7F"));
    client->send(handshake);
    client->send(heartbeat);
    // The count runs on across sessions: one frame from the first and two from the second.
    QTRY_COMPARE_WITH_TIMEOUT(device->receivedCount(), 3, 5000);
    const QList<QList<QByteArray>> sessions = device->sessions();
    QCOMPARE(sessions.size(), 2);
    QCOMPARE(sessions.at(0), QList<QByteArray>{heartbeat});
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(sessions.at(1), (QList<QByteArray>{handshake, heartbeat}));
}

void TestDeviceEmulator::noiseWhileAClientHasTheLine()
{
    const QByteArray noise = hex("55 AA BD A5 00");
    // Five bytes every 20 ms. They end like the beginning of a frame, so a reader on the client's
    // side cannot drop them by looking for start bytes alone.
    device->setNoise(noise, 20);
    QByteArray got = client->take(3 * noise.size(), 5000);
    QCOMPARE(got, noise.repeated(3));
    // Answers still come, between the noise.
    client->send(heartbeat);
    // Noise is not entered in the list of answers, so a size of 1 means the heartbeat was
    // answered.
    QTRY_VERIFY_WITH_TIMEOUT(device->writtenAnswers().size() == 1, 5000);
    device->clearFaults();
    // Lets bytes already under way arrive, so that they can be thrown away before the silence is
    // checked. The second wait spans five noise periods.
    QTest::qWait(100);
    client->takeAll();
    QTest::qWait(100);
    QCOMPARE(client->takeAll(), QByteArray());
    QCOMPARE(device->writtenAnswers(), QList<QByteArray>{heartbeat});
}

void TestDeviceEmulator::programPrintsPathAndServes()
{
    QProcess program;
    // The path of the built emulator program comes from the build as a text macro. This test talks
    // to that separate process and leaves the emulator made by init() idle.
    program.start(QStringLiteral(EMULATOR_PROGRAM), QStringList());
    QVERIFY(program.waitForStarted(10000));
    // Waits for a whole line, as a path read in part would name nothing.
    QTRY_VERIFY_WITH_TIMEOUT(program.canReadLine(), 10000);
    const QString path = QString::fromLocal8Bit(program.readLine()).trimmed();
    QVERIFY2(QFileInfo(path).isSymLink(), qPrintable(path));

    EmulatorClient remote;
    QVERIFY(remote.open(path));
    QCOMPARE(remote.exchange(hex("BD A5 00 03 06 01 7F 79"), 7), hex("BD A5 00 02 06 01 F8"));
    remote.close();

    program.terminate(); // SIGTERM: a clean exit
    QVERIFY(program.waitForFinished(10000));
    // A process killed by the signal would count as crashed, so the program has to catch SIGTERM
    // and leave by itself.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY(!QFileInfo(path).isSymLink()); // gone with the line
}

// Starts a core application without a display; its event loop is what the serial port, the timers
// and the waits run on.
QTEST_GUILESS_MAIN(TestDeviceEmulator)
#include "tst_DeviceEmulator.moc"
