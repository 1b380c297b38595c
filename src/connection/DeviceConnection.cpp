#include "DeviceConnection.h"

#include "AllData.h"
#include "CommunicationExecute.h"
#include "PortList.h"
#include "Protocol.h"

#include <QDebug>
#include <QTimer>

namespace {

const QString kAdapter = QStringLiteral("CH340");
constexpr int kHeartbeatMs = 3500;
constexpr int kDisconnectDelayMs = 500;
constexpr int kResetRereadMs = 1000;

} // namespace

DeviceConnection::DeviceConnection(QTimer *heartbeatTimer, QObject *parent)
    : QObject(parent), heartbeat(heartbeatTimer)
{
}

void DeviceConnection::enter(State next)
{
    if (next == stage)
        return;
    stage = next;
    emit stateChanged(stage);
}

bool DeviceConnection::inUse() const
{
    return AllData::isConnected() || stage != State::Disconnected;
}

// ---- requests ----

void DeviceConnection::sendCommand(int type, int code, int index, int extra)
{
    if (!AllData::isConnected())
        return;
    SendPack pack = AllData::buildFrame(type, code, index, extra);
    emit disposeData(AllData::currentLink, pack);
}

void DeviceConnection::sendCommandTo(const CommunicationType &link, int type, int code, int index,
                                     int extra)
{
    SendPack pack = AllData::buildFrame(type, code, index, extra);
    emit disposeData(link, pack);
}

void DeviceConnection::sendHeartbeat()
{
    sendCommand(Channel::Heartbeat, -1, -1, -1);
}

void DeviceConnection::requestFactoryReset()
{
    if (!AllData::isConnected())
        return;
    AllData::factoryResetPending = true;
    sendCommand(Channel::Device, DeviceCode::FactoryReset, -1, -1);
}

void DeviceConnection::connectDevice()
{
    if (AllData::isConnected()) {
        emit hint("设备已联机！");
        return;
    }
    candidates.clear();
    const QList<PortEntry> ports = availablePortList();
    for (const PortEntry &entry : ports) {
        if (entry.description.contains(kAdapter, Qt::CaseSensitive))
            candidates.append(entry.name);
    }
    if (candidates.isEmpty()) {
        emit hint("未找到设备!");
        return;
    }
    tryFirstPort();
}

void DeviceConnection::tryFirstPort()
{
    if (!candidates.isEmpty())
        openNextPort();
}

void DeviceConnection::openNextPort()
{
    port = candidates.takeFirst();
    // Before any port opens, so that no unchecked chunk, which may begin
    // inside a frame, ever reaches the reply dispatch.
    CommunicationExecute::getInstance()->checkFunc.store(&AllData::takeFrame);
    openPending = true;
    // A link already current stays so while the next port opens.
    if (!AllData::isConnected())
        enter(State::Opening);
    emit deviceInit(port, SerialLink::BaudRate);
}

void DeviceConnection::disconnectDevice()
{
    if (!AllData::isConnected() || stage == State::Disconnecting)
        return;
    enter(State::Disconnecting);
    AllData::awaitingHandshake = false;
    sendCommand(Channel::Device, DeviceCode::Handshake, DeviceCode::HandshakeOff, -1);
    heartbeat->stop();
    QTimer::singleShot(kDisconnectDelayMs, this, &DeviceConnection::finishDisconnect);
}

void DeviceConnection::finishDisconnect()
{
    emit hint("连接已断开！");
    dropLink();
}

// ---- reports of the link ----

void DeviceConnection::onStatus(const LinkStatus &status)
{
    switch (status.kind()) {
    case LinkStatus::OpenFailed:
        openPending = false;
        if (!candidates.isEmpty())
            openNextPort();
        else if (stage == State::Opening)
            enter(State::Disconnected); // silently: nothing was connected
        break;
    case LinkStatus::Opened:
        openPending = false;
        if (AllData::isConnected())
            return;
        AllData::awaitingHandshake = true;
        enter(State::AwaitingHandshake);
        sendCommandTo({SerialLink::kind(), port}, Channel::Device, DeviceCode::Handshake,
                      DeviceCode::HandshakeOn, -1);
        break;
    case LinkStatus::PortError:
        // A failed open reports its port error before its "INIT_ERROR";
        // only the latter moves on.
        if (!openPending)
            linkLost(Loss::PortError);
        break;
    case LinkStatus::Other:
        break;
    }
}

void DeviceConnection::onTimeout()
{
    linkLost(Loss::Timeout);
}

void DeviceConnection::linkLost(Loss loss)
{
    // A disconnection under way ends the link itself once its box is
    // closed; a silent device that does not answer its notice needs
    // neither another port nor a second box.
    if (stage == State::Disconnecting)
        return;
    if (!candidates.isEmpty()) {
        openNextPort();
        return;
    }
    // A port error with no candidate left changes nothing: the next
    // message's time-out ends the link.
    if (loss == Loss::Timeout) {
        dropLink();
        emit hint("连接超时");
    }
}

void DeviceConnection::dropLink()
{
    AllData::currentLink.kind.clear();
    // A reset whose answer never came must not be reported by the next
    // connection's dump.
    AllData::factoryResetPending = false;
    enter(State::Disconnected);
    heartbeat->stop();
    emit closeDevice();
}

// ---- answers ----

void DeviceConnection::onAnswer(const CommunicationType &link, QByteArray answer)
{
    if (answer.isEmpty())
        return;
    const int t = quint8(answer.at(0));
    answer.remove(0, 1);

    if (!answer.isEmpty() && quint8(answer.at(0)) == Frame::DataBlockMarker
        && Channel::isChannel(t)) {
        QByteArray values = answer.mid(1);
        AllData::dataBlockFromBytes(t, values);
        emit loaded(Load::DataBlock);
        return;
    }
    // Acknowledgements of channel commands, the heartbeat's echo.
    if (t != Channel::Device)
        return;

    qDebug() << "[" << "mainwindow" << "]" << "[" << 1049 << "]" << answer.toHex() << 6;

    using Handler = void (DeviceConnection::*)(const CommunicationType &, const QByteArray &);
    struct Route
    {
        int subCode;
        Handler handler;
    };
    static const Route kRoutes[] = {
        {DeviceCode::Handshake, &DeviceConnection::onHandshakeAnswer},
        {DeviceCode::ReadAll, &DeviceConnection::onFullDump},
        {DeviceCode::RecallPreset, &DeviceConnection::onRecalledPreset},
        {DeviceCode::PushPreset, &DeviceConnection::onPushAnswer},
        {DeviceCode::FactoryReset, &DeviceConnection::onFactoryResetAnswer},
    };
    const int subCode = answer.isEmpty() ? 0 : quint8(answer.at(0));
    for (const Route &route : kRoutes) {
        if (route.subCode == subCode) {
            (this->*route.handler)(link, answer);
            return;
        }
    }
}

void DeviceConnection::onHandshakeAnswer(const CommunicationType &link, const QByteArray &)
{
    if (!AllData::awaitingHandshake)
        return;
    AllData::currentLink = link;
    // Answered again while connected, it only asks for everything again.
    if (stage == State::Opening || stage == State::AwaitingHandshake
        || stage == State::Disconnected)
        enter(State::Connected);
    sendCommand(Channel::Device, DeviceCode::ReadAll, -1, -1);
}

void DeviceConnection::onFullDump(const CommunicationType &, const QByteArray &rest)
{
    QByteArray body = rest.mid(1);
    AllData::modelFromBytes(body);
    emit loaded(Load::FullDump);
    if (AllData::factoryResetPending) {
        AllData::factoryResetPending = false;
        emit hint("恢复出厂成功！");
        return;
    }
    // The first dump completes the connection; one that answers a request
    // made before a disconnection or a lost link starts nothing.
    if (stage == State::Connected) {
        if (!heartbeat->isActive())
            heartbeat->start(kHeartbeatMs);
        enter(State::Established);
    }
    emit hint("设备连接完成！");
}

void DeviceConnection::onRecalledPreset(const CommunicationType &, const QByteArray &rest)
{
    QByteArray body = rest.mid(1);
    AllData::modelFromBytes(body);
    emit loaded(Load::RecalledPreset);
    emit hint("调用模式完成！");
}

void DeviceConnection::onPushAnswer(const CommunicationType &, const QByteArray &)
{
    emit hint("数据更新完成！");
}

void DeviceConnection::onFactoryResetAnswer(const CommunicationType &, const QByteArray &)
{
    QTimer::singleShot(kResetRereadMs, this, &DeviceConnection::rereadAfterReset);
}

void DeviceConnection::rereadAfterReset()
{
    AllData::awaitingHandshake = true;
    sendCommand(Channel::Device, DeviceCode::ReadAll, -1, -1);
}
