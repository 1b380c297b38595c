/*
 * Turns a command, given as type, code, index and extra, into the frame to send and the head by
 * which its reply is recognised. buildFrame asks replyHeadFor for the head and buildPayload for
 * the payload, then wraps the payload in an envelope. buildPayload chooses among channel commands,
 * device commands and the older generic ones, most of which are described by tables naming the
 * field to send. Values come from AllData::params at the moment of the call, so the model has to
 * be updated first. An empty payload means that the command cannot be built, and it yields no
 * frame.
 */
#include "AllData.h"
#include "Protocol.h"

namespace {

using ByteField = uint8_t ChannelParam::*;
using WordField = int32_t ChannelParam::*;

// Selects how a rule's value is written. appendField handles the forms that are a single field and
// writes nothing for the others, which channelPayload handles itself.
enum class Value {
    None,       // [type][code] only
    Byte,       // one byte field
    Word,       // 16-bit field, high byte first
    LowByte,    // low byte of a 16-bit field
    DelayLow,   // low byte of the subwoofer delay
    Equaliser,  // bypass byte and one band
    EchoRows,   // effect rows 0..8
    ReverbRows, // effect rows 9..21
};

// Marks a rule whose value lies in the record of the channel it is sent to.
constexpr int kOwnRecord = -1;

// One (type, code) of a channel and the value it carries.
struct CodeRule
{
    int type;
    int code;
    Value value;
    // Names another record where the value is kept elsewhere: the centre's music, microphone and
    // effect sends are stored in the records of those three sources.
    int record = kOwnRecord;
    // Byte and word fields have different types, so each needs a member pointer of its own. The
    // one that the rule's value form reads must be set, since appendField uses it unchecked.
    ByteField byte = nullptr;
    WordField word = nullptr;
};

using V = Value;
using C = ChannelParam;
namespace Ch = Channel;

// The search stops at the first row that matches type and code, so a pair should stand here once.
// A row with V::None still matters: it puts the code into the payload.
const CodeRule kCodeRules[] = {
    {Ch::Music, Code::Level, V::Byte, kOwnRecord, &C::volume},
    {Ch::Music, Code::PowerOnVolume, V::Byte, kOwnRecord, &C::powerOnVolume},
    {Ch::Music, Code::MaxVolume, V::Byte, kOwnRecord, &C::maxVolume},
    {Ch::Music, Code::Band, V::Equaliser},
    {Ch::Music, Code::LowCut, V::Word, kOwnRecord, nullptr, &C::lowCut},
    {Ch::Music, Code::HighCut, V::Word, kOwnRecord, nullptr, &C::highCut},
    {Ch::Music, Code::MusicAux, V::Byte, kOwnRecord, &C::musicAux},
    {Ch::Music, Code::InputGain, V::Byte, kOwnRecord, &C::inputGain},
    {Ch::Music, Code::Phase, V::Byte, kOwnRecord, &C::phase},
    {Ch::Music, Code::EqReset, V::None},
    {Ch::Music, Code::InputSelect, V::Byte, kOwnRecord, &C::inputSelect},

    {Ch::Microphone, Code::Level, V::Byte, kOwnRecord, &C::volume},
    {Ch::Microphone, Code::PowerOnVolume, V::Byte, kOwnRecord, &C::powerOnVolume},
    {Ch::Microphone, Code::MaxVolume, V::Byte, kOwnRecord, &C::maxVolume},
    {Ch::Microphone, Code::Band, V::Equaliser},
    {Ch::Microphone, Code::LowCut, V::Word, kOwnRecord, nullptr, &C::lowCut},
    {Ch::Microphone, Code::HighCut, V::Word, kOwnRecord, nullptr, &C::highCut},
    {Ch::Microphone, Code::FeedbackMode, V::Byte, kOwnRecord, &C::fbeMode},
    {Ch::Microphone, Code::Phase, V::Byte, kOwnRecord, &C::phase},
    {Ch::Microphone, Code::EqReset, V::None},

    {Ch::Effect, Code::Level, V::Byte, kOwnRecord, &C::volume},
    {Ch::Effect, Code::PowerOnVolume, V::Byte, kOwnRecord, &C::powerOnVolume},
    {Ch::Effect, Code::MaxVolume, V::Byte, kOwnRecord, &C::maxVolume},
    {Ch::Effect, Code::Band, V::Equaliser},
    {Ch::Effect, Code::ReverbHighPass, V::Word, kOwnRecord, nullptr, &C::lowCut2},
    {Ch::Effect, Code::ReverbLowPass, V::Word, kOwnRecord, nullptr, &C::highCut2},
    {Ch::Effect, Code::EchoHighPass, V::Word, kOwnRecord, nullptr, &C::lowCut},
    {Ch::Effect, Code::EchoLowPass, V::Word, kOwnRecord, nullptr, &C::highCut},
    {Ch::Effect, Code::EffectAux, V::Byte, kOwnRecord, &C::effectAux},
    {Ch::Effect, Code::EqReset, V::None},
    {Ch::Effect, Code::EffectAux2, V::Byte, kOwnRecord, &C::effectAux},
    {Ch::Effect, Code::EchoRows, V::EchoRows},
    {Ch::Effect, Code::ReverbRows, V::ReverbRows},

    {Ch::Centre, Code::Level, V::Byte, kOwnRecord, &C::volume},
    {Ch::Centre, Code::Band, V::Equaliser},
    {Ch::Centre, Code::MusicSend, V::Byte, Record::Music, &C::centreSend},
    {Ch::Centre, Code::MicSend, V::Byte, Record::Microphone, &C::centreSend},
    {Ch::Centre, Code::EffectSend, V::Byte, Record::Effect, &C::centreSend},
    {Ch::Centre, Code::Phase, V::Byte, kOwnRecord, &C::phase},
    {Ch::Centre, Code::EqReset, V::None},

    {Ch::Subwoofer, Code::Level, V::Byte, kOwnRecord, &C::volume},
    {Ch::Subwoofer, Code::SubwooferMic, V::Byte, kOwnRecord, &C::micVolume},
    {Ch::Subwoofer, Code::Band, V::Equaliser},
    {Ch::Subwoofer, Code::LowCut, V::Word, kOwnRecord, nullptr, &C::lowCut},
    {Ch::Subwoofer, Code::HighCut, V::Word, kOwnRecord, nullptr, &C::highCut},
    {Ch::Subwoofer, Code::Delay, V::DelayLow},
    {Ch::Subwoofer, Code::Phase, V::Byte, kOwnRecord, &C::phase},
    {Ch::Subwoofer, Code::EqReset, V::None},

    {Ch::Surround, Code::Level, V::Byte, kOwnRecord, &C::volume},
    {Ch::Surround, Code::Band, V::Equaliser},
    {Ch::Surround, Code::MusicSend, V::Byte, kOwnRecord, &C::surroundMusicSend},
    {Ch::Surround, Code::MicSend, V::Byte, kOwnRecord, &C::surroundMicSend},
    {Ch::Surround, Code::EffectSend, V::Byte, kOwnRecord, &C::surroundEffectSend},
    {Ch::Surround, Code::Phase, V::Byte, kOwnRecord, &C::phase},
    {Ch::Surround, Code::EqReset, V::None},

    {Ch::MainOutput, Code::Level, V::Byte, kOwnRecord, &C::mainVolume},
    {Ch::MainOutput, Code::LeftMute, V::Byte, kOwnRecord, &C::leftMute},
    {Ch::MainOutput, Code::RightMute, V::Byte, kOwnRecord, &C::rightMute},
    {Ch::MainOutput, Code::Band, V::Equaliser},
    {Ch::MainOutput, Code::MusicSend, V::Byte, kOwnRecord, &C::mainMusicSend},
    {Ch::MainOutput, Code::MicSend, V::Byte, kOwnRecord, &C::mainMicSend},
    {Ch::MainOutput, Code::EffectSend, V::Byte, kOwnRecord, &C::mainEffectSend},
    {Ch::MainOutput, Code::Phase, V::Byte, kOwnRecord, &C::phase},
    {Ch::MainOutput, Code::EqReset, V::None},
};

// Keeps the low eight bits: -1 goes out as 0xFF and 300 as 0x2C.
void appendByte(QByteArray &out, int value)
{
    out.append(static_cast<char>(static_cast<quint8>(value)));
}

// 20000 is 0x4E20 and goes out as 4E 20.
void appendWord(QByteArray &out, int value)
{
    appendByte(out, (value >> 8) & 0xFF);
    appendByte(out, value & 0xFF);
}

// The values that are one field of a record.
void appendField(QByteArray &out, const ChannelParam &c, Value value, ByteField byte,
                 WordField word)
{
    switch (value) {
    case V::Byte: appendByte(out, c.*byte); break;
    case V::Word: appendWord(out, c.*word); break;
    // The upper bits are dropped: a field of 400 (0x190) is sent as 0x90.
    case V::LowByte: appendByte(out, c.*word & 0xFF); break;
    // Reads the delay directly, so its rule needs no member pointer.
    case V::DelayLow: appendByte(out, c.delay & 0xFF); break;
    default: break;
    }
}

// Both bounds are inclusive. Rows are sent in row order, not storage order: rows 0 to 8 read bytes
// 0, 2, 4, 5, 6, 7, 1, 3, 8.
void appendEffectRows(QByteArray &out, int first, int last)
{
    const ChannelParam &effect = AllData::params.channels[Record::Effect];
    for (int row = first; row <= last; ++row)
        appendByte(out, effect.effectParams[AllData::effectRowByte(row)]);
}

// Equaliser command: false when the band lies outside the record's arrays, so
// that the caller drops the whole frame instead of reading past them.
bool appendEqualiser(QByteArray &out, int type, int record, int band)
{
    const ChannelParam *source = &AllData::params.channels[record];
    int entry = band;
    // The effect's bands are numbered through two records. From FirstReverb on they live in the
    // reverb record, where counting starts again at 0.
    if (type == Ch::Effect && band >= EffectBand::FirstReverb) {
        source = &AllData::params.channels[Record::Reverb];
        entry = band - EffectBand::FirstReverb;
    }
    // The lower bound is tested on the band as given and the upper one on the slot within the
    // chosen record. Both come before the first append, so a refused band leaves the payload
    // unchanged.
    if (band < 0 || entry >= kBandSlots)
        return false;
    // The effect's reverb bands too carry the echo record's bypass byte.
    appendByte(out, AllData::params.channels[record].eqSwitch);
    // Sends the band as the caller numbered it, not the slot within the record. The send queue's
    // messageKey picks the band out of the finished frame, so the order of these bytes matters
    // there too.
    appendByte(out, band);
    appendByte(out, source->bandType[entry]);
    appendByte(out, source->bandGain[entry]);
    appendByte(out, source->bandQ[entry]);
    appendWord(out, source->bandFreq[entry]);
    return true;
}

// Builds [type][code][value] from the rule that matches. A code without a rule leaves the type
// byte alone, which is not empty and therefore still becomes a frame.
QByteArray channelPayload(int type, int code, int index)
{
    QByteArray out;
    appendByte(out, type);
    // Valid as an index because buildPayload comes here only for types that Channel::isChannel
    // accepts.
    const int own = AllData::channelRecord(type);
    for (const CodeRule &rule : kCodeRules) {
        if (rule.type != type || rule.code != code)
            continue;
        appendByte(out, code);
        const ChannelParam &c =
            AllData::params.channels[rule.record == kOwnRecord ? own : rule.record];
        switch (rule.value) {
        case V::Equaliser:
            // Returning nothing, rather than the bytes gathered so far, is what makes buildFrame
            // leave the frame empty.
            if (!appendEqualiser(out, type, own, index))
                return {};
            break;
        case V::EchoRows: appendEffectRows(out, 0, Code::EchoRowCount - 1); break;
        case V::ReverbRows:
            appendEffectRows(out, Code::EchoRowCount, kEffectParamCount - 1);
            break;
        default: appendField(out, c, rule.value, rule.byte, rule.word); break;
        }
        // Leaves the rule loop; the breaks above leave only the switch.
        break;
    }
    return out;
}

// Builds the payload of a command to the device as a whole. Only the handshake and storing a
// preset use the index; the others take their value from the model or carry none. An unknown code
// leaves just the type byte.
QByteArray devicePayload(int code, int index)
{
    QByteArray out;
    appendByte(out, Ch::Device);
    switch (code) {
    case DeviceCode::Handshake: // index: HandshakeOn, or HandshakeOff to disconnect
        appendByte(out, code);
        appendByte(out, index);
        break;
    case DeviceCode::ReadAll:
    case DeviceCode::FactoryReset:
        appendByte(out, code);
        break;
    case DeviceCode::RecallPreset:
        appendByte(out, code);
        // The slot comes from userMode, not from the index, so it must be set before the frame is
        // built. Commands::saysItAnswers later compares this byte with the last byte of the
        // returned body.
        appendByte(out, AllData::params.userMode);
        break;
    case DeviceCode::StorePreset:
        appendByte(out, code);
        // Without a slot the command is sent as its two leading bytes alone.
        if (index != -1)
            appendByte(out, index);
        break;
    case DeviceCode::PushPreset:
        appendByte(out, code);
        // Pushes the buffer as it stands, so it has to be filled beforehand. Its length is limited
        // only in buildFrame, which drops a payload of more than 65535 bytes.
        out.append(AllData::fileBuffer);
        break;
    case DeviceCode::PanelLock:
        appendByte(out, code);
        appendByte(out, AllData::params.panelLock);
        break;
    default:
        break;
    }
    return out;
}

// Older generic commands (channel in `code`, sub-index in `index`, sub-code
// in `extra`) whose payload is [channel][lead][one field of the record S].
struct SlotRule
{
    int type;
    int lead;
    Value value;
    ByteField byte = nullptr;
    WordField word = nullptr;
};

// Types 26 and 28 read the same field in different widths: with highCut at 400, type 26 sends 03
// 90 after the channel and type 28 sends 05 01 90.
const SlotRule kSlotRules[] = {
    {23, 0x02, V::Byte, &C::legacyD},
    {26, 0x03, V::LowByte, nullptr, &C::highCut},
    {27, 0x04, V::Word, nullptr, &C::lowCut},
    {28, 0x05, V::Word, nullptr, &C::highCut},
    {29, 0x02, V::Word, nullptr, &C::lowCut2},
    {30, 0x03, V::Word, nullptr, &C::highCut2},
    {36, 0x06, V::Byte, &C::phase},
    {42, 0x03, V::Byte, &C::fbeMode},
    {44, 0x04, V::Byte, &C::micVolume},
    {51, 0x1B, V::Byte, &C::effectAux},
    {54, 0x03, V::Byte, &C::legacyE},
};

// Older generic commands whose lead byte depends on the channel (1..6; -1:
// none), followed by one byte field of S or by nothing.
struct ChannelLeadRule
{
    int type;
    // Indexed by channel - 1.
    int leads[6];
    ByteField byte = nullptr;
};

// Type 19 on channel 3 gives 03 19 and then the bypass byte. Type 20 names no field, so its
// payload ends with the lead byte and needs no record.
const ChannelLeadRule kChannelLeadRules[] = {
    {19, {0x05, 0x06, 0x19, 0x06, 0x08, -1}, &C::eqSwitch},
    {20, {0x04, 0x05, 0x18, 0x05, 0x07, -1}},
    {43, {0x06, 0x07, 0x1A, -1, 0x05, -1}, &C::volume},
};

// Returns the first row of the type, or null when the table has none. The array's size is deduced,
// so rows can be added without touching a count.
template <typename Rule, size_t N>
const Rule *ruleOf(const Rule (&rules)[N], int type)
{
    for (const Rule &rule : rules)
        if (rule.type == type)
            return &rule;
    return nullptr;
}

// The payload of the older generic commands. Those that read a record need it
// inside the block.
QByteArray genericPayload(int type, int channel, int index, int extra)
{
    // Channel 2 with index 1 gives record 2. An index of -1 counts as 255, which gives 256 and
    // fails the range check below.
    const int slot = channelSlotIndex(channel, index);
    const bool slotValid = slot >= 0 && slot < kChannelRecords;
    // Null when the command names no record of the block.
    const ChannelParam *s = slotValid ? &AllData::params.channels[slot] : nullptr;

    QByteArray out;
    appendByte(out, channel);
    if (const SlotRule *rule = ruleOf(kSlotRules, type)) {
        // Refuses the command before any field is read through the null pointer.
        if (!s)
            return {};
        appendByte(out, rule->lead);
        appendField(out, *s, rule->value, rule->byte, rule->word);
        return out;
    }
    if (const ChannelLeadRule *rule = ruleOf(kChannelLeadRules, type)) {
        // A rule without a field goes on even when no record was found.
        if (rule->byte && !s)
            return {};
        // The range is tested here because a rule without a field can arrive with a channel
        // outside 1 to 6, which would index past the leads.
        const int lead = (channel >= 1 && channel <= 6) ? rule->leads[channel - 1] : -1;
        if (lead >= 0)
            appendByte(out, lead);
        if (rule->byte)
            appendByte(out, s->*rule->byte);
        return out;
    }
    switch (type) {
    case 14:
        appendByte(out, extra);
        // Sub-codes 2 to 4 pick records 0 to 2 whatever the channel is; other sub-codes are sent
        // without a value.
        if (extra >= 2 && extra <= 4)
            appendByte(out, AllData::params.channels[extra - 2].centreSend);
        break;
    case 15:
        // Here extra is the band number and indexes the arrays directly, so it is checked against
        // their size first.
        if (!s || extra < 0 || extra >= kBandSlots)
            return {};
        appendByte(out, 1);
        appendByte(out, extra);
        // Q goes before gain, the reverse of appendEqualiser, and neither bypass nor band type is
        // sent.
        appendByte(out, s->bandQ[extra]);
        appendByte(out, s->bandGain[extra]);
        appendWord(out, s->bandFreq[extra]);
        break;
    case 25:
        if (!s)
            return {};
        // For these two channels a sub-code stands before the value; the others send the value
        // right after the channel.
        if (channel == 2 || channel == 5)
            appendByte(out, 2);
        appendByte(out, s->lowCut & 0xFF);
        break;
    case 50:
        appendByte(out, extra);
        // Sub-codes 6 to 13 stand for effect rows 0 to 7, and 14 to 23 for rows 9 to 18. Row 8 has
        // no sub-code, hence the two different offsets. Any other sub-code goes out without a
        // value.
        if (extra >= 6 && extra <= 13) {
            if (!s)
                return {};
            appendByte(out, s->effectParams[AllData::effectRowByte(extra - 6)]);
        } else if (extra >= 14 && extra <= 23) {
            if (!s)
                return {};
            appendByte(out, s->effectParams[AllData::effectRowByte(extra - 5)]);
        }
        break;
    case 52:
        appendByte(out, extra);
        // The even sub-codes 2, 4 and 6 pick records 0, 1 and 2.
        if (extra == 2 || extra == 4 || extra == 6)
            appendByte(out, AllData::params.channels[extra / 2 - 1].maxVolume);
        break;
    case 53:
        appendByte(out, extra);
        // Integer division maps the odd sub-codes 1, 3 and 5 to records 0, 1 and 2.
        if (extra == 1 || extra == 3 || extra == 5)
            appendByte(out, AllData::params.channels[extra / 2].powerOnVolume);
        break;
    default:
        return {};
    }
    return out;
}

// Has to agree with the switch in genericPayload: a type accepted here but not handled there gives
// an empty payload and no frame. Types in the two tables are found without being listed.
bool isGenericType(int type)
{
    switch (type) {
    case 14: case 15: case 25: case 50: case 52: case 53:
        return true;
    default:
        return ruleOf(kSlotRules, type) || ruleOf(kChannelLeadRules, type);
    }
}

// The first six bytes of an answer whose payload of `length` bytes starts
// with the two given.
QByteArray answerHead(int length, int first, int second)
{
    // The length is that of the whole payload, the two given bytes included. For a full dump it is
    // 278, written as 01 16.
    QByteArray head;
    appendByte(head, Frame::Start1);
    appendByte(head, Frame::Start2);
    appendWord(head, length);
    appendByte(head, first);
    appendByte(head, second);
    return head;
}

// Bands of each channel's equaliser data block, the answer to its reset: the
// effect's holds the echo and the reverb bands.
struct DataBlockBands
{
    int channel;
    int bands;
};

// The counts set the length that replyHeadFor announces, so they must match what the device sends,
// not the number of slots in a record.
const DataBlockBands kDataBlockBands[] = {
    {Ch::Music, 7},      {Ch::Microphone, 7}, {Ch::Effect, 6},     {Ch::Centre, 5},
    {Ch::Subwoofer, 3},  {Ch::Surround, 5},   {Ch::MainOutput, 5},
};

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
    // The result can be as high as 260, so a caller has to compare it with the number of records
    // before using it.
    return static_cast<quint8>(subIndex) + static_cast<quint8>(channel) - 1;
}

quint8 AllData::checkByte(const QByteArray &payload)
{
    // The sum wraps at 256: bytes FF 02 add up to 01, and the check byte is FE.
    quint8 sum = 0;
    for (const char c : payload)
        sum = static_cast<quint8>(sum + static_cast<quint8>(c));
    // The operator works on an int, so the cast is needed to get back to eight bits.
    return static_cast<quint8>(~sum);
}

QByteArray AllData::envelope(const QByteArray &payload)
{
    QByteArray frame;
    frame.reserve(payload.size() + Frame::HeaderSize + 1);
    appendByte(frame, Frame::Start1);
    appendByte(frame, Frame::Start2);
    appendWord(frame, payload.size());
    frame.append(payload);
    // Covers the payload alone; the start bytes and the length are not summed.
    appendByte(frame, checkByte(payload));
    return frame;
}

QByteArray AllData::buildPayload(int type, int code, int index, int extra)
{
    // Channel and device types are tested before the generic ones, so a type that fits an earlier
    // group is not looked up in the older tables.
    if (Ch::isChannel(type))
        return channelPayload(type, code, index);
    if (type == Ch::Device)
        return devicePayload(code, index);
    // The arguments change meaning here: code is passed as the channel, index as the sub-index and
    // extra as the sub-code.
    if (isGenericType(type))
        return genericPayload(type, code, index, extra);

    // The heartbeat and the older single commands.
    switch (type) {
    case Ch::Heartbeat: return bytes({Ch::Heartbeat});
    // A code of -1 means none, and the byte is left out rather than sent as 0xFF.
    case 0: return code == -1 ? bytes({0x01}) : bytes({0x01, code});
    case 11: return bytes({0x08, 0xFF});
    case 13: return bytes({0x08, 0x0C, params.mute});
    case 47: return bytes({0x08, 0x0A});
    case 48: return bytes({0x08, 0x0B});
    case 49: return bytes({0x08, 0x0D, params.panelLock});
    default: return {};
    }
}

// Gives the bytes an answer must begin with. Long answers get a six-byte head, since their content
// is not known beforehand; the heartbeat and the short acknowledgements are predictable to the
// last byte, so their head is the whole frame.
QByteArray AllData::replyHeadFor(int type, int code)
{
    // Masked for the bytes to be written; the comparisons below use the values as given.
    const int t = type & 0xFF;
    const int c = code & 0xFF;
    // A full dump and a recalled preset: the two command bytes and the body.
    if (type == Ch::Device && (code == DeviceCode::ReadAll || code == DeviceCode::RecallPreset))
        return answerHead(2 + kBodySize, Ch::Device, c);
    // The effect's block, for example, is announced as 2 bytes plus six bands. A type that the
    // table does not list falls through to the short acknowledgement.
    if (code == Code::EqReset) {
        for (const DataBlockBands &block : kDataBlockBands) {
            if (block.channel == type)
                return answerHead(2 + block.bands * Frame::DataBlockBytesPerBand, t,
                                  Frame::DataBlockMarker);
        }
    }
    // The device echoes the heartbeat.
    if (type == Ch::Heartbeat)
        return envelope(bytes({Ch::Heartbeat}));
    // A short acknowledgement: a whole frame whose payload is [type][code].
    return envelope(bytes({t, c}));
}

// The three unnamed parameters have no influence on the result. The reply head is filled in even
// when no frame can be built, so a caller has to look at the frame to tell; the send queue drops a
// pack whose frame is shorter than two bytes.
SendPack AllData::buildFrame(int type, int code, int index, int extra, int, int, int)
{
    SendPack pack;
    pack.replyHead = replyHeadFor(type, code);
    const QByteArray payload = buildPayload(type, code, index, extra);
    // The length field holds 16 bits; a longer push would announce a wrong size.
    if (payload.isEmpty() || payload.size() > 0xFFFF)
        return pack;
    pack.frame = envelope(payload);
    return pack;
}
