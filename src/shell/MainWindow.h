#pragma once
// The program's one main window: the MDI area with the home page and the
// volume-settings sub-window, the menus, the language switch and the title,
// and the preset, factory-reset and panel-lock commands. The device
// connection is a part of its own; the window hands it the entry points of
// the menus, the pages and the link, and shows what it reports. It alone
// wires the pages, itself, the connection and the link.

#include <QByteArray>
#include <QIcon>
#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <functional>

#include "DeviceConnection.h"
#include "LinkTypes.h"
#include "MessageCtl.h"

class HomeWindow;
class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;
class QToolButton;
class QTranslator;
class SystemWindows;

class MainWindow : public QMainWindow
{
    Q_OBJECT
    friend class MainWindowAccess; // tests

public:
    MainWindow();
    ~MainWindow() override;

    // Called once by start-up: the translator later language changes reload,
    // and the stored language index.
    void setTranslator(QTranslator *translator, int language);

    // The start-up defaults of the parameter block.
    void initDefaultData();

    bool eventFilter(QObject *watched, QEvent *event) override;

    // Once the window is closed, before the program ends: what the link owes
    // the device still goes out while the device answers (a device silent
    // for kExitQuietMs is given up), with nobody left to answer a box.
    void finishBeforeExit();
    static constexpr int kExitQuietMs = 2000;

signals:
    void sigDisposeData(CommunicationType link, SendPack &pack);
    void sigDeviceInit(QString port, int baud);
    void sigSliderValue(int row);
    void sigCloseDevice();

public slots:
    void onMessageHandle(MessageCtl msg);
    void onDeviceStatus(CommunicationType link, QString text);
    void onTimeroutHandle(SendMesStr message, QList<SendMesStr> dropped);
    void SendHeartBeatData();
    void onConnect();
    void onDisConnect();
    void about();
    void onSettingVol();
    void onLanguage();
    void onRestoreFactory();
    void onUserModeSave(QAction *action);
    void onUserModeLoad(QAction *action);
    void onActionUnLock();
    void onActionLock();
    void onReadyRead(CommunicationType link, QByteArray answer);
    void onAction_update();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Frame of the window.
    void initUi();
    void createMenus();
    void initConnect();
    void retranslateMenus();
    void updateLanguageChecks();
    void updateTitle();

    // Device connection, handed to the connection.
    void messageToCommand(const MessageCtl &msg);
    void sendCommand(int type, int code, int index, int extra);
    // What the window shows of the connection.
    void onConnectionState(DeviceConnection::State state);
    void onDeviceLoaded(DeviceConnection::Load what);

    // Presets, factory reset and panel lock.
    int recallActionIndex(QAction *action) const;
    int storeActionIndex(QAction *action) const;
    // Whether the connection takes a click of a preset menu; a refused click
    // is told or undone here, a deferred one held.
    bool presetMenuTaken(QAction *action, int menu);
    // The lock takes effect in the window at the click; its frame goes out
    // now, or once the read on its way is in.
    void chooseLock(bool locking);
    void settleLock();
    // A click the connection cannot take yet waits and is carried out, in
    // order, as if made once the stage has moved on.
    void holdClick(std::function<void()> click);
    void runHeldClicks();
    void updateModeChecks(int mode, int menu);
    void applyLockState();
    void updateLockButton();
    void placeLockButton();
    void loadPresetFile();
    // A body taken in (a dump, a recalled preset, a preset file): its
    // values, its lock and its current preset, all shown.
    void showLoadedBody();
    void savePresetFile();
    void showHint(const char *text);

    QMdiArea *mdiArea = nullptr;
    SystemWindows *systemWindows = nullptr;
    HomeWindow *homeWindow = nullptr;
    QMdiSubWindow *volumeSubWindow = nullptr;
    QMenu *recallMenu = nullptr;
    QMenu *storeMenu = nullptr;
    QMenu *languageMenu = nullptr;
    QMenu *settingMenu = nullptr;
    QMenu *deviceMenu = nullptr;
    QAction *chineseAction = nullptr;
    QAction *englishAction = nullptr;
    QAction *connectAction = nullptr;
    QAction *disconnectAction = nullptr;
    QAction *updateAction = nullptr;
    QAction *aboutAction = nullptr;
    QAction *restoreFactoryAction = nullptr;
    QAction *volumeAction = nullptr;
    QMenu *panelLockMenu = nullptr;
    QAction *unlockAction = nullptr;
    QAction *lockAction = nullptr;
    QAction *storeToPcAction = nullptr;
    QAction *loadFromPcAction = nullptr;
    QAction *recallActions[10] = {};
    QAction *storeActions[10] = {};
    QToolButton *lockButton = nullptr;
    QIcon lockedIcon;
    QIcon unlockedIcon;
    QTranslator *translator = nullptr;
    QByteArray volumesBackup;
    QTimer *heartbeatTimer = nullptr;
    DeviceConnection *connection = nullptr;

    // The preset each menu shows checked (0 none), to put back after a
    // refused click.
    int shownMode[2] = {0, 0};
    QList<std::function<void()>> heldClicks;
    QTimer *heldClicksTimer = nullptr;
};
