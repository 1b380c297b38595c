// Started by bench_shell: the program's start-up up to the window shown and
// the first language change handled; then prints its resident memory and
// leaves through the program's own exit. With --reference, the yardstick
// instead: the same executable (so the same libraries loaded) builds a bare
// application and shows an empty main window of the program's minimum size,
// ready at its first pass through the event loop.

#include "MainWindow.h"
#include "MetaTypes.h"
#include "Startup.h"

#include <QApplication>
#include <QMainWindow>
#include <QFile>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <cstring>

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

void report(const QElapsedTimer &clock, double appMs, double shownMs)
{
    std::printf("phases %.1f %.1f %.1f\n", appMs, shownMs, double(clock.nsecsElapsed()) / 1e6);
    std::printf("ready\n");
    std::fflush(stdout);
    QCoreApplication::processEvents();
    std::printf("rss %ld\n", residentKiB());
    std::fflush(stdout);
}

int reference(int argc, char *argv[], QElapsedTimer &clock)
{
    QApplication app(argc, argv);
    const double appMs = double(clock.nsecsElapsed()) / 1e6;
    QMainWindow window;
    window.resize(1200, 700);
    window.show();
    const double shownMs = double(clock.nsecsElapsed()) / 1e6;
    QTimer::singleShot(0, &app, [&] {
        report(clock, appMs, shownMs);
        QCoreApplication::quit();
    });
    return app.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer clock;
    clock.start();
    if (argc > 1 && std::strcmp(argv[1], "--reference") == 0)
        return reference(argc, argv, clock);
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
            poll->stop();
            report(clock, appMs, shownMs);
            QCoreApplication::quit();
        }
    });
    poll->start(0);
    return runMainWindow(app, std::move(window));
}
