#pragma once
// The program's one main window: the MDI area with the home page and the
// volume-settings sub-window, the menus, the language switch and the title;
// the device connection, the reply dispatch and the preset, factory-reset
// and panel-lock commands. It alone wires the pages, itself and the link.

#include <QByteArray>
#include <QIcon>
#include <QMainWindow>
#include <QString>
#include <QStringList>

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

signals:
    void sigDisposeData(CommunicationType link, SendPack &pack);
    void sigDeviceInit(QString port, int baud);
    void sigSliderValue(int row);
    void sigCloseDevice();

public slots:
    void onMessageHandle(MessageCtl msg);
    void onDeviceStatus(CommunicationType link, QString text);
    void onTimeroutHandle(SendMesStr message);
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

    // Device connection.
    void messageToCommand(const MessageCtl &msg);
    void sendCommand(int type, int code, int index, int extra);
    void sendCommandTo(const CommunicationType &link, int type, int code, int index, int extra);
    void tryFirstPort();
    void openNextPort();
    void finishDisconnect();
    void dropLink();
    void startHeartbeat();
    // Connected, or a port open or handshake still pending.
    bool linkInUse() const;

    // Reply dispatch.
    void parseDataBlock(QByteArray values, int t);
    void rereadAfterReset();
    void onHandshakeAnswer(const CommunicationType &link, const QByteArray &rest);
    void onFullDump(const CommunicationType &link, const QByteArray &rest);
    void onRecalledPreset(const CommunicationType &link, const QByteArray &rest);
    void onPushAnswer(const CommunicationType &link, const QByteArray &rest);
    void onFactoryResetAnswer(const CommunicationType &link, const QByteArray &rest);

    // Presets, factory reset and panel lock.
    int recallActionIndex(QAction *action) const;
    int storeActionIndex(QAction *action) const;
    void updateModeChecks(int mode, int menu);
    void applyLockState();
    void updateLockButton();
    void loadPresetFile();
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
    QStringList portQueue;
    QString currentPort;
    QToolButton *lockButton = nullptr;
    QIcon lockedIcon;
    QIcon unlockedIcon;
    QTranslator *translator = nullptr;
    QByteArray volumesBackup;
    QTimer *heartbeatTimer = nullptr;

    // From sigDeviceInit until its "INIT_DONE" or "INIT_ERROR": the port
    // error that comes with a failed open must not take a second candidate.
    bool openPending = false;
    // From "INIT_DONE" until the handshake answer or the link's end.
    bool handshakePending = false;
    // From a disconnection request until its box is closed and the link shut.
    bool disconnecting = false;
    // The preset each menu shows checked (0 none), to put back after a
    // refused click.
    int shownMode[2] = {0, 0};
};
