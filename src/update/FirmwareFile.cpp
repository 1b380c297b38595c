#include "FirmwareFile.h"

#include "PlainFile.h"

#include <QFileInfo>

namespace FirmwareFile {

bool acceptable(const QString &path)
{
    if (PlainFile::kindOf(path) != PlainFile::Kind::Regular)
        return false;
    const QFileInfo info(path);
    return info.isReadable() && info.size() > 0 && info.size() < MaxSize;
}

bool read(const QString &path, QByteArray &image)
{
    // The layer's own checks and the bound stand for acceptable(): a file
    // that opens is readable, and one at the bound is refused.
    QByteArray bytes;
    if (!PlainFile::read(path, MaxSize - 1, bytes) || bytes.isEmpty())
        return false;
    image = bytes;
    return true;
}

} // namespace FirmwareFile
