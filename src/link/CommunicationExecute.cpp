#include "CommunicationExecute.h"

#include "Commands.h"
#include "CommunicationSerialPort.h"
#include "MetaTypes.h"
#include "SendLists.h"
#include "VLSendDatahandle.h"

#include <QMutexLocker>
#include <QThread>
#include <QTimer>

#include <utility>

CommunicationExecute *CommunicationExecute::instance = nullptr;

namespace {
constexpr int kMinTimeoutMs = 10;
} // namespace

CommunicationExecute::CommunicationExecute()
{
    // What the signals carry to other threads, so that the link works
    // whoever builds its receivers.
    registerLinkMetaTypes();
    auto *thread = new QThread;
    moveToThread(thread);
    resendTimer = new QTimer;
    resendTimer->moveToThread(thread);
    thread->start(QThread::InheritPriority);
    resendTimer->setSingleShot(true);
    connect(resendTimer, SIGNAL(timeout()), this, SLOT(onTimeoutRewrite()));
    clock.start();
}

CommunicationExecute::~CommunicationExecute()
{
    if (device)
        device->closeDevice();
}

CommunicationExecute *CommunicationExecute::getInstance()
{
    if (!instance)
        instance = new CommunicationExecute;
    return instance;
}

void CommunicationExecute::shutdown()
{
    if (!instance)
        return;
    QThread *thread = instance->thread();
    if (!thread->isRunning())
        return;
    QMetaObject::invokeMethod(instance, &CommunicationExecute::Close,
                              Qt::BlockingQueuedConnection);
    thread->quit();
    thread->wait();
}

CommunicationExecute::Backlog CommunicationExecute::backlog()
{
    if (!instance || !instance->thread()->isRunning())
        return {};
    if (QThread::currentThread() == instance->thread())
        return instance->backlogHere();
    Backlog result;
    QMetaObject::invokeMethod(
        instance, [&result] { result = instance->backlogHere(); }, Qt::BlockingQueuedConnection);
    return result;
}

CommunicationExecute::Backlog CommunicationExecute::backlogHere() const
{
    Backlog result;
    if (inFlight()) {
        result.messages.append(currentMessage);
        result.waitedMs = sentAt.isEmpty() ? 0 : clock.elapsed() - sentAt.first();
    }
    result.unsent = unsent;
    QMutexLocker lock(&sendMutex);
    result.messages.append(sendList);
    return result;
}

QObject *SendListReader::object()
{
    return CommunicationExecute::getInstance();
}

void SendListReader::takeNext()
{
    CommunicationExecute::getInstance()->onUpdateWrite();
}

QString CommunicationExecute::linkKey(const CommunicationType &link)
{
    return link.name.isEmpty() ? link.kind : link.kind + QLatin1Char(':') + link.name;
}

void CommunicationExecute::onDeviceInit(QString port, int baud)
{
    if (!device) {
        device = new CommunicationSerialPort(SerialLink::kind(), nullptr);
        connect(device, SIGNAL(sigReadyRead(CommunicationType,QByteArray)), this,
                SLOT(onReadData(CommunicationType,QByteArray)));
        connect(device, &VKCommunicationBase::sigLinkStatus, this,
                &CommunicationExecute::reportStatus);
    }
    // Whatever was in flight or queued was meant for the port given up: the
    // new one hears nothing before its own handshake, and bytes of an
    // earlier connection cannot answer it.
    forgetInFlight();
    clearSendList();
    readBuffers.clear();
    const CommunicationType link{SerialLink::kind(), port};
    const bool ok = device->openDevice(port, baud);
    reportStatus(link, ok ? LinkStatus::opened() : LinkStatus::openFailed());
}

void CommunicationExecute::reportStatus(const CommunicationType &link, const LinkStatus &status)
{
    emit sigDeviceStatus(link, status.text());
}

SendMesStr CommunicationExecute::takeFirstMessage()
{
    QMutexLocker lock(&sendMutex);
    if (sendList.isEmpty())
        return SendMesStr();
    sendKeyList.removeFirst();
    return sendList.takeFirst();
}

void CommunicationExecute::clearSendList()
{
    takeSendList();
}

QList<SendMesStr> CommunicationExecute::takeSendList()
{
    QMutexLocker lock(&sendMutex);
    sendKeyList = QList<QByteArray>();
    return std::exchange(sendList, QList<SendMesStr>());
}

bool CommunicationExecute::isForOpenPort(const SendMesStr &message) const
{
    return message.kind == SerialLink::kind() && device && device->isOpenFor(message.name);
}

void CommunicationExecute::forgetInFlight()
{
    resendTimer->stop();
    retryCount = 0;
    awaiting = Awaiting::Nothing;
    sentAt.clear();
    late.clear();
    unsent.clear();
}

void CommunicationExecute::takeNextMessage()
{
    for (;;) {
        currentMessage = takeFirstMessage();
        if (currentMessage.frame.isEmpty() || currentMessage.kind.isEmpty()
            || unsigned(currentMessage.timeout) <= unsigned(kMinTimeoutMs)) {
            retryCount = 0;
            awaiting = Awaiting::Nothing;
            return;
        }
        // Queued for a link that has gone since: dropped unsent, so that it
        // neither reaches the next port nor times out in its name.
        if (isForOpenPort(currentMessage))
            break;
        if (unsent.size() == kUnsentKept)
            unsent.removeFirst();
        unsent.append(currentMessage);
    }
    dropEarlierInput();
    startMessage();
}

void CommunicationExecute::startMessage()
{
    // Unchecked, no answer is ever taken, the fence's neither.
    const bool fence = checkFunc.load() && late.needsFence(currentMessage.replyHead);
    awaiting = fence ? Awaiting::Fence : Awaiting::Answer;
    if (!fence)
        late.asked(currentMessage);
    retryCount = kTransmissions - 1;
    sentAt.clear();
    sendMessage(onTheLine());
}

SendMesStr CommunicationExecute::onTheLine() const
{
    if (awaiting != Awaiting::Fence)
        return currentMessage;
    static const SendPack fence = Commands::fence();
    return {currentMessage.kind, currentMessage.name, fence.frame, fence.replyHead,
            VLSendDatahandle::timeoutFor(fence.frame)};
}

void CommunicationExecute::dropEarlierInput()
{
    // Unchecked, every chunk goes to the main window as it comes and nothing
    // waits here.
    if (!checkFunc.load())
        return;
    readBuffers.clear();
    if (device)
        device->discardInput();
}

void CommunicationExecute::onUpdateWrite()
{
    if (inFlight())
        return;
    takeNextMessage();
}

void CommunicationExecute::sendMessage(SendMesStr message)
{
    if (inFlight())
        sentAt.append(clock.elapsed());
    writeToDevice(message);
    resendTimer->start(message.timeout);
}

void CommunicationExecute::writeToDevice(SendMesStr message)
{
    // A port closed after a line failure, or opened since for another
    // device, gets nothing.
    if (isForOpenPort(message))
        device->writeDevice(message.frame);
}

void CommunicationExecute::onTimeoutRewrite()
{
    if (!inFlight())
        return;
    if (retryCount > 0) {
        --retryCount;
        sendMessage(onTheLine());
        return;
    }
    // Any of its transmissions may still be answered. A fence given up
    // leaves the message answered before it as it was.
    if (awaiting == Awaiting::Answer)
        late.answered(currentMessage, kTransmissions);
    // currentMessage keeps its reply head, so a late answer still counts.
    awaiting = Awaiting::Nothing;
    emit sigWriteTimeout(currentMessage, takeSendList());
}

bool CommunicationExecute::takeAnswer(QByteArray &buffer, QByteArray &frame,
                                      QByteArray &checkBytes)
{
    const FrameCheckFunc check = checkFunc.load();
    const QByteArray head = onTheLine().replyHead;
    for (;;) {
        frame.clear();
        checkBytes.clear();
        if (!check(head, buffer, frame, checkBytes))
            return false;
        if (awaiting != Awaiting::Answer || !late.owedElsewhere(currentMessage, frame))
            return true;
        // It says it answers an earlier request: late, or repeated.
    }
}

void CommunicationExecute::onReadData(CommunicationType link, QByteArray bytes)
{
    if (link.kind.isEmpty())
        return;
    const QString key = linkKey(link);
    QByteArray buffer = readBuffers.value(key) + bytes;
    if (buffer.isEmpty())
        return;
    if (!checkFunc.load()) {
        emit sigReadyRead(link, buffer);
        return;
    }
    QByteArray frame;
    QByteArray checkBytes;
    const bool ok = takeAnswer(buffer, frame, checkBytes);
    if (!inFlight() && buffer.size() > kIdleBufferCap)
        buffer = buffer.right(kIdleBufferCap);
    readBuffers.insert(key, buffer);
    if (!ok)
        return;
    if (awaiting == Awaiting::Fence) {
        // The link's own, handed to nobody. What the device still owed the
        // messages before it has come, or never will.
        resendTimer->stop();
        late.answered(onTheLine(), sentAt.size());
        dropEarlierInput();
        startMessage();
        return;
    }
    if (!frame.isEmpty())
        emit sigReadyRead(link, frame);
    if (!checkBytes.isEmpty())
        emit sigCheck(link, checkBytes);
    resendTimer->stop();
    if (awaiting == Awaiting::Answer)
        late.answered(currentMessage, sentAt.size());
    awaiting = Awaiting::Nothing;
    takeNextMessage();
}

void CommunicationExecute::Close()
{
    if (device) {
        device->closeDevice();
        delete device;
        device = nullptr;
    }
    clearSendList();
    forgetInFlight();
}
