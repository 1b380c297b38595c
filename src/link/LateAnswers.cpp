/*
 * Keeps two records: the message answered last with its transmission count, and the requests whose
 * answers can name them. The first decides whether a new message needs a fence, the second whether
 * an answer belongs to another request. Both last until clear.
 */
#include "LateAnswers.h"

#include "Commands.h"

void LateAnswers::asked(const SendMesStr &message)
{
    if (Commands::ofFrame(message.frame).mark == Commands::Mark::None)
        return;
    for (const SendMesStr &m : qAsConst(marked)) {
        if (m.frame == message.frame && m.replyHead == message.replyHead)
            return;
    }
    marked.append(message);
}

void LateAnswers::answered(const SendMesStr &message, int count)
{
    last = message;
    transmissions = count;
}

bool LateAnswers::needsFence(const QByteArray &replyHead) const
{
    static const QByteArray fenceHead = Commands::fence().replyHead;
    // After 1 transmission no fence is needed, after 2 the next message of that head gets one. The
    // fence's own head is exempt, or a fence would wait for another.
    return transmissions > 1 && !replyHead.isEmpty() && replyHead == last.replyHead
           && replyHead != fenceHead;
}

bool LateAnswers::owedElsewhere(const SendMesStr &inFlight, const QByteArray &answer) const
{
    // Only on the answer's word: one that carries what no request asked
    // for, or says nothing, is the message's own.
    if (inFlight.replyHead.isEmpty() || Commands::saysItAnswers(inFlight.frame, answer))
        return false;
    for (const SendMesStr &m : marked) {
        if (m.replyHead == inFlight.replyHead && Commands::saysItAnswers(m.frame, answer))
            return true;
    }
    return false;
}

void LateAnswers::clear()
{
    last = SendMesStr();
    transmissions = 0;
    marked.clear();
}
