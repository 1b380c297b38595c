// The main window's side of the device connection: the entry points of the
// menus, the pages and the link, each handed to the connection, and what
// the window shows of it.

#include "MainWindow.h"

#include "AllData.h"
#include "HomeWindow.h"
#include "Prompts.h"
#include "ShellShared.h"
#include "SystemWindows.h"

void MainWindow::showHint(const char *text)
{
    // Shown while connected, a hint is the connection's news, which ends
    // with it; the boxes of its end are not.
    const Prompts::Tie tie =
        connection->showsConnected() ? Prompts::Tie::Connection : Prompts::Tie::None;
    Prompts::current().information(this, Shell::labelText("提示"), Shell::labelText(text),
                                   QMessageBox::Ok, tie);
}

void MainWindow::sendCommand(int type, int code, int index, int extra)
{
    connection->sendCommand(type, code, index, extra);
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

void MainWindow::onReadyRead(CommunicationType link, QByteArray answer)
{
    connection->onAnswer(link, answer);
}

void MainWindow::onConnectionState(DeviceConnection::State)
{
    updateTitle();
    // What was shown of the connection no longer holds, and a question
    // about it could no longer be acted on.
    if (!connection->showsConnected())
        Prompts::current().dismiss(Prompts::Tie::Connection);
}

void MainWindow::onDeviceLoaded(DeviceConnection::Load what)
{
    homeWindow->updateData();
    // The volume page shows values of the block too.
    systemWindows->updateData();
    if (what == DeviceConnection::Load::DataBlock)
        return;
    // A recalled preset brings a lock byte too, but only a full dump puts
    // the pages' and menus' enabled state in line with it.
    if (what == DeviceConnection::Load::FullDump)
        applyLockState();
    updateLockButton();
    updateModeChecks(AllData::params.userMode, 0);
}
