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

bool VLSendDatahandle::isPresetStore(const QByteArray &frame)
{
    return frame.size() > Frame::ValueByte + 1
           && quint8(frame.at(Frame::ChannelByte)) == Channel::Device
           && quint8(frame.at(Frame::CodeByte)) == DeviceCode::StorePreset;
}

QByteArray VLSendDatahandle::messageKey(const QByteArray &frame)
{
    // Where the newest value wins, channel and code are the key; where a
    // byte says which thing is meant (a band, a preset slot), it joins the
    // key, so that two of them never merge into one.
    struct Extension
    {
        bool (*applies)(const QByteArray &);
        int byte;
    };
    static const Extension kExtensions[] = {
        {&VLSendDatahandle::isEqualiserFrame, Frame::BandByte},
        {&VLSendDatahandle::isPresetStore, Frame::ValueByte},
    };
    QByteArray key = frame.mid(Frame::ChannelByte, 2);
    for (const Extension &extension : kExtensions) {
        if (extension.applies(frame)) {
            key.append(frame.at(extension.byte));
            break;
        }
    }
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
