// Feeds arbitrary received bytes, in arbitrary pieces, to the reply checker.
// Input: byte 0 picks the expected reply head, byte 1 the piece size, the
// rest is what arrives on the line.
#include "AllData.h"

#include <cstdint>
#include <cstdlib>

namespace {

QByteArray headFor(uint8_t pick)
{
    switch (pick % 8) {
    case 0: return QByteArray();                                    // nothing in flight
    case 1: return AllData::buildFrame(1, 4, 2, -1).replyHead;      // acknowledgement
    case 2: return AllData::buildFrame(6, 2, -1, -1).replyHead;     // full dump
    case 3: return AllData::buildFrame(6, 3, -1, -1).replyHead;     // recalled preset
    case 4: return AllData::buildFrame(5, 16, -1, -1).replyHead;    // subwoofer data block
    case 5: return AllData::buildFrame(3, 16, -1, -1).replyHead;    // effect data block
    case 6: return AllData::buildFrame(250, 0, -1, -1).replyHead;   // heartbeat
    default: return AllData::buildFrame(pick, pick / 3, -1, -1).replyHead;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const QByteArray head = headFor(data[0]);
    const size_t piece = data[1] == 0 ? size : data[1];
    QByteArray buffer;
    for (size_t at = 2; at < size; at += piece) {
        const size_t n = (size - at < piece) ? size - at : piece;
        buffer.append(reinterpret_cast<const char *>(data + at), int(n));
        const int before = buffer.size();
        QByteArray answer;
        QByteArray check;
        const bool answered = AllData::takeFrame(head, buffer, answer, check);
        // The checker only ever trims, never fills the check, and an answer
        // for a head always carries at least the code and check byte.
        if (buffer.size() > before || !check.isEmpty())
            abort();
        if (answered && !head.isEmpty() && answer.size() < 2)
            abort();
        if (!answered && !answer.isEmpty())
            abort();
    }
    return 0;
}
