// The program against its emulated device (in a thread of its own, as in the
// demonstration build): connecting from "连接(&C)" to "设备连接完成！", a band
// gain typed on a page until the device's body holds it, and loading a
// preset file up to its push. Prints one table; run a release build.

#include "AllData.h"
#include "BenchFigures.h"
#include "DemoDevice.h"
#include "DeviceEmulator.h"
#include "MainWindow.h"
#include "MetaTypes.h"
#include "PortList.h"
#include "PortListCache.h"
#include "Prompts.h"
#include "Startup.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSerialPortInfo>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <vector>

namespace {

// Answers every box at once and remembers the last text and when it came;
// file dialogs get the file name set beforehand.
class BenchPrompts : public Prompts
{
public:
    BenchPrompts() { clock.start(); }
    QMessageBox::StandardButton information(QWidget *, const QString &, const QString &text,
                                            QMessageBox::StandardButtons) override
    {
        shownAtNs = clock.nsecsElapsed();
        last = text;
        ++shown;
        return QMessageBox::Ok;
    }
    QString getOpenFileName(QWidget *, const QString &, const QString &, const QString &) override
    {
        return file;
    }
    QElapsedTimer clock;
    qint64 shownAtNs = 0;
    QString last;
    int shown = 0;
    QString file;
};

using bench::Figures;
using bench::summarise;

void printRow(const char *what, int runs, const Figures &f, const char *goal)
{
    std::printf("| %s | %d | %.2f | %.2f | %.2f | %s |\n", what, runs, f.min, f.median, f.max, goal);
}

QAction *menuItem(MainWindow &w, int menu, int item)
{
    QMenu *m = w.menuBar()->actions().at(menu)->menu();
    const QList<QAction *> items = m->actions();
    return item < 0 ? items.last() : items.at(item);
}

// Waits the way the program's own event loop waits: asleep until an event
// comes. A loop that polls without sleeping keeps a core busy, and the
// program's queue and link threads, woken onto that core, then wait for it
// (milliseconds per hop on this machine) where the running program has them
// at once.
bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    QTimer tick; // for conditions that no event of this thread reports
    tick.start(5);
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    registerLinkMetaTypes();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    BenchPrompts prompts;
    Prompts::install(&prompts);
    DemoDevice device;
    if (!device.start()) {
        std::fprintf(stderr, "no emulated device: %s\n", qPrintable(device.errorString()));
        return 1;
    }
    std::unique_ptr<MainWindow> window = startMainWindow(app);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    QAction *connectAction = menuItem(*window, 0, 0);
    QAction *disconnectAction = menuItem(*window, 0, 1);
    QAction *loadAction = menuItem(*window, 2, -1);

    std::printf("| operation | runs | min ms | median ms | max ms | goal ms |\n|---|---:|---:|---:|---:|---|\n");

    // Connect, then disconnect (its box answered at once) for the next run.
    auto connectSeries = [&](int runs) {
        std::vector<double> ms;
        for (int i = 0; i < runs + 2; ++i) {
            const int before = prompts.shown;
            const qint64 startNs = prompts.clock.nsecsElapsed();
            connectAction->trigger();
            if (!waitFor([&] { return prompts.shown > before
                                      && prompts.last == QStringLiteral("设备连接完成！"); },
                         3000))
                return std::vector<double>();
            if (i >= 2)
                ms.push_back(double(prompts.shownAtNs - startNs) / 1e6);
            const int shown = prompts.shown;
            disconnectAction->trigger();
            waitFor([&] { return prompts.shown > shown; }, 2000);
            waitFor([] { return AllData::currentLink.kind.isEmpty(); }, 2000);
            QTest::qWait(100);
        }
        return ms;
    };
    const int connectRuns = 12;
    const std::vector<double> withSystemPorts = connectSeries(connectRuns);
    // The same with the emulator's line alone in the list: without the
    // system's port enumeration.
    const QString line = device.portName();
    setPortListFunc([line] { return QList<PortEntry>{{line, QStringLiteral("USB-SERIAL CH340")}}; });
    const std::vector<double> emulatorOnly = connectSeries(connectRuns);
    if (withSystemPorts.empty() || emulatorOnly.empty()) {
        std::fprintf(stderr, "no connection\n");
        return 1;
    }
    printRow("connect: 连接(&C) to 设备连接完成！, the system's ports listed too", connectRuns,
             summarise(withSystemPorts), "<= 110");
    printRow("connect: the same, the emulator's line the only port", connectRuns,
             summarise(emulatorOnly), "<= 110");
    const int shownBefore = prompts.shown;
    connectAction->trigger();
    waitFor([&] { return prompts.shown > shownBefore; }, 3000);

    // A band gain typed on the music page, to the device's body.
    auto *tabs = window->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
    tabs->setCurrentIndex(0);
    QWidget *music = window->findChild<QWidget *>(QStringLiteral("widget_Mus"));
    auto *gain = music->findChild<QLineEdit *>(QStringLiteral("lineEdit_gain1"));
    DeviceEmulator *emulator = device.emulator();
    // Taken in the emulator's thread when a frame has been acted upon, so
    // that what the GUI thread does meanwhile (painting) does not delay it.
    QElapsedTimer clock;
    clock.start();
    std::atomic<qint64> arrivedNs{-1};
    QObject::connect(emulator, &DeviceEmulator::frameReceived, emulator,
                     [&] { arrivedNs = clock.nsecsElapsed(); }, Qt::DirectConnection);
    std::vector<double> editMs;
    std::vector<double> pageMs; // the key press handled in the GUI thread, drawing included
    const int editRuns = 40;
    for (int i = 0; i < editRuns + 5; ++i) {
        // Let the previous answer and its read pause pass first.
        QTest::qWait(120);
        gain->setFocus();
        gain->setText(QString::number(i % 2 ? 3 + i % 10 : -(i % 10) - 1));
        arrivedNs = -1;
        const qint64 start = clock.nsecsElapsed();
        QTest::keyClick(gain, Qt::Key_Return);
        const qint64 handled = clock.nsecsElapsed();
        if (!waitFor([&] { return arrivedNs >= 0; }, 2000)
            || emulator->body() != AllData::modelToBytes()) {
            std::fprintf(stderr, "the device did not follow\n");
            return 1;
        }
        if (i >= 5) {
            editMs.push_back(double(arrivedNs - start) / 1e6);
            pageMs.push_back(double(handled - start) / 1e6);
        }
    }
    printRow("band gain typed on a page to the device's body", editRuns, summarise(editMs),
             "<= 2");
    printRow("the key press handled in the GUI thread (the chart drawn after the report included)",
             editRuns, summarise(pageMs), "");

    // A preset file loaded and pushed: the program's own time.
    const QString file = dir.filePath(QStringLiteral("bench.fz"));
    {
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(AllData::modelToBytes());
    }
    prompts.file = file;
    std::vector<double> loadMs;
    const int loadRuns = 40;
    for (int i = 0; i < loadRuns + 5; ++i) {
        QTest::qWait(150);
        QElapsedTimer t;
        t.start();
        loadAction->trigger();
        if (i >= 5)
            loadMs.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    printRow("preset file loaded, pages refreshed, (6,5) handed to the queue", loadRuns,
             summarise(loadMs), "<= 5");

    // The system's port list: asked for (what the first connect of a run
    // pays) and kept, checked against the system (every later one).
    std::vector<double> askMs, keptMs;
    PortListCache kept(PortListCache::systemPlaces(), [] {
        QList<PortEntry> ports;
        for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
            ports.append({info.portName(), info.description()});
        return ports;
    });
    const int listRuns = 20;
    for (int i = 0; i < listRuns + 2; ++i) {
        QElapsedTimer t;
        t.start();
        const int n = QSerialPortInfo::availablePorts().size();
        const double asked = double(t.nsecsElapsed()) / 1e6;
        t.restart();
        const int m = kept.ports().size();
        const double checked = double(t.nsecsElapsed()) / 1e6;
        if (n != m) {
            std::fprintf(stderr, "the kept port list differs\n");
            return 1;
        }
        if (i >= 2) {
            askMs.push_back(asked);
            keptMs.push_back(checked);
        }
    }
    printRow("the system's serial ports asked for (QSerialPortInfo)", listRuns, summarise(askMs), "");
    printRow("the same list kept, checked against the system", listRuns, summarise(keptMs), "");

    // One line for scripts/bench.sh to gather over several runs.
    std::printf("\nmedians connect_all_ms=%.2f connect_line_ms=%.2f edit_ms=%.3f edit_gui_ms=%.3f "
                "load_ms=%.3f ports_asked_ms=%.2f ports_kept_ms=%.3f\n",
                summarise(withSystemPorts).median, summarise(emulatorOnly).median,
                summarise(editMs).median, summarise(pageMs).median, summarise(loadMs).median,
                summarise(askMs).median, summarise(keptMs).median);

    // The line's own floor at 115200 baud, 10 bits a byte: handshake 8 and
    // its answer 7 bytes, (6,2) 7 and the dump 283 bytes.
    const double wireMs = (8 + 7 + 7 + 283) * 10.0 / 115200.0 * 1000.0;
    std::printf("\nOn a real line at 115200 baud the connect also carries %.1f ms of bytes on the "
                "wire, so its floor is %.1f ms with the two read pauses.\n",
                wireMs, wireMs + 100.0);

    window.reset();
    device.stop();
    Prompts::install(nullptr);
    return 0;
}
