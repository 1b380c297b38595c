#include "FirmwareFile.h"

#include <QFile>
#include <QFileInfo>

namespace FirmwareFile {

bool acceptable(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.isFile() && info.isReadable() && info.size() > 0 && info.size() < MaxSize;
}

bool read(const QString &path, QByteArray &image)
{
    if (!acceptable(path))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The size seen when the file was opened bounds what is read, so a file
    // that grows meanwhile cannot pass the bound.
    const qint64 size = file.size();
    if (size <= 0 || size >= MaxSize)
        return false;
    QByteArray bytes = file.read(size);
    if (bytes.isEmpty())
        return false;
    image = bytes;
    return true;
}

} // namespace FirmwareFile
