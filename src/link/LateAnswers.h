#pragma once
// The answers the device may still owe earlier messages, and when one of
// them must not be taken for the message in flight.
//
// The device answers in the order it heard, each frame once or more, and
// some frames it never hears; how late, nobody can say. Once an answer is
// taken for a message, every transmission before that message's first has
// had the answers it will get in order: only the message answered last may
// still be answered, and only with its own reply head. When it went out
// more than once, any number of its answers may still come, so the next
// message of that head waits behind a fence (Commands::fence), whose answer
// comes after all of them. A device or adapter may also repeat an answer
// later still, after the next frame went out; where the answer says which
// request it answers (a recalled body its slot), one that says it answers
// another request of the same head asked on this connection is set aside,
// each time it comes. Heartbeats are never fenced: their answers say
// nothing and do nothing.

#include <QList>

#include "LinkTypes.h"

class LateAnswers
{
public:
    // The message goes on the line: from now on an answer that says it is
    // this message's is never taken for another one.
    void asked(const SendMesStr &message);
    // The message was taken for answered after so many transmissions.
    void answered(const SendMesStr &message, int transmissions);
    // A message of this reply head goes out only after the fence's answer.
    bool needsFence(const QByteArray &replyHead) const;
    // The answer cut for the message in flight says it answers another
    // request of its head asked before it.
    bool owedElsewhere(const SendMesStr &inFlight, const QByteArray &answer) const;
    void clear();

private:
    SendMesStr last;
    int transmissions = 0;
    // Each request whose answer says whose it is, once; a handful at most
    // (eight recalls, a reset per channel).
    QList<SendMesStr> marked;
};
