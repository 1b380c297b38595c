// The main window's device connection: finding the device, the handshake,
// the heartbeat, page edits as device commands, time-outs and disconnection.

#include "MainWindow.h"

#include "AllData.h"
#include "CommunicationExecute.h"
#include "PortList.h"
#include "Prompts.h"
#include "Protocol.h"
#include "ShellShared.h"

#include <QTimer>

namespace {

const QString kSerialKind = QStringLiteral("SERIAL_PORT");
const QString kAdapter = QStringLiteral("CH340");
constexpr int kBaud = 115200;
constexpr int kHeartbeatMs = 3500;
constexpr int kDisconnectDelayMs = 500;

using Shell::connected;

} // namespace

void MainWindow::showHint(const char *text)
{
    Prompts::current().information(this, Shell::labelText("提示"), Shell::labelText(text),
                                   QMessageBox::Ok);
}

void MainWindow::sendCommand(int type, int code, int index, int extra)
{
    if (!connected())
        return;
    SendPack pack = AllData::buildFrame(type, code, index, extra);
    emit sigDisposeData(AllData::currentLink, pack);
}

void MainWindow::sendCommandTo(const CommunicationType &link, int type, int code, int index,
                               int extra)
{
    SendPack pack = AllData::buildFrame(type, code, index, extra);
    emit sigDisposeData(link, pack);
}

void MainWindow::onMessageHandle(MessageCtl msg)
{
    messageToCommand(msg);
}

void MainWindow::messageToCommand(const MessageCtl &msg)
{
    sendCommand(msg.channel, msg.code, msg.index, -1);
}

void MainWindow::SendHeartBeatData()
{
    sendCommand(Channel::Heartbeat, -1, -1, -1);
}

void MainWindow::onConnect()
{
    if (connected()) {
        showHint("设备已联机！");
        return;
    }
    portQueue.clear();
    const QList<PortEntry> ports = availablePortList();
    for (const PortEntry &port : ports) {
        if (port.description.contains(kAdapter, Qt::CaseSensitive))
            portQueue.append(port.name);
    }
    if (portQueue.isEmpty()) {
        showHint("未找到设备!");
        return;
    }
    tryFirstPort();
}

void MainWindow::tryFirstPort()
{
    if (!portQueue.isEmpty())
        openNextPort();
}

void MainWindow::openNextPort()
{
    currentPort = portQueue.takeFirst();
    // Before any port opens, so that no unchecked chunk, which may begin
    // inside a frame, ever reaches the reply dispatch.
    CommunicationExecute::getInstance()->checkFunc.store(&AllData::takeFrame);
    openPending = true;
    handshakePending = false;
    emit sigDeviceInit(currentPort, kBaud);
}

void MainWindow::onDeviceStatus(CommunicationType, QString text)
{
    if (text.contains(QLatin1String("INIT_ERROR"))) {
        openPending = false;
        tryFirstPort();
    } else if (text.contains(QLatin1String("INIT_DONE"))) {
        openPending = false;
        if (connected())
            return;
        AllData::awaitingHandshake = true;
        handshakePending = true;
        sendCommandTo({kSerialKind, currentPort}, Channel::Device, DeviceCode::Handshake,
                      DeviceCode::HandshakeOn, -1);
    } else if (text.contains(QLatin1String("ERROR:"))) {
        // A failed open reports its port error before its "INIT_ERROR";
        // only the latter moves on.
        if (!openPending)
            tryFirstPort();
    }
}

void MainWindow::onTimeroutHandle(SendMesStr)
{
    // A silent device does not answer the disconnect notice either: the
    // disconnection under way closes the link once its box is closed, and
    // neither another port nor a second box is wanted.
    if (disconnecting)
        return;
    if (!portQueue.isEmpty()) {
        openNextPort();
        return;
    }
    dropLink();
    showHint("连接超时");
}

void MainWindow::dropLink()
{
    AllData::currentLink.kind.clear();
    handshakePending = false;
    // A reset whose answer never came must not be reported by the next
    // connection's dump.
    AllData::factoryResetPending = false;
    updateTitle();
    heartbeatTimer->stop();
    emit sigCloseDevice();
}

void MainWindow::onDisConnect()
{
    if (!connected() || disconnecting)
        return;
    disconnecting = true;
    AllData::awaitingHandshake = false;
    sendCommand(Channel::Device, DeviceCode::Handshake, DeviceCode::HandshakeOff, -1);
    heartbeatTimer->stop();
    QTimer::singleShot(kDisconnectDelayMs, this, &MainWindow::finishDisconnect);
}

void MainWindow::finishDisconnect()
{
    showHint("连接已断开！");
    dropLink();
    disconnecting = false;
}

bool MainWindow::linkInUse() const
{
    return connected() || openPending || handshakePending;
}

void MainWindow::startHeartbeat()
{
    if (!heartbeatTimer->isActive())
        heartbeatTimer->start(kHeartbeatMs);
}
