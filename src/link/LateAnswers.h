#pragma once
// The answers a resent message may still get after the one taken for it.
// A device slower than the resend answers an earlier transmission after a
// later one went out; that later answer, if it comes, is the message's own,
// and must not acknowledge the next message of the same reply head, which
// may have been lost. But a transmission that was lost is never answered:
// each one is awaited only while its answer can still come, up to
// kWindowTimeouts of the message's time-out after it went out, and the
// answer taken is counted against the earliest transmission still awaited.
// After any pattern of losses, at most one answer is left awaited, so the
// next message costs at most one more resend. Times are in milliseconds of
// one monotonic clock.

#include <QByteArray>
#include <QVector>

class LateAnswers
{
public:
    static constexpr int kWindowTimeouts = 2;

    // The message with this reply head, transmitted at these times with this
    // time-out, has just been answered.
    void answered(const QByteArray &head, const QVector<qint64> &sentAt, int timeoutMs,
                  qint64 now);
    // An answer with this head has come: true when it is a late answer of
    // the message before, which is then no longer awaited.
    bool take(const QByteArray &head, qint64 now);
    // Bytes that came while nothing was in flight: each answer of the
    // awaited head among them is one no longer awaited.
    void arrived(const QByteArray &bytes, qint64 now);
    // Awaited now, with this head.
    int awaited(const QByteArray &head, qint64 now);
    void clear();

private:
    void expire(qint64 now);

    QByteArray head;
    QVector<qint64> deadlines; // ascending
};
