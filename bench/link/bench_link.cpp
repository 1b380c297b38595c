// Prints the link's figures: the program's own latency on top of the line,
// a storm of slider edits, and the reply checker's throughput.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMutexLocker>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "AllData.h"
#include "CommunicationExecute.h"
#include "CommunicationSerialPort.h"
#include "DeviceEmulator.h"
#include "LinkHarness.h"
#include "RawLine.h"
#include "VLSendDatahandle.h"

namespace {

constexpr double kLineBytesPerSecond = 115200.0 / 10.0; // 8N1: ten bits a byte

QByteArray eqFrame(int band, int gain)
{
    QByteArray p;
    for (int b : {1, 4, 0, band, 0, gain, 4, 0, 210})
        p.append(char(b));
    return frameOf(p);
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    return v[i];
}

// Runs the event loop until done() holds. Unlike QTest::qWaitFor it never
// sleeps, so handlers see events the moment they arrive.
bool spinUntil(const std::function<bool()> &done, int timeoutMs)
{
    QEventLoop loop;
    QTimer check;
    check.setTimerType(Qt::PreciseTimer);
    check.setInterval(1);
    QElapsedTimer t;
    t.start();
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (done() || t.elapsed() > timeoutMs)
            loop.quit();
    });
    check.start();
    if (!done())
        loop.exec();
    return done();
}

void row(const char *what, double value, const char *unit, const char *note = "")
{
    std::printf("| %-52s | %14.3f | %-6s | %s\n", what, value, unit, note);
}

// Edit to first byte on the line, and answer on the line to hand-on.
void pathLatency(LinkHarness &link)
{
    RawLine line;
    if (!line.open() || !link.openPort(line.slavePath())) {
        std::printf("no pseudo-terminal\n");
        return;
    }
    QElapsedTimer clock;
    clock.start();
    qint64 handedAt = 0;
    QObject context;
    QObject::connect(link.controller, &CommunicationExecute::sigReadyRead, &context,
                     [&](CommunicationType, QByteArray) { handedAt = clock.nsecsElapsed(); });
    qint64 arrivedAt = 0;
    QObject::connect(&line, &RawLine::bytesArrived, &context,
                     [&] { if (!arrivedAt) arrivedAt = clock.nsecsElapsed(); });
    const QByteArray frame = eqFrame(2, 100);
    const QByteArray head = AllData::replyHeadFor(1, 4);
    std::vector<double> toLine, toHand;
    for (int i = 0; i < 100; ++i) {
        line.clearReceived();
        arrivedAt = 0;
        handedAt = 0;
        const qint64 t0 = clock.nsecsElapsed();
        link.send(frame, head);
        if (!spinUntil([&] { return line.received().size() >= frame.size(); }, 5000))
            break;
        toLine.push_back(double(arrivedAt - t0) / 1e6);
        const qint64 t2 = clock.nsecsElapsed();
        line.write(head);
        if (!spinUntil([&] { return handedAt != 0; }, 5000))
            break;
        toHand.push_back(double(handedAt - t2) / 1e6 - CommunicationSerialPort::kReadPauseMs);
    }
    const double floorMs = frame.size() / kLineBytesPerSecond * 1000.0;
    row("line floor: 14-byte equaliser frame at 115200 8N1", floorMs, "ms", "physical");
    row("edit to first byte on the line, median", percentile(toLine, 0.5), "ms");
    row("edit to first byte on the line, 95th percentile", percentile(toLine, 0.95), "ms");
    row("answer to hand-on beyond the 50 ms pause, median", percentile(toHand, 0.5), "ms",
        "goal < 1 ms");
    row("answer to hand-on beyond the 50 ms pause, 95th pct.", percentile(toHand, 0.95), "ms",
        "goal < 1 ms");
    link.reset();
}

// 1,000 edits of one gain slider within one second, device answering.
void sliderStorm(LinkHarness &link)
{
    DeviceEmulator emulator;
    if (!emulator.open() || !link.openPort(emulator.slavePath())) {
        std::printf("no emulator\n");
        return;
    }
    const QByteArray head = AllData::replyHeadFor(1, 4);
    int sent = 0;
    int peak = 0;
    QByteArray last;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QElapsedTimer clock;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        // Several edits per tick if the timer falls behind: 1,000 in a second.
        const qint64 due = std::min<qint64>(1000, clock.elapsed() + 1);
        while (sent < due) {
            last = eqFrame(2, sent % 181);
            link.send(last, head);
            ++sent;
            QMutexLocker lock(&sendMutex);
            peak = std::max(peak, int(sendList.size()));
        }
        if (sent >= 1000)
            tick.stop();
    });
    clock.start();
    tick.start();
    (void)spinUntil([&] { return sent >= 1000; }, 10000);
    const qint64 editsMs = clock.elapsed();
    (void)spinUntil([&] {
        const QList<QByteArray> frames = emulator.receivedFrames();
        return !frames.isEmpty() && frames.last() == last;
    }, 10000);
    const qint64 drainedMs = clock.elapsed();
    spinUntil([] { return false; }, 200);
    const QList<QByteArray> frames = emulator.receivedFrames();
    row("storm: edits queued", sent, "", qPrintable(QString("in %1 ms").arg(editsMs)));
    row("storm: frames written to the device", frames.size(), "");
    row("storm: last value delivered (1 = yes)", frames.isEmpty() ? 0 : frames.last() == last, "");
    row("storm: last frame at the device after start", double(drainedMs), "ms");
    row("storm: peak queue length", peak, "");
    link.reset();
}

void checkerThroughput()
{
    const QByteArray ack = AllData::replyHeadFor(1, 4);
    QByteArray answer, check;

    // One answer behind a long run of noise: search and trim.
    {
        QByteArray noise(1 << 20, '\x55');
        noise.append(ack);
        QElapsedTimer t;
        t.start();
        int rounds = 0;
        qint64 bytes = 0;
        while (t.elapsed() < 300) {
            QByteArray buffer = noise;
            answer.clear();
            AllData::takeFrame(ack, buffer, answer, check);
            bytes += noise.size();
            ++rounds;
        }
        const double rate = double(bytes) / (double(t.nsecsElapsed()) / 1e9);
        row("checker: 1 MiB of noise, then the answer", rate / 1e6, "MB/s",
            qPrintable(QString("%1 x line rate").arg(rate / kLineBytesPerSecond, 0, 'f', 0)));
    }
    // Full dumps arriving one after another, as the controller feeds them.
    {
        QByteArray payload = QByteArray::fromHex("0602") + QByteArray(276, '\x10');
        const QByteArray dump = frameOf(payload);
        const QByteArray head = dump.left(6);
        QByteArray buffer;
        QElapsedTimer t;
        t.start();
        qint64 bytes = 0;
        while (t.elapsed() < 300) {
            buffer.append(dump);
            answer.clear();
            AllData::takeFrame(head, buffer, answer, check);
            bytes += dump.size();
        }
        const double rate = double(bytes) / (double(t.nsecsElapsed()) / 1e9);
        row("checker: full dumps, one per call", rate / 1e6, "MB/s",
            qPrintable(QString("%1 x line rate").arg(rate / kLineBytesPerSecond, 0, 'f', 0)));
    }
    // A backlog of 64 KiB of acknowledgements taken one per call.
    {
        const QByteArray backlog = ack.repeated((64 << 10) / ack.size());
        QElapsedTimer t;
        t.start();
        qint64 bytes = 0;
        while (t.elapsed() < 300) {
            QByteArray buffer = backlog;
            while (!buffer.isEmpty()) {
                answer.clear();
                AllData::takeFrame(ack, buffer, answer, check);
            }
            bytes += backlog.size();
        }
        const double rate = double(bytes) / (double(t.nsecsElapsed()) / 1e9);
        row("checker: 64 KiB backlog of acknowledgements", rate / 1e6, "MB/s",
            qPrintable(QString("%1 x line rate").arg(rate / kLineBytesPerSecond, 0, 'f', 0)));
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    LinkHarness link;
    link.controller->checkFunc = &AllData::takeFrame;
    std::printf("| %-52s | %14s | %-6s | %s\n", "measure", "value", "unit", "note");
    std::printf("|%s|%s|%s|------\n", std::string(54, '-').c_str(), std::string(16, '-').c_str(),
                std::string(8, '-').c_str());
    pathLatency(link);
    sliderStorm(link);
    checkerThroughput();
    std::fflush(stdout);
    return 0;
}
