// Started by bench_shell: the program's start-up up to the window shown and
// the first language change handled; then prints its resident memory and
// leaves through the program's own exit.

#include "MainWindow.h"
#include "MetaTypes.h"
#include "Startup.h"

#include <QApplication>
#include <QFile>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>

namespace {

long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer clock;
    clock.start();
    registerLinkMetaTypes();
    QApplication app(argc, argv);
    const double appMs = double(clock.nsecsElapsed()) / 1e6;
    std::unique_ptr<MainWindow> window = startMainWindow(app);
    const double shownMs = double(clock.nsecsElapsed()) / 1e6;
    MainWindow *w = window.get();
    // The language change turns the version title into the state title.
    auto poll = new QTimer(&app);
    QObject::connect(poll, &QTimer::timeout, &app, [w, poll, &clock, appMs, shownMs] {
        if (w->windowTitle().endsWith(QLatin1Char(')'))) {
            std::printf("phases %.1f %.1f %.1f\n", appMs, shownMs,
                        double(clock.nsecsElapsed()) / 1e6);
            std::printf("ready\n");
            std::fflush(stdout);
            poll->stop();
            QCoreApplication::processEvents();
            std::printf("rss %ld\n", residentKiB());
            std::fflush(stdout);
            QCoreApplication::quit();
        }
    });
    poll->start(0);
    return runMainWindow(app, std::move(window));
}
