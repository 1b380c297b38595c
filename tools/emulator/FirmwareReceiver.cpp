#include "FirmwareReceiver.h"

QByteArray FirmwareReceiver::header(quint8 kind)
{
    imageKind = kind;
    started = true;
    done = false;
    expected = 1;
    lastTaken = 0;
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
    // once, acknowledge it every time.
    if (number == lastTaken)
        return ack;
    if (done || number != expected || received.size() + bytes.size() > MaxImage)
        return {};
    if (bytes.isEmpty())
        done = true;
    else
        received.append(bytes);
    lastTaken = number;
    expected = following(number);
    return ack;
}
