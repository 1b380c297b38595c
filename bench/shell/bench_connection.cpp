// The program against its emulated device (in a thread of its own, as in the
// demonstration build): connecting from "连接(&C)" to "设备连接完成！", a band
// gain typed on a page until the device's body holds it, and loading a
// preset file up to its push. Each is measured beside a reference that does
// the same without the program, taking turns with it in rounds so that a
// change in the machine's load falls on both alike, and is also given as a
// ratio to it: a plain serial client on the same line writes the program's
// own connect frames and its band frame, and a plain file read with the
// model's body decode stands for the preset load. Prints one table and a
// line of medians; run a release build.

#include "AllData.h"
#include "BenchFigures.h"
#include "BenchRounds.h"
#include "CommunicationSerialPort.h"
#include "DemoDevice.h"
#include "DeviceEmulator.h"
#include "MainWindow.h"
#include "MetaTypes.h"
#include "PortList.h"
#include "PortListCache.h"
#include "Prompts.h"
#include "Protocol.h"
#include "Startup.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Answers every box at once and remembers the last text and when it came;
// file dialogs get the file name set beforehand.
class BenchPrompts : public Prompts
{
public:
    BenchPrompts() { clock.start(); }
    QMessageBox::StandardButton information(QWidget *, const QString &, const QString &text,
                                            QMessageBox::StandardButtons, Tie) override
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
using bench::runRounds;
using bench::Series;
using bench::summarise;

constexpr int kNoRatio = -1;

void printRow(const char *what, size_t runs, const Figures &f, double ratio, const char *goal)
{
    char x[32] = "";
    if (ratio >= 0)
        std::snprintf(x, sizeof x, "%.2f", ratio);
    std::printf("| %s | %zu | %.2f | %.2f | %.2f | %s | %s |\n", what, runs, f.min, f.median, f.max, x,
                goal);
}

double median(const std::vector<double> &v)
{
    return summarise(v).median;
}

void printRow(const Series &s, const Series &reference)
{
    printRow(s.what, s.ms.size(), summarise(s.ms), median(s.ms) / median(reference.ms), s.goal);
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

// The reference's end of the line: a plain QSerialPort opened as the link
// opens it, in this thread, waiting in the event loop as the program does.
class PlainClient
{
public:
    PlainClient()
    {
        QObject::connect(&port, &QSerialPort::readyRead, [this] { received += port.readAll(); });
    }

    bool open(const QString &name)
    {
        port.setPortName(name);
        if (!port.open(QIODevice::ReadWrite))
            return false;
        port.setBaudRate(115200);
        port.setDataBits(QSerialPort::Data8);
        port.setParity(QSerialPort::NoParity);
        port.setStopBits(QSerialPort::OneStop);
        port.setFlowControl(QSerialPort::NoFlowControl);
        return true;
    }

    void close() { port.close(); }

    void write(const QByteArray &frame)
    {
        received.clear();
        port.write(frame);
    }

    // Writes the frame and waits until a whole answer frame has come, then
    // pauses as the link does after each read.
    bool exchange(const QByteArray &frame)
    {
        write(frame);
        if (!waitFor([this] { return answerComplete(); }, 2000))
            return false;
        QThread::msleep(CommunicationSerialPort::kReadPauseMs);
        return true;
    }

private:
    bool answerComplete() const
    {
        if (received.size() < Frame::HeaderSize)
            return false;
        const int length = quint8(received.at(Frame::LengthByte)) * 256
                           + quint8(received.at(Frame::LengthByte + 1));
        return received.size() >= Frame::HeaderSize + length + 1; // and the check byte
    }

    QSerialPort port;
    QByteArray received;
};

// The last frame that reached the device with this channel and code.
QByteArray lastFrameOf(const QList<QByteArray> &frames, int channel, int code)
{
    for (int i = frames.size() - 1; i >= 0; --i) {
        const QByteArray &f = frames.at(i);
        if (f.size() > Frame::CodeByte && quint8(f.at(Frame::ChannelByte)) == channel
            && quint8(f.at(Frame::CodeByte)) == code)
            return f;
    }
    return {};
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

    std::printf("| operation | runs | min ms | median ms | max ms | x ref | goal ms |\n"
                "|---|---:|---:|---:|---:|---:|---|\n");

    const QString line = device.portName();
    DeviceEmulator *emulator = device.emulator();
    PlainClient client;

    // The program's connect, then its disconnect (its box answered at once)
    // for the next run; the frames of its connect are kept for the
    // reference. With the system's ports in the list, as the demonstration
    // build lists them, or with the emulator's line alone: without the
    // system's port enumeration.
    const PortListFunc allPorts = [line] {
        QList<PortEntry> ports = systemPortList();
        ports.prepend({line, QStringLiteral("USB-SERIAL CH340")});
        return ports;
    };
    const PortListFunc lineOnly = [line] {
        return QList<PortEntry>{{line, QStringLiteral("USB-SERIAL CH340")}};
    };
    QList<QByteArray> connectFrames;
    auto connectProgram = [&] {
        const int before = prompts.shown;
        const qint64 startNs = prompts.clock.nsecsElapsed();
        connectAction->trigger();
        if (!waitFor([&] { return prompts.shown > before
                                  && prompts.last == QStringLiteral("设备连接完成！"); },
                     3000))
            return -1.0;
        return double(prompts.shownAtNs - startNs) / 1e6;
    };
    auto disconnectProgram = [&] {
        const int shown = prompts.shown;
        disconnectAction->trigger();
        waitFor([&] { return prompts.shown > shown; }, 2000);
        waitFor([] { return AllData::currentLink.kind.isEmpty(); }, 2000);
        QTest::qWait(100);
    };
    auto connectRun = [&](const PortListFunc &ports) {
        return [&, ports] {
            setPortListFunc(ports);
            emulator->clearReceived();
            const double ms = connectProgram();
            if (ms < 0)
                return ms;
            connectFrames = emulator->receivedFrames().mid(0, 2); // handshake, (6,2)
            disconnectProgram();
            return ms;
        };
    };
    // The same frames by the plain client: the port opened, each frame
    // written and its whole answer waited for, and the link's pause after
    // each of the two reads.
    auto connectReference = [&] {
        if (connectFrames.size() != 2)
            return -1.0;
        QElapsedTimer t;
        t.start();
        if (!client.open(line))
            return -1.0;
        for (const QByteArray &frame : connectFrames) {
            if (!client.exchange(frame)) {
                client.close();
                return -1.0;
            }
        }
        const double ms = double(t.nsecsElapsed()) / 1e6;
        client.close();
        QTest::qWait(100);
        return ms;
    };
    Series connectAll{"connect_all_ms", "connect: 连接(&C) to 设备连接完成！, the system's ports listed too",
                      "<= 110", 1, connectRun(allPorts), {}};
    Series connectLine{"connect_line_ms", "connect: the same, the emulator's line the only port",
                       "<= 110", 1, connectRun(lineOnly), {}};
    Series connectRef{"connect_ref_ms",
                      "reference: the same two frames by a plain serial client, each answer waited "
                      "for, and the two 50 ms read pauses",
                      "", 1, connectReference, {}};
    if (!runRounds({&connectAll, &connectLine, &connectRef}, 12)) {
        std::fprintf(stderr, "no connection\n");
        return 1;
    }
    setPortListFunc(lineOnly);
    if (connectProgram() < 0) {
        std::fprintf(stderr, "no connection\n");
        return 1;
    }

    // A band gain typed on the music page, to the device's body.
    auto *tabs = window->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
    tabs->setCurrentIndex(0);
    QWidget *music = window->findChild<QWidget *>(QStringLiteral("widget_Mus"));
    auto *gain = music->findChild<QLineEdit *>(QStringLiteral("lineEdit_gain1"));
    // Taken in the emulator's thread when a frame has been acted upon, so
    // that what the GUI thread does meanwhile (painting) does not delay it.
    QElapsedTimer clock;
    clock.start();
    std::atomic<qint64> arrivedNs{-1};
    QObject::connect(emulator, &DeviceEmulator::frameReceived, emulator,
                     [&] { arrivedNs = clock.nsecsElapsed(); }, Qt::DirectConnection);
    // The program's last two band frames and the device's body after each:
    // the reference writes them by turns, so that each changes the body.
    struct Edit
    {
        QByteArray frame;
        QByteArray body;
    };
    std::vector<Edit> edits;
    std::vector<double> pageMs; // the key press handled in the GUI thread, drawing included
    int typed = 0;
    Series edit{"edit_ms", "band gain typed on a page to the device's body", "<= 2", 5, [&] {
                    // Let the previous answer and its read pause pass first.
                    QTest::qWait(120);
                    const int i = typed++;
                    gain->setFocus();
                    gain->setText(QString::number(i % 2 ? 3 + i % 10 : -(i % 10) - 1));
                    arrivedNs = -1;
                    const qint64 start = clock.nsecsElapsed();
                    QTest::keyClick(gain, Qt::Key_Return);
                    const qint64 handled = clock.nsecsElapsed();
                    if (!waitFor([&] { return arrivedNs >= 0; }, 2000)
                        || emulator->body() != AllData::modelToBytes())
                        return -1.0;
                    pageMs.push_back(double(handled - start) / 1e6);
                    edits.push_back({lastFrameOf(emulator->receivedFrames(), Channel::Music, Code::Band),
                                     emulator->body()});
                    return double(arrivedNs - start) / 1e6;
                }, {}};
    // The line changes hands between the batches: the port is the program's
    // or the plain client's, never both at once.
    Series toClient{"", "", "", 1, [&] {
                        disconnectProgram();
                        return client.open(line) ? 0.0 : -1.0;
                    }, {}};
    int written = 0;
    Series editRef{"edit_ref_ms",
                   "reference: the same band frame written by the plain client, to the device's body",
                   "", 5, [&] {
                       QTest::qWait(120);
                       if (edits.size() < 2)
                           return -1.0;
                       const Edit &e = edits[edits.size() - 2 + written++ % 2];
                       if (e.frame.isEmpty())
                           return -1.0;
                       arrivedNs = -1;
                       const qint64 start = clock.nsecsElapsed();
                       client.write(e.frame);
                       if (!waitFor([&] { return arrivedNs >= 0; }, 2000) || emulator->body() != e.body)
                           return -1.0;
                       return double(arrivedNs - start) / 1e6;
                   }, {}};
    Series toProgram{"", "", "", 1, [&] {
                         client.close();
                         return connectProgram() < 0 ? -1.0 : 0.0;
                     }, {}};
    if (!runRounds({&edit, &toClient, &editRef, &toProgram}, 8)) {
        std::fprintf(stderr, "the device did not follow\n");
        return 1;
    }
    pageMs.erase(pageMs.begin(), pageMs.begin() + edit.batch); // the first round's

    // A preset file loaded and pushed: the program's own time; beside it the
    // file read plainly and the model's body decode.
    const QString file = dir.filePath(QStringLiteral("bench.fz"));
    {
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(AllData::modelToBytes());
    }
    prompts.file = file;
    Series load{"load_ms", "preset file loaded, pages refreshed, (6,5) handed to the queue", "<= 5", 5,
                [&] {
                    QTest::qWait(150);
                    QElapsedTimer t;
                    t.start();
                    loadAction->trigger();
                    return double(t.nsecsElapsed()) / 1e6;
                }, {}};
    Series loadRef{"load_ref_ms", "reference: the 276-byte file read plainly and the body decoded",
                   "", 5, [&] {
                       QTest::qWait(150);
                       QElapsedTimer t;
                       t.start();
                       QFile in(file);
                       if (!in.open(QIODevice::ReadOnly))
                           return -1.0;
                       QByteArray bytes = in.readAll();
                       if (bytes.size() != AllData::kBodySize)
                           return -1.0;
                       AllData::modelFromBytes(bytes);
                       return double(t.nsecsElapsed()) / 1e6;
                   }, {}};
    if (!runRounds({&load, &loadRef}, 8)) {
        std::fprintf(stderr, "the preset file could not be read\n");
        return 1;
    }

    printRow(connectAll, connectRef);
    printRow(connectLine, connectRef);
    printRow(connectRef, connectRef);
    printRow(edit, editRef);
    printRow("the key press handled in the GUI thread (the chart drawn after the report included)",
             pageMs.size(), summarise(pageMs), median(pageMs) / median(editRef.ms), "");
    printRow(editRef, editRef);
    printRow(load, loadRef);
    printRow(loadRef, loadRef);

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
    printRow("the system's serial ports asked for (QSerialPortInfo)", askMs.size(), summarise(askMs),
             kNoRatio, "");
    printRow("the same list kept, checked against the system", keptMs.size(), summarise(keptMs),
             kNoRatio, "");

    // One line for scripts/bench.sh to gather over several runs.
    std::printf("\nmedians connect_all_ms=%.2f connect_line_ms=%.2f edit_ms=%.3f edit_gui_ms=%.3f "
                "load_ms=%.3f ports_asked_ms=%.2f ports_kept_ms=%.3f connect_ref_ms=%.2f "
                "connect_all_ratio=%.3f connect_line_ratio=%.3f edit_ref_ms=%.3f edit_ratio=%.3f "
                "load_ref_ms=%.4f load_ratio=%.2f\n",
                median(connectAll.ms), median(connectLine.ms), median(edit.ms), median(pageMs),
                median(load.ms), median(askMs), median(keptMs), median(connectRef.ms),
                median(connectAll.ms) / median(connectRef.ms),
                median(connectLine.ms) / median(connectRef.ms), median(editRef.ms),
                median(edit.ms) / median(editRef.ms), median(loadRef.ms),
                median(load.ms) / median(loadRef.ms));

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
