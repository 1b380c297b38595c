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

using State = DeviceConnection::State;

bool handshakeSent(State s)
{
    return s == State::AwaitingHandshake || s == State::Connected || s == State::Established
           || s == State::Resetting;
}

bool heartbeatRuns(State s)
{
    return s == State::Established || s == State::Resetting;
}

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
    // The model's flags and the heartbeat mirror the stage, written here
    // alone, so that none of them can tell another story.
    AllData::awaitingHandshake = handshakeSent(next);
    AllData::factoryResetPending = next == State::Resetting;
    if (next == State::Connected)
        AllData::currentLink = {SerialLink::kind(), port};
    else if (next == State::Disconnected)
        AllData::currentLink.kind.clear(); // the name stays
    if (!heartbeatRuns(next))
        heartbeat->stop();
    else if (!heartbeat->isActive())
        heartbeat->start(kHeartbeatMs);
    // One way out, whatever ended the link: a failed open, a time-out, a
    // pulled adapter or the user's disconnection.
    if (next == State::Disconnected)
        emit closeDevice();
    emit stateChanged(stage);
}

bool DeviceConnection::linkCurrent() const
{
    return stage == State::Connected || stage == State::Established || stage == State::Resetting
           || stage == State::Disconnecting;
}

bool DeviceConnection::connectedToStay() const
{
    return linkCurrent() && stage != State::Disconnecting;
}

bool DeviceConnection::isCurrent(const CommunicationType &link) const
{
    return linkCurrent() && link.kind == AllData::currentLink.kind
           && link.name == AllData::currentLink.name;
}

// ---- requests ----

void DeviceConnection::sendCommand(int type, int code, int index, int extra)
{
    if (!linkCurrent())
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
    if (heartbeatRuns(stage))
        sendCommand(Channel::Heartbeat, -1, -1, -1);
}

void DeviceConnection::requestFactoryReset()
{
    // Before its dump the connection's own read is still on its way and
    // would be taken for the reset's; on the way out nothing is awaited.
    if (stage != State::Established)
        return;
    enter(State::Resetting);
    sendCommand(Channel::Device, DeviceCode::FactoryReset, -1, -1);
}

void DeviceConnection::connectDevice()
{
    switch (stage) {
    case State::Connected:
    case State::Established:
    case State::Resetting:
        emit hint("设备已联机！");
        return;
    case State::Opening:
    case State::AwaitingHandshake:
    case State::Disconnecting:
        // One connection at a time: the one under way answers for itself.
        return;
    case State::Disconnected:
        break;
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
    enter(State::Opening);
    emit deviceInit(port, SerialLink::BaudRate);
}

void DeviceConnection::disconnectDevice()
{
    if (!connectedToStay())
        return;
    enter(State::Disconnecting);
    sendCommand(Channel::Device, DeviceCode::Handshake, DeviceCode::HandshakeOff, -1);
    QTimer::singleShot(kDisconnectDelayMs, this, &DeviceConnection::finishDisconnect);
}

void DeviceConnection::finishDisconnect()
{
    if (stage != State::Disconnecting)
        return;
    emit hint("连接已断开！");
    enter(State::Disconnected);
}

// ---- reports of the link ----

void DeviceConnection::onStatus(const CommunicationType &link, const LinkStatus &status)
{
    // What a port other than the one asked for or shaken hands with says
    // is a leftover of an earlier attempt.
    if (link.name != port)
        return;
    switch (status.kind()) {
    case LinkStatus::OpenFailed:
        if (stage != State::Opening)
            return;
        if (!candidates.isEmpty())
            openNextPort();
        else
            enter(State::Disconnected); // silently: nothing was connected
        break;
    case LinkStatus::Opened:
        if (stage != State::Opening)
            return;
        enter(State::AwaitingHandshake);
        sendCommandTo({SerialLink::kind(), port}, Channel::Device, DeviceCode::Handshake,
                      DeviceCode::HandshakeOn, -1);
        break;
    case LinkStatus::PortError:
        // While opening, the error is the open's own, whose "INIT_ERROR"
        // follows and moves on.
        if (stage != State::Opening)
            linkLost();
        break;
    case LinkStatus::Other:
        break;
    }
}

void DeviceConnection::onTimeout()
{
    linkLost();
}

void DeviceConnection::linkLost()
{
    switch (stage) {
    case State::AwaitingHandshake:
        // Before a handshake another adapter may still be the device.
        if (!candidates.isEmpty()) {
            openNextPort();
            return;
        }
        break;
    case State::Connected:
    case State::Established:
    case State::Resetting:
        // The device shaken hands with is gone: no other adapter takes its
        // place unasked.
        break;
    case State::Disconnected:
    case State::Opening:
    case State::Disconnecting:
        // Nothing of ours awaits an answer, or the box of the disconnection
        // ends the link itself.
        return;
    }
    enter(State::Disconnected);
    emit hint("连接超时");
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
        if (!isCurrent(link))
            return;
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
        // The handshake's answer comes from a port not yet current; every
        // other answer counts only from the current link.
        bool fromCurrentLink;
    };
    static const Route kRoutes[] = {
        {DeviceCode::Handshake, &DeviceConnection::onHandshakeAnswer, false},
        {DeviceCode::ReadAll, &DeviceConnection::onFullDump, true},
        {DeviceCode::RecallPreset, &DeviceConnection::onRecalledPreset, true},
        {DeviceCode::PushPreset, &DeviceConnection::onPushAnswer, true},
        {DeviceCode::FactoryReset, &DeviceConnection::onFactoryResetAnswer, true},
    };
    const int subCode = answer.isEmpty() ? 0 : quint8(answer.at(0));
    for (const Route &route : kRoutes) {
        if (route.subCode != subCode)
            continue;
        if (!route.fromCurrentLink || isCurrent(link))
            (this->*route.handler)(link, answer);
        return;
    }
}

void DeviceConnection::onHandshakeAnswer(const CommunicationType &link, const QByteArray &)
{
    // Only the port being shaken hands with, and only while it is: a late
    // answer of a port given up, or the notice's acknowledgement, is none.
    if (stage != State::AwaitingHandshake || link.kind != SerialLink::kind()
        || link.name != port)
        return;
    enter(State::Connected);
    sendCommand(Channel::Device, DeviceCode::ReadAll, -1, -1);
}

void DeviceConnection::onFullDump(const CommunicationType &, const QByteArray &rest)
{
    QByteArray body = rest.mid(1);
    AllData::modelFromBytes(body);
    emit loaded(Load::FullDump);
    switch (stage) {
    case State::Resetting:
        enter(State::Established);
        emit hint("恢复出厂成功！");
        break;
    case State::Connected:
        // The first dump completes the connection.
        enter(State::Established);
        emit hint("设备连接完成！");
        break;
    case State::Established:
        emit hint("设备连接完成！");
        break;
    default:
        // On the way out the values are taken, but nothing is announced.
        break;
    }
}

void DeviceConnection::onRecalledPreset(const CommunicationType &, const QByteArray &rest)
{
    QByteArray body = rest.mid(1);
    AllData::modelFromBytes(body);
    emit loaded(Load::RecalledPreset);
    if (connectedToStay())
        emit hint("调用模式完成！");
}

void DeviceConnection::onPushAnswer(const CommunicationType &, const QByteArray &)
{
    if (connectedToStay())
        emit hint("数据更新完成！");
}

void DeviceConnection::onFactoryResetAnswer(const CommunicationType &, const QByteArray &)
{
    if (stage == State::Resetting)
        QTimer::singleShot(kResetRereadMs, this, &DeviceConnection::rereadAfterReset);
}

void DeviceConnection::rereadAfterReset()
{
    if (stage != State::Resetting)
        return;
    sendCommand(Channel::Device, DeviceCode::ReadAll, -1, -1);
}
