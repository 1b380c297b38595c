#include "IniHelper.h"

#include "PlainFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

namespace {

// Far beyond what two keys need; a bigger file is not the program's.
constexpr qint64 kMaxSettingsSize = 1024 * 1024;

// QSettings reads and writes the INI text, but only in a copy of its own:
// opened by QSettings itself, a pipe at the settings path would stop the
// program, and a write would replace a device node a symlink points to.
class SettingsCopy
{
public:
    explicit SettingsCopy(const QByteArray &text)
    {
        if (!dir.isValid())
            return;
        path = dir.filePath(QStringLiteral("settings.ini"));
        if (text.isEmpty()) {
            valid = true;
            return;
        }
        QFile file(path);
        valid = file.open(QIODevice::WriteOnly) && file.write(text) == text.size()
                && file.flush();
    }

    bool isValid() const { return valid; }
    const QString &fileName() const { return path; }

private:
    QTemporaryDir dir;
    QString path;
    bool valid = false;
};

} // namespace

bool IniHelper::readConfig(const QString &fileName, const QString &key, QString &value)
{
    value.clear();
    if (fileName.isEmpty() || key.isEmpty())
        return false;
    // A missing or unreadable file, or something other than a file, reads
    // as one without the key.
    QByteArray text;
    if (!PlainFile::read(fileName, kMaxSettingsSize, text))
        return true;
    const SettingsCopy copy(text);
    if (!copy.isValid())
        return true;
    const QSettings settings(copy.fileName(), QSettings::IniFormat);
    value = settings.value(QStringLiteral("config/") + key).toString();
    return true;
}

bool IniHelper::writeConfig(const QString &fileName, const QString &key, const QString &value)
{
    if (fileName.isEmpty() || key.isEmpty())
        return false;
    QByteArray text;
    switch (PlainFile::kindOf(fileName)) {
    case PlainFile::Kind::Other:
        return false;
    case PlainFile::Kind::Regular:
        // Unread, the file's other keys would be lost with the write.
        if (!PlainFile::read(fileName, kMaxSettingsSize, text))
            return false;
        break;
    case PlainFile::Kind::Missing:
        break;
    }
    const SettingsCopy copy(text);
    if (!copy.isValid())
        return false;
    {
        QSettings settings(copy.fileName(), QSettings::IniFormat);
        settings.beginGroup(QStringLiteral("config"));
        settings.setValue(key, value);
        settings.endGroup();
        settings.sync();
        if (settings.status() != QSettings::NoError)
            return false;
    }
    QByteArray updated;
    if (!PlainFile::read(copy.fileName(), kMaxSettingsSize, updated))
        return false;
    // QSettings makes the folder of a file it writes; so does this.
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    return PlainFile::write(fileName, updated);
}
