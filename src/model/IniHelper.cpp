#include "IniHelper.h"

#include "PlainFile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QVariantMap>

namespace {

const QString kSection = QStringLiteral("config");

QVariantMap keysOf(const QSettings &settings)
{
    QVariantMap keys;
    for (const QString &key : settings.allKeys())
        keys.insert(key, settings.value(key));
    return keys;
}

} // namespace

// QSettings reads and writes the INI text, around it the file layer does
// what QSettings does not: it would open a pipe at the path and wait on it,
// and its save takes no notice of a failed flush, so that a full disk could
// leave the file cut short while it reports no error.

bool IniHelper::readConfig(const QString &fileName, const QString &key, QString &value)
{
    value.clear();
    if (fileName.isEmpty() || key.isEmpty())
        return false;
    // Anything but a regular file, or none, reads as a file without the key.
    // Between this look and QSettings' own open a pipe could still take the
    // file's place; only someone who may write the folder can put it there.
    if (PlainFile::kindOf(fileName) != PlainFile::Kind::Regular
        || QFileInfo(fileName).size() > MaxFileSize)
        return true;
    const QSettings settings(fileName, QSettings::IniFormat);
    value = settings.value(kSection + QLatin1Char('/') + key).toString();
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
    const QDateTime before = QFileInfo(fileName).lastModified();
    // QSettings makes the folder of a file it writes; so does this.
    QDir().mkpath(QFileInfo(fileName).absolutePath());

    // QSettings changes a copy beside the file, never the file itself. The
    // copy is made new, but QSettings opens it by name: only someone who
    // may write the folder could put a pipe in its place first.
    const QString name = kSection + QLatin1Char('/') + key;
    QByteArray updated;
    QVariantMap expected;
    {
        const PlainFile::BesideFile copy(fileName, text);
        if (!copy.isValid())
            return false;
        QSettings settings(copy.path(), QSettings::IniFormat);
        expected = keysOf(settings);
        // A format error is a line QSettings does not take (a byte order
        // mark, a line without '=', an unclosed section name): its rewrite
        // drops the line, as it drops comments. The keys it read are kept.
        const QSettings::Status read = settings.status();
        if (read != QSettings::NoError && read != QSettings::FormatError)
            return false;
        settings.beginGroup(kSection);
        settings.setValue(key, value);
        settings.endGroup();
        settings.sync();
        // A format error hides any later one; the check below sees them all.
        if (settings.status() != read)
            return false;
        expected.insert(name, value);
        if (!PlainFile::read(copy.path(), MaxFileSize, updated))
            return false;
    }
    // QSettings' word is not enough: a flush that failed on a full disk
    // leaves it with an empty or a short copy and no error. The bytes are
    // read by a QSettings that has never seen them, from a second copy:
    // one on the first copy's name would answer from what it keeps in
    // memory of that file.
    {
        const PlainFile::BesideFile check(fileName, updated);
        if (!check.isValid())
            return false;
        const QSettings settings(check.path(), QSettings::IniFormat);
        if (keysOf(settings) != expected || settings.status() != QSettings::NoError)
            return false;
    }
    if (kind == PlainFile::Kind::Regular && updated == text)
        return true;
    // Written in place, a failed write would leave the file cut short.
    if (!PlainFile::write(fileName, updated, PlainFile::InPlace::Refused))
        return false;
    // QSettings keeps what it read of a file until its size or time of
    // change differ: a switch and back within one tick of the clock would
    // let a later read give the value before.
    if (kind == PlainFile::Kind::Regular)
        PlainFile::changedAfter(fileName, before);
    return true;
}
