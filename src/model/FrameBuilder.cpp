#include "AllData.h"

int channelSlotIndex(int channel, int subIndex)
{
    if (channel < 1 || channel > 6)
        return -1;
    return static_cast<quint8>(subIndex) + static_cast<quint8>(channel) - 1;
}

QByteArray AllData::buildPayload(int, int, int, int) { return {}; }
SendPack AllData::buildFrame(int, int, int, int, int, int, int) { return {}; }
QByteArray AllData::replyHeadFor(int, int) { return {}; }
quint8 AllData::checkByte(const QByteArray &payload)
{
    quint8 sum = 0;
    for (const char c : payload)
        sum = static_cast<quint8>(sum + static_cast<quint8>(c));
    return static_cast<quint8>(~sum);
}
