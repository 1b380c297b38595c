#pragma once
// The answers the device may still give the message answered last, and
// when one of them must not be taken for the message in flight.
//
// The device answers in the order it heard, each frame once or more, and
// some frames it never hears; how late, nobody can say. Once an answer is
// taken for a message, every transmission before that message's first has
// had all the answers it will ever get: only the message answered last may
// still be answered, and only with its own reply head. When it went out
// more than once, any number of its answers may still come, so the next
// message of that head waits behind a fence (Commands::fence), whose answer
// comes after all of them. A message that went out once may still get its
// answer repeated; where the answer says which request it answers (a
// recalled body its slot), that repeat is known and set aside, once.
// Heartbeats are never fenced: their answers say nothing and do nothing.

#include "LinkTypes.h"

class LateAnswers
{
public:
    // The message was taken for answered after so many transmissions.
    void answered(const SendMesStr &message, int transmissions);
    // A message of this reply head goes out only after the fence's answer.
    bool needsFence(const QByteArray &replyHead) const;
    // The answer cut for the message in flight says it answers the message
    // answered last instead: true once, and it is then no longer awaited.
    bool isRepeat(const SendMesStr &inFlight, const QByteArray &answer);
    void clear();

private:
    SendMesStr last;
    int transmissions = 0;
    bool repeatAwaited = false;
};
