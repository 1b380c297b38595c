/*
 * Sends one image by stop and wait: a header frame with the image kind, numbered data frames, then
 * an empty end frame. init() sets up the transfer and sends the header; from there the answers
 * read in onReadData() move it on, while onRewrite() repeats lastFrame when the timer runs out.
 * Both paths share tries, which bounds the transmissions of one frame. Stage changes go through
 * enter(), so a stage that awaits nothing has no timer running. Port, timer and transfer state
 * belong to the worker thread, so other threads must reach the slots through signals or queued
 * calls.
 */
#include "UpdateThread.h"

#include "AllData.h"
#include "FirmwareFile.h"
#include "Protocol.h"
#include "SerialLine.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QFileInfo>
#include <QMetaObject>
#include <QMutexLocker>
#include <QThread>
#include <QTimer>

namespace {

constexpr char kHeaderType = char(0xFE);
constexpr char kDataType = char(0xFF);
constexpr int kAckSize = 7; // start bytes, length, type, kind or number, check byte

// Image kind by case-sensitive search of the file name, first match wins.
struct KindRule
{
    const char *word;
    int kind;
};
// A name with both words gives 3, because bottom stands first; Bottom.bin matches neither and
// falls to kPlainKind.
constexpr KindRule kKinds[] = {{"bottom", 3}, {"eeprom", 2}};
constexpr int kPlainKind = 1;

} // namespace

UpdateThread::UpdateThread(QObject *parent) : QObject(parent)
{
    setParent(nullptr);
    workerThread = new QThread;
    moveToThread(workerThread);
    resendTimer = new QTimer;
    // The timer is not a child, so moving this object leaves it behind; a QTimer must be started
    // and stopped in the thread it lives in.
    resendTimer->moveToThread(workerThread);
    resendTimer->setSingleShot(true);
    connect(resendTimer, SIGNAL(timeout()), this, SLOT(onRewrite()));
    workerThread->start(QThread::InheritPriority);
}

UpdateThread::~UpdateThread()
{
    if (port)
        port->close();
    delete port;
    delete resendTimer;
}

void UpdateThread::setResendInterval(int ms)
{
    // At least 1 ms: a timer of 0 fires on every pass of the event loop and would use up the
    // transmissions before an answer can come.
    resendIntervalMs.store(qMax(1, ms));
}

void UpdateThread::setHeaderPause(int ms)
{
    headerPauseMs.store(qMax(0, ms));
}

void UpdateThread::shutdown()
{
    // Kept in a local, since this object and its member are gone once the worker has finished.
    QThread *thread = workerThread;
    Q_ASSERT(QThread::currentThread() != thread); // it would wait for itself
    {
        // Under the mutex, so that the wake cannot fall between the pause's look at the flag and
        // its wait, which would then last its full time.
        QMutexLocker lock(&stopMutex);
        stopRequested.store(true);
        stopWake.wakeAll();
    }
    QMetaObject::invokeMethod(this, &UpdateThread::finishInThread, Qt::QueuedConnection);
    thread->wait();
    delete thread;
}

void UpdateThread::finishInThread()
{
    enter(Stage::Idle);
    closeSerial();
    // Deleted in its own thread, at the latest as the thread ends.
    deleteLater();
    workerThread->quit();
}

bool UpdateThread::openSerial(QString portName, int baud)
{
    if (!port) {
        // What a port says while it fails to open is not connected: the
        // caller reports the failure once.
        port = new SerialLine;
        connect(port, SIGNAL(readyRead()), this, SLOT(onReadData()));
        connect(port, SIGNAL(lineError(QSerialPort::SerialPortError)), this,
                SLOT(onSerialError(QSerialPort::SerialPortError)));
    }
    return port->openLine(portName, baud);
}

// An image of 2500 bytes goes out as chunks of 1024, 1024 and 452; the fourth call finds nothing
// left and gives a payload of type and number alone, the end frame.
UpdateThread::DataFrame UpdateThread::buildFrame(const QByteArray &image, int frameNumber)
{
    DataFrame built;
    built.chunkLength = qMin(image.size(), ChunkSize);
    QByteArray payload;
    payload.reserve(built.chunkLength + 2);
    payload.append(kDataType).append(char(frameNumber));
    payload.append(image.constData(), built.chunkLength);
    built.bytes = AllData::envelope(payload);
    return built;
}

int UpdateThread::percentDone(int remaining)
{
    if (totalSize <= 0)
        return 0;
    // 64-bit: a large image times 100 leaves the range of int.
    return int((qint64(totalSize) - remaining) * 100 / totalSize);
}

int UpdateThread::imageKind(const QString &fileName)
{
    for (const KindRule &rule : kKinds)
        if (fileName.contains(QLatin1String(rule.word), Qt::CaseSensitive))
            return rule.kind;
    return kPlainKind;
}

QByteArray UpdateThread::headerFrame(int kind)
{
    QByteArray payload;
    payload.append(kHeaderType).append(char(kind));
    return AllData::envelope(payload);
}

void UpdateThread::init(QString flag, QString PortName, int BaudRate)
{
    // A new download takes over from whatever ran before.
    enter(Stage::Idle);
    QByteArray file;
    if (!FirmwareFile::read(flag, file)) {
        qDebug() << "UpdateThread::init refused" << flag;
        emit error(FileRefused);
        return;
    }
    if (!openSerial(PortName, BaudRate)) {
        // A port that refused its settings has failed with code 11 already,
        // and the dialog has moved on.
        if (stage != Stage::Failed) {
            enter(Stage::Failed);
            emit error(NoAnswer);
        }
        return;
    }
    image = file;
    totalSize = image.size();
    acknowledged = 0;
    fileName = QFileInfo(flag).fileName();
    qDebug() << "UpdateThread::FireName" << fileName;
    enter(Stage::Header);
    frameNumber = 0;
    tries = 1;
    lastFrame = headerFrame(imageKind(fileName));
    transmit();
}

void UpdateThread::closeSerial()
{
    if (!port)
        return;
    port->close();
    delete port;
    port = nullptr;
}

void UpdateThread::onRewrite()
{
    if (!awaiting())
        return;
    // tries starts at 1 with the first transmission, so at 500 ms a silent device is given up
    // about 5 s after it.
    if (tries >= MaxTransmissions) {
        // An answer that still comes belongs to nobody.
        enter(Stage::GivenUp);
        emit error(NoAnswer);
        return;
    }
    resend();
}

void UpdateThread::onReadData()
{
    if (!port)
        return;
    // Read before the stage is checked, so that bytes nobody awaits leave the port and are not
    // taken for the next acknowledgement.
    QByteArray bytes = port->readAll();
    if (!awaiting())
        return;
    qDebug() << "UpdateThread::onReadData()" << port->bytesAvailable();
    while (port->bytesAvailable() > 0)
        bytes.append(port->readAll());
    qDebug() << tries << frameNumber << bytes.toHex(' ');
    if (tries >= MaxTransmissions) {
        enter(Stage::GivenUp);
        emit error(LateAnswer);
        return;
    }
    if (!acknowledges(bytes)) {
        resend();
        return;
    }
    if (stage == Stage::Header)
        headerAcknowledged();
    else
        frameAcknowledged();
}

void UpdateThread::onSerialError(QSerialPort::SerialPortError error)
{
    qDebug() << "UpdateThread::onSerialError" << error;
    // One code per opening; the line closes a lost port itself.
    if (stage == Stage::Failed)
        return;
    enter(Stage::Failed);
    emit this->error(PortFailed);
}

void UpdateThread::enter(Stage next)
{
    stage = next;
    if (!awaiting())
        resendTimer->stop();
}

bool UpdateThread::awaiting() const
{
    return stage == Stage::Header || stage == Stage::DataFrames || stage == Stage::EndFrame;
}

bool UpdateThread::acknowledges(const QByteArray &bytes) const
{
    if (bytes.size() < kAckSize)
        return false;
    // Unsigned, because frame number 200 would read as -56 where char is signed and never match.
    const auto at = [&bytes](int i) { return quint8(bytes.at(i)); };
    if (at(0) != Frame::Start1 || at(1) != Frame::Start2 || at(2) != 0x00 || at(3) != 0x02)
        return false;
    if (stage == Stage::Header)
        return bytes.at(4) == kHeaderType;
    return bytes.at(4) == kDataType && at(5) == frameNumber;
}

void UpdateThread::headerAcknowledged()
{
    resendTimer->stop();
    if (!pauseAfterHeader())
        return;
    sendFrame(1);
}

void UpdateThread::frameAcknowledged()
{
    // Taken before this frame's bytes are counted: the four acknowledgements of a 2500-byte image
    // report 0, 40, 81 and 100. So 100, which the dialog takes as the end, comes only with the end
    // frame.
    const int remaining = image.size() - acknowledged;
    const int percent = percentDone(remaining);
    emit progress(percent);
    if (stage == Stage::EndFrame) {
        // At 100 %: a repeated acknowledgement must not complete it again.
        enter(Stage::Complete);
        return;
    }
    acknowledged += chunkLength;
    // Numbers run 1 to 255 and start again at 1; 0 stays with the header.
    sendFrame(frameNumber == 255 ? 1 : frameNumber + 1);
}

void UpdateThread::sendFrame(int number)
{
    // A view into image without a copy; buildFrame() copies the chunk out before the view ends.
    const QByteArray rest = QByteArray::fromRawData(image.constData() + acknowledged,
                                                    image.size() - acknowledged);
    qDebug() << "flag.size()" << rest.size();
    const DataFrame next = buildFrame(rest, number);
    enter(next.chunkLength > 0 ? Stage::DataFrames : Stage::EndFrame);
    frameNumber = number;
    chunkLength = next.chunkLength;
    tries = 1;
    lastFrame = next.bytes;
    transmit();
}

void UpdateThread::resend()
{
    ++tries;
    transmit();
}

void UpdateThread::transmit()
{
    if (stopRequested.load() || !port)
        return;
    port->write(lastFrame);
    resendTimer->start(resendIntervalMs.load());
}

bool UpdateThread::pauseAfterHeader()
{
    // The worker waits here as asleep; only shutdown() cuts the pause short.
    const QDeadlineTimer deadline(headerPauseMs.load());
    // wait() releases the mutex while it sleeps, so shutdown() can take it; the loop covers a wake
    // without cause.
    QMutexLocker lock(&stopMutex);
    while (!stopRequested.load() && !deadline.hasExpired())
        stopWake.wait(&stopMutex, deadline);
    return !stopRequested.load();
}
