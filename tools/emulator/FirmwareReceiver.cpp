#include "FirmwareReceiver.h"

QByteArray FirmwareReceiver::header(quint8 kind)
{
    imageKind = kind;
    started = true;
    done = false;
    expected = 1;
    anyTaken = false;
    lastNumber = 0;
    lastBytes.clear();
    received.clear();
    QByteArray ack;
    ack.append(char(0xFE)).append(char(kind));
    return ack;
}

QByteArray FirmwareReceiver::data(quint8 number, const QByteArray &bytes)
{
    if (!started)
        return {};
    QByteArray ack;
    ack.append(char(0xFF)).append(char(number));
    // The sender repeats a frame whose acknowledgement it missed: take it
    // once, acknowledge it every time. Only the very same frame is a repeat;
    // new bytes under the last number are out of turn.
    if (anyTaken && number == lastNumber && bytes == lastBytes)
        return ack;
    if (done || number != expected || received.size() + bytes.size() > MaxImage)
        return {};
    if (bytes.isEmpty())
        done = true;
    else
        received.append(bytes);
    anyTaken = true;
    lastNumber = number;
    lastBytes = bytes;
    expected = following(number);
    return ack;
}
