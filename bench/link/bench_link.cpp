// Prints the link's figures: the program's own latency on top of the line,
// a storm of slider edits over several keys, and the reply checker's
// throughput. The whole set runs several times (bench_link [runs], 5 unless
// told) and every figure is given as the minimum, median and maximum of the
// runs, each run's figure being what the row says (a median, a percentile,
// a count or a rate).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMutexLocker>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "AllData.h"
#include "BenchFigures.h"
#include "CommunicationExecute.h"
#include "CommunicationSerialPort.h"
#include "DeviceEmulator.h"
#include "LinkHarness.h"
#include "Protocol.h"
#include "RawLine.h"
#include "VLSendDatahandle.h"

namespace {

constexpr double kLineBytesPerSecond = 115200.0 / 10.0; // 8N1: ten bits a byte

QByteArray eqFrame(int channel, int band, int gain)
{
    QByteArray p;
    for (int b : {channel, int(Code::Band), 0, band, 0, gain, 4, 0, 210})
        p.append(char(b));
    return frameOf(p);
}

QByteArray levelFrame(int channel, int value)
{
    QByteArray p;
    for (int b : {channel, int(Code::Level), value})
        p.append(char(b));
    return frameOf(p);
}

using bench::percentile;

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

struct Figure
{
    std::string what;
    double value;
    std::string unit;
    std::string note;
};
using Figures = std::vector<Figure>;

// Edit to first byte on the line, and answer on the line to hand-on.
Figures pathLatency(LinkHarness &link)
{
    RawLine line;
    if (!line.open() || !link.openPort(line.slavePath())) {
        std::printf("no pseudo-terminal\n");
        return {};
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
    const QByteArray frame = eqFrame(Channel::Music, 2, 100);
    const QByteArray head = AllData::replyHeadFor(Channel::Music, Code::Band);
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
    link.reset();
    const double floorMs = frame.size() / kLineBytesPerSecond * 1000.0;
    return {
        {"line floor: 14-byte equaliser frame at 115200 8N1", floorMs, "ms", "physical"},
        {"edit to first byte on the line, median", percentile(toLine, 0.5), "ms", ""},
        {"edit to first byte on the line, 95th percentile", percentile(toLine, 0.95), "ms", ""},
        {"answer to hand-on beyond the 50 ms pause, median", percentile(toHand, 0.5), "ms",
         "goal < 1 ms"},
        {"answer to hand-on beyond the 50 ms pause, 95th pct.", percentile(toHand, 0.95), "ms",
         "goal < 1 ms"},
    };
}

// One control the storm moves: a band of an equaliser or a level.
struct StormKey
{
    int channel;
    int code;
    int band; // -1 for a level
};

// Seven bands of the music equaliser, three of the microphone's and three
// output levels: thirteen keys, so thirteen entries at most may wait.
const StormKey kStormKeys[] = {
    {Channel::Music, Code::Band, 0},      {Channel::Music, Code::Band, 1},
    {Channel::Music, Code::Band, 2},      {Channel::Music, Code::Band, 3},
    {Channel::Music, Code::Band, 4},      {Channel::Music, Code::Band, 5},
    {Channel::Music, Code::Band, 6},      {Channel::Microphone, Code::Band, 0},
    {Channel::Microphone, Code::Band, 3}, {Channel::Microphone, Code::Band, 6},
    {Channel::Centre, Code::Level, -1},   {Channel::Surround, Code::Level, -1},
    {Channel::MainOutput, Code::Level, -1},
};
constexpr int kStormKeyCount = int(sizeof kStormKeys / sizeof kStormKeys[0]);
constexpr int kStormEdits = 1000;

QByteArray stormFrame(const StormKey &key, int round)
{
    return key.band < 0 ? levelFrame(key.channel, round % 81)
                        : eqFrame(key.channel, key.band, round % 181);
}

// 1,000 edits within one second, taking the keys in turn, device answering.
Figures sliderStorm(LinkHarness &link)
{
    DeviceEmulator emulator;
    if (!emulator.open() || !link.openPort(emulator.slavePath())) {
        std::printf("no emulator\n");
        return {};
    }
    // Sampled in the queue thread right after each filing, while the queue
    // still holds the lock: the longest the list ever is.
    std::atomic<int> peak{0};
    QObject sampler;
    QObject::connect(
        VLSendDatahandle::getInstance(), &VLSendDatahandle::sigUpdateWrite, &sampler,
        [&peak] {
            const int length = int(sendList.size());
            int seen = peak.load();
            while (length > seen && !peak.compare_exchange_weak(seen, length)) {
            }
        },
        Qt::DirectConnection);

    QByteArray last[kStormKeyCount];
    int sent = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QElapsedTimer clock;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        // Several edits per tick if the timer falls behind: 1,000 in a second.
        const qint64 due = std::min<qint64>(kStormEdits, clock.elapsed() + 1);
        while (sent < due) {
            const int k = sent % kStormKeyCount;
            const StormKey &key = kStormKeys[k];
            last[k] = stormFrame(key, sent / kStormKeyCount);
            link.send(last[k], AllData::replyHeadFor(key.channel, key.code));
            ++sent;
        }
        if (sent >= kStormEdits)
            tick.stop();
    });
    clock.start();
    tick.start();
    (void)spinUntil([&] { return sent >= kStormEdits; }, 10000);
    const qint64 editsMs = clock.elapsed();
    // Done when the device's latest frame of every key is the last edit of it.
    auto everyLastDelivered = [&] {
        const QList<QByteArray> frames = emulator.receivedFrames();
        for (int k = 0; k < kStormKeyCount; ++k) {
            const QByteArray key = VLSendDatahandle::messageKey(last[k]);
            QByteArray seen;
            for (const QByteArray &f : frames)
                if (VLSendDatahandle::messageKey(f) == key)
                    seen = f;
            if (seen != last[k])
                return false;
        }
        return true;
    };
    const bool delivered = spinUntil(everyLastDelivered, 20000);
    const qint64 drainedMs = clock.elapsed();
    spinUntil([] { return false; }, 200);
    const int frames = emulator.receivedCount();
    link.reset();
    return {
        {"storm: edits queued", double(sent), "", "13 keys in turn"},
        {"storm: time to queue them", double(editsMs), "ms", ""},
        {"storm: frames written to the device", double(frames), "", ""},
        {"storm: every key's last value delivered (1 = yes)", delivered ? 1.0 : 0.0, "", ""},
        {"storm: last frame at the device after start", double(drainedMs), "ms", ""},
        {"storm: peak queue length (queue thread)", double(peak.load()), "", "at most 13"},
    };
}

// Bytes a second over the line rate, as a figure in MB/s and its ratio.
void rateFigures(Figures &out, const char *what, double bytesPerSecond, const char *goal)
{
    out.push_back({std::string("checker: ") + what, bytesPerSecond / 1e6, "MB/s", ""});
    out.push_back({std::string("checker: ") + what + ", x line rate",
                   bytesPerSecond / kLineBytesPerSecond, "x", goal});
}

Figures checkerThroughput()
{
    Figures out;
    const QByteArray ack = AllData::replyHeadFor(Channel::Music, Code::Band);
    QByteArray answer, check;

    // One answer behind a long run of noise: search and trim.
    {
        QByteArray noise(1 << 20, '\x55');
        noise.append(ack);
        QElapsedTimer t;
        t.start();
        qint64 bytes = 0;
        while (t.elapsed() < 300) {
            QByteArray buffer = noise;
            answer.clear();
            AllData::takeFrame(ack, buffer, answer, check);
            bytes += noise.size();
        }
        rateFigures(out, "1 MiB of noise, then the answer",
                    double(bytes) / (double(t.nsecsElapsed()) / 1e9), "goal >= 1000");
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
        rateFigures(out, "full dumps, one per call",
                    double(bytes) / (double(t.nsecsElapsed()) / 1e9), "goal >= 1000");
    }
    // A backlog of 64 KiB of acknowledgements taken one per call. The link
    // never builds one (docs/benchmarks-link.md), so it carries no goal.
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
        rateFigures(out, "64 KiB backlog of acknowledgements",
                    double(bytes) / (double(t.nsecsElapsed()) / 1e9), "no goal");
    }
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 5;
    LinkHarness link;
    link.controller->checkFunc = &AllData::takeFrame;

    std::vector<Figures> all;
    for (int run = 0; run < runs; ++run) {
        Figures f = pathLatency(link);
        const Figures storm = sliderStorm(link);
        const Figures checker = checkerThroughput();
        f.insert(f.end(), storm.begin(), storm.end());
        f.insert(f.end(), checker.begin(), checker.end());
        all.push_back(f);
    }

    std::printf("%d runs; min / median / max of the runs\n", runs);
    std::printf("| %-58s | %10s | %10s | %10s | %-5s | %s\n", "measure", "min", "median", "max",
                "unit", "note");
    std::printf("|%s|%s|%s|%s|%s|------\n", std::string(60, '-').c_str(),
                std::string(12, '-').c_str(), std::string(12, '-').c_str(),
                std::string(12, '-').c_str(), std::string(7, '-').c_str());
    for (size_t i = 0; i < all.front().size(); ++i) {
        std::vector<double> values;
        for (const Figures &f : all)
            if (i < f.size())
                values.push_back(f[i].value);
        std::sort(values.begin(), values.end());
        const Figure &first = all.front()[i];
        std::printf("| %-58s | %10.3f | %10.3f | %10.3f | %-5s | %s\n", first.what.c_str(),
                    values.front(), values[values.size() / 2], values.back(), first.unit.c_str(),
                    first.note.c_str());
    }
    std::fflush(stdout);
    return 0;
}
