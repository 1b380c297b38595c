#include "VLSendDatahandle.h"

#include "Protocol.h"

#include <QMutexLocker>
#include <QThread>

VLSendDatahandle *VLSendDatahandle::instance = nullptr;

VLSendDatahandle::VLSendDatahandle()
{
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

bool VLSendDatahandle::isEqualiserFrame(const QByteArray &frame)
{
    // The device group's code 4 stores a preset.
    return frame.size() > Frame::BandByte + 1 && quint8(frame.at(Frame::CodeByte)) == Code::Band
           && quint8(frame.at(Frame::ChannelByte)) != Channel::Device;
}

QByteArray VLSendDatahandle::messageKey(const QByteArray &frame)
{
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
    const int i = keys.indexOf(key);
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
