#include "LateAnswers.h"

void LateAnswers::answered(const QByteArray &replyHead, const QVector<qint64> &sentAt,
                           int timeoutMs, qint64 now)
{
    head = replyHead;
    deadlines.clear();
    const qint64 window = qint64(kWindowTimeouts) * timeoutMs;
    for (const qint64 t : sentAt) {
        if (t + window > now)
            deadlines.append(t + window);
    }
    // The answer taken is the earliest one that could still come; assuming
    // so awaits the most that may follow it.
    if (!deadlines.isEmpty())
        deadlines.removeFirst();
}

void LateAnswers::expire(qint64 now)
{
    while (!deadlines.isEmpty() && deadlines.first() <= now)
        deadlines.removeFirst();
}

bool LateAnswers::take(const QByteArray &replyHead, qint64 now)
{
    expire(now);
    if (deadlines.isEmpty() || replyHead.isEmpty() || replyHead != head)
        return false;
    deadlines.removeFirst();
    return true;
}

void LateAnswers::arrived(const QByteArray &bytes, qint64 now)
{
    if (head.isEmpty())
        return;
    for (int at = bytes.indexOf(head); at >= 0; at = bytes.indexOf(head, at + head.size()))
        take(head, now);
}

int LateAnswers::awaited(const QByteArray &replyHead, qint64 now)
{
    expire(now);
    return replyHead == head ? deadlines.size() : 0;
}

void LateAnswers::clear()
{
    head.clear();
    deadlines.clear();
}
