#include "PortListCache.h"

#include <QFile>
#include <QMutexLocker>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#ifdef Q_OS_LINUX
#include <dirent.h>
#include <sys/stat.h>
#include <time.h>
#endif

namespace {

template <class T>
void appendRaw(QByteArray &to, const T &value)
{
    to.append(reinterpret_cast<const char *>(&value), int(sizeof value));
}

#ifdef Q_OS_LINUX
// Coarser than any clock a folder's times are taken from.
constexpr time_t kSettleSeconds = 1;

// Also a time ahead of now, as after the clock was set back.
bool changedWithin(const struct timespec &when, const struct timespec &now)
{
    return when.tv_sec + kSettleSeconds >= now.tv_sec;
}
#endif

} // namespace

PortListCache::Places PortListCache::systemPlaces()
{
#ifdef Q_OS_LINUX
    return {QStringLiteral("/sys/class/tty"),
            {QStringLiteral("/dev"), QStringLiteral("/run/udev/data")}};
#else
    return {};
#endif
}

PortListCache::PortListCache(Places places, Enumerate enumerate)
    : places(std::move(places)), enumerate(std::move(enumerate))
{
}

QByteArray PortListCache::stamp() const
{
#ifdef Q_OS_LINUX
    if (places.ttyClass.isEmpty())
        return {};
    DIR *dir = ::opendir(QFile::encodeName(places.ttyClass).constData());
    if (!dir)
        return {};
    // A device that goes and comes back keeps its name but not its node.
    std::vector<std::pair<std::string, ino_t>> devices;
    while (const dirent *e = ::readdir(dir)) {
        if (e->d_name[0] != '.')
            devices.emplace_back(e->d_name, e->d_ino);
    }
    ::closedir(dir);
    std::sort(devices.begin(), devices.end());
    QByteArray stamp("tty");
    for (const auto &device : devices) {
        stamp.append(device.first.c_str(), int(device.first.size() + 1));
        appendRaw(stamp, device.second);
    }
    // A folder's times move with every entry made, renamed or removed in it
    // (a new node, udev's record of a device's properties); its size with
    // the number of entries, for two changes within one tick of its clock.
    // A change in the same tick as this reading, though, as when udev renames
    // a device's record into place just after, would leave the times and the
    // size as read: a folder changed that recently tells nothing yet.
    struct timespec now = {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    for (const QString &folder : places.watched) {
        struct stat st = {};
        if (::stat(QFile::encodeName(folder).constData(), &st) != 0) {
            stamp.append("-");
            continue;
        }
        if (changedWithin(st.st_mtim, now))
            return {};
        appendRaw(stamp, st.st_ino);
        appendRaw(stamp, st.st_size);
        appendRaw(stamp, st.st_mtim.tv_sec);
        appendRaw(stamp, st.st_mtim.tv_nsec);
        appendRaw(stamp, st.st_ctim.tv_sec);
        appendRaw(stamp, st.st_ctim.tv_nsec);
    }
    return stamp;
#else
    return {};
#endif
}

QList<PortEntry> PortListCache::ports()
{
    const QByteArray before = stamp();
    {
        QMutexLocker lock(&mutex);
        if (!before.isEmpty() && before == keptStamp)
            return kept;
    }
    const QList<PortEntry> fresh = enumerate();
    // Kept with what was read before asking: whatever moved while the
    // system was asked makes the next call ask again.
    QMutexLocker lock(&mutex);
    keptStamp = before;
    kept = fresh;
    return fresh;
}
