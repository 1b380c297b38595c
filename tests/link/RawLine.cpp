#include "RawLine.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

RawLine::RawLine(QObject *parent) : QObject(parent) {}

RawLine::~RawLine()
{
    delete notifier;
    closeFds();
}

void RawLine::closeFds()
{
    if (slave >= 0)
        ::close(slave);
    if (master >= 0)
        ::close(master);
    slave = master = -1;
}

bool RawLine::open()
{
    master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        closeFds();
        return false;
    }
    const char *name = ::ptsname(master);
    if (!name) {
        closeFds();
        return false;
    }
    path = QString::fromLocal8Bit(name);
    // Held open so that the line survives the program closing its port.
    slave = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
    termios tio{};
    if (slave < 0 || ::tcgetattr(slave, &tio) != 0) {
        closeFds();
        return false;
    }
    ::cfmakeraw(&tio);
    ::tcsetattr(slave, TCSANOW, &tio);
    notifier = new QSocketNotifier(master, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &RawLine::onReadable);
    return true;
}

void RawLine::onReadable()
{
    char chunk[4096];
    bool any = false;
    for (;;) {
        const ssize_t got = ::read(master, chunk, sizeof chunk);
        if (got > 0) {
            bytes.append(chunk, int(got));
            any = true;
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        break;
    }
    if (any)
        emit bytesArrived();
}

void RawLine::write(const QByteArray &data)
{
    int done = 0;
    while (master >= 0 && done < data.size()) {
        const ssize_t put = ::write(master, data.constData() + done, size_t(data.size() - done));
        if (put > 0) {
            done += int(put);
        } else if (put < 0 && errno == EAGAIN) {
            pollfd p{master, POLLOUT, 0};
            ::poll(&p, 1, 1000);
        } else if (!(put < 0 && errno == EINTR)) {
            return;
        }
    }
}
