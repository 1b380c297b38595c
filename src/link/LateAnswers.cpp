#include "LateAnswers.h"

#include "Commands.h"

void LateAnswers::answered(const SendMesStr &message, int count)
{
    last = message;
    transmissions = count;
    repeatAwaited = true;
}

bool LateAnswers::needsFence(const QByteArray &replyHead) const
{
    static const QByteArray fenceHead = Commands::fence().replyHead;
    return transmissions > 1 && !replyHead.isEmpty() && replyHead == last.replyHead
           && replyHead != fenceHead;
}

bool LateAnswers::isRepeat(const SendMesStr &inFlight, const QByteArray &answer)
{
    if (!repeatAwaited || inFlight.replyHead.isEmpty() || inFlight.replyHead != last.replyHead)
        return false;
    // Only on the answer's word: one that carries what neither asked for,
    // or says nothing, is the message's own.
    if (!Commands::saysItAnswers(last.frame, answer)
        || Commands::saysItAnswers(inFlight.frame, answer))
        return false;
    repeatAwaited = false;
    return true;
}

void LateAnswers::clear()
{
    last = SendMesStr();
    transmissions = 0;
    repeatAwaited = false;
}
