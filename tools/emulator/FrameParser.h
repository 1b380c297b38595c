#pragma once
// The device's own reading of the line: frames BD A5, a big-endian payload
// length, the payload and a check byte (NOT of the payload's 8-bit sum).
// Bytes may arrive in any slicing; complete frames come out in order.

#include <QByteArray>

namespace Envelope {
quint8 checkByte(const QByteArray &payload);
QByteArray wrap(const QByteArray &payload);
} // namespace Envelope

struct ParsedFrame
{
    QByteArray frame;   // envelope included
    QByteArray payload;
    bool checkOk = false;
};

class FrameParser
{
public:
    // The longest payload the device takes: a firmware data frame of 1024
    // image bytes. A longer length field marks a false start.
    static constexpr int MaxPayload = 1026;

    void feed(const QByteArray &bytes);
    // Takes the next complete frame; false while none is complete.
    bool next(ParsedFrame &out);
    int buffered() const { return buffer.size(); }
    void clear() { buffer.clear(); }

private:
    QByteArray buffer;
};
