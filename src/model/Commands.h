#pragma once
// What the protocol knows of each command, in one table that the send
// queue, the reply checker, the link controller and the device connection
// all read: whether its answer brings values that replace the block's,
// whether it orders the queue around it, how it merges with a newer
// command, whether the length of its answer comes from the frame, and what
// its answer says of the request it answers. A command the table does not
// name is a plain edit: acknowledged by its channel and code, merged with a
// newer one of the same channel and code.

#include <QByteArray>

#include "LinkTypes.h"

namespace Commands {

// What the answer brings.
enum class Read {
    None,
    Body,  // the 276-byte body: a full dump or a recalled preset
    Block, // the channel's equaliser data block
};

// What the answer says of the request it answers.
enum class Mark {
    None,
    Slot,    // a recalled body: after a recall of slot n the current preset is n
    Channel, // an equaliser data block: its channel
};

struct Traits
{
    Read read = Read::None;
    // Its meaning depends on what the device holds when it arrives, or it
    // changes all of it: nothing queued after it merges with, or moves ahead
    // of, anything before it, and it never merges itself.
    bool barrier = false;
    // Every band is a command of its own: the band joins the merge key.
    bool keyHasBand = false;
    // The answer's length is the frame's own (a body or a data block).
    bool longAnswer = false;
    Mark mark = Mark::None;
};

Traits of(int channel, int code);
// Of a whole frame: its channel and code bytes; a plain edit when it has none.
Traits ofFrame(const QByteArray &frame);

// The answer (as the reply checker cuts it, from its channel byte on) says
// that it answers this request (a whole frame): it carries the mark the
// request asked for. False where it carries none, or another one.
bool saysItAnswers(const QByteArray &request, const QByteArray &answer);

// A request that changes nothing on the device and whose answer says
// nothing: the heartbeat. The device answers in the order it heard, so its
// answer comes after every answer still owed to what went before it.
SendPack fence();

} // namespace Commands
