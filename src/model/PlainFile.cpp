#include "PlainFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace PlainFile {

Kind kindOf(const QString &path)
{
    if (path.isEmpty())
        return Kind::Missing;
#ifdef Q_OS_UNIX
    // Follows a symlink. A loop of symlinks is there all the same: taken
    // for missing, it would be replaced by a new file.
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ELOOP ? Kind::Other : Kind::Missing;
    return S_ISREG(st.st_mode) ? Kind::Regular : Kind::Other;
#else
    // Follows a symlink; a pipe or a device node is neither file nor folder.
    const QFileInfo info(path);
    if (!info.exists())
        return Kind::Missing;
    return info.isFile() ? Kind::Regular : Kind::Other;
#endif
}

namespace {

bool openForReading(const QString &path, QFile &file)
{
#ifdef Q_OS_UNIX
    // Should a pipe have taken the file's place since it was looked at, a
    // non-blocking open returns at once and the check below refuses it.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)
        || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
#else
    file.setFileName(path);
    return file.open(QIODevice::ReadOnly);
#endif
}

} // namespace

bool read(const QString &path, qint64 maxSize, QByteArray &bytes)
{
    if (maxSize < 0 || kindOf(path) != Kind::Regular)
        return false;
    QFile file;
    if (!openForReading(path, file))
        return false;
    // Bounded by the size seen at the open, so that no buffer is made for
    // more than the file holds; one byte more shows a file still growing.
    const qint64 size = file.size();
    if (size > maxSize)
        return false;
    const QByteArray read = file.read(size + 1);
    if (file.error() != QFileDevice::NoError || read.size() != size)
        return false;
    bytes = read;
    return true;
}

bool write(const QString &path, const QByteArray &bytes, InPlace inPlace)
{
    if (path.isEmpty() || kindOf(path) == Kind::Other)
        return false;
    QSaveFile file(path);
    file.setDirectWriteFallback(inPlace == InPlace::Allowed);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The bytes reach the disk only in the flush, and commit() in Qt 5.15
    // takes no notice of a failed flush: it would put what it has, an empty
    // file on a full disk, in place of the earlier one and return true.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool changedAfter(const QString &path, const QDateTime &earlier)
{
    if (QFileInfo(path).lastModified() > earlier)
        return true;
    const QDateTime later = earlier.addMSecs(1);
#ifdef Q_OS_UNIX
    const qint64 ms = later.toMSecsSinceEpoch();
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = time_t(ms / 1000);
    times[1].tv_nsec = long(ms % 1000) * 1000000L;
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
#else
    QFile file(path);
    return kindOf(path) == Kind::Regular && file.open(QIODevice::ReadWrite)
           && file.setFileTime(later, QFileDevice::FileModificationTime);
#endif
}

BesideFile::BesideFile(const QString &path, const QByteArray &bytes)
{
    const QFileInfo info(path);
    file.setFileTemplate(info.absolutePath() + QStringLiteral("/.") + info.fileName()
                         + QStringLiteral(".XXXXXX"));
    // Made with an exclusive create: a name someone else holds is passed over.
    if (!file.open())
        return;
    valid = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    valid = valid && file.error() == QFileDevice::NoError;
}

} // namespace PlainFile
