#include "VLSendDatahandle.h"

#include "Commands.h"
#include "MetaTypes.h"
#include "Protocol.h"

#include <QMutexLocker>
#include <QThread>

VLSendDatahandle *VLSendDatahandle::instance = nullptr;

VLSendDatahandle::VLSendDatahandle()
{
    // A queued pack is looked up by the name in the sender's signature
    // ("SendPack&" from the main window), whoever the sender is.
    registerLinkMetaTypes();
    auto *thread = new QThread;
    moveToThread(thread);
    thread->start(QThread::InheritPriority);
}

VLSendDatahandle *VLSendDatahandle::getInstance()
{
    if (instance)
        return instance;
    instance = new VLSendDatahandle;
    // Queued: the controller lives in the link thread.
    connect(instance, &VLSendDatahandle::sigUpdateWrite, SendListReader::object(),
            &SendListReader::takeNext);
    return instance;
}

void VLSendDatahandle::shutdown()
{
    if (!instance)
        return;
    QThread *thread = instance->thread();
    thread->quit();
    thread->wait();
}

void VLSendDatahandle::fence()
{
    if (!instance || QThread::currentThread() == instance->thread()
        || !instance->thread()->isRunning())
        return;
    // Queued events are delivered in order: this one comes after them all.
    QMetaObject::invokeMethod(instance, [] {}, Qt::BlockingQueuedConnection);
}

bool VLSendDatahandle::isEqualiserFrame(const QByteArray &frame)
{
    return frame.size() > Frame::BandByte + 1 && Commands::ofFrame(frame).keyHasBand;
}

bool VLSendDatahandle::isBarrier(const QByteArray &frame)
{
    return Commands::ofFrame(frame).barrier;
}

QByteArray VLSendDatahandle::messageKey(const QByteArray &frame)
{
    // Where the newest value wins, channel and code are the key; the band
    // joins it, so that edits of two bands never merge into one.
    QByteArray key = frame.mid(Frame::ChannelByte, 2);
    if (isEqualiserFrame(frame))
        key.append(frame.at(Frame::BandByte));
    return key;
}

int VLSendDatahandle::timeoutFor(const QByteArray &frame)
{
    return frame.size() == 2 ? kShortTimeoutMs : kTimeoutMs;
}

void VLSendDatahandle::addMessage(QList<SendMesStr> &messages, QList<QByteArray> &keys,
                                  const SendMesStr &message)
{
    const QByteArray key = messageKey(message.frame);
    // Only what waits behind the last barrier may merge.
    int from = messages.size();
    while (from > 0 && !isBarrier(messages.at(from - 1).frame))
        --from;
    const int i = isBarrier(message.frame) ? -1 : keys.indexOf(key, from);
    if (i < 0) {
        messages.append(message);
        keys.append(key);
    } else if (isEqualiserFrame(message.frame)) {
        // Every equaliser frame carries the bypass byte as it is now, so the
        // newest one has to go out last.
        messages.removeAt(i);
        keys.removeAt(i);
        messages.append(message);
        keys.append(key);
    } else {
        messages[i] = message;
    }
}

void VLSendDatahandle::onDisposeData(CommunicationType link, SendPack pack)
{
    QMutexLocker lock(&sendMutex);
    SendMesStr message;
    message.kind = link.kind;
    message.name = link.name;
    message.frame = pack.frame;
    message.replyHead = pack.replyHead;
    if (message.frame.size() < 2)
        return;
    message.timeout = timeoutFor(message.frame);
    addMessage(sendList, sendKeyList, message);
    emit sigUpdateWrite(); // queued: never waits for the controller
}
