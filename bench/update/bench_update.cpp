// Prints the firmware download's figures: a 1 MiB image sent to the
// emulated device on a pseudo-terminal with no pause after the header, the
// program's own time per frame, and the projected total on a 115200-baud line.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "BenchFigures.h"
#include "DeviceEmulator.h"
#include "UpdateThread.h"

namespace {

constexpr int kImageSize = 1024 * 1024;
constexpr int kRuns = 7;
constexpr double kLineBytesPerSecond = 115200.0 / 10.0; // 8N1: ten bits a byte
constexpr int kAckBytes = 7;
constexpr int kShortFrameBytes = 7;                    // header and end frame
// A data frame costs its chunk plus the same seven bytes that make up a whole short frame.
constexpr int kDataFrameBytes = UpdateThread::ChunkSize + 7;

using bench::percentile;
using Spread = bench::Figures;

Spread spread(const std::vector<double> &v)
{
    return bench::summarise(v);
}

void row(const char *what, const Spread &s, const char *unit, const char *note = "")
{
    std::printf("| %-50s | %10.3f | %10.3f | %10.3f | %-4s | %s\n", what, s.min, s.median, s.max,
                unit, note);
}

// Prints a figure that has one value for the whole bench; the median and max cells stay blank at
// the same width, so the columns still line up with those of row().
void row1(const char *what, double value, const char *unit, const char *note = "")
{
    std::printf("| %-50s | %10.3f | %10s | %10s | %-4s | %s\n", what, value, "", "", unit, note);
}

// The downloader's debug lines are formatted as always, then dropped, so
// that a terminal's speed does not enter the figures.
void dropDebug(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type != QtDebugMsg)
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

struct Run
{
    // False until the checks at the end of downloadOnce() pass, so an early return counts as a
    // failed run.
    bool ok = false;
    double totalMs = 0;
    // Holds one entry fewer than deviceMs, because no answer comes before the first frame.
    std::vector<double> ownMs;    // answer written -> next frame received, per frame
    std::vector<double> deviceMs; // frame received -> answer written
    int frames = 0;
    // Frames received beyond the expected count; a download that stopped early makes it negative.
    int resends = 0;
};

// Runs one whole download against a fresh emulator and waits in a local event loop until the
// downloader reports 100, reports an error or runs out of time. The two signals of the emulator
// stamp one clock, and the figures are worked out from those stamps only afterwards.
Run downloadOnce(const QString &path, const QByteArray &image)
{
    Run run;
    DeviceEmulator device;
    if (!device.open()) {
        std::printf("no pseudo-terminal: %s\n", qPrintable(device.errorString()));
        return run;
    }
    QElapsedTimer clock;
    std::vector<qint64> received;
    std::vector<qint64> answered;
    // Reserving up front keeps reallocation out of the timed intervals for as long as a run stays
    // within 1100 frames.
    received.reserve(1100);
    answered.reserve(1100);
    // With no context object the lambda runs directly inside the emit, so the stamp does not wait
    // for an event loop.
    QObject::connect(&device, &DeviceEmulator::frameReceived,
                     [&] { received.push_back(clock.nsecsElapsed()); });
    QObject::connect(&device, &DeviceEmulator::answerWritten,
                     [&] { answered.push_back(clock.nsecsElapsed()); });

    auto *downloader = new UpdateThread;
    // The pause is left out of the measured total; main() adds it back as pauseMs when it projects
    // the time on a real line.
    downloader->setHeaderPause(0);
    QEventLoop loop;
    bool failed = false;
    // The loop as context makes these lambdas run in the loop's own thread, and the connection
    // ends with the loop.
    QObject::connect(downloader, &UpdateThread::progress, &loop, [&](int p) {
        if (p == 100)
            loop.quit();
    });
    QObject::connect(downloader, &UpdateThread::error, &loop, [&](int) {
        failed = true;
        loop.quit();
    });
    // A stalled download ends as a failure after 120 seconds. The timer also has the loop as
    // context, so one left over from a finished run never touches that run's dead locals.
    QTimer::singleShot(120000, &loop, [&] {
        failed = true;
        loop.quit();
    });
    clock.start();
    // Queued, so that init() does not run inside this call: a quit() that came before exec() would
    // be lost and the loop would wait for the timeout.
    QMetaObject::invokeMethod(downloader, "init", Qt::QueuedConnection, Q_ARG(QString, path),
                              Q_ARG(QString, device.slavePath()), Q_ARG(int, 115200));
    loop.exec();
    // Read before shutdown(), which keeps the teardown out of the total.
    run.totalMs = clock.nsecsElapsed() / 1e6;
    downloader->shutdown();

    run.frames = int(received.size());
    // Reaching 100 is not enough: the emulator must hold the same bytes as were sent, and each
    // frame must have its answer, or the pairing below would be off.
    run.ok = !failed && device.firmwareComplete() && device.firmwareImage() == image
             && answered.size() == received.size();
    // Header, data frames rounded up so that a partial last chunk counts as a frame, and end
    // frame.
    const int expected = 1 + (kImageSize + UpdateThread::ChunkSize - 1) / UpdateThread::ChunkSize + 1;
    run.resends = run.frames - expected;
    // Frames received at 10 and 14 ms and answered at 11 and 16 ms give device times of 1 and 2 ms
    // and one own time of 14 - 11 = 3 ms.
    for (size_t k = 0; k < received.size() && k < answered.size(); ++k) {
        run.deviceMs.push_back((answered[k] - received[k]) / 1e6);
        if (k > 0)
            run.ownMs.push_back((received[k] - answered[k - 1]) / 1e6);
    }
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(dropDebug);
    QTemporaryDir dir;
    const QString path = dir.filePath("bench_image.bin");
    QByteArray image(kImageSize, '\0');
    // The first term repeats every 256 bytes and the second adds one per KiB: block 0 starts with
    // byte 0, block 1 with byte 1. Neighbouring blocks therefore differ, and a swapped or repeated
    // one fails the comparison.
    for (int i = 0; i < image.size(); ++i)
        image[i] = char((i * 131 + (i >> 10)) & 0xFF);
    {
        // The inner scope closes the file, which flushes it before the first download opens the
        // path.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(image) != image.size()) {
            std::printf("cannot write the image\n");
            return 1;
        }
    }

    std::vector<double> ownMedian, ownP95, ownMean, ownSum, deviceMedian, deviceSum, totals,
        resends;
    // One failed run ends the bench with code 1 before the table is printed, so no row rests on
    // fewer than kRuns runs.
    for (int r = 0; r < kRuns; ++r) {
        const Run run = downloadOnce(path, image);
        if (!run.ok) {
            std::printf("run %d failed (%d frames)\n", r + 1, run.frames);
            return 1;
        }
        // Each run is reduced to single values here; the table then shows the spread of those
        // values over the runs, not of the single frames.
        ownMedian.push_back(percentile(run.ownMs, 0.5));
        ownP95.push_back(percentile(run.ownMs, 0.95));
        double own = 0;
        for (double v : run.ownMs)
            own += v;
        ownSum.push_back(own);
        ownMean.push_back(own / double(run.ownMs.size()));
        double answering = 0;
        for (double v : run.deviceMs)
            answering += v;
        deviceSum.push_back(answering);
        deviceMedian.push_back(percentile(run.deviceMs, 0.5));
        totals.push_back(run.totalMs);
        resends.push_back(run.resends);
    }

    const int dataFrames = (kImageSize + UpdateThread::ChunkSize - 1) / UpdateThread::ChunkSize;
    // The header and end frames with their answers make 2 x (7 + 7) = 28 bytes, about 2.4 ms at
    // 11520 bytes a second. Frames and answers are added up because each frame waits for the
    // answer before it.
    const double lineBytes = 2.0 * (kShortFrameBytes + kAckBytes)
                             + double(dataFrames) * (kDataFrameBytes + kAckBytes);
    const double floorMs = lineBytes / kLineBytesPerSecond * 1000.0;
    const double pauseMs = UpdateThread::DefaultHeaderPauseMs;
    // On a real line the program's own time adds to the line's time frame
    // after frame; the emulator's answer stands for the device's, which the
    // floor does not count either.
    std::vector<double> projected;
    for (double own : ownSum)
        projected.push_back(floorMs + pauseMs + own);
    // The 2 % allowance applies to the line time only, not to the pause.
    const double goalMs = floorMs * 1.02 + pauseMs;

    std::printf("%d runs of a %d-byte image, %d data frames; min / median / max over runs\n\n",
                kRuns, kImageSize, dataFrames);
    std::printf("| %-50s | %10s | %10s | %10s | %-4s | %s\n", "measure", "min", "median", "max",
                "unit", "note");
    std::printf("|%s|%s|%s|%s|%s|------\n", std::string(52, '-').c_str(),
                std::string(12, '-').c_str(), std::string(12, '-').c_str(),
                std::string(12, '-').c_str(), std::string(6, '-').c_str());
    row("own time per frame, median of the run", spread(ownMedian), "ms", "goal <= 0.5");
    row("own time per frame, 95th percentile of the run", spread(ownP95), "ms", "goal <= 0.5");
    row("own time per frame, mean of the run", spread(ownMean), "ms", "goal <= 0.5");
    row("own time, sum over the run", spread(ownSum), "ms");
    row("emulator's answer per frame, median of the run", spread(deviceMedian), "ms",
        "not the program's");
    row("emulator's answers, sum over the run", spread(deviceSum), "ms");
    row("total on the pseudo-terminal, pause 0", spread(totals), "ms");
    row("resends", spread(resends), "");
    row1("line floor: all frames and answers at 115200 8N1", floorMs, "ms", "physical");
    row1("goal: floor x 1.02 + the 3 s pause", goalMs, "ms");
    row("projected on the line: floor + pause + own sum", spread(projected), "ms");
    // With floor and pause taken off, only the own time is left: 500 ms over a floor of 100000 ms
    // would print 0.500 %.
    const Spread p = spread(projected);
    std::printf("\nprojected share above floor + pause: %.3f %% (median run), %.3f %% (slowest "
                "run), goal < 2 %%\n",
                (p.median - floorMs - pauseMs) / floorMs * 100.0,
                (p.max - floorMs - pauseMs) / floorMs * 100.0);
    return 0;
}
