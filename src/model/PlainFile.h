#pragma once
// Every file the program reads or writes goes through here: presets, the
// settings file and firmware images. Only regular files are read or
// replaced, so a pipe, a device node or a folder at a chosen path can
// neither stop the program nor be overwritten; a symlink counts as what it
// points to.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTemporaryFile>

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

// Moves the time of last change of the file at path on to a millisecond
// after `earlier` when it is not later already, without opening the file;
// false when it cannot. Whoever tells a file's versions by size and time
// (QSettings does) then tells apart two written within one tick of the
// clock.
bool changedAfter(const QString &path, const QDateTime &earlier);

// A file of the program's own in the folder of a path, under a hidden name
// that no other file had, holding the bytes given, every write and the
// flush checked. It is made new, so nothing that stood at its name is ever
// opened. Whatever stands at its name is removed when the object goes.
class BesideFile
{
public:
    BesideFile(const QString &path, const QByteArray &bytes);
    BesideFile(const BesideFile &) = delete;
    BesideFile &operator=(const BesideFile &) = delete;

    // False when it could not be made whole (no room, no right to create).
    bool isValid() const { return valid; }
    QString path() const { return file.fileName(); }

private:
    QTemporaryFile file;
    bool valid = false;
};

} // namespace PlainFile
