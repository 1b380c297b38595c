#include "PresetFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace PresetFile {

bool read(const QString &fileName, int size, QByteArray &bytes)
{
    // Checked before opening: a pipe would block the open, a device node
    // or a huge file would never end the read.
    const QFileInfo info(fileName);
    if (!info.isFile() || info.size() != size)
        return false;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // One byte more than wanted shows a file that grew since the check.
    const QByteArray read = file.read(qint64(size) + 1);
    if (read.size() != size)
        return false;
    bytes = read;
    return true;
}

bool write(const QString &fileName, const QByteArray &bytes)
{
    QSaveFile file(fileName);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace PresetFile
