#include "QuitOnSignal.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iterator>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const int quitSignals[] = {SIGINT, SIGTERM};
struct sigaction previous[std::size(quitSignals)];
int wake[2] = {-1, -1}; // [0] watched by the event loop, [1] written by the handler

void onSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    // Non-blocking: a full socket already holds a byte that quits.
    [[maybe_unused]] const ssize_t written = ::write(wake[1], &byte, 1);
    errno = saved;
}

} // namespace

QuitOnSignal::QuitOnSignal()
{
    if (wake[0] >= 0) {
        error = QStringLiteral("the signals are taken over already");
        return;
    }
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, wake) != 0) {
        wake[0] = wake[1] = -1;
        fail("socketpair");
        return;
    }
    owner = true;
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (; taken < int(std::size(quitSignals)); ++taken) {
        if (::sigaction(quitSignals[taken], &action, &previous[taken]) != 0) {
            fail("sigaction");
            return;
        }
    }
    notifier = std::make_unique<QSocketNotifier>(wake[0], QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(), [] {
        // Read empty, or the notifier would fire again at once and end the
        // exit's own loop too.
        char bytes[64];
        while (::read(wake[0], bytes, sizeof bytes) > 0) {
        }
        QCoreApplication::quit();
    });
}

QuitOnSignal::~QuitOnSignal()
{
    release();
}

void QuitOnSignal::fail(const char *what)
{
    error = QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
    release();
}

void QuitOnSignal::release()
{
    if (!owner)
        return;
    owner = false;
    notifier.reset();
    // The handlers go before the socket they write to.
    for (; taken > 0; --taken)
        ::sigaction(quitSignals[taken - 1], &previous[taken - 1], nullptr);
    for (int &fd : wake) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}
