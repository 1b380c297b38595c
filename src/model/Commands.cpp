#include "Commands.h"

#include "AllData.h"
#include "Protocol.h"

namespace Commands {

namespace {

constexpr int kEveryChannel = -1; // every channel with a record
constexpr int kPresetByte = AllData::kBodySize - 1; // the body ends with the current preset

struct Row
{
    int channel;
    int code;
    Traits traits;
};

// Read, barrier, key with band, long answer, mark.
const Row kRows[] = {
    {Channel::Device, DeviceCode::ReadAll, {Read::Body, true, false, true, Mark::None}},
    {Channel::Device, DeviceCode::RecallPreset, {Read::Body, true, false, true, Mark::Slot}},
    {Channel::Device, DeviceCode::StorePreset, {Read::None, true, false, false, Mark::None}},
    {Channel::Device, DeviceCode::PushPreset, {Read::None, true, false, false, Mark::None}},
    {Channel::Device, DeviceCode::FactoryReset, {Read::None, true, false, false, Mark::None}},
    // Answered by the channel's data block, whose head names the reset's code.
    {kEveryChannel, Code::EqReset, {Read::Block, true, false, true, Mark::Channel}},
    // Each frame carries the bypass byte and one band.
    {kEveryChannel, Code::Band, {Read::None, false, true, false, Mark::None}},
};

static_assert(Frame::DataBlockMarker == Code::EqReset,
              "a data block's head carries the reset's code");

bool matches(const Row &row, int channel, int code)
{
    if (row.code != code)
        return false;
    return row.channel == kEveryChannel ? Channel::isChannel(channel) : row.channel == channel;
}

} // namespace

Traits of(int channel, int code)
{
    for (const Row &row : kRows) {
        if (matches(row, channel, code))
            return row.traits;
    }
    return {};
}

Traits ofFrame(const QByteArray &frame)
{
    if (frame.size() <= Frame::CodeByte)
        return {};
    return of(quint8(frame.at(Frame::ChannelByte)), quint8(frame.at(Frame::CodeByte)));
}

bool saysItAnswers(const QByteArray &request, const QByteArray &answer)
{
    switch (ofFrame(request).mark) {
    case Mark::None:
        return false;
    case Mark::Slot:
        // [6][3], the body, the check byte; the frame carries the slot after its code.
        return request.size() > Frame::ValueByte && answer.size() > 2 + kPresetByte
               && answer.at(2 + kPresetByte) == request.at(Frame::ValueByte);
    case Mark::Channel:
        return answer.size() >= 2 && answer.at(0) == request.at(Frame::ChannelByte)
               && quint8(answer.at(1)) == Frame::DataBlockMarker;
    }
    return false;
}

SendPack fence()
{
    return AllData::buildFrame(Channel::Heartbeat, -1, -1, -1);
}

} // namespace Commands
