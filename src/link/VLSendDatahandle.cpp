#include "VLSendDatahandle.h"

#include "CommunicationExecute.h"

#include <QMutexLocker>
#include <QThread>

// Defined together, in this order, so they are built before start-up.
QList<SendMesStr> sendList;
QList<QByteArray> sendKeyList;
QMutex sendMutex;

VLSendDatahandle *VLSendDatahandle::instance = nullptr;

namespace {
constexpr int kChannelByte = 4;
constexpr int kCodeByte = 5;
constexpr int kBandByte = 7;   // after [channel][code][bypass]
constexpr char kEqualiserCode = 4;
constexpr char kDeviceGroup = 6; // its code 4 stores a preset
} // namespace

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
    connect(instance, &VLSendDatahandle::sigUpdateWrite, CommunicationExecute::getInstance(),
            &CommunicationExecute::onUpdateWrite);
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
    return frame.size() > kBandByte + 1 && frame.at(kCodeByte) == kEqualiserCode
           && frame.at(kChannelByte) != kDeviceGroup;
}

QByteArray VLSendDatahandle::messageKey(const QByteArray &frame)
{
    QByteArray key = frame.mid(kChannelByte, 2);
    if (isEqualiserFrame(frame))
        key.append(frame.at(kBandByte));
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
