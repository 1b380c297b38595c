/*
 * Moves the parameter block to and from byte images. The make functions record the addresses of
 * fields in AllData::params in the order the image carries them; FieldList::write then collects
 * the values found there at that moment, and read stores into the same places. A list can
 * therefore be built once and reused while the values change. The AllData methods at the end
 * choose the list for each image, except for the two whole-block methods, which copy the memory of
 * params as it is.
 */
#include "ParamBody.h"

#include "AllData.h"
#include "Protocol.h"

#include <cstring>

FieldList &FieldList::add(Kind kind, void *target, int width)
{
    // Only the address is kept, so the field must outlive the list. The kind has to match the
    // field's real type, because write and read cast the pointer back by it.
    m_fields.append({kind, target, width});
    m_size += width;
    return *this;
}

FieldList &FieldList::byte(uint8_t &field) { return add(Kind::Byte, &field, 1); }

FieldList &FieldList::bytes(uint8_t *fields, int count)
{
    for (int i = 0; i < count; ++i)
        byte(fields[i]);
    return *this;
}

// Takes two bytes in the image although the field has four, so only 0..65535 comes back unchanged.
FieldList &FieldList::word(int32_t &field) { return add(Kind::Word, &field, 2); }

FieldList &FieldList::words(int32_t *fields, int count)
{
    for (int i = 0; i < count; ++i)
        word(fields[i]);
    return *this;
}

// Only 0..255 survives the round trip: 300 is written as 44. Reading replaces the whole field, not
// just its low byte.
FieldList &FieldList::lowByte(int32_t &field) { return add(Kind::LowOfWord, &field, 1); }
FieldList &FieldList::lowByte(uint16_t &field) { return add(Kind::LowOfShort, &field, 1); }
FieldList &FieldList::gap(int count) { return add(Kind::Gap, nullptr, count); }

QByteArray FieldList::write() const
{
    QByteArray out;
    out.reserve(m_size);
    const auto put = [&out](int v) { out.append(static_cast<char>(v & 0xFF)); };
    for (const Field &f : m_fields) {
        switch (f.kind) {
        case Kind::Byte: put(*static_cast<uint8_t *>(f.target)); break;
        case Kind::Word: {
            const int32_t v = *static_cast<int32_t *>(f.target);
            // High byte first: 472 goes out as 01 D8.
            put(v >> 8);
            put(v);
            break;
        }
        case Kind::LowOfWord: put(*static_cast<int32_t *>(f.target)); break;
        case Kind::LowOfShort: put(*static_cast<uint16_t *>(f.target)); break;
        case Kind::Gap: out.append(f.width, '\0'); break;
        }
    }
    return out;
}

void FieldList::read(QByteArray &data) const
{
    const int available = data.size();
    int pos = 0;
    // Bytes are unsigned: a frequency of 200 Hz arrives as 00 C8.
    const auto take = [&]() -> int {
        return pos < available ? static_cast<uint8_t>(data.at(pos++)) : 0;
    };
    for (const Field &f : m_fields) {
        switch (f.kind) {
        case Kind::Byte: *static_cast<uint8_t *>(f.target) = static_cast<uint8_t>(take()); break;
        case Kind::Word: {
            // Two statements, because the order of two take() calls inside one expression is not
            // fixed and the bytes could be swapped. 01 D8 gives 1 * 256 + 216 = 472.
            const int high = take();
            const int low = take();
            *static_cast<int32_t *>(f.target) = high * 256 + low;
            break;
        }
        case Kind::LowOfWord: *static_cast<int32_t *>(f.target) = take(); break;
        case Kind::LowOfShort: *static_cast<uint16_t *>(f.target) = static_cast<uint16_t>(take()); break;
        // Stopping at the end of the data keeps pos a valid count for the removal below.
        case Kind::Gap: pos = qMin(available, pos + f.width); break;
        }
    }
    // Bytes behind the image stay in data for the caller.
    data.remove(0, pos);
}

namespace {

ChannelParam &rec(int r) { return AllData::params.channels[r]; }

constexpr int kEffectBands = 3;

// The three channels whose levels are the master volumes of the home page.
constexpr int kMasterRecords[] = {Record::Music, Record::Microphone, Record::Effect};

// One equaliser as the body carries it: types, gains, Qs, then frequencies.
void addEqualiser(FieldList &list, ChannelParam &c, int bands)
{
    // Five bytes a band, so seven bands take 35.
    list.bytes(c.bandType, bands).bytes(c.bandGain, bands).bytes(c.bandQ, bands)
        .words(c.bandFreq, bands);
}

// The effect's echo and reverb equalisers, interleaved array by array, as
// the body and the effect's data block both carry them.
void addEffectEqualisers(FieldList &list)
{
    ChannelParam &echo = rec(Record::Effect);
    ChannelParam &reverb = rec(Record::Reverb);
    // Three echo values, then three reverb values, for each array in turn: 30 bytes in all.
    list.bytes(echo.bandType, kEffectBands).bytes(reverb.bandType, kEffectBands);
    list.bytes(echo.bandGain, kEffectBands).bytes(reverb.bandGain, kEffectBands);
    list.bytes(echo.bandQ, kEffectBands).bytes(reverb.bandQ, kEffectBands);
    list.words(echo.bandFreq, kEffectBands).words(reverb.bandFreq, kEffectBands);
}

FieldList makeParameterBody()
{
    // The order of the calls is the layout of the 276-byte body, so moving, adding or dropping one
    // shifts every field after it. Music and microphone take 41 bytes each: 6 for cuts and
    // switches and 35 for seven bands.
    FieldList l;
    for (int r : {Record::Music, Record::Microphone}) {
        l.word(rec(r).lowCut).word(rec(r).highCut).byte(rec(r).phase).byte(rec(r).eqSwitch);
        addEqualiser(l, rec(r), 7);
    }
    l.byte(rec(Record::Microphone).fbeMode);

    ChannelParam &echo = rec(Record::Effect);
    // The body carries the effect parameters by row, the block stores them in another order: row 1
    // comes from byte 2.
    for (int row = 0; row < kEffectParamCount; ++row)
        l.byte(echo.effectParams[AllData::effectRowByte(row)]);
    l.word(echo.lowCut).word(echo.highCut).word(echo.lowCut2).word(echo.highCut2);
    l.byte(echo.eqSwitch);
    addEffectEqualisers(l);

    ChannelParam &centre = rec(Record::Centre);
    l.byte(centre.volume).byte(centre.phase).byte(centre.eqSwitch);
    addEqualiser(l, centre, 5);
    // The sends into the centre are kept in the records of the sending channels, those into the
    // surround in the surround's own record.
    l.byte(rec(Record::Music).centreSend).byte(rec(Record::Microphone).centreSend).byte(rec(Record::Effect).centreSend);

    ChannelParam &surround = rec(Record::Surround);
    l.byte(surround.volume).byte(surround.phase).byte(surround.eqSwitch);
    addEqualiser(l, surround, 5);
    l.byte(surround.surroundMusicSend).byte(surround.surroundMicSend)
        .byte(surround.surroundEffectSend);

    ChannelParam &main = rec(Record::MainOutput);
    l.byte(main.mainVolume).byte(main.phase).byte(main.eqSwitch);
    addEqualiser(l, main, 5);
    l.byte(main.mainMusicSend).byte(main.mainMicSend).byte(main.mainEffectSend)
        .byte(main.leftMute).byte(main.rightMute);

    ChannelParam &sub = rec(Record::Subwoofer);
    // One byte is enough for the delay, whose range is 0..100.
    l.byte(sub.volume).byte(sub.phase).lowByte(sub.delay).byte(sub.micVolume)
        .word(sub.lowCut).word(sub.highCut).byte(sub.eqSwitch);
    addEqualiser(l, sub, 3);

    // Grouped by quantity here: three levels, three power-on levels, three maxima.
    // makeMasterVolumes groups by channel and puts the maximum before the power-on level, so the
    // two runs of nine bytes are not interchangeable.
    for (int r : kMasterRecords)
        l.byte(rec(r).volume);
    for (int r : kMasterRecords)
        l.byte(rec(r).powerOnVolume);
    for (int r : kMasterRecords)
        l.byte(rec(r).maxVolume);
    l.byte(rec(Record::Music).inputSelect);
    l.byte(AllData::params.panelLock).byte(AllData::params.mute).byte(AllData::params.userMode);
    return l;
}

FieldList makeMasterVolumes()
{
    FieldList l;
    for (int r : kMasterRecords)
        l.byte(rec(r).volume).byte(rec(r).maxVolume).byte(rec(r).powerOnVolume);
    return l;
}

// Gains, Qs, then frequencies of the first bands of a record.
void addLegacyBands(FieldList &list, ChannelParam &c, int bands)
{
    // No band types in this layout: four bytes a band, 40 for ten bands.
    list.bytes(c.bandGain, bands).bytes(c.bandQ, bands).words(c.bandFreq, bands);
}

FieldList makeLegacyBody()
{
    FieldList l;
    addLegacyBands(l, rec(0), 10);
    // The gap holds the place of 13 bytes, so that the centre sends start at byte 54. Reading
    // skips them and changes no field.
    l.byte(rec(0).legacyD).gap(13);
    l.byte(rec(0).centreSend).byte(rec(1).centreSend).byte(rec(2).centreSend);
    addLegacyBands(l, rec(3), 3);
    ChannelParam &sub = rec(4);
    l.lowByte(sub.lowCut).lowByte(sub.highCut);
    addLegacyBands(l, sub, 3);
    l.byte(sub.volume).byte(sub.micVolume).byte(sub.phase).gap(2);
    addLegacyBands(l, rec(1), 10);
    l.word(rec(1).lowCut);
    ChannelParam &effect = rec(2);
    addLegacyBands(l, effect, 3);
    l.bytes(effect.effectParams, 8).gap(2); // storage order here
    for (int row = 9; row <= 18; ++row)
        l.byte(effect.effectParams[AllData::effectRowByte(row)]);
    l.word(effect.lowCut).word(effect.highCut).word(effect.lowCut2).word(effect.highCut2);
    l.byte(effect.effectAux).gap(42);
    return l;
}

} // namespace

const FieldList &parameterBody()
{
    // Built at the first call and kept; it stays right because params does not move.
    static const FieldList list = makeParameterBody();
    return list;
}

const FieldList &masterVolumes()
{
    static const FieldList list = makeMasterVolumes();
    return list;
}

const FieldList &legacyBody()
{
    static const FieldList list = makeLegacyBody();
    return list;
}

FieldList equaliserBlock(int channel)
{
    // Built anew for each call, since the number of bands is taken from the record at that time.
    FieldList l;
    // Handled ahead of the record lookup because this block spans two records, echo and reverb.
    if (channel == Channel::Effect) {
        addEffectEqualisers(l);
        return l;
    }
    const int record = AllData::channelRecord(channel);
    // An empty list: reading with it changes neither the block nor the data.
    if (record < 0)
        return l;
    ChannelParam &c = rec(record);
    // The block carries as many bands as the record uses.
    const int bands = qMin(int(c.bandCount), kBandSlots);
    if (bands >= 1)
        addEqualiser(l, c, bands);
    return l;
}

QByteArray AllData::modelToBytes()
{
    return parameterBody().write();
}

void AllData::modelFromBytes(QByteArray &data)
{
    // Needs the full body, because a field past the end of data is set to 0 rather than kept.
    parameterBody().read(data);
}

void AllData::dataBlockFromBytes(int channel, QByteArray &data)
{
    equaliserBlock(channel).read(data);
}

QByteArray AllData::volumesToBytes()
{
    return masterVolumes().write();
}

void AllData::volumesFromBytes(const QByteArray &data)
{
    if (data.size() < kVolumesSize)
        return; // too short to hold all nine: keep the volumes as they are
    // read() removes what it takes, and the caller's data is const.
    QByteArray copy = data;
    masterVolumes().read(copy);
}

QByteArray AllData::legacyModelToBytes()
{
    return legacyBody().write();
}

void AllData::legacyModelFromBytes(QByteArray &data)
{
    // Short data is left whole and the block unchanged.
    if (data.size() < kLegacyBodySize)
        return;
    legacyBody().read(data);
}

QByteArray AllData::blockToImage(int n)
{
    QByteArray image;
    image.reserve(3 + int(sizeof(ParamBlock)));
    image.append(char(0x0A)).append(char(0x02)).append(static_cast<char>(n & 0xFF));
    // The struct's memory as it stands, reserve bytes included, with numbers in the machine's own
    // byte order, unlike the field lists.
    image.append(reinterpret_cast<const char *>(&params), int(sizeof(ParamBlock)));
    return image;
}

bool AllData::blockFromImage(int n, QByteArray &data)
{
    if (data.size() < 3 || quint8(data.at(0)) != 0x0A || quint8(data.at(1)) != 0x02
        || quint8(data.at(2)) != quint8(n))
        return false;
    data.remove(0, 3);
    // The three head bytes are already gone from data when this fails, so the same buffer cannot
    // be offered again.
    if (data.size() < int(sizeof(ParamBlock)))
        return false;
    // Values come in without a range check, bandCount among them; equaliserBlock caps that at
    // kBandSlots. The block's bytes stay in data.
    std::memcpy(&params, data.constData(), sizeof(ParamBlock));
    return true;
}
