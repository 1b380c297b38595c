// The main window's commands for presets in the device and in files, the
// factory reset and the panel lock with its indicator.

#include "MainWindow.h"

#include "AllData.h"
#include "HomeWindow.h"
#include "PlainFile.h"
#include "Prompts.h"
#include "Protocol.h"
#include "ShellShared.h"
#include "StyleSheet.h"
#include "SystemWindows.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

namespace {

constexpr int kRecallMenu = 0;
constexpr int kStoreMenu = 1;
const QString kPresetFolder = QStringLiteral("data");
const char *const kPresetFilter = "Fenzo Files(*.fz)";
// Titles that no catalogue translates.
const QString kPresetBoxTitle = QStringLiteral("Sorvanta Mirelix");
const QString kFactoryBoxTitle = QStringLiteral("Morvalets  Zipra");

using Shell::labelText;

int actionIndex(QAction *const actions[], QAction *action)
{
    for (int i = 0; i < Shell::PresetItems; ++i) {
        if (actions[i] == action)
            return i;
    }
    return -1;
}

} // namespace

int MainWindow::recallActionIndex(QAction *action) const
{
    return actionIndex(recallActions, action);
}

int MainWindow::storeActionIndex(QAction *action) const
{
    return actionIndex(storeActions, action);
}

void MainWindow::updateModeChecks(int mode, int menu)
{
    QAction *const *const items[] = {recallActions, storeActions};
    if (menu != kRecallMenu && menu != kStoreMenu)
        return;
    for (int i = 0; i < Shell::PresetItems; ++i) {
        items[menu][i]->setChecked(false);
        if (i + 1 == mode)
            items[menu][i]->setChecked(true);
    }
    shownMode[menu] = mode >= 1 && mode <= Shell::PresetItems ? mode : 0;
}

bool MainWindow::presetMenuTaken(QAction *action, int menu)
{
    // The stage decides: unconnected, the box; connected but busy (a read,
    // a reset or the disconnection under way), the click waits.
    if (connection->takesCommands())
        return true;
    if (connection->defersCommands()) {
        holdClick([this, action, menu] {
            if (menu == kRecallMenu)
                onUserModeLoad(action);
            else
                onUserModeSave(action);
        });
    } else {
        Prompts::current().information(this, kPresetBoxTitle, labelText("网络未连接!"),
                                       QMessageBox::Ok);
    }
    action->setChecked(false);
    // The group has already moved the mark to the item clicked.
    updateModeChecks(shownMode[menu], menu);
    return false;
}

void MainWindow::onUserModeLoad(QAction *action)
{
    if (!presetMenuTaken(action, kRecallMenu))
        return;
    const int index = recallActionIndex(action);
    if (index >= 0) {
        AllData::params.userMode = static_cast<uint8_t>(index + 1);
        sendCommand(Channel::Device, DeviceCode::RecallPreset, -1, -1);
        updateModeChecks(AllData::params.userMode, kRecallMenu);
    } else if (action == loadFromPcAction) {
        loadPresetFile();
    }
}

void MainWindow::loadPresetFile()
{
    const QString fileName = Prompts::current().getOpenFileName(
        this, labelText("打开数据"), kPresetFolder, tr(kPresetFilter));
    if (fileName.isEmpty())
        return;
    volumesBackup = AllData::volumesToBytes();
    const int size = AllData::modelToBytes().size();
    QByteArray bytes;
    if (!PlainFile::read(fileName, size, bytes) || bytes.size() != size) {
        Prompts::current().information(this, AllData::model, labelText("数据错误，请核对数据!"),
                                       QMessageBox::Ok);
        return;
    }
    // The body reader consumes what it reads.
    QByteArray body = bytes;
    AllData::modelFromBytes(body);
    // The volumes never come from a file, neither here nor on the device,
    // whatever it does with a push's volume bytes: (6,5) carries the panel's.
    // The body keeps every byte it reads, so the push is the file's bytes
    // but for those nine.
    AllData::volumesFromBytes(volumesBackup);
    AllData::fileBuffer = AllData::modelToBytes();
    // The file's lock byte and preset number are the device's once pushed.
    showLoadedBody();
    sendCommand(Channel::Device, DeviceCode::PushPreset, -1, -1);
}

void MainWindow::showLoadedBody()
{
    homeWindow->updateData();
    // The volume page shows values of the block too.
    systemWindows->updateData();
    applyLockState();
    updateLockButton();
    updateModeChecks(AllData::params.userMode, kRecallMenu);
}

void MainWindow::onUserModeSave(QAction *action)
{
    if (!presetMenuTaken(action, kStoreMenu))
        return;
    if (action == storeToPcAction) {
        savePresetFile();
        return;
    }
    const int index = storeActionIndex(action);
    if (index < 0)
        return;
    const int n = index + 1;
    sendCommand(Channel::Device, DeviceCode::StorePreset, n, -1);
    updateModeChecks(n, kStoreMenu);
    Prompts::current().about(nullptr, AllData::model, labelText("保存完成!"),
                             Prompts::Tie::Connection);
    AllData::params.userMode = static_cast<uint8_t>(n);
    updateModeChecks(n, kRecallMenu);
}

void MainWindow::savePresetFile()
{
    const QString fileName = Prompts::current().getSaveFileName(
        this, labelText("保存数据"), kPresetFolder, tr(kPresetFilter));
    if (fileName.isEmpty())
        return;
    if (!PlainFile::write(fileName, AllData::modelToBytes())) {
        Prompts::current().information(this, AllData::model,
                                       labelText("数据保存中，出现未知错误!"), QMessageBox::Ok);
        return;
    }
    Prompts::current().about(nullptr, AllData::model, labelText("数据保存完成!"));
}

void MainWindow::onRestoreFactory()
{
    // Asked only where its Yes acts: while a reset, a read or the
    // disconnection is under way, once it is over.
    if (connection->defersCommands()) {
        holdClick([this] { onRestoreFactory(); });
        return;
    }
    if (!connection->takesCommands()) {
        Prompts::current().information(this, kFactoryBoxTitle, labelText("网络未连接!"),
                                       QMessageBox::Ok);
        return;
    }
    const QMessageBox::StandardButton answer =
        Prompts::current().question(this, QString(), labelText("恢复出厂设置 ？"),
                                    QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton,
                                    Prompts::Tie::Connection);
    if (answer != QMessageBox::Yes)
        return;
    connection->requestFactoryReset();
}

void MainWindow::onActionLock()
{
    chooseLock(true);
}

void MainWindow::onActionUnLock()
{
    chooseLock(false);
}

void MainWindow::chooseLock(bool locking)
{
    const quint8 value = locking ? 1 : 0;
    // Any other non-zero byte counts as locked too, but "关闭" writes 1.
    const bool inForce = AllData::params.panelLock == value;
    if (inForce) {
        // The click toggled its own mark off.
        (locking ? lockAction : unlockAction)->setChecked(true);
    } else {
        // At once, whatever the connection does: nothing the lock forbids
        // can be clicked from here on.
        AllData::params.panelLock = value;
        applyLockState();
        updateLockButton();
    }
    // A read on its way (or the way out) holds the frame: the device hears
    // of it once the read is in, and neither that read's lock byte nor
    // those of the reads clicked before the lock take it back.
    if (connection->defersCommands()) {
        connection->keepLock();
        holdClick([this] { settleLock(); });
        return;
    }
    if (inForce) {
        // Chosen again on the way in, from the port's opening on, it
        // outlasts the dump that comes.
        connection->keepLock();
        return;
    }
    sendCommand(Channel::Device, DeviceCode::PanelLock, -1, -1);
}

void MainWindow::settleLock()
{
    // Its turn among the held clicks: those before it are carried out.
    if (connection->defersCommands()) {
        holdClick([this] { settleLock(); });
        return;
    }
    connection->settleLock();
}

void MainWindow::applyLockState()
{
    const bool enabled = AllData::params.panelLock == 0;
    homeWindow->setEnabled(enabled);
    systemWindows->setEnabled(enabled);
    QMenu *const menus[] = {storeMenu, recallMenu, languageMenu};
    for (QMenu *menu : menus) {
        menu->setEnabled(enabled);
        menu->menuAction()->setEnabled(enabled);
    }
    aboutAction->setEnabled(enabled);
    restoreFactoryAction->setEnabled(enabled);
    volumeAction->setEnabled(enabled);
}

void MainWindow::updateLockButton()
{
    const bool locked = AllData::params.panelLock != 0;
    // Each read once: an icon made from a file decodes the picture to learn
    // its size.
    QIcon &icon = locked ? lockedIcon : unlockedIcon;
    if (icon.isNull())
        icon = QIcon(locked ? QStringLiteral(":/img/image/Lock .png")
                            : QStringLiteral(":/img/image/UnLock.png"));
    lockButton->setIcon(icon);
    unlockAction->setChecked(!locked);
    lockAction->setChecked(locked);
    const int h = menuBar()->height();
    lockButton->setFixedSize(h, h);
    setStyleSheetIfChanged(
        lockButton,
        QLatin1String("QToolButton{background-color: rgba(255, 255, 255,255);border: 0px;};"));
    placeLockButton();
}

void MainWindow::placeLockButton()
{
    // Near the middle of the menu bar, unless the menu titles reach past it
    // (the English ones in a small window): then just after the last title,
    // so that the button hides none.
    QMenuBar *bar = menuBar();
    int x = mdiArea->width() / 2 - 10;
    for (QAction *title : bar->actions()) {
        if (!title->isVisible())
            continue;
        const QRect place = bar->actionGeometry(title);
        x = qMax(x, place.x() + place.width());
    }
    lockButton->move(x, 0);
}
