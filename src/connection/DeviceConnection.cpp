#include "DeviceConnection.h"

#include "AllData.h"
#include "Commands.h"
#include "CommunicationExecute.h"
#include "PortList.h"
#include "Protocol.h"
#include "VLSendDatahandle.h"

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
    return s == State::AwaitingHandshake || s == State::AwaitingDump || s == State::Established
           || s == State::Reading || s == State::Resetting;
}

// Established, whatever it is waiting for.
bool established(State s)
{
    return s == State::Established || s == State::Reading || s == State::Resetting;
}

bool linkUp(State s)
{
    return s == State::AwaitingDump || established(s) || s == State::Disconnecting
           || s == State::Closing;
}

// A read's answer still counts: while it is on its way, and on the way out
// from there.
bool readMayBeOn(State s)
{
    return s == State::Reading || s == State::Resetting || s == State::Disconnecting
           || s == State::Closing;
}

bool startsRead(const QByteArray &frame)
{
    return Commands::ofFrame(frame).read != Commands::Read::None;
}

// What a factory reset awaits: its acknowledgement, then its re-read's dump.
const QByteArray &resetFrame()
{
    static const QByteArray frame =
        AllData::buildFrame(Channel::Device, DeviceCode::FactoryReset, -1, -1).frame;
    return frame;
}

const QByteArray &rereadFrame()
{
    static const QByteArray frame =
        AllData::buildFrame(Channel::Device, DeviceCode::ReadAll, -1, -1).frame;
    return frame;
}

} // namespace

DeviceConnection::DeviceConnection(QTimer *heartbeatTimer, QObject *parent)
    : QObject(parent), heartbeat(heartbeatTimer), rereadTimer(new QTimer(this))
{
    rereadTimer->setSingleShot(true);
    rereadTimer->setInterval(kResetRereadMs);
    connect(rereadTimer, &QTimer::timeout, this, &DeviceConnection::rereadAfterReset);
}

void DeviceConnection::enter(State next)
{
    if (next == stage)
        return;
    stage = next;
    if (!readMayBeOn(next)) {
        awaitedRead.clear();
        rereadTimer->stop();
    }
    // The model's flags and the heartbeat mirror the stage, written here
    // alone, so that none of them can tell another story.
    mirrorFlags();
    if (next == State::AwaitingDump)
        AllData::currentLink = {SerialLink::kind(), port};
    else if (next == State::Disconnected)
        AllData::currentLink.kind.clear(); // the name stays
    if (!established(next)) {
        heartbeat->stop();
        // On the way out they wait for the read on its way, as before.
        if (!readMayBeOn(next))
            held.clear();
    } else if (!heartbeat->isActive()) {
        heartbeat->start(kHeartbeatMs);
    }
    // One way out, whatever ended the link: a failed open, a time-out, a
    // pulled adapter, a cancelled attempt or the user's disconnection.
    if (next == State::Disconnected) {
        candidates.clear();
        chosenLock = -1;
        emit closeDevice();
    }
    emit stateChanged(stage);
}

void DeviceConnection::mirrorFlags()
{
    AllData::awaitingHandshake = handshakeSent(stage);
    // Until its re-read is in, also on the way out.
    AllData::factoryResetPending = awaitsReset();
}

bool DeviceConnection::awaitsReset() const
{
    return awaitedRead == resetFrame() || awaitedRead == rereadFrame();
}

bool DeviceConnection::showsConnected() const
{
    return established(stage) || stage == State::Disconnecting;
}

bool DeviceConnection::takesCommands() const
{
    return stage == State::Established;
}

bool DeviceConnection::defersCommands() const
{
    return stage == State::Reading || stage == State::Resetting || stage == State::Disconnecting;
}

bool DeviceConnection::holdsPort() const
{
    return stage != State::Disconnected;
}

bool DeviceConnection::isChanging() const
{
    return holdsPort() && !established(stage);
}

bool DeviceConnection::onTheWayIn() const
{
    return stage == State::Opening || stage == State::AwaitingHandshake
           || stage == State::AwaitingDump;
}

bool DeviceConnection::onTheWayOut() const
{
    return stage == State::Disconnecting || stage == State::Closing;
}

bool DeviceConnection::isOurs(const CommunicationType &link) const
{
    return linkUp(stage) && link.kind == SerialLink::kind() && link.name == port;
}

// ---- requests ----

QByteArray DeviceConnection::send(int type, int code, int index, int extra)
{
    SendPack pack = AllData::buildFrame(type, code, index, extra);
    emit disposeData({SerialLink::kind(), port}, pack);
    return pack.frame;
}

QByteArray DeviceConnection::sendNow(const Held &command)
{
    if (command.type == Channel::Device && command.code == DeviceCode::PanelLock)
        chosenLock = -1;
    return send(command.type, command.code, command.index, command.extra);
}

void DeviceConnection::sendCommand(int type, int code, int index, int extra)
{
    switch (stage) {
    case State::Established: {
        const QByteArray frame = sendNow({type, code, index, extra});
        // Its answer brings values that replace the block's.
        if (startsRead(frame)) {
            awaitedRead = frame;
            enter(State::Reading);
        }
        return;
    }
    case State::Reading:
    case State::Resetting:
        // What the answer brings replaces the block; sent afterwards, the
        // frame carries what the page shows then, and the device agrees.
        for (const Held &h : qAsConst(held)) {
            if (h.type == type && h.code == code && h.index == index && h.extra == extra)
                return;
        }
        held.append({type, code, index, extra});
        return;
    default:
        // Not connected, or the dump on its way replaces the edit anyway;
        // on the way out nothing more goes. A lock chosen on the way in is
        // newer than the one the dump brings: keepLock holds it.
        if (type == Channel::Device && code == DeviceCode::PanelLock)
            keepLock();
        return;
    }
}

void DeviceConnection::keepLock()
{
    if (onTheWayIn() || stage == State::Reading || stage == State::Resetting)
        chosenLock = AllData::params.panelLock;
}

void DeviceConnection::settleLock()
{
    // Established, it went out as the read it waited for came in.
    if (stage == State::Established)
        chosenLock = -1;
    else
        keepLock();
}

bool DeviceConnection::releaseHeld()
{
    while (!held.isEmpty()) {
        // A held equaliser reset is itself a read: what follows it waits again.
        const QByteArray frame = sendNow(held.takeFirst());
        if (startsRead(frame)) {
            awaitedRead = frame;
            return true;
        }
    }
    return false;
}

void DeviceConnection::readIn()
{
    awaitedRead.clear();
    readBeforeNotice = false;
    if (onTheWayOut()) {
        // Built from the block as the read left it, as they would have gone
        // out connected; the way out waits for them too.
        releaseHeld();
        mirrorFlags();
        return;
    }
    enter(State::Established);
    // A lock chosen while the read was on its way goes out first, so that
    // what waited for the read, and what the window held before the lock,
    // is carried out under it; it outlasts their reads until settleLock.
    if (chosenLock >= 0)
        send(Channel::Device, DeviceCode::PanelLock, -1, -1);
    if (releaseHeld())
        enter(State::Reading);
}

void DeviceConnection::sendHeartbeat()
{
    if (established(stage))
        send(Channel::Heartbeat, -1, -1, -1);
}

void DeviceConnection::requestFactoryReset()
{
    // Before its dump the connection's own read is still on its way and
    // would be taken for the reset's; a read on its way would be undone.
    if (stage != State::Established)
        return;
    awaitedRead = resetFrame();
    enter(State::Resetting);
    send(Channel::Device, DeviceCode::FactoryReset, -1, -1);
}

void DeviceConnection::connectDevice()
{
    switch (stage) {
    case State::Established:
    case State::Reading:
    case State::Resetting:
        emit hint("设备已联机！");
        return;
    case State::Opening:
    case State::AwaitingHandshake:
    case State::AwaitingDump:
        // One connection at a time: the one under way answers for itself.
        return;
    case State::Disconnecting:
    case State::Closing:
        // The window already says unconnected; the link is still ours until
        // what it owes has gone out.
        connectWhenOut = true;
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
    // Whatever was sent to the port given up is in the queue's lists, which
    // the open clears, and none of it can reach the next port.
    VLSendDatahandle::fence();
    enter(State::Opening);
    emit deviceInit(port, SerialLink::BaudRate);
}

void DeviceConnection::disconnectDevice()
{
    switch (stage) {
    case State::Opening:
    case State::AwaitingHandshake:
    case State::AwaitingDump:
        // Not connected yet: the attempt ends here, silently, as the title
        // never said otherwise.
        enter(State::Disconnected);
        return;
    case State::Established:
    case State::Reading:
    case State::Resetting:
        noticeDone = false;
        boxClosed = false;
        // Unless it is a reset's re-read still to be sent.
        readBeforeNotice = readOnItsWay() && !rereadTimer->isActive();
        enter(State::Disconnecting);
        // A lock chosen while a read was on its way, which the window has
        // not sent yet, was the user's last word: the device hears it before
        // the notice, and the body still on its way does not take it back.
        if (chosenLock >= 0)
            send(Channel::Device, DeviceCode::PanelLock, -1, -1);
        send(Channel::Device, DeviceCode::Handshake, DeviceCode::HandshakeOff, -1);
        QTimer::singleShot(kDisconnectDelayMs, this, &DeviceConnection::finishDisconnect);
        return;
    case State::Disconnected:
    case State::Disconnecting:
    case State::Closing:
        return;
    }
}

void DeviceConnection::leave()
{
    connectWhenOut = false;
    if (onTheWayIn())
        enter(State::Disconnected);
}

void DeviceConnection::finishDisconnect()
{
    if (stage != State::Disconnecting)
        return;
    // The title is back to unconnected before the box says so.
    enter(State::Closing);
    emit hint("连接已断开！");
    boxClosed = true;
    closeWhenSettled();
}

void DeviceConnection::noticeSettled()
{
    noticeDone = true;
    // The device answers in the order it heard: a read sent before the
    // notice that is not in by now never will be, nor what waited for it.
    if (readBeforeNotice) {
        readBeforeNotice = false;
        awaitedRead.clear();
        held.clear();
        mirrorFlags();
    }
    closeWhenSettled();
}

void DeviceConnection::closeWhenSettled()
{
    // Everything queued before the notice has gone out once it is answered;
    // closing earlier would drop a preset store reported as saved. A read
    // on its way is answered before the notice, but what it held back, and
    // a factory reset's re-read, go out after it.
    if (stage != State::Closing || !noticeDone || !boxClosed || readOnItsWay())
        return;
    if (owesWork())
        return; // each answer asks again
    endWayOut(nullptr);
}

void DeviceConnection::endWayOut(const char *text)
{
    enter(State::Disconnected);
    if (text)
        emit hint(text);
    if (connectWhenOut && stage == State::Disconnected) {
        connectWhenOut = false;
        connectDevice();
    }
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
        send(Channel::Device, DeviceCode::Handshake, DeviceCode::HandshakeOn, -1);
        break;
    case LinkStatus::PortError:
        // While opening, the error is the open's own, whose "INIT_ERROR"
        // follows and moves on. What the link still owes matters only on
        // the way out.
        if (stage != State::Opening)
            linkLost(onTheWayOut() && owesWork());
        break;
    case LinkStatus::Other:
        break;
    }
}

void DeviceConnection::onTimeout(const SendMesStr &givenUp, const QList<SendMesStr> &dropped)
{
    // A heartbeat given up may have had a store queued behind it: what was
    // lost is everything the time-out dropped, and what was handed to the
    // link since, which the end of the way out drops too.
    linkLost(onTheWayOut() && (anyWork(dropped + QList<SendMesStr>{givenUp}) || owesWork()));
}

bool DeviceConnection::anyWork(const QList<SendMesStr> &messages)
{
    // What the user did and was shown, rather than the connection's own
    // keeping of the line.
    static const QByteArray notice =
        AllData::buildFrame(Channel::Device, DeviceCode::Handshake, DeviceCode::HandshakeOff, -1)
            .frame;
    static const QByteArray beat = AllData::buildFrame(Channel::Heartbeat, -1, -1, -1).frame;
    for (const SendMesStr &message : messages) {
        const QByteArray &frame = message.frame;
        if (!frame.isEmpty() && frame != notice && frame != beat)
            return true;
    }
    return false;
}

bool DeviceConnection::owesWork()
{
    VLSendDatahandle::fence();
    const CommunicationExecute::Backlog owed = CommunicationExecute::backlog();
    return anyWork(owed.messages + owed.unsent);
}

void DeviceConnection::linkLost(bool workLost)
{
    switch (stage) {
    case State::AwaitingHandshake:
        // Before a handshake another adapter may still be the device.
        if (!candidates.isEmpty()) {
            openNextPort();
            return;
        }
        break;
    case State::AwaitingDump:
    case State::Established:
    case State::Reading:
    case State::Resetting:
        // The device shaken hands with is gone: no other adapter takes its
        // place unasked.
        break;
    case State::Disconnecting:
    case State::Closing:
        // A store or an edit did not reach the device, or a read will not
        // come: the user hears of it, also after the box of the disconnection.
        if (workLost || readOnItsWay()) {
            endWayOut("连接超时");
            return;
        }
        // Only the notice will not be answered: the way out ends with its box.
        noticeSettled();
        return;
    case State::Disconnected:
    case State::Opening:
        // Nothing of ours awaits an answer.
        return;
    }
    enter(State::Disconnected);
    emit hint("连接超时");
}

// ---- answers ----

void DeviceConnection::onAnswer(const CommunicationType &link, QByteArray answer)
{
    take(link, answer);
    // On the way out, what went out after the notice may all be answered now.
    if (onTheWayOut() && isOurs(link))
        closeWhenSettled();
}

void DeviceConnection::take(const CommunicationType &link, QByteArray answer)
{
    if (answer.isEmpty())
        return;
    const QByteArray whole = answer;
    const int t = quint8(answer.at(0));
    answer.remove(0, 1);

    if (!answer.isEmpty() && quint8(answer.at(0)) == Frame::DataBlockMarker
        && Channel::isChannel(t)) {
        if (isOurs(link))
            onDataBlock(whole, answer.mid(1));
        return;
    }
    // Acknowledgements of channel commands, the heartbeat's echo.
    if (t != Channel::Device)
        return;

    qDebug() << "[" << "mainwindow" << "]" << "[" << 1049 << "]" << answer.toHex() << 6;

    const int subCode = answer.isEmpty() ? 0 : quint8(answer.at(0));
    // The handshake's answer comes from a port not yet current; every other
    // answer counts only from the port shaken hands with.
    if (subCode == DeviceCode::Handshake) {
        onHandshakeAnswer(link);
        return;
    }
    if (!isOurs(link))
        return;
    switch (subCode) {
    case DeviceCode::ReadAll: onFullDump(answer); break;
    case DeviceCode::RecallPreset: onRecalledPreset(answer); break;
    case DeviceCode::PushPreset: onPushAnswer(); break;
    case DeviceCode::FactoryReset: onFactoryResetAnswer(); break;
    default: break;
    }
}

void DeviceConnection::onHandshakeAnswer(const CommunicationType &link)
{
    // The notice's acknowledgement.
    if ((stage == State::Disconnecting || stage == State::Closing) && isOurs(link)) {
        noticeSettled();
        return;
    }
    // Only the port being shaken hands with, and only while it is: a late
    // answer of a port given up, or the notice's acknowledgement, is none.
    if (stage != State::AwaitingHandshake || link.kind != SerialLink::kind()
        || link.name != port)
        return;
    candidates.clear();
    enter(State::AwaitingDump);
    send(Channel::Device, DeviceCode::ReadAll, -1, -1);
}

// A body or block the program did not ask for (a stray copy of an earlier
// one) would undo what was edited since, which the device holds: it counts
// only while awaited.

void DeviceConnection::onFullDump(const QByteArray &rest)
{
    const bool wayIn = stage == State::AwaitingDump;
    // The first dump completes the connection; a factory reset's re-read
    // counts until it is in, also on the way out.
    if (!wayIn && !awaitsReset())
        return;
    QByteArray body = rest.mid(1);
    AllData::modelFromBytes(body);
    // A lock chosen since 连接, or since the reset, is newer than the device's.
    const bool lockDiffers = chosenLock >= 0 && chosenLock != AllData::params.panelLock;
    if (chosenLock >= 0)
        AllData::params.panelLock = quint8(chosenLock);
    emit loaded(Load::FullDump);
    if (wayIn) {
        chosenLock = -1;
        enter(State::Established);
        if (lockDiffers)
            held.append({Channel::Device, DeviceCode::PanelLock, -1, -1});
        if (releaseHeld())
            enter(State::Reading);
        emit hint("设备连接完成！");
        return;
    }
    readIn();
    emit hint("恢复出厂成功！");
}

void DeviceConnection::onRecalledPreset(const QByteArray &rest)
{
    if (!readMayBeOn(stage) || Commands::ofFrame(awaitedRead).read != Commands::Read::Body)
        return;
    QByteArray body = rest.mid(1);
    AllData::modelFromBytes(body);
    // A lock chosen while it was on its way is newer than the preset's.
    if (chosenLock >= 0)
        AllData::params.panelLock = quint8(chosenLock);
    emit loaded(Load::RecalledPreset);
    readIn();
    emit hint("调用模式完成！");
}

void DeviceConnection::onDataBlock(const QByteArray &answer, const QByteArray &values)
{
    // The block says which channel's reset it answers.
    if (!readMayBeOn(stage) || !Commands::saysItAnswers(awaitedRead, answer))
        return;
    const int channel = quint8(answer.at(0));
    QByteArray block = values;
    AllData::dataBlockFromBytes(channel, block);
    emit loaded(Load::DataBlock);
    readIn();
}

void DeviceConnection::onPushAnswer()
{
    // A push answered on the way out was sent before it, while established.
    if (established(stage) || onTheWayOut())
        emit hint("数据更新完成！");
}

void DeviceConnection::onFactoryResetAnswer()
{
    if (awaitedRead != resetFrame())
        return;
    awaitedRead = rereadFrame();
    // Its re-read goes out after the notice, if the user is leaving.
    readBeforeNotice = false;
    rereadTimer->start();
}

void DeviceConnection::rereadAfterReset()
{
    // Also on the way out: the device has reset, and the window shows what
    // it holds once the re-read is in.
    if (!awaitsReset())
        return;
    send(Channel::Device, DeviceCode::ReadAll, -1, -1);
}
