#pragma once
// Preset files on the computer: the parameter body alone, no header.

#include <QByteArray>
#include <QString>

namespace PresetFile {

// The bytes of a preset file, when it is a regular file of exactly `size`
// bytes; anything else (a directory, a device node, a pipe, a file of another
// size, one that cannot be read) gives false without waiting on it or
// reading more than one byte beyond `size`.
bool read(const QString &fileName, int size, QByteArray &bytes);

// Writes the bytes whole or not at all: an earlier file of that name stays
// as it was when the write fails. Where no temporary file can be made beside
// it (a folder the user may write a file into but not create one in), writes
// in place, and a failed write there can leave the earlier file cut short.
bool write(const QString &fileName, const QByteArray &bytes);

} // namespace PresetFile
