// The main window's side of the device connection: the entry points of the
// menus, the pages and the link, each handed to the connection, and what
// the window shows of it.

#include "MainWindow.h"

#include "AllData.h"
#include "CommunicationExecute.h"
#include "HomeWindow.h"
#include "Prompts.h"
#include "ShellShared.h"
#include "SystemWindows.h"
#include "VLSendDatahandle.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <utility>

namespace {
// A held click waits this long again while a box is open.
constexpr int kHeldClickRetryMs = 100;
constexpr int kExitPollMs = 20;
} // namespace

void MainWindow::showHint(const char *text)
{
    // Shown while connected, a hint is the connection's news, which ends
    // with it; the boxes of its end are not, nor the news of a read that
    // comes in on the way out, whose box would otherwise close at once.
    const Prompts::Tie tie = connection->showsConnected() && !connection->isChanging()
                                 ? Prompts::Tie::Connection
                                 : Prompts::Tie::None;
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

void MainWindow::onTimeroutHandle(SendMesStr message, QList<SendMesStr> dropped)
{
    connection->onTimeout(message, dropped);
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
    // After what the change itself shows (the box of a read, of the end of
    // the connection), not before it.
    if (!heldClicks.isEmpty())
        heldClicksTimer->start(0);
}

void MainWindow::holdClick(std::function<void()> click)
{
    heldClicks.append(std::move(click));
}

void MainWindow::runHeldClicks()
{
    // A click carried out under an open box would put its own box on top of
    // that one: it waits until the box is answered.
    if (QApplication::activeModalWidget()) {
        heldClicksTimer->start(kHeldClickRetryMs);
        return;
    }
    // Each one asks the stage again, and waits again while it must.
    const QList<std::function<void()>> clicks = std::exchange(heldClicks, {});
    for (const std::function<void()> &click : clicks)
        click();
}

void MainWindow::finishBeforeExit()
{
    // Nobody is left to answer a box: each answers as its Escape would.
    Prompts::setSilent(true);
    connection->leave();
    QElapsedTimer idle; // how long nothing has been owed while work waited
    auto done = [&] {
        VLSendDatahandle::fence();
        const CommunicationExecute::Backlog owed = CommunicationExecute::backlog();
        if (!owed.messages.isEmpty()) {
            idle.invalidate();
            return owed.waitedMs >= kExitQuietMs;
        }
        // A read that held edits or clicks, or the re-read of a reset, is
        // still to come; it comes soon, or not at all.
        if (heldClicks.isEmpty() && !connection->holdsEdits())
            return true;
        if (!idle.isValid())
            idle.start();
        return idle.elapsed() >= kExitQuietMs;
    };
    if (!done()) {
        QEventLoop loop;
        QTimer poll;
        connect(&poll, &QTimer::timeout, &loop, [&] {
            if (done())
                loop.quit();
        });
        poll.start(kExitPollMs);
        loop.exec();
    }
    Prompts::setSilent(false);
}

void MainWindow::onDeviceLoaded(DeviceConnection::Load what)
{
    if (what != DeviceConnection::Load::DataBlock) {
        // A recalled preset brings its lock byte as a dump does.
        showLoadedBody();
        return;
    }
    homeWindow->updateData();
    systemWindows->updateData();
}
