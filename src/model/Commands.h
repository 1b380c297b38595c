#pragma once
// What the protocol knows of each command, in one table that the send
// queue, the reply checker and the device connection all read: whether its
// answer brings values that replace the block's, whether it orders the
// queue around it, how it merges with a newer command, and whether the
// length of its answer comes from the frame. A command the table does not
// name is a plain edit: acknowledged by its channel and code, merged with a
// newer one of the same channel and code.

#include <QByteArray>

namespace Commands {

// What the answer brings.
enum class Read {
    None,
    Body,  // the 276-byte body: a full dump or a recalled preset
    Block, // the channel's equaliser data block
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
};

Traits of(int channel, int code);
// Of a whole frame: its channel and code bytes; a plain edit when it has none.
Traits ofFrame(const QByteArray &frame);

} // namespace Commands
