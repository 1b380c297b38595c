/*
 * Builds the older device frames, maps codes to indexes and back, and packs or resets one channel
 * record. The frame builders start each frame with the same six-byte head and return it in a
 * SendPack with the leading bytes expected of the answer. Two of them call buildPayload and leave
 * the frame empty when it gives no bytes, though the reply head is filled even then. The two
 * record methods work directly on params and do nothing for a record number out of range.
 */
#include "AllData.h"

#include <algorithm>

namespace {

const QByteArray &legacyHead()
{
    static const QByteArray head = QByteArray(1, char(0xA5)) + QByteArray("k7204");
    return head;
}

// A missing payload byte counts as 0 rather than being read past the end.
char payloadByte(const QByteArray &payload, int i)
{
    return i < payload.size() ? payload.at(i) : '\0';
}

// The sum wraps at 256: bytes 200 and 100 give 44.
quint8 byteSum(const QByteArray &bytes)
{
    quint8 sum = 0;
    for (const char c : bytes)
        sum = static_cast<quint8>(sum + static_cast<quint8>(c));
    return sum;
}

// Low byte first, the reverse of FieldList's words: 472 is 0x01D8 and goes out as D8 01. Bits
// above the sixteenth are dropped.
void appendLittleWord(QByteArray &out, int value)
{
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>((value >> 8) & 0xFF));
}

} // namespace

// 0 stands both for an index outside 0..54 and for a slot that holds 0, so a caller cannot tell
// the two apart.
int AllData::indexToCode(int index)
{
    static const quint8 codes[55] = {
        0x01, 0xF1, 0xF7, 0x00, 0xFF, 0xF2, 0xF3, 0xF5, 0x30, 0xD0, 0x00, 0x00, 0x00, 0x02,
        0x21, 0x01, 0x00, 0x00, 0x00, 0x05, 0x04, 0x06, 0x00, 0x02, 0x00, 0x02, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x20, 0x00, 0x00, 0x00, 0x00,
        0x03, 0x01, 0x00, 0x00, 0x07, 0x0A, 0x0B, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03,
    };
    return (index >= 0 && index < 55) ? codes[index] : 0;
}

// Not the inverse of indexToCode: code 0x10 gives index 3, but index 3 gives code 0. A change to
// one table does not carry over to the other.
int AllData::codeToIndex(int code)
{
    static const struct { int code; int index; } pairs[] = {
        {0x01, 0}, {0xF1, 1}, {0xF7, 2}, {0x10, 3}, {0xFF, 4}, {0xF2, 5}, {0x09, 6},
        {0xF5, 7}, {0x30, 8}, {0xD0, 9}, {0x08, 11}, {0x02, 13}, {0x21, 14}, {0x04, 15},
        {0xF4, 20}, {0x06, 21}, {0x05, 23}, {0x20, 37}, {0x0A, 42}, {0x07, 46}, {0x1B, 51},
        {0xD1, 55},
    };
    for (const auto &p : pairs) {
        if (p.code == code)
            return p.index;
    }
    return -1;
}

SendPack AllData::buildLegacyFrame(int type, int code, int index, int extra)
{
    const QByteArray payload = buildPayload(type, code, index, extra);
    SendPack pack;
    if (!payload.isEmpty())
        pack.frame = legacyHead() + payload;
    pack.replyHead.append(char(0x35)).append(char(0x82));
    // The answer names the first two payload bytes in swapped order, byte 1 before byte 0.
    pack.replyHead.append(payloadByte(payload, 1)).append(payloadByte(payload, 0));
    return pack;
}

SendPack AllData::buildLegacyQuery(int n)
{
    SendPack pack;
    pack.frame = legacyHead();
    pack.frame.append(char(5)).append(char(0)).append(char(0)).append(char(0x10))
        .append(static_cast<char>(n & 0xFF)).append(char(0x08));
    // Only the low byte of n travels, in the frame and in the reply head alike: 258 is sent as 2.
    pack.replyHead.append(char(0x10)).append(static_cast<char>(n & 0xFF));
    return pack;
}

SendPack AllData::buildLegacySumFrame(int type, int code, int index, int extra)
{
    const QByteArray payload = buildPayload(type, code, index, extra);
    const char sum = static_cast<char>(byteSum(payload));
    SendPack pack;
    if (!payload.isEmpty())
        pack.frame = legacyHead() + QByteArray(1, sum);
    pack.replyHead.append(char(0x35)).append(char(0x82));
    pack.replyHead.append(payloadByte(payload, 0)).append(sum);
    return pack;
}

QByteArray AllData::channelToBytes(int record)
{
    if (record < 0 || record >= kChannelRecords)
        return {};
    const ChannelParam &c = params.channels[record];
    QByteArray out;
    // 4 single bytes, 4 for the cuts, 2 cut types, 15 gains, 15 Qs, 30 for frequencies, 15 band
    // types and 8 closing bytes make 93. Only the first 15 of the 31 band slots are carried.
    out.reserve(93);
    out.append(char(c.volume)).append(char(c.legacyC)).append(char(c.legacyB)).append(char(c.phase));
    appendLittleWord(out, c.lowCut);
    appendLittleWord(out, c.highCut);
    out.append(char(c.lowCutType)).append(char(c.highCutType));
    out.append(reinterpret_cast<const char *>(c.bandGain), 15);
    out.append(reinterpret_cast<const char *>(c.bandQ), 15);
    for (int b = 0; b < 15; ++b)
        appendLittleWord(out, c.bandFreq[b]);
    out.append(reinterpret_cast<const char *>(c.bandType), 15);
    out.append(char(c.eqSwitch));
    out.append(reinterpret_cast<const char *>(c.legacyBlock), 5);
    out.append(char(c.legacyA)).append(char(c.fbeMode));
    return out;
}

void AllData::setDefaultBands(int record)
{
    if (record < 0 || record >= kChannelRecords)
        return;
    ChannelParam &c = params.channels[record];
    static const int wide[7] = {37, 114, 255, 472, 880, 1485, 2455};
    static const int effectCentre[3] = {80, 472, 1485};
    static const int sub[3] = {43, 100, 180};
    static const int upper[4] = {400, 630, 1000, 2500};
    if (record <= 1) {
        std::copy(wide, wide + 7, c.bandFreq);
    } else {
        if (record == 2 || record == 3)
            std::copy(effectCentre, effectCentre + 3, c.bandFreq);
        else if (record == 4)
            std::copy(sub, sub + 3, c.bandFreq);
        // Slots 3 to 6 are set for each record from 2 up. Records 5 to 7 keep what slots 0 to 2
        // held.
        std::copy(upper, upper + 4, c.bandFreq + 3);
    }
    // The bound keeps the loop inside the band arrays whatever count the record holds.
    const int bands = qBound(0, c.bandCount, kBandSlots);
    for (int b = 0; b < bands; ++b) {
        // A Q is stored times ten, so this is 1.0.
        c.bandQ[b] = 10;
        c.bandGain[b] = 120;
    }
}

quint8 AllData::nextSequence()
{
    // Runs 1 to 201 and starts again at 1: 200 gives 201, and the next call resets to 0 before
    // counting up.
    if (sequence > 200)
        sequence = 0;
    return ++sequence;
}

bool AllData::splitAddress(QString &text)
{
    addressParts.clear();
    addressParts = text.split(QLatin1Char('.'));
    text.clear();
    return false;
}

void AllData::idle() {}
int AllData::passLevel(int value) { return value; }
int AllData::passCode(int value) { return value; }
int AllData::passIndex(int value) { return value; }
