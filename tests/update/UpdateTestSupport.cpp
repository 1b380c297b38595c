/*
 * Gives the update tests scripted prompts and a scripted downloader, test images, and readers for
 * the frames that arrive on a line or at the emulated device. The prompts answer at once and
 * record what was shown. The downloader logs its calls under a mutex and emits its signals on its
 * own thread, returning to the test once both threads have worked through their queues. The debug
 * counter swaps the global message handler while it lives, so only one may exist at a time.
 */
#include "UpdateTestSupport.h"

#include "DeviceEmulator.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QMutexLocker>
#include <QProgressBar>
#include <QTest>
#include <QWidget>

#include <atomic>

QMessageBox::StandardButton RecordingPrompts::information(QWidget *parent, const QString &title,
                                                          const QString &text,
                                                          QMessageBox::StandardButtons,
                                                          Tie tie)
{
    Box box;
    box.title = title;
    box.text = text;
    // Without a parent, the bar and enabled fields keep their defaults.
    if (parent) {
        if (auto *bar = parent->findChild<QProgressBar *>(QStringLiteral("progressBar")))
            box.bar = bar->value();
        box.enabled = parent->isEnabled();
    }
    box.tie = tie;
    // Taken before this box joins openBoxes, so it lists only the boxes under it.
    box.beneath = openTexts();
    boxes.append(box);
    // The callback may open further boxes and make the list reallocate, so this box is remembered
    // by index, not by reference.
    const int index = boxes.size() - 1;
    openBoxes.append(index);
    // Stands for the time the box is on screen: whatever the callback does happens while this box
    // counts as open.
    if (whileShown)
        whileShown(box);
    openBoxes.removeAll(index);
    // Ok is also what Escape answers.
    return QMessageBox::Ok;
}

// Only marks the boxes; each stays in openBoxes until its own information() call returns, and
// openTexts() skips it meanwhile.
void RecordingPrompts::dismiss(Tie tie)
{
    for (int index : qAsConst(openBoxes)) {
        if (boxes.at(index).tie == tie)
            boxes[index].dismissed = true;
    }
}

QString RecordingPrompts::getOpenFileName(QWidget *, const QString &caption, const QString &,
                                          const QString &filter)
{
    lastCaption = caption;
    lastFilter = filter;
    // Answers are used up in order; with none left the result is a null string, as when a user
    // cancels.
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

QStringList RecordingPrompts::texts() const
{
    QStringList list;
    for (const Box &b : boxes)
        list.append(b.text);
    return list;
}

QStringList RecordingPrompts::openTexts() const
{
    QStringList list;
    for (int index : openBoxes) {
        if (!boxes.at(index).dismissed)
            list.append(boxes.at(index).text);
    }
    return list;
}

void ScriptedDownloader::init(QString flag, QString PortName, int BaudRate)
{
    // The three lists grow under one lock, so the same index in each belongs to the same call.
    QMutexLocker lock(&mutex);
    ports.append(PortName);
    files.append(flag);
    bauds.append(BaudRate);
}

void ScriptedDownloader::closeSerial()
{
    QMutexLocker lock(&mutex);
    ++closes;
}

QStringList ScriptedDownloader::initPorts() const
{
    QMutexLocker lock(&mutex);
    return ports;
}

QStringList ScriptedDownloader::initFiles() const
{
    QMutexLocker lock(&mutex);
    return files;
}

QList<int> ScriptedDownloader::initBauds() const
{
    QMutexLocker lock(&mutex);
    return bauds;
}

int ScriptedDownloader::closeCount() const
{
    QMutexLocker lock(&mutex);
    return closes;
}

void ScriptedDownloader::report(int code)
{
    emitInOrder([code](ScriptedDownloader *d) { emit d->error(code); });
}

void ScriptedDownloader::advance(int percent)
{
    emitInOrder([percent](ScriptedDownloader *d) { emit d->progress(percent); });
}

// Queued to the downloader's thread, so receivers in the test thread get the signals across
// threads. The function is captured by value because it runs later. When this returns, the
// emissions have been made and delivered.
void ScriptedDownloader::emitInOrder(const std::function<void(ScriptedDownloader *)> &emissions)
{
    QMetaObject::invokeMethod(this, [this, emissions] { emissions(this); },
                              Qt::QueuedConnection);
    settle();
}

void ScriptedDownloader::settle()
{
    // Each round lets the worker empty its queue, then the test thread its own.
    for (int round = 0; round < 4; ++round) {
        // Returns once the worker has handled everything posted to this object before it. Called
        // from the worker's own thread it would deadlock.
        QMetaObject::invokeMethod(this, [] {}, Qt::BlockingQueuedConnection);
        // A slot run here may queue new work for the worker, whose reply needs another round.
        QCoreApplication::sendPostedEvents();
    }
}

QByteArray patternImage(int size, int seed)
{
    QByteArray bytes(size, '\0');
    quint32 x = 0x9E3779B9u ^ quint32(seed);
    for (int i = 0; i < size; ++i) {
        x = x * 1664525u + 1013904223u;
        // Takes the top byte, because the low bits of such a generator repeat after short periods.
        // The same size and seed give the same image.
        bytes[i] = char(x >> 24);
    }
    return bytes;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(bytes) == bytes.size();
}

bool sparseFile(const QString &path, qint64 size)
{
    QFile file(path);
    // resize() sets the length without writing data, so a very large file costs little where the
    // file system supports holes.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.resize(size);
}

QByteArray hexBytes(const char *hex)
{
    return QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
}

QByteArray TestLine::nextFrame(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        pty.followClients();
        received.append(pty.readAvailable());
        // Start bytes, 16-bit length, payload, check byte.
        const int start = received.indexOf("\xBD\xA5");
        // Drops noise before the start bytes, so the frame begins at index 0 from here on. When
        // none are found the bytes are kept, as the last may be half of a start pair.
        if (start > 0)
            received.remove(0, start);
        if (start >= 0 && received.size() >= 4) {
            // The 5 are two start bytes, two length bytes and the check byte: length bytes 01 02
            // mean 258 of payload and 263 in all.
            const int size = ((quint8(received.at(2)) << 8) | quint8(received.at(3))) + 5;
            if (received.size() >= size) {
                const QByteArray frame = received.left(size);
                // Bytes after the frame stay for the next call.
                received.remove(0, size);
                return frame;
            }
        }
        // Tested after reading, so even a time-out of 0 looks at the line once.
        if (deadline.hasExpired())
            return {};
        QTest::qWait(2);
    }
}

bool TestLine::answer(const QByteArray &bytes)
{
    pty.followClients();
    return pty.writeAll(bytes);
}

QList<FirmwareFrame> firmwareFrames(const DeviceEmulator &device)
{
    QList<FirmwareFrame> list;
    for (const QByteArray &f : device.receivedFrames()) {
        // The shortest frame with both a type and a second payload byte: 5 bytes around a payload
        // of 2.
        if (f.size() < 7)
            continue;
        const int type = quint8(f.at(4));
        if (type != 0xFE && type != 0xFF)
            continue;
        list.append({type, quint8(f.at(5)), (quint8(f.at(2)) << 8) | quint8(f.at(3))});
    }
    return list;
}

int headersReceived(const DeviceEmulator &device)
{
    int n = 0;
    for (const FirmwareFrame &f : firmwareFrames(device))
        n += f.type == 0xFE;
    return n;
}

namespace {
const char *countedWord = nullptr;
// Atomic, since messages may come from any thread.
std::atomic<int> counted{0};
QtMessageHandler previousHandler = nullptr;

void countingHandler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // Debug messages end here, counted or not; the rest go on to the earlier handler.
    if (type != QtDebugMsg) {
        previousHandler(type, context, text);
        return;
    }
    if (countedWord && text.contains(QLatin1String(countedWord)))
        ++counted;
}
} // namespace

DebugCounter::DebugCounter(const char *word)
{
    // Word and count are set before the handler goes in, so no message meets stale values; the
    // destructor undoes this in reverse.
    countedWord = word;
    counted = 0;
    previousHandler = qInstallMessageHandler(countingHandler);
}

DebugCounter::~DebugCounter()
{
    qInstallMessageHandler(previousHandler);
    countedWord = nullptr;
}

int DebugCounter::count() const
{
    return counted.load();
}
