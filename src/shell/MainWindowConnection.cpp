// The main window's side of the device connection: the entry points of the
// menus, the pages and the link, each handed to the connection, and what
// the window shows of it.

#include "MainWindow.h"

#include "AllData.h"
#include "HomeWindow.h"
#include "Prompts.h"
#include "ShellShared.h"

void MainWindow::showHint(const char *text)
{
    Prompts::current().information(this, Shell::labelText("提示"), Shell::labelText(text),
                                   QMessageBox::Ok);
}

void MainWindow::sendCommand(int type, int code, int index, int extra)
{
    connection->sendCommand(type, code, index, extra);
}

void MainWindow::sendCommandTo(const CommunicationType &link, int type, int code, int index,
                               int extra)
{
    connection->sendCommandTo(link, type, code, index, extra);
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
    connection->sendHeartbeat();
}

void MainWindow::onConnect()
{
    connection->connectDevice();
}

void MainWindow::tryFirstPort()
{
    connection->tryFirstPort();
}

void MainWindow::onDeviceStatus(CommunicationType link, QString text)
{
    connection->onStatus(link, LinkStatus::fromText(text));
}

void MainWindow::onTimeroutHandle(SendMesStr)
{
    connection->onTimeout();
}

void MainWindow::onDisConnect()
{
    connection->disconnectDevice();
}

void MainWindow::finishDisconnect()
{
    connection->finishDisconnect();
}

void MainWindow::onReadyRead(CommunicationType link, QByteArray answer)
{
    connection->onAnswer(link, answer);
}

void MainWindow::parseDataBlock(QByteArray values, int t)
{
    AllData::dataBlockFromBytes(t, values);
}

void MainWindow::rereadAfterReset()
{
    connection->rereadAfterReset();
}

void MainWindow::onConnectionState(DeviceConnection::State state)
{
    // The title follows the link at the full dump and at the link's end;
    // the handshake answer alone does not show it connected.
    if (state == DeviceConnection::State::Established
        || state == DeviceConnection::State::Disconnected)
        updateTitle();
}

void MainWindow::onDeviceLoaded(DeviceConnection::Load what)
{
    homeWindow->updateData();
    if (what == DeviceConnection::Load::DataBlock)
        return;
    // A recalled preset brings a lock byte too, but only a full dump puts
    // the pages' and menus' enabled state in line with it.
    if (what == DeviceConnection::Load::FullDump)
        applyLockState();
    updateLockButton();
    updateModeChecks(AllData::params.userMode, 0);
}
