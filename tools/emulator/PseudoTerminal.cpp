/*
 * Opens a raw pseudo-terminal pair, publishes its slave end as a symlink and carries bytes over
 * the master end. open() gets a pair from openOnce(), passes over numbers a client still has
 * locked, then has makeLink() publish the one it keeps. A step that fails there ends in close(),
 * so no half-open line remains. followClients() turns inotify events into the client count and
 * session number; reading and writing never consult them, so the caller has to.
 */
#include "PseudoTerminal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <termios.h>
#include <unistd.h>

PseudoTerminal::~PseudoTerminal()
{
    close();
}

bool PseudoTerminal::fail(const char *what)
{
    // The message is built before close(), whose own system calls may overwrite errno.
    error = QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
    close();
    return false;
}

namespace {

// Serial clients lock their port with a file "LCK..pts_N" in the first
// usable of these folders. A client that opened the line by the system's
// name (not through the link) may still hold the lock of a number the
// system hands out again.
bool lockedByAClient(const QString &node)
{
    // For example /dev/pts/5 becomes pts_5, so the first file looked for is /var/lock/LCK..pts_5.
    QString name = node;
    if (name.startsWith(QLatin1String("/dev/")))
        name.remove(0, 5);
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    static const char *const folders[] = {"/var/lock", "/etc/locks", "/var/spool/locks",
                                          "/var/spool/uucp", "/tmp"};
    for (const char *folder : folders)
        if (QFileInfo::exists(QLatin1String(folder) + QLatin1String("/LCK..") + name))
            return true;
    return false;
}

} // namespace

bool PseudoTerminal::open()
{
    // Numbers still locked are kept open while looking further, so that the
    // system does not hand them out again; they are given back at the end.
    std::vector<std::unique_ptr<PseudoTerminal>> held;
    for (int attempt = 0; attempt < 32; ++attempt) {
        if (!openOnce())
            return false;
        if (!lockedByAClient(node))
            return makeLink();
        // After the swaps this object holds -1 three times, so the close() that begins the next
        // openOnce() cannot release the locked number. The held objects close their descriptors
        // when open() returns, whichever way it does.
        auto keep = std::make_unique<PseudoTerminal>();
        std::swap(keep->master, master);
        std::swap(keep->slave, slave);
        std::swap(keep->watch, watch);
        held.push_back(std::move(keep));
    }
    // After 32 locked numbers the next pair is taken without asking for a lock.
    return openOnce() && makeLink();
}

bool PseudoTerminal::makeLink()
{
    if (!folder) {
        folder = std::make_unique<QTemporaryDir>(QDir::tempPath()
                                                 + QStringLiteral("/mirelix-line-XXXXXX"));
        if (!folder->isValid()) {
            error = QStringLiteral("no folder for the line's link: ") + folder->errorString();
            folder.reset();
            close();
            return false;
        }
    }
    // The counter outlives close(): the first link is ttyUSB0, the one after a reopening ttyUSB1,
    // so an old path never leads to a new line.
    path = folder->filePath(QStringLiteral("ttyUSB%1").arg(links++));
    if (::symlink(QFile::encodeName(node).constData(), QFile::encodeName(path).constData()) != 0)
        return fail("symlink");
    linked = true;
    return true;
}

void PseudoTerminal::removeLink()
{
    if (linked)
        ::unlink(QFile::encodeName(path).constData());
    // Only the flag is cleared; path keeps the old name for slavePath(), and a second close()
    // unlinks nothing.
    linked = false;
}

bool PseudoTerminal::openOnce()
{
    close();
    error.clear();
    master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master < 0)
        return fail("posix_openpt");
    if (::grantpt(master) != 0)
        return fail("grantpt");
    if (::unlockpt(master) != 0)
        return fail("unlockpt");
    const char *name = ::ptsname(master);
    if (!name)
        return fail("ptsname");
    node = QString::fromLocal8Bit(name);
    slave = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (slave < 0)
        return fail("open slave");
    termios tio{};
    if (::tcgetattr(slave, &tio) != 0)
        return fail("tcgetattr");
    ::cfmakeraw(&tio);
    ::cfsetispeed(&tio, B115200);
    ::cfsetospeed(&tio, B115200);
    if (::tcsetattr(slave, TCSANOW, &tio) != 0)
        return fail("tcsetattr");
    ::fcntl(master, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave, F_SETFD, FD_CLOEXEC);
    // Without a watch the line simply keeps unread bytes for the next client.
    watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // Added after the slave was opened above, so this object's own open is not counted as a
    // client.
    if (watch >= 0 && ::inotify_add_watch(watch, name, IN_OPEN | IN_CLOSE) < 0) {
        ::close(watch);
        watch = -1;
    }
    clients = 0;
    return true;
}

void PseudoTerminal::followClients()
{
    if (watch < 0)
        return;
    alignas(inotify_event) char events[4096];
    for (;;) {
        const ssize_t got = ::read(watch, events, sizeof events);
        if (got <= 0)
            return;
        // Events vary in length: each is the fixed header plus len bytes of name, so the step must
        // include both.
        for (ssize_t at = 0; at < got;) {
            const auto *e = reinterpret_cast<const inotify_event *>(events + at);
            if (e->mask & IN_OPEN) {
                if (clients++ == 0)
                    ++sessions;
            } else if (e->mask & IN_CLOSE) {
                // A close whose open was never counted leaves the count at 0 instead of taking it
                // negative.
                clients = clients > 0 ? clients - 1 : 0;
                // The slave's input queue holds what the master wrote and nobody read; it is
                // dropped once the last client has gone, so the next one starts without it.
                if (clients == 0)
                    ::tcflush(slave, TCIFLUSH);
            }
            at += ssize_t(sizeof(inotify_event) + e->len);
        }
    }
}

void PseudoTerminal::close()
{
    // Before the number can go to anyone else.
    removeLink();
    // The watch goes before the slave, and every descriptor is set to -1 afterwards, so calling
    // close() again does nothing.
    if (watch >= 0)
        ::close(watch);
    watch = -1;
    clients = 0;
    if (slave >= 0)
        ::close(slave);
    if (master >= 0)
        ::close(master);
    slave = -1;
    master = -1;
}

QByteArray PseudoTerminal::readAvailable()
{
    QByteArray bytes;
    if (master < 0)
        return bytes;
    char chunk[4096];
    for (;;) {
        const ssize_t got = ::read(master, chunk, sizeof chunk);
        if (got > 0) {
            bytes.append(chunk, int(got));
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        break; // EAGAIN: drained; EIO: no client at the moment
    }
    return bytes;
}

bool PseudoTerminal::writeAll(const QByteArray &bytes)
{
    int done = 0;
    while (master >= 0 && done < bytes.size()) {
        const ssize_t put = ::write(master, bytes.constData() + done, size_t(bytes.size() - done));
        if (put > 0) {
            // A write may take only part: if 3000 of 5000 bytes go, the next one starts at offset
            // 3000 with 2000 left.
            done += int(put);
            continue;
        }
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0 && errno == EAGAIN) {
            // The second is allowed for each wait, not for the whole call. On a timeout the result
            // is false although the first done bytes have already gone out.
            pollfd p{master, POLLOUT, 0};
            if (::poll(&p, 1, 1000) > 0)
                continue;
        }
        return false;
    }
    // With empty bytes the loop never runs, and the answer is simply whether the line is open.
    return master >= 0;
}
