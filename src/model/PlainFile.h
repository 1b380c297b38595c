#pragma once
// Every file the program reads or writes goes through here: presets, the
// settings file and firmware images. Only regular files are read or
// replaced, so a pipe, a device node or a folder at a chosen path can
// neither stop the program nor be overwritten; a symlink counts as what it
// points to.

#include <QByteArray>
#include <QString>

namespace PlainFile {

enum class Kind {
    Missing, // nothing there (also a symlink that points nowhere)
    Regular,
    Other,   // a folder, a pipe, a device node, a socket, a loop of symlinks
};

Kind kindOf(const QString &path);

// The whole file, when it is a regular file of at most maxSize bytes;
// anything else gives false with bytes untouched. Never waits on what it
// opens and never reads more than one byte beyond maxSize.
bool read(const QString &path, qint64 maxSize, QByteArray &bytes);

// Whether a write may go in place where no temporary file can be made
// beside the file (a folder the user may write a file into but not create
// one in).
enum class InPlace { Allowed, Refused };

// Writes the bytes whole, to a regular file or a new name only. The earlier
// file stays as it was when the write fails, except for a write in place:
// a failure there can leave the earlier file cut short. Every failure, of
// the flush too, gives false.
bool write(const QString &path, const QByteArray &bytes, InPlace inPlace = InPlace::Allowed);

} // namespace PlainFile
