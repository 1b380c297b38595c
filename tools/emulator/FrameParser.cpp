#include "FrameParser.h"

namespace Envelope {

quint8 checkByte(const QByteArray &payload)
{
    quint8 sum = 0;
    for (char c : payload)
        sum = quint8(sum + quint8(c));
    return quint8(~sum);
}

QByteArray wrap(const QByteArray &payload)
{
    QByteArray frame;
    frame.reserve(payload.size() + 5);
    frame.append(char(0xBD)).append(char(0xA5));
    frame.append(char((payload.size() >> 8) & 0xFF)).append(char(payload.size() & 0xFF));
    frame.append(payload);
    frame.append(char(checkByte(payload)));
    return frame;
}

} // namespace Envelope

void FrameParser::feed(const QByteArray &bytes)
{
    buffer.append(bytes);
}

bool FrameParser::next(ParsedFrame &out)
{
    static const QByteArray start("\xBD\xA5", 2);
    for (;;) {
        const int at = buffer.indexOf(start);
        if (at < 0) {
            // A lone 0xBD at the end may be the first half of a start.
            const bool keepLast = !buffer.isEmpty() && quint8(buffer.back()) == 0xBD;
            buffer = keepLast ? QByteArray(1, char(0xBD)) : QByteArray();
            return false;
        }
        buffer.remove(0, at);
        if (buffer.size() < 4)
            return false;
        const int n = quint8(buffer[2]) * 256 + quint8(buffer[3]);
        if (n == 0 || n > MaxPayload) {
            buffer.remove(0, 1); // not a frame start: look further on
            continue;
        }
        if (buffer.size() < 4 + n + 1)
            return false;
        out.frame = buffer.left(4 + n + 1);
        out.payload = buffer.mid(4, n);
        out.checkOk = quint8(buffer[4 + n]) == Envelope::checkByte(out.payload);
        // A frame spoilt on the line may hide the start of the next one, so
        // after a bad check only its start bytes are given up.
        buffer.remove(0, out.checkOk ? out.frame.size() : 1);
        return true;
    }
}
