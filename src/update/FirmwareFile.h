#pragma once
// The firmware image as the downloader takes it: a regular, readable,
// non-empty file below a bound that no image of the device comes near,
// opened read-only and read whole.

#include <QByteArray>
#include <QString>

namespace FirmwareFile {

// Files of this size and above are refused before anything is sent.
constexpr qint64 MaxSize = 64 * 1024 * 1024;

// Whether the path names a file the downloader would take, without reading it.
bool acceptable(const QString &path);

// Reads the whole file into image; false, with image untouched, when the
// file is not acceptable or gives no bytes.
bool read(const QString &path, QByteArray &image);

} // namespace FirmwareFile
