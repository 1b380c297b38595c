#include "AllData.h"
#include "Commands.h"
#include "Protocol.h"

namespace {

// Answers whose length comes from the frame: full dump, recalled preset and
// the equaliser data block after a reset.
bool isLongAnswer(const QByteArray &head)
{
    // Such a head ends with the first two payload bytes.
    return head.size() == Frame::CodeByte + 1
           && Commands::of(quint8(head.at(Frame::ChannelByte)), quint8(head.at(Frame::CodeByte)))
                  .longAnswer;
}

// How many bytes at the end of the buffer begin the head, fewer than the
// whole head: an answer that reaches the port in two parts may be cut
// inside its head, and the next read brings the rest.
int headStartAtEnd(const QByteArray &buffer, const QByteArray &head)
{
    for (int n = qMin(buffer.size(), head.size() - 1); n > 0; --n) {
        if (buffer.endsWith(head.left(n)))
            return n;
    }
    return 0;
}

} // namespace

bool AllData::takeFrame(QByteArray replyHead, QByteArray &buffer, QByteArray &answer,
                        QByteArray &check)
{
    Q_UNUSED(check);
    const int at = buffer.indexOf(replyHead);
    if (at < 0) {
        buffer = buffer.right(headStartAtEnd(buffer, replyHead));
        return false;
    }
    buffer.remove(0, at);
    if (replyHead.isEmpty())
        return true;

    if (isLongAnswer(replyHead)) {
        const int n = quint8(buffer.at(Frame::LengthByte)) * 256
                      + quint8(buffer.at(Frame::LengthByte + 1));
        const int total = Frame::HeaderSize + n + 1;
        if (buffer.size() < total)
            return false;
        const QByteArray payload = buffer.mid(Frame::HeaderSize, n);
        const quint8 received = quint8(buffer.at(Frame::HeaderSize + n));
        if (received != checkByte(payload)) {
            // A corrupted dump must not overwrite the block: drop it and let
            // the resend ask again.
            buffer.remove(0, total);
            return false;
        }
        answer = buffer.mid(Frame::HeaderSize, n + 1);
        buffer.remove(0, total);
        return true;
    }

    answer = replyHead.mid(Frame::HeaderSize);
    buffer.remove(0, replyHead.size());
    return true;
}
