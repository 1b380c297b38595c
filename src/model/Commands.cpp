#include "Commands.h"

#include "Protocol.h"

namespace Commands {

namespace {

constexpr int kEveryChannel = -1; // every channel with a record

struct Row
{
    int channel;
    int code;
    Traits traits;
};

// Read, barrier, key with band, long answer.
const Row kRows[] = {
    {Channel::Device, DeviceCode::ReadAll, {Read::Body, true, false, true}},
    {Channel::Device, DeviceCode::RecallPreset, {Read::Body, true, false, true}},
    {Channel::Device, DeviceCode::StorePreset, {Read::None, true, false, false}},
    {Channel::Device, DeviceCode::PushPreset, {Read::None, true, false, false}},
    {Channel::Device, DeviceCode::FactoryReset, {Read::None, true, false, false}},
    // Answered by the channel's data block, whose head names the reset's code.
    {kEveryChannel, Code::EqReset, {Read::Block, true, false, true}},
    // Each frame carries the bypass byte and one band.
    {kEveryChannel, Code::Band, {Read::None, false, true, false}},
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

} // namespace Commands
