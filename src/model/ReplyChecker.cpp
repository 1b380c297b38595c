#include "AllData.h"

namespace {

// Answers whose length comes from the frame: full dump, recalled preset and
// the equaliser data block after a reset.
bool isLongAnswer(const QByteArray &head)
{
    if (head.size() != 6)
        return false;
    const quint8 group = quint8(head.at(4));
    const quint8 code = quint8(head.at(5));
    return (group == 6 && (code == 2 || code == 3)) || code == 0x10;
}

} // namespace

bool AllData::takeFrame(QByteArray replyHead, QByteArray &buffer, QByteArray &answer,
                        QByteArray &check)
{
    Q_UNUSED(check);
    const int at = buffer.indexOf(replyHead);
    if (at < 0) {
        buffer.clear();
        return false;
    }
    buffer.remove(0, at);
    if (replyHead.isEmpty())
        return true;

    if (isLongAnswer(replyHead)) {
        const int n = quint8(buffer.at(2)) * 256 + quint8(buffer.at(3));
        const int total = 4 + n + 1;
        if (buffer.size() < total)
            return false;
        const QByteArray payload = buffer.mid(4, n);
        const quint8 received = quint8(buffer.at(4 + n));
        if (received != checkByte(payload)) {
            // A corrupted dump must not overwrite the block: drop it and let
            // the resend ask again.
            buffer.remove(0, total);
            return false;
        }
        answer = buffer.mid(4, n + 1);
        buffer.remove(0, total);
        return true;
    }

    answer = replyHead.mid(4);
    buffer.remove(0, replyHead.size());
    return true;
}
