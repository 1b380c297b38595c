#pragma once
// What can stand where the program expects a file, made under a test's own
// folder: pipes, device nodes, folders and symlinks to each; a watchdog that
// frees an open stuck on a pipe, so that a hang fails a test instead of
// stalling the suite; and a small filesystem, to fill or to make read-only,
// in a private mount namespace, which the machine never sees. A fixture
// the machine refuses skips its case, saying why, except where the
// fixtures are required (CI): there the refusal fails the case.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace FileTargets {

// Set to 1 where every fixture must be made, so that no case that needs
// root, mount rights or a device node is skipped unnoticed.
inline bool fixturesRequired()
{
    return qEnvironmentVariableIntValue("PANEL_REQUIRE_FIXTURES") == 1;
}

inline QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

// A character device with the numbers of the zero device: reading it never
// ends and writing it keeps nothing, so neither can pass unnoticed.
inline bool makeDeviceNode(const QString &path)
{
    return ::mknod(native(path).constData(), S_IFCHR | 0600, makedev(1, 5)) == 0;
}

// Why the machine makes no device node in `folder` (no root, or a
// container without the right to), or nothing when it makes them.
inline QString deviceNodeRefusal(const QString &folder)
{
    const QString probe = QDir(folder).filePath(QStringLiteral(".probe-node"));
    if (makeDeviceNode(probe)) {
        QFile::remove(probe);
        return QString();
    }
    return QStringLiteral("a device node cannot be made here: ")
           + QString::fromLocal8Bit(std::strerror(errno));
}

inline bool makeFifo(const QString &path)
{
    return ::mkfifo(native(path).constData(), 0600) == 0;
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// The kinds of target, by name: "regular", "missing", "fifo", "device",
// "directory", "link to " each of the first five but "missing", and
// "link loop": two symlinks that point at each other.
// Makes the target at path (a regular one holding `bytes`); false when it
// cannot be made, a device node by anyone but root for instance.
inline bool make(const QString &kind, const QString &path, const QByteArray &bytes)
{
    static const QString kLink = QStringLiteral("link to ");
    if (kind == QLatin1String("link loop")) {
        const QString target = path + QStringLiteral(".target");
        return QFile::link(QFileInfo(path).fileName(), target)
               && QFile::link(QFileInfo(target).fileName(), path);
    }
    if (kind.startsWith(kLink)) {
        const QString target = path + QStringLiteral(".target");
        return make(kind.mid(kLink.size()), target, bytes)
               && QFile::link(QFileInfo(target).fileName(), path);
    }
    if (kind == QLatin1String("regular"))
        return writeBytes(path, bytes);
    if (kind == QLatin1String("missing"))
        return !QFileInfo::exists(path);
    if (kind == QLatin1String("fifo"))
        return makeFifo(path);
    if (kind == QLatin1String("device"))
        return makeDeviceNode(path);
    if (kind == QLatin1String("directory"))
        return QDir().mkpath(path);
    return false;
}

// What stands at a path, without following a symlink: its type, its
// device numbers, a symlink's target text and a regular file's bytes.
inline QByteArray describe(const QString &path)
{
    struct stat st;
    if (::lstat(native(path).constData(), &st) != 0)
        return QByteArrayLiteral("nothing");
    QByteArray d = QByteArray::number(uint(st.st_mode & S_IFMT), 8) + ' '
                   + QByteArray::number(qulonglong(st.st_rdev));
    if (S_ISLNK(st.st_mode))
        d += " -> " + native(QFileInfo(path).symLinkTarget());
    if (S_ISREG(st.st_mode)) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            d += ' ' + file.readAll().toHex();
    }
    return d;
}

// Frees whatever waits in an open of one of the pipes at `pipes` once the
// bound has passed, by opening each from the other end, and says so; what
// it guards runs in the thread that made it.
class PipeWatchdog
{
public:
    explicit PipeWatchdog(const QStringList &pipes, int boundMs = 3000)
        : watcher([this, pipes, boundMs] {
              std::unique_lock<std::mutex> lock(m);
              if (cv.wait_for(lock, std::chrono::milliseconds(boundMs), [this] { return over; }))
                  return;
              hung = true;
              lock.unlock();
              // Again and again: the guarded call may open more than once.
              while (!finished()) {
                  for (const QString &pipe : pipes)
                      release(pipe);
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
              }
          })
    {
    }
    ~PipeWatchdog() { stop(); }
    PipeWatchdog(const PipeWatchdog &) = delete;
    PipeWatchdog &operator=(const PipeWatchdog &) = delete;

    // Ends the watch; true when nothing had to be freed.
    bool stop()
    {
        {
            std::lock_guard<std::mutex> lock(m);
            over = true;
        }
        cv.notify_all();
        if (watcher.joinable())
            watcher.join();
        return !hung;
    }

private:
    bool finished()
    {
        std::lock_guard<std::mutex> lock(m);
        return over;
    }
    static void release(const QString &pipe)
    {
        // Both ends, for a reader and for a writer stuck in its open.
        const int r = ::open(native(pipe).constData(), O_RDONLY | O_NONBLOCK);
        const int w = ::open(native(pipe).constData(), O_WRONLY | O_NONBLOCK);
        if (w >= 0)
            ::close(w);
        if (r >= 0)
            ::close(r);
    }

    std::mutex m;
    std::condition_variable cv;
    bool over = false;
    std::atomic<bool> hung{false};
    std::thread watcher;
};

// A tmpfs of `bytes` mounted on `folder`, seen by the calling thread only:
// that thread moves into a mount namespace of its own, whose mounts do not
// propagate back. Needs root; error() says why it could not be made.
class SmallFilesystem
{
public:
    SmallFilesystem(const QString &folder, int bytes) : path(folder), size(bytes)
    {
        if (!QDir().mkpath(folder)) {
            why = QStringLiteral("cannot make ") + folder;
            return;
        }
        if (!privateNamespace()) {
            const int error = errno;
            why = QStringLiteral("needs root with mount rights, but there is no private mount namespace: ")
                  + QString::fromLocal8Bit(std::strerror(error));
            // With every right, a chroot of a plain folder refuses it too:
            // only a mount point can be made private.
            if (error == EINVAL && !rootIsAMountPoint())
                why = QStringLiteral("needs a private mount namespace, but / is not a mount point "
                                     "here (a chroot of a plain folder?)");
            return;
        }
        if (::mount("panel-test", native(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    options().constData())
            != 0) {
            why = QStringLiteral("needs root with mount rights, but the small filesystem does not mount: ")
                  + QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        mounted = true;
    }
    ~SmallFilesystem()
    {
        if (mounted)
            ::umount2(native(path).constData(), MNT_DETACH);
    }
    SmallFilesystem(const SmallFilesystem &) = delete;
    SmallFilesystem &operator=(const SmallFilesystem &) = delete;

    bool isMounted() const { return mounted; }
    QString error() const { return why; }

    // From now on nothing can be written there, by root neither.
    bool makeReadOnly() const
    {
        return mounted
               && ::mount("panel-test", native(path).constData(), "tmpfs",
                          MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, options().constData())
                      == 0;
    }

    // Fills what is left with a file of its own, until the disk says full.
    bool fill() const
    {
        QFile filler(QDir(path).filePath(QStringLiteral(".filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size()) {
        }
        return true;
    }

private:
    QByteArray options() const { return "size=" + QByteArray::number(size) + ",mode=0700"; }

    // False only where the system says for sure that / is no mount's root.
    static bool rootIsAMountPoint()
    {
        struct statx st;
        if (::statx(AT_FDCWD, "/", 0, STATX_BASIC_STATS, &st) != 0
            || !(st.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT))
            return true;
        return (st.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    }

    static bool privateNamespace()
    {
        // Once per thread is enough; a second unshare would only nest.
        static thread_local bool done = false;
        if (done)
            return true;
        if (::unshare(CLONE_NEWNS) != 0)
            return false;
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return false;
        done = true;
        return true;
    }

    QString path;
    int size;
    QString why;
    bool mounted = false;
};

} // namespace FileTargets

// The machine refused the case's fixture for the reason `why` (a QString):
// the case skips, saying so, or fails where the fixtures are required.
#define FIXTURE_REFUSED(why)                                                                     \
    do {                                                                                         \
        const QByteArray fixtureWhy_ = QString(why).toLocal8Bit();                               \
        if (FileTargets::fixturesRequired())                                                     \
            QFAIL(QByteArray("PANEL_REQUIRE_FIXTURES=1 and " + fixtureWhy_).constData());        \
        QSKIP(fixtureWhy_.constData());                                                          \
    } while (false)

// A target of `kind` that is or links to a device node needs a machine that
// makes them in `folder`.
#define REQUIRE_TARGET_FIXTURE(kind, folder)                                                     \
    do {                                                                                         \
        if (QString(kind).contains(QLatin1String("device"))) {                                   \
            const QString refusedNode_ = FileTargets::deviceNodeRefusal(folder);                 \
            if (!refusedNode_.isEmpty())                                                         \
                FIXTURE_REFUSED(refusedNode_);                                                   \
        }                                                                                        \
    } while (false)
