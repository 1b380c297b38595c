#include "AllData.h"

namespace {

using ByteField = uint8_t ChannelParam::*;
using WordField = int32_t ChannelParam::*;

enum class Value {
    None,       // [type][code] only
    Byte,       // one byte field
    Word,       // 16-bit field, high byte first
    DelayLow,   // low byte of the subwoofer delay
    Equaliser,  // bypass byte and one band
    EchoRows,   // effect rows 0..8
    ReverbRows, // effect rows 9..21
};

// One (type, code) of a channel and the value it carries.
struct CodeRule
{
    int type;
    int code;
    Value value;
    int record = -1; // -1: the channel's own record
    ByteField byte = nullptr;
    WordField word = nullptr;
};

using V = Value;
using C = ChannelParam;

const CodeRule kCodeRules[] = {
    {1, 1, V::Byte, -1, &C::volume}, {1, 2, V::Byte, -1, &C::powerOnVolume},
    {1, 3, V::Byte, -1, &C::maxVolume}, {1, 4, V::Equaliser},
    {1, 5, V::Word, -1, nullptr, &C::lowCut}, {1, 6, V::Word, -1, nullptr, &C::highCut},
    {1, 7, V::Byte, -1, &C::musicAux}, {1, 8, V::Byte, -1, &C::inputGain},
    {1, 9, V::Byte, -1, &C::phase}, {1, 16, V::None}, {1, 17, V::Byte, -1, &C::inputSelect},

    {2, 1, V::Byte, -1, &C::volume}, {2, 2, V::Byte, -1, &C::powerOnVolume},
    {2, 3, V::Byte, -1, &C::maxVolume}, {2, 4, V::Equaliser},
    {2, 5, V::Word, -1, nullptr, &C::lowCut}, {2, 6, V::Word, -1, nullptr, &C::highCut},
    {2, 7, V::Byte, -1, &C::fbeMode}, {2, 9, V::Byte, -1, &C::phase}, {2, 16, V::None},

    {3, 1, V::Byte, -1, &C::volume}, {3, 2, V::Byte, -1, &C::powerOnVolume},
    {3, 3, V::Byte, -1, &C::maxVolume}, {3, 4, V::Equaliser},
    {3, 5, V::Word, -1, nullptr, &C::lowCut2}, {3, 6, V::Word, -1, nullptr, &C::highCut2},
    {3, 7, V::Word, -1, nullptr, &C::lowCut}, {3, 8, V::Word, -1, nullptr, &C::highCut},
    {3, 9, V::Byte, -1, &C::effectAux}, {3, 16, V::None}, {3, 32, V::Byte, -1, &C::effectAux},
    {3, 33, V::EchoRows}, {3, 34, V::ReverbRows},

    {4, 1, V::Byte, -1, &C::volume}, {4, 4, V::Equaliser},
    {4, 5, V::Byte, 0, &C::centreSend}, {4, 6, V::Byte, 1, &C::centreSend},
    {4, 7, V::Byte, 2, &C::centreSend}, {4, 9, V::Byte, -1, &C::phase}, {4, 16, V::None},

    {5, 1, V::Byte, -1, &C::volume}, {5, 2, V::Byte, -1, &C::micVolume}, {5, 4, V::Equaliser},
    {5, 5, V::Word, -1, nullptr, &C::lowCut}, {5, 6, V::Word, -1, nullptr, &C::highCut},
    {5, 8, V::DelayLow}, {5, 9, V::Byte, -1, &C::phase}, {5, 16, V::None},

    {7, 1, V::Byte, -1, &C::volume}, {7, 4, V::Equaliser},
    {7, 5, V::Byte, -1, &C::surroundMusicSend}, {7, 6, V::Byte, -1, &C::surroundMicSend},
    {7, 7, V::Byte, -1, &C::surroundEffectSend}, {7, 9, V::Byte, -1, &C::phase}, {7, 16, V::None},

    {8, 1, V::Byte, -1, &C::mainVolume}, {8, 2, V::Byte, -1, &C::leftMute},
    {8, 3, V::Byte, -1, &C::rightMute}, {8, 4, V::Equaliser},
    {8, 5, V::Byte, -1, &C::mainMusicSend}, {8, 6, V::Byte, -1, &C::mainMicSend},
    {8, 7, V::Byte, -1, &C::mainEffectSend}, {8, 9, V::Byte, -1, &C::phase}, {8, 16, V::None},
};

bool isChannelType(int type)
{
    return type >= 1 && type <= 8 && type != 6;
}

void appendByte(QByteArray &out, int value)
{
    out.append(static_cast<char>(static_cast<quint8>(value)));
}

void appendWord(QByteArray &out, int value)
{
    appendByte(out, (value >> 8) & 0xFF);
    appendByte(out, value & 0xFF);
}

void appendEffectRows(QByteArray &out, int first, int last)
{
    const ChannelParam &effect = AllData::params.channels[2];
    for (int row = first; row <= last; ++row)
        appendByte(out, effect.effectParams[AllData::effectRowByte(row)]);
}

// Equaliser command: false when the band lies outside the record's arrays, so
// that the caller drops the whole frame instead of reading past them.
bool appendEqualiser(QByteArray &out, int type, int record, int band)
{
    const ChannelParam *source = &AllData::params.channels[record];
    int entry = band;
    if (type == 3 && band >= 3) { // reverb bands live in record 5
        source = &AllData::params.channels[5];
        entry = band - 3;
    }
    if (band < 0 || entry >= kBandSlots)
        return false;
    appendByte(out, AllData::params.channels[record].eqSwitch);
    appendByte(out, band);
    appendByte(out, source->bandType[entry]);
    appendByte(out, source->bandGain[entry]);
    appendByte(out, source->bandQ[entry]);
    appendWord(out, source->bandFreq[entry]);
    return true;
}

QByteArray channelPayload(int type, int code, int index)
{
    QByteArray out;
    appendByte(out, type);
    const int own = AllData::channelRecord(type);
    for (const CodeRule &rule : kCodeRules) {
        if (rule.type != type || rule.code != code)
            continue;
        appendByte(out, code);
        const ChannelParam &c = AllData::params.channels[rule.record < 0 ? own : rule.record];
        switch (rule.value) {
        case V::None: break;
        case V::Byte: appendByte(out, c.*rule.byte); break;
        case V::Word: appendWord(out, c.*rule.word); break;
        case V::DelayLow: appendByte(out, c.delay & 0xFF); break;
        case V::Equaliser:
            if (!appendEqualiser(out, type, own, index))
                return {};
            break;
        case V::EchoRows: appendEffectRows(out, 0, 8); break;
        case V::ReverbRows: appendEffectRows(out, 9, 21); break;
        }
        break;
    }
    return out;
}

QByteArray devicePayload(int code, int index)
{
    QByteArray out;
    appendByte(out, 6);
    switch (code) {
    case 1: appendByte(out, 1); appendByte(out, index); break;
    case 2: appendByte(out, 2); break;
    case 3: appendByte(out, 3); appendByte(out, AllData::params.userMode); break;
    case 4:
        appendByte(out, 4);
        if (index != -1)
            appendByte(out, index);
        break;
    case 5: appendByte(out, 5); out.append(AllData::fileBuffer); break;
    case 6: appendByte(out, 6); break;
    case 7: appendByte(out, 7); appendByte(out, AllData::params.panelLock); break;
    default: break;
    }
    return out;
}

// Sub-codes of the older generic commands by channel 1..6; -1: none.
int subCodeByChannel(const int (&codes)[6], int channel)
{
    return (channel >= 1 && channel <= 6) ? codes[channel - 1] : -1;
}

// Older generic commands: channel in `code`, sub-index in `index`, sub-code
// in `extra`. Those that read a record need it inside the block.
QByteArray genericPayload(int type, int channel, int index, int extra)
{
    const int slot = channelSlotIndex(channel, index);
    const bool slotValid = slot >= 0 && slot < kChannelRecords;
    // Null when the command names no record of the block.
    const ChannelParam *s = slotValid ? &AllData::params.channels[slot] : nullptr;

    QByteArray out;
    appendByte(out, channel);
    switch (type) {
    case 14:
        appendByte(out, extra);
        if (extra >= 2 && extra <= 4)
            appendByte(out, AllData::params.channels[extra - 2].centreSend);
        break;
    case 15:
        if (!s || extra < 0 || extra >= kBandSlots)
            return {};
        appendByte(out, 1);
        appendByte(out, extra);
        appendByte(out, s->bandQ[extra]);
        appendByte(out, s->bandGain[extra]);
        appendWord(out, s->bandFreq[extra]);
        break;
    case 19: {
        if (!s)
            return {};
        static const int codes[6] = {0x05, 0x06, 0x19, 0x06, 0x08, -1};
        const int sub = subCodeByChannel(codes, channel);
        if (sub >= 0)
            appendByte(out, sub);
        appendByte(out, s->eqSwitch);
        break;
    }
    case 20: {
        static const int codes[6] = {0x04, 0x05, 0x18, 0x05, 0x07, -1};
        const int sub = subCodeByChannel(codes, channel);
        if (sub >= 0)
            appendByte(out, sub);
        break;
    }
    case 23:
        if (!s) return {};
        appendByte(out, 2); appendByte(out, s->legacyD);
        break;
    case 25:
        if (!s) return {};
        if (channel == 2 || channel == 5)
            appendByte(out, 2);
        appendByte(out, s->lowCut & 0xFF);
        break;
    case 26:
        if (!s) return {};
        appendByte(out, 3); appendByte(out, s->highCut & 0xFF);
        break;
    case 27:
        if (!s) return {};
        appendByte(out, 4); appendWord(out, s->lowCut);
        break;
    case 28:
        if (!s) return {};
        appendByte(out, 5); appendWord(out, s->highCut);
        break;
    case 29:
        if (!s) return {};
        appendByte(out, 2); appendWord(out, s->lowCut2);
        break;
    case 30:
        if (!s) return {};
        appendByte(out, 3); appendWord(out, s->highCut2);
        break;
    case 36:
        if (!s) return {};
        appendByte(out, 6); appendByte(out, s->phase);
        break;
    case 42:
        if (!s) return {};
        appendByte(out, 3); appendByte(out, s->fbeMode);
        break;
    case 43: {
        if (!s)
            return {};
        static const int codes[6] = {0x06, 0x07, 0x1A, -1, 0x05, -1};
        const int sub = subCodeByChannel(codes, channel);
        if (sub >= 0)
            appendByte(out, sub);
        appendByte(out, s->volume);
        break;
    }
    case 44:
        if (!s) return {};
        appendByte(out, 4); appendByte(out, s->micVolume);
        break;
    case 50:
        appendByte(out, extra);
        if (extra >= 6 && extra <= 13) {
            if (!s) return {};
            appendByte(out, s->effectParams[AllData::effectRowByte(extra - 6)]);
        } else if (extra >= 14 && extra <= 23) {
            if (!s) return {};
            appendByte(out, s->effectParams[AllData::effectRowByte(extra - 5)]);
        }
        break;
    case 51:
        if (!s) return {};
        appendByte(out, 0x1B); appendByte(out, s->effectAux);
        break;
    case 52:
        appendByte(out, extra);
        if (extra == 2 || extra == 4 || extra == 6)
            appendByte(out, AllData::params.channels[extra / 2 - 1].maxVolume);
        break;
    case 53:
        appendByte(out, extra);
        if (extra == 1 || extra == 3 || extra == 5)
            appendByte(out, AllData::params.channels[extra / 2].powerOnVolume);
        break;
    case 54:
        if (!s) return {};
        appendByte(out, 3); appendByte(out, s->legacyE);
        break;
    default:
        return {};
    }
    return out;
}

bool isGenericType(int type)
{
    switch (type) {
    case 14: case 15: case 19: case 20: case 23: case 25: case 26: case 27: case 28:
    case 29: case 30: case 36: case 42: case 43: case 44: case 50: case 51: case 52:
    case 53: case 54:
        return true;
    default:
        return false;
    }
}

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        appendByte(out, v);
    return out;
}

} // namespace

int channelSlotIndex(int channel, int subIndex)
{
    if (channel < 1 || channel > 6)
        return -1;
    return static_cast<quint8>(subIndex) + static_cast<quint8>(channel) - 1;
}

quint8 AllData::checkByte(const QByteArray &payload)
{
    quint8 sum = 0;
    for (const char c : payload)
        sum = static_cast<quint8>(sum + static_cast<quint8>(c));
    return static_cast<quint8>(~sum);
}

QByteArray AllData::buildPayload(int type, int code, int index, int extra)
{
    if (isChannelType(type))
        return channelPayload(type, code, index);
    if (type == 6)
        return devicePayload(code, index);
    if (isGenericType(type))
        return genericPayload(type, code, index, extra);

    switch (type) {
    case 250: return bytes({0xFA});
    case 0: return code == -1 ? bytes({0x01}) : bytes({0x01, code});
    case 11: return bytes({0x08, 0xFF});
    case 13: return bytes({0x08, 0x0C, params.mute});
    case 47: return bytes({0x08, 0x0A});
    case 48: return bytes({0x08, 0x0B});
    case 49: return bytes({0x08, 0x0D, params.panelLock});
    default: return {};
    }
}

QByteArray AllData::replyHeadFor(int type, int code)
{
    const int t = type & 0xFF;
    const int c = code & 0xFF;
    if (type == 6 && (code == 2 || code == 3))
        return bytes({0xBD, 0xA5, 0x01, 0x16, 0x06, c});
    if (code == 16) {
        switch (type) {
        case 1: case 2: return bytes({0xBD, 0xA5, 0x00, 0x25, t, 0x10});
        case 3: return bytes({0xBD, 0xA5, 0x00, 0x20, 0x03, 0x10});
        case 5: return bytes({0xBD, 0xA5, 0x00, 0x11, 0x05, 0x10});
        case 4: case 7: case 8: return bytes({0xBD, 0xA5, 0x00, 0x1B, t, 0x10});
        default: break;
        }
    }
    if (type == 250)
        return bytes({0xBD, 0xA5, 0x00, 0x01, 0xFA, 0x05});
    return bytes({0xBD, 0xA5, 0x00, 0x02, t, c, static_cast<quint8>(~(t + c))});
}

SendPack AllData::buildFrame(int type, int code, int index, int extra, int, int, int)
{
    SendPack pack;
    pack.replyHead = replyHeadFor(type, code);
    const QByteArray payload = buildPayload(type, code, index, extra);
    const int n = payload.size();
    // The length field holds 16 bits; a longer push would announce a wrong size.
    if (n == 0 || n > 0xFFFF)
        return pack;
    pack.frame.reserve(n + 5);
    pack.frame.append(static_cast<char>(0xBD));
    pack.frame.append(static_cast<char>(0xA5));
    appendWord(pack.frame, n);
    pack.frame.append(payload);
    pack.frame.append(static_cast<char>(checkByte(payload)));
    return pack;
}
