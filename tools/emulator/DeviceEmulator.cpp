/*
 * Carries frames from a pseudo-terminal through the parser to the responder, and its answers back
 * through a queue ordered by due time. A readable line leads to onReadable(), handleFrame() and
 * queueAnswer(), while flushDue() writes whatever is due and sets a timer for the rest. The fault
 * switches act on the way: some decide whether a frame is answered, others shape or delay the
 * answer. One mutex guards the queue, logs, switches and responder; signals are emitted with it
 * released, so a directly connected slot may call the accessors.
 */
#include "DeviceEmulator.h"

#include "DeviceResponder.h"
#include "FrameParser.h"
#include "PseudoTerminal.h"

#include <QMetaObject>
#include <QMutexLocker>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

DeviceEmulator::DeviceEmulator(QObject *parent)
    : QObject(parent),
      pty(new PseudoTerminal),
      parser(new FrameParser),
      responder(new DeviceResponder)
{
    clock.start();
    writeTimer = new QTimer(this);
    // One shot is enough, as flushDue() sets it again for the entry then at the front.
    writeTimer->setSingleShot(true);
    connect(writeTimer, &QTimer::timeout, this, &DeviceEmulator::flushDue);
    noiseTimer = new QTimer(this);
    connect(noiseTimer, &QTimer::timeout, this, &DeviceEmulator::writeNoise);
}

DeviceEmulator::~DeviceEmulator()
{
    // before the descriptors they watch are closed
    delete notifier;
    delete clientNotifier;
}

bool DeviceEmulator::open()
{
    dropNotifier();
    QMutexLocker lock(&mutex);
    parser->clear();
    pending.clear();
    // An answer delayed on the previous line must not hold back the first one on this line.
    inOrderDueMs = 0;
    if (!pty->open())
        return false;
    notifier = new QSocketNotifier(pty->masterFd(), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &DeviceEmulator::onReadable);
    if (pty->clientWatchFd() >= 0) {
        clientNotifier = new QSocketNotifier(pty->clientWatchFd(), QSocketNotifier::Read, this);
        connect(clientNotifier, &QSocketNotifier::activated, this, [this] {
            QMutexLocker lock(&mutex);
            pty->followClients();
        });
    }
    return true;
}

bool DeviceEmulator::isOpen() const
{
    QMutexLocker lock(&mutex);
    return pty->isOpen();
}

QString DeviceEmulator::slavePath() const
{
    QMutexLocker lock(&mutex);
    return pty->slavePath();
}

QString DeviceEmulator::errorString() const
{
    QMutexLocker lock(&mutex);
    return pty->errorString();
}

QByteArray DeviceEmulator::body() const
{
    QMutexLocker lock(&mutex);
    return responder->body.bytes();
}

void DeviceEmulator::setBody(const QByteArray &body)
{
    QMutexLocker lock(&mutex);
    responder->body.setBytes(body);
}

QByteArray DeviceEmulator::presetSlot(int number) const
{
    QMutexLocker lock(&mutex);
    // Slots count from 1 outside and from 0 in the array, so number 8 reads index 7.
    if (number < 1 || number > PresetSlots)
        return {};
    return responder->presets[size_t(number - 1)];
}

void DeviceEmulator::setPresetSlot(int number, const QByteArray &body)
{
    QMutexLocker lock(&mutex);
    if (number >= 1 && number <= PresetSlots && body.size() == BodySize)
        responder->presets[size_t(number - 1)] = body;
}

quint8 DeviceEmulator::panelLock() const
{
    QMutexLocker lock(&mutex);
    return responder->body.at(DeviceBody::LockOffset);
}

bool DeviceEmulator::isLocked() const
{
    // No lock here: panelLock() takes the mutex itself, and it is not recursive.
    return panelLock() != 0;
}

QByteArray DeviceEmulator::factoryBody()
{
    return DeviceBody::factory();
}

int DeviceEmulator::firmwareKind() const
{
    QMutexLocker lock(&mutex);
    return responder->firmware.kind();
}

QByteArray DeviceEmulator::firmwareImage() const
{
    QMutexLocker lock(&mutex);
    return responder->firmware.image();
}

bool DeviceEmulator::firmwareComplete() const
{
    QMutexLocker lock(&mutex);
    return responder->firmware.complete();
}

QList<QByteArray> DeviceEmulator::receivedFrames() const
{
    QMutexLocker lock(&mutex);
    return frames;
}

int DeviceEmulator::receivedCount() const
{
    QMutexLocker lock(&mutex);
    return frames.size();
}

QList<QList<QByteArray>> DeviceEmulator::sessions() const
{
    QMutexLocker lock(&mutex);
    QList<QList<QByteArray>> out;
    int last = -1;
    for (int i = 0; i < frames.size(); ++i) {
        // A new list starts wherever the session number changes, and at the first frame whatever
        // its number. Frames with sessions 1, 1, 2 give a list of two and a list of one.
        if (out.isEmpty() || frameSessions.at(i) != last)
            out.append(QList<QByteArray>());
        last = frameSessions.at(i);
        out.last().append(frames.at(i));
    }
    return out;
}

int DeviceEmulator::badCheckCount() const
{
    QMutexLocker lock(&mutex);
    return badChecks;
}

void DeviceEmulator::clearReceived()
{
    QMutexLocker lock(&mutex);
    // These two are cleared together because sessions() uses one index for both.
    frames.clear();
    frameSessions.clear();
    answers.clear();
    badChecks = 0;
}

QList<QByteArray> DeviceEmulator::writtenAnswers() const
{
    QMutexLocker lock(&mutex);
    return answers;
}

void DeviceEmulator::setAnswerDelay(int ms)
{
    QMutexLocker lock(&mutex);
    faults.delayMs = qMax(0, ms);
}

void DeviceEmulator::setSilentFor(int transmissions)
{
    QMutexLocker lock(&mutex);
    faults.silentFor = qMax(0, transmissions);
}

void DeviceEmulator::setWrongCheck(bool on)
{
    QMutexLocker lock(&mutex);
    faults.wrongCheck = on;
}

void DeviceEmulator::setSplitAnswer(int firstBytes, int pauseMs)
{
    QMutexLocker lock(&mutex);
    faults.splitFirst = qMax(0, firstBytes);
    faults.splitPauseMs = qMax(0, pauseMs);
}

void DeviceEmulator::setGarbagePrefix(const QByteArray &garbage)
{
    QMutexLocker lock(&mutex);
    faults.garbage = garbage;
}

void DeviceEmulator::setAnswerTwice(bool on)
{
    QMutexLocker lock(&mutex);
    faults.twice = on;
}

void DeviceEmulator::setRepeatLater(int minMs, int maxMs, quint32 seed)
{
    QMutexLocker lock(&mutex);
    faults.repeatMinMs = qMax(0, minMs);
    // The distribution in queueAnswer() needs a maximum no lower than its minimum; 300 and 100
    // become 300 and 300.
    faults.repeatMaxMs = qMax(faults.repeatMinMs, maxMs);
    repeatRng.seed(seed);
}

void DeviceEmulator::setUnplugAfter(int frames)
{
    QMutexLocker lock(&mutex);
    faults.unplugAfter = qMax(0, frames);
}

void DeviceEmulator::setPushTakenWhole(bool on)
{
    QMutexLocker lock(&mutex);
    faults.pushWhole = on;
}

void DeviceEmulator::setNoise(const QByteArray &bytes, int everyMs)
{
    {
        // The lock ends before the call below, which runs at once when made in the emulator's own
        // thread and locks the mutex again.
        QMutexLocker lock(&mutex);
        faults.noise = everyMs > 0 ? bytes : QByteArray();
    }
    // The timer belongs to the emulator's thread.
    QMetaObject::invokeMethod(this, [this, everyMs] {
        bool on = false;
        {
            // Read again at run time, so a queued start finds the timer unwanted if the noise was
            // switched off meanwhile.
            QMutexLocker lock(&mutex);
            on = !faults.noise.isEmpty();
        }
        if (on)
            noiseTimer->start(everyMs);
        else
            noiseTimer->stop();
    });
}

void DeviceEmulator::writeNoise()
{
    QMutexLocker lock(&mutex);
    if (faults.noise.isEmpty() || !pty->isOpen())
        return;
    pty->followClients();
    if (pty->hasClient())
        pty->writeAll(faults.noise);
}

void DeviceEmulator::clearFaults()
{
    {
        QMutexLocker lock(&mutex);
        faults = Faults();
    }
    // The reset above has already emptied the noise; this call is what stops its timer. Answers
    // already queued keep the shape and due time they were given.
    setNoise(QByteArray(), 0);
}

void DeviceEmulator::unplug()
{
    // From another thread this only posts the request, so the line may still be open when the call
    // returns.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, &DeviceEmulator::unplug, Qt::QueuedConnection);
        return;
    }
    dropNotifier();
    writeTimer->stop();
    noiseTimer->stop();
    {
        QMutexLocker lock(&mutex);
        // An already closed line ends here, so unplugged() is not emitted again for it.
        if (!pty->isOpen())
            return;
        pending.clear();
        inOrderDueMs = 0;
        parser->clear();
        pty->close();
    }
    emit unplugged();
}

// The notifier may be the one whose signal is being handled right now.
void DeviceEmulator::dropNotifier()
{
    // Goes through pointers to the members so that they become null, which onReadable() checks
    // after each frame.
    for (QSocketNotifier **n : {&notifier, &clientNotifier}) {
        if (!*n)
            continue;
        (*n)->setEnabled(false);
        (*n)->deleteLater();
        *n = nullptr;
    }
}

void DeviceEmulator::onReadable()
{
    // Frames are gathered under the lock and handled after it, since handleFrame() locks the mutex
    // itself.
    QList<ParsedFrame> complete;
    {
        QMutexLocker lock(&mutex);
        pty->followClients(); // a client that has just opened is not gone
        parser->feed(pty->readAvailable());
        ParsedFrame f;
        while (parser->next(f))
            complete.append(f);
    }
    for (const ParsedFrame &f : complete) {
        handleFrame(f.frame, f.payload, f.checkOk);
        if (!notifier) // unplugged while handling
            return;
    }
}

void DeviceEmulator::handleFrame(const QByteArray &frame, const QByteArray &payload, bool checkOk)
{
    // Carries the decision out of the locked block, as unplug() needs the mutex.
    bool pull = false;
    QByteArray answer;
    {
        QMutexLocker lock(&mutex);
        frames.append(frame);
        frameSessions.append(pty->sessionCount());
        // The countdown comes first, so frames ignored or spoilt count towards it too. Set to 3,
        // it goes 2, 1, 0 and the third frame pulls the plug; at 0 the switch is off again.
        if (faults.unplugAfter > 0 && --faults.unplugAfter == 0) {
            pull = true;
        } else if (faults.silentFor > 0) {
            --faults.silentFor; // lost on the line: the device never heard it
        } else if (!checkOk) {
            ++badChecks;        // a spoilt frame is not acted upon
        } else {
            responder->pushTakenWhole = faults.pushWhole;
            answer = responder->answer(payload);
        }
    }
    // The answer is computed but not yet shaped, so a directly connected slot can still change the
    // delay or split for this very answer.
    emit frameReceived(frame);
    if (pull)
        unplug();
    else if (!answer.isEmpty())
        queueAnswer(answer);
}

void DeviceEmulator::queueAnswer(QByteArray answer)
{
    {
        QMutexLocker lock(&mutex);
        // Flipping every bit guarantees a different last byte: 0x3C becomes 0xC3. Done before the
        // garbage is put in front.
        if (faults.wrongCheck)
            answer.back() = char(answer.back() ^ 0xFF);
        const QByteArray whole = faults.garbage + answer;
        // Answers keep their order behind the delay; a repeat due later
        // holds none of them back.
        const qint64 due = qMax(clock.elapsed() + faults.delayMs, inOrderDueMs);
        QList<Pending> parts;
        // At least one byte is left for the second part: with 6 bytes and a split at 10, the parts
        // are 5 and 1. A single byte gives 0 and goes out whole. Garbage bytes count towards the
        // split.
        const int first = qMin(faults.splitFirst, whole.size() - 1);
        if (first > 0) {
            parts.append({whole.left(first), due});
            parts.append({whole.mid(first), due + faults.splitPauseMs});
        } else {
            parts.append({whole, due});
        }
        insertPending(parts);
        // The next answer waits for the last part. Parts due at 1100 and 1150 keep it back until
        // 1150, even if the delay has been set to 0 since.
        inOrderDueMs = parts.last().dueMs;
        // The copy is due at the same time and lands behind the original, in one piece even when
        // that was split.
        if (faults.twice)
            insertPending({{whole, inOrderDueMs}});
        if (faults.repeatMinMs > 0) {
            std::uniform_int_distribution<int> after(faults.repeatMinMs, faults.repeatMaxMs);
            insertPending({{whole, inOrderDueMs + after(repeatRng)}});
        }
    }
    flushDue();
}

void DeviceEmulator::insertPending(const QList<Pending> &parts)
{
    // Only the first part's time is compared, and equal times are passed, so they keep their order
    // of arrival. With a repeat waiting for 120, parts due at 100 and 150 both go ahead of it.
    auto at = pending.begin();
    while (at != pending.end() && at->dueMs <= parts.first().dueMs)
        ++at;
    pending.insert(at, parts.begin(), parts.end());
}

void DeviceEmulator::flushDue()
{
    // Each round takes the lock and looks at the queue afresh, because a slot on answerWritten()
    // may have changed or emptied it.
    for (;;) {
        QByteArray bytes;
        {
            QMutexLocker lock(&mutex);
            if (pending.empty())
                return;
            // Only the front entry is looked at, so one behind it waits even if its own time has
            // passed.
            const qint64 wait = pending.front().dueMs - clock.elapsed();
            if (wait > 0) {
                writeTimer->start(int(wait));
                return;
            }
            bytes = pending.front().bytes;
            pending.pop_front();
            pty->followClients();
            if (pty->hasClient()) // else lost, as on a port nobody has open
                pty->writeAll(bytes);
            // Logs each write, so a split answer adds two entries, and one lost for want of a
            // client is logged as well.
            answers.append(bytes);
        }
        emit answerWritten(bytes);
    }
}
