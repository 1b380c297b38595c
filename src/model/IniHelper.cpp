#include "IniHelper.h"

#include "IniText.h"
#include "PlainFile.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kSection = QStringLiteral("config");

} // namespace

// The INI text is read and changed in memory and the file layer does the
// file's reading and writing: QSettings would open the path itself (a pipe
// there would stop the program) and save through a file of its own whose
// failed flush it does not notice.

bool IniHelper::readConfig(const QString &fileName, const QString &key, QString &value)
{
    value.clear();
    if (fileName.isEmpty() || key.isEmpty())
        return false;
    // A missing or unreadable file, or something other than a file, reads
    // as one without the key.
    QByteArray text;
    if (PlainFile::read(fileName, MaxFileSize, text))
        value = IniText::value(text, kSection, key);
    return true;
}

bool IniHelper::writeConfig(const QString &fileName, const QString &key, const QString &value)
{
    if (fileName.isEmpty() || key.isEmpty())
        return false;
    QByteArray text;
    const PlainFile::Kind kind = PlainFile::kindOf(fileName);
    if (kind == PlainFile::Kind::Other)
        return false;
    // Unread, the file's other keys would be lost with the write.
    if (kind == PlainFile::Kind::Regular && !PlainFile::read(fileName, MaxFileSize, text))
        return false;
    QByteArray updated;
    if (!IniText::withValue(text, kSection, key, value, updated))
        return false;
    if (kind == PlainFile::Kind::Regular && updated == text)
        return true;
    // QSettings makes the folder of a file it writes; so does this.
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    // Written in place, a failed write would leave the file cut short.
    return PlainFile::write(fileName, updated, PlainFile::InPlace::Refused);
}
