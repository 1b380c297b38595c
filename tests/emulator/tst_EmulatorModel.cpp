// The emulator against the program's own model: frames built by
// AllData::buildFrame get the answers the program's reply heads expect, the
// reply checker cuts them out, and after any run of edits the device's body
// equals AllData::modelToBytes() of the program's block.

#include "AllData.h"
#include "DeviceEmulator.h"
#include "EmulatorClient.h"

#include <QRandomGenerator>
#include <QTest>

#include <cstring>
#include <functional>
#include <memory>

namespace {

// Returns a reference into the shared static block, so an edit through it changes the very data
// that the next buildFrame() or modelToBytes() reads. The index is not checked here.
ChannelParam &record(int r)
{
    return AllData::params.channels[r];
}

// "offset 241: 64 != 65" for the first bytes where two bodies differ.
QByteArray firstDifferences(const QByteArray &device, const QByteArray &program)
{
    // Unequal sizes are reported alone, which also keeps the loop below within both arrays.
    if (device.size() != program.size())
        return "sizes " + QByteArray::number(device.size()) + " and " + QByteArray::number(program.size());
    QByteArray text;
    int shown = 0;
    for (int i = 0; i < device.size() && shown < 8; ++i) {
        if (device[i] == program[i])
            continue;
        // Offsets print in decimal and values in hex, so bytes 64 and 65 show as 40 and 41. The
        // quint8 casts keep bytes above 0x7F from being taken as negative.
        text += "offset " + QByteArray::number(i) + ": device " + QByteArray::number(quint8(device[i]), 16)
                + " program " + QByteArray::number(quint8(program[i]), 16) + "; ";
        ++shown;
    }
    return text;
}

// One kind of page edit: it changes the block as a page would and names the
// command the page then sends.
struct Edit
{
    int type;
    int code;
    // Must run before the frame is built, since it writes the new value into the block. It draws
    // from the caller's generator alone, so one seed replays the same run.
    std::function<int(QRandomGenerator &)> apply; // returns the index argument
};

int level(QRandomGenerator &g) { return g.bounded(81); }
// Yields 20 to 20000 inclusive, because bounded() excludes its limit: 20 + 19980 is the top.
int hz(QRandomGenerator &g) { return 20 + g.bounded(19981); }

// The record is given apart from the type because they need not go together: command (4,5) changes
// centreSend in record 0. The -1 returned means that the command has no index.
Edit byteEdit(int type, int code, int rec, uint8_t ChannelParam::*field,
              std::function<int(QRandomGenerator &)> value = level)
{
    return {type, code, [=](QRandomGenerator &g) {
                record(rec).*field = uint8_t(value(g));
                return -1;
            }};
}

Edit wordEdit(int type, int code, int rec, int32_t ChannelParam::*field)
{
    return {type, code, [=](QRandomGenerator &g) {
                record(rec).*field = hz(g);
                return -1;
            }};
}

// A band change (sometimes only the bypass switch, sent with band 0).
Edit bandEdit(int type, int rec, int bands)
{
    return {type, 4, [=](QRandomGenerator &g) {
                if (g.bounded(8) == 0) {
                    record(rec).eqSwitch = uint8_t(g.bounded(2));
                    return 0;
                }
                const int band = g.bounded(bands);
                // The effect equaliser is split over two records: bands 0 to 2 are entries 0 to 2
                // of record 2, bands 3 to 5 are entries 0 to 2 of record 5. Band 4 thus edits
                // record 5, entry 1.
                ChannelParam &c = (type == 3 && band >= 3) ? record(5) : record(rec);
                const int entry = (type == 3 && band >= 3) ? band - 3 : band;
                c.bandGain[entry] = uint8_t(g.bounded(181));
                c.bandQ[entry] = uint8_t(4 + g.bounded(197));
                c.bandType[entry] = uint8_t(g.bounded(3));
                c.bandFreq[entry] = hz(g);
                // The command takes the band number, not the entry within the record; for type 3
                // the two differ from band 3 on.
                return band;
            }};
}

// Both row limits are inclusive, hence the + 1: rows 9 to 21 draw from bounded(13). The row is
// turned into its byte position by effectRowByte(), and the command itself carries no row index.
Edit rowsEdit(int code, int firstRow, int lastRow)
{
    return {3, code, [=](QRandomGenerator &g) {
                const int row = firstRow + g.bounded(lastRow - firstRow + 1);
                record(2).effectParams[AllData::effectRowByte(row)] = uint8_t(g.bounded(128));
                return -1;
            }};
}

// The random test picks from this table with equal chance for each entry. Adding, removing or
// moving an entry changes what a given seed produces.
QVector<Edit> pageEdits()
{
    using C = ChannelParam;
    auto onOff = [](QRandomGenerator &g) { return g.bounded(2); };
    // The mute bytes take just the two values 0 and 127, unlike the 0 and 1 of the other switches.
    auto mute = [](QRandomGenerator &g) { return g.bounded(2) * 127; };
    return {
        byteEdit(1, 1, 0, &C::volume), byteEdit(1, 2, 0, &C::powerOnVolume),
        byteEdit(1, 3, 0, &C::maxVolume), wordEdit(1, 5, 0, &C::lowCut), wordEdit(1, 6, 0, &C::highCut),
        byteEdit(1, 8, 0, &C::inputGain, [](QRandomGenerator &g) { return g.bounded(8); }),
        byteEdit(1, 9, 0, &C::phase, onOff),
        byteEdit(1, 17, 0, &C::inputSelect, [](QRandomGenerator &g) { return 1 + g.bounded(7); }),
        bandEdit(1, 0, 7),

        byteEdit(2, 1, 1, &C::volume), byteEdit(2, 2, 1, &C::powerOnVolume),
        byteEdit(2, 3, 1, &C::maxVolume), wordEdit(2, 5, 1, &C::lowCut), wordEdit(2, 6, 1, &C::highCut),
        byteEdit(2, 7, 1, &C::fbeMode, [](QRandomGenerator &g) { return g.bounded(4); }),
        byteEdit(2, 9, 1, &C::phase, onOff), bandEdit(2, 1, 7),

        byteEdit(3, 1, 2, &C::volume), byteEdit(3, 2, 2, &C::powerOnVolume),
        byteEdit(3, 3, 2, &C::maxVolume), wordEdit(3, 5, 2, &C::lowCut2), wordEdit(3, 6, 2, &C::highCut2),
        wordEdit(3, 7, 2, &C::lowCut), wordEdit(3, 8, 2, &C::highCut), rowsEdit(33, 0, 8),
        rowsEdit(34, 9, 21), bandEdit(3, 2, 6),

        byteEdit(4, 1, 3, &C::volume), byteEdit(4, 5, 0, &C::centreSend), byteEdit(4, 6, 1, &C::centreSend),
        byteEdit(4, 7, 2, &C::centreSend), byteEdit(4, 9, 3, &C::phase, onOff), bandEdit(4, 3, 5),

        byteEdit(5, 1, 4, &C::volume), byteEdit(5, 2, 4, &C::micVolume), wordEdit(5, 5, 4, &C::lowCut),
        wordEdit(5, 6, 4, &C::highCut),
        {5, 8, [](QRandomGenerator &g) { record(4).delay = uint16_t(g.bounded(101)); return -1; }},
        byteEdit(5, 9, 4, &C::phase, onOff), bandEdit(5, 4, 3),

        byteEdit(7, 1, 6, &C::volume), byteEdit(7, 5, 6, &C::surroundMusicSend),
        byteEdit(7, 6, 6, &C::surroundMicSend), byteEdit(7, 7, 6, &C::surroundEffectSend),
        byteEdit(7, 9, 6, &C::phase, onOff), bandEdit(7, 6, 5),

        byteEdit(8, 1, 7, &C::mainVolume), byteEdit(8, 2, 7, &C::leftMute, mute),
        byteEdit(8, 3, 7, &C::rightMute, mute), byteEdit(8, 5, 7, &C::mainMusicSend),
        byteEdit(8, 6, 7, &C::mainMicSend), byteEdit(8, 7, 7, &C::mainEffectSend),
        byteEdit(8, 9, 7, &C::phase, onOff), bandEdit(8, 7, 5),
    };
}

} // namespace

class TestEmulatorModel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void factoryMatchesStartUpDefaults();
    void programFramesAreAnswered_data();
    void programFramesAreAnswered();
    void dumpLoadsIntoTheModel();
    void loadedFileLeavesBothSidesAlike_data();
    void loadedFileLeavesBothSidesAlike();
    void thousandRandomEdits();

private:
    // Sends the program's frame and feeds what comes back to the program's
    // reply checker until it accepts; the answer it cut out, or empty.
    QByteArray answerOf(const SendPack &pack);

    // Declared before the client so that, even without cleanup(), the client is destroyed first
    // and the device outlives it.
    std::unique_ptr<DeviceEmulator> device;
    std::unique_ptr<EmulatorClient> client;
};

void TestEmulatorModel::init()
{
    // The block is static and outlives each test function, so it is zeroed before the defaults go
    // in; no earlier edit can leak into this run.
    std::memset(&AllData::params, 0, sizeof AllData::params);
    AllData::initDefaultData();
    device = std::make_unique<DeviceEmulator>();
    QVERIFY2(device->open(), qPrintable(device->errorString()));
    client = std::make_unique<EmulatorClient>();
    // The device has to be open by now, as its slave path is what the client connects to.
    QVERIFY2(client->open(device->slavePath()), qPrintable(client->port.errorString()));
}

void TestEmulatorModel::cleanup()
{
    client.reset();
    device.reset();
}

QByteArray TestEmulatorModel::answerOf(const SendPack &pack)
{
    client->send(pack.frame);
    QByteArray buffer;
    QByteArray answer;
    QByteArray check;
    // The checker drops a buffer that does not hold the whole head yet, so
    // it is first called once the head's length has come.
    buffer = client->take(pack.replyHead.size());
    // Polls in 2 ms steps, up to 2500 times. New bytes are added to what the checker left in the
    // buffer, so an answer that arrives in pieces is still put together. An empty result means
    // that nothing was accepted in that time.
    for (int waited = 0; waited < 5000; waited += 2) {
        if (!buffer.isEmpty() && AllData::takeFrame(pack.replyHead, buffer, answer, check))
            return answer;
        // Waiting this way keeps the event loop running, which a plain sleep would not.
        QTest::qWait(2);
        buffer += client->takeAll();
    }
    return {};
}

void TestEmulatorModel::factoryMatchesStartUpDefaults()
{
    QByteArray program = AllData::modelToBytes();
    QCOMPARE(quint8(program[275]), quint8(0)); // the program starts with no preset
    // Byte 275 holds the current preset and is the one expected difference; it is levelled here so
    // that the rest must match exactly.
    program[275] = 1;                           // the device with preset 1
    QVERIFY2(program == DeviceEmulator::factoryBody(),
             firstDifferences(DeviceEmulator::factoryBody(), program).constData());
}

void TestEmulatorModel::programFramesAreAnswered_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("answerStart");
    // Sizes count type, code, data and check byte, without the four bytes in front. A full dump is
    // 2 + 276 + 1 = 279.
    QTest::addColumn<int>("answerSize");

    QTest::newRow("handshake") << 6 << 1 << 127 << QByteArray("\x06\x01", 2) << 3;
    QTest::newRow("disconnection notice") << 6 << 1 << 0 << QByteArray("\x06\x01", 2) << 3;
    QTest::newRow("read everything") << 6 << 2 << -1 << QByteArray("\x06\x02", 2) << 279;
    QTest::newRow("recall") << 6 << 3 << -1 << QByteArray("\x06\x03", 2) << 279;
    QTest::newRow("store 7") << 6 << 4 << 7 << QByteArray("\x06\x04", 2) << 3;
    QTest::newRow("push a file") << 6 << 5 << -1 << QByteArray("\x06\x05", 2) << 3;
    QTest::newRow("factory reset") << 6 << 6 << -1 << QByteArray("\x06\x06", 2) << 3;
    QTest::newRow("lock") << 6 << 7 << -1 << QByteArray("\x06\x07", 2) << 3;
    // This payload is the single byte FA, so the 05 after it is already the check byte: the
    // inverted sum of FA.
    QTest::newRow("heartbeat") << 250 << -1 << -1 << QByteArray("\xFA\x05", 2) << 2;
    const struct { const char *name; int type; int bands; } equalisers[] = {
        {"music", 1, 7}, {"microphone", 2, 7}, {"effect", 3, 6}, {"centre", 4, 5},
        {"subwoofer", 5, 3}, {"surround", 7, 5}, {"main output", 8, 5}};
    for (const auto &e : equalisers) {
        QByteArray start;
        start.append(char(e.type)).append(char(0x10));
        // A reset returns five bytes for each band: 2 + 5 * 7 + 1 = 38 for music, 18 for the three
        // bands of the subwoofer.
        QTest::addRow("%s equaliser reset", e.name) << e.type << 16 << -1 << start << 2 + 5 * e.bands + 1;
        QByteArray ack;
        ack.append(char(e.type)).append(char(4));
        QTest::addRow("%s last band", e.name) << e.type << 4 << e.bands - 1 << ack << 3;
    }
}

void TestEmulatorModel::programFramesAreAnswered()
{
    QFETCH(int, type);
    QFETCH(int, code);
    QFETCH(int, index);
    QFETCH(QByteArray, answerStart);
    QFETCH(int, answerSize);

    AllData::params.userMode = 2;
    // The lock row depends on this value: the device must report itself locked after the frame.
    AllData::params.panelLock = 1;
    AllData::fileBuffer = DeviceEmulator::factoryBody();
    // Makes the pushed file differ from the plain factory body, so that equality after the push
    // shows the bytes really arrived.
    AllData::fileBuffer[0] = char(0x77);

    const SendPack pack = AllData::buildFrame(type, code, index, -1);
    QVERIFY(!pack.frame.isEmpty());
    const QByteArray answer = answerOf(pack);
    QCOMPARE(answer.left(answerStart.size()).toHex(' '), answerStart.toHex(' '));
    QCOMPARE(answer.size(), answerSize);
    // The program's reply checker hands out the device's whole payload and its check byte.
    QCOMPARE(answer.toHex(' '), device->writtenAnswers().last().mid(4).toHex(' '));

    if (type == 6 && code == 5)
        QCOMPARE(device->body(), AllData::fileBuffer);
    if (type == 6 && code == 7)
        QVERIFY(device->isLocked());
    if (type == 6 && code == 4) { // slot 7 stored and now the current preset
        QCOMPARE(device->presetSlot(7), device->body());
        QCOMPARE(quint8(device->body()[275]), quint8(7));
    }
}

void TestEmulatorModel::dumpLoadsIntoTheModel()
{
    QByteArray body(DeviceEmulator::BodySize, '\0');
    // Multiplying by an odd number gives 256 neighbouring offsets distinct values, so swapped or
    // shifted bytes show up. Offset 0 holds 5, offset 1 holds 18, and offset 20 wraps from 265 to
    // 9.
    for (int i = 0; i < body.size(); ++i)
        body[i] = char((i * 13 + 5) & 0xFF);
    device->setBody(body);
    QByteArray answer = answerOf(AllData::buildFrame(6, 2, -1, -1));
    QCOMPARE(answer.size(), 279);
    // Drops type and code so that the body starts at offset 0. Of the 277 bytes left,
    // modelFromBytes() consumes 276.
    answer.remove(0, 2);
    AllData::modelFromBytes(answer);
    QCOMPARE(answer.size(), 1); // the check byte stays behind
    QVERIFY2(AllData::modelToBytes() == body, firstDifferences(body, AllData::modelToBytes()).constData());
}

// The program loads a preset file but keeps its master volumes, then pushes
// the file's bytes with its own volumes: afterwards the device holds what the
// program shows, whether it keeps its volumes on a push or takes it whole.
void TestEmulatorModel::loadedFileLeavesBothSidesAlike_data()
{
    QTest::addColumn<bool>("whole");
    QTest::newRow("volumes kept") << false;
    QTest::newRow("push taken whole") << true;
}

void TestEmulatorModel::loadedFileLeavesBothSidesAlike()
{
    QFETCH(bool, whole);
    device->setPushTakenWhole(whole);
    QByteArray before(DeviceEmulator::BodySize, '\0');
    QByteArray file(DeviceEmulator::BodySize, '\0');
    for (int i = 0; i < before.size(); ++i) {
        // The two patterns agree only at offsets 85 and 213, so nearly every byte shows whether it
        // came from the old body or the file.
        before[i] = char((i * 5 + 1) & 0xFF);
        file[i] = char((i * 11 + 3) & 0xFF);
    }
    device->setBody(before);
    // modelFromBytes() eats its argument, so it gets a copy; the same goes for the file below.
    QByteArray dump = before;
    AllData::modelFromBytes(dump);

    // The order matters: the volumes are saved before the file overwrites them, put back after it,
    // and only then is the block turned into the bytes to push.
    const QByteArray volumes = AllData::volumesToBytes();
    QByteArray copy = file;
    AllData::modelFromBytes(copy);
    AllData::volumesFromBytes(volumes);
    AllData::fileBuffer = AllData::modelToBytes();
    QCOMPARE(answerOf(AllData::buildFrame(6, 5, -1, -1)), QByteArray("\x06\x05\xF4", 3));

    const QByteArray program = AllData::modelToBytes();
    // Guards the test itself: if the kept volumes matched the file's, both push modes would pass
    // without showing anything.
    QVERIFY(program != file);
    QVERIFY2(device->body() == program, firstDifferences(device->body(), program).constData());
}

void TestEmulatorModel::thousandRandomEdits()
{
    // Both sides start from the same body: the device's factory values.
    QByteArray start = DeviceEmulator::factoryBody();
    // Needed because the program's own defaults differ from the device's in the preset byte.
    AllData::modelFromBytes(start);

    // Fixed so that a failure repeats; the number is printed with an unanswered edit.
    const quint32 seed = 20240611;
    QRandomGenerator random(seed);
    const QVector<Edit> edits = pageEdits();
    for (int n = 1; n <= 1000; ++n) {
        const Edit &edit = edits[random.bounded(edits.size())];
        const int index = edit.apply(random);
        const SendPack pack = AllData::buildFrame(edit.type, edit.code, index, -1);
        // Each edit waits for its answer before the next is made, so frames never overlap.
        const QByteArray answer = answerOf(pack);
        QVERIFY2(!answer.isEmpty(), qPrintable(QStringLiteral("edit %1 (%2,%3,%4) unanswered, seed %5")
                                                   .arg(n).arg(edit.type).arg(edit.code).arg(index).arg(seed)));
        // Comparing every hundredth edit narrows a mismatch to the last hundred. The second
        // condition covers the end if the count stops being a multiple of 100.
        if (n % 100 == 0 || n == 1000) {
            const QByteArray program = AllData::modelToBytes();
            QVERIFY2(device->body() == program,
                     qPrintable(QStringLiteral("after edit %1: ").arg(n)
                                + QString::fromLatin1(firstDifferences(device->body(), program))));
        }
    }
    // Holds because init() makes a new device and each edit sends exactly one frame.
    QCOMPARE(device->receivedCount(), 1000);
    QCOMPARE(device->badCheckCount(), 0);
}

QTEST_GUILESS_MAIN(TestEmulatorModel)
#include "tst_EmulatorModel.moc"
