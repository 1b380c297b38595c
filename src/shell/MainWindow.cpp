/*
 * Builds the main window and wires it to the pages, the device connection and the link. The
 * constructor loads the parameter defaults, then builds the pages and menus that show them, and
 * wires the signals last, so filling the widgets sends nothing. From then on an edit on a page
 * goes through onMessageHandle to the connection, and its frames leave through the window's own
 * signals. A language click reloads one translator; the LanguageChange event this causes comes
 * back through changeEvent and rewrites the menu texts. Clicks that come while the connection is
 * changing are held and made again later.
 */
#include "MainWindow.h"

#include "AllData.h"
#include "CommunicationExecute.h"
#include "DAbout.h"
#include "HomeWindow.h"
#include "Prompts.h"
#include "QtCatalogue.h"
#include "ShellShared.h"
#include "SystemWindows.h"
#include "UpdateDialog.h"
#include "VLSendDatahandle.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>

namespace {

using Shell::labelText;

} // namespace

// The order counts: the lock button hangs on the menu bar, the pages read the parameter block as
// soon as they are built, and initConnect needs both pages and the update action.
MainWindow::MainWindow() : QMainWindow(nullptr), mdiArea(new QMdiArea)
{
    // These three fill the About box. The version stands in the title only until updateTitle first
    // runs and puts the connection state in its place.
    AllData::version = QStringLiteral("V1.0.1");
    AllData::model = QStringLiteral("Sorvanta Mirelix ");
    AllData::date = QStringLiteral("2024.11.29");
    // The model text ends with a blank, so two stand before the version.
    setWindowTitle(AllData::model + QLatin1Char(' ') + AllData::version);
    // As a child of the menu bar, the button is placed in the bar's own coordinates, the same ones
    // in which placeLockButton reads the titles' positions.
    lockButton = new QToolButton(menuBar());
    initDefaultData();
    initUi();
    initConnect();
}

// Inside the MDI area the volume sub-window belongs to the widget tree and goes with it; only one
// taken out by eventFilter has to be deleted by hand.
MainWindow::~MainWindow()
{
    // The pages go with the widget tree after this body: a field that loses
    // its focus then still reports, and must not reach a half-destroyed window.
    disconnect(homeWindow, nullptr, this, nullptr);
    disconnect(systemWindows, nullptr, this, nullptr);
    // Outside the MDI area the volume sub-window has no parent.
    if (!volumeSubWindow->parent())
        delete volumeSubWindow;
}

void MainWindow::initDefaultData()
{
    AllData::initDefaultData();
}

// Only remembers the two values: nothing is loaded, installed or retranslated here. If no
// translator is handed over, onLanguage creates one at the first switch.
void MainWindow::setTranslator(QTranslator *t, int language)
{
    translator = t;
    AllData::language = language;
}

void MainWindow::initUi()
{
    translator = nullptr;
    mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdiArea);
    mdiArea->setBackground(Qt::NoBrush);
    mdiArea->setStyleSheet(QStringLiteral("QMdiArea{background-color: rgb(147, 147, 167);}"));

    systemWindows = new SystemWindows;
    homeWindow = new HomeWindow;
    systemWindows->setWindowIcon(QIcon(QStringLiteral(":/img/image/ICO.ico")));
    // Holds the volume page but stays out of the MDI area until onSettingVol adds it.
    volumeSubWindow = new QMdiSubWindow;
    volumeSubWindow->setWidget(systemWindows);
    homeWindow->setWindowTitle(QString());
    systemWindows->installEventFilter(this);
    homeWindow->installEventFilter(this);
    createMenus();
}

// The texts set here last until the first LanguageChange event; retranslateMenus then sets them
// again, so an entry added here needs its line there too.
void MainWindow::createMenus()
{
    QMenuBar *bar = menuBar();

    deviceMenu = bar->addMenu(tr("设备(&E)"));
    connectAction = deviceMenu->addAction(tr("连接(&C)"));
    disconnectAction = deviceMenu->addAction(tr("断开(&D)"));
    connect(connectAction, SIGNAL(triggered()), this, SLOT(onConnect()));
    connect(disconnectAction, SIGNAL(triggered()), this, SLOT(onDisConnect()));

    storeMenu = bar->addMenu(tr("存储(&M)"));
    recallMenu = bar->addMenu(tr("调用(&T)"));
    // The group is exclusive: a click moves the mark before the slot runs, which is why a refused
    // click has to put the old mark back. PresetItems must not exceed 10, the size of the action
    // arrays.
    auto *recallGroup = new QActionGroup(this);
    for (int i = 0; i < Shell::PresetItems; ++i) {
        recallActions[i] = new QAction(Shell::presetItemNumber(i), this);
        recallActions[i]->setCheckable(true);
        recallGroup->addAction(recallActions[i]);
        recallMenu->addAction(recallActions[i]);
    }
    loadFromPcAction = recallMenu->addAction(QStringLiteral("PC"));
    // The menu's own signal covers the numbered items and "PC" alike. The slot tells them apart by
    // pointer: the item at index 2 recalls preset 3, while "PC" is not in the array and gives -1.
    connect(recallMenu, SIGNAL(triggered(QAction*)), this, SLOT(onUserModeLoad(QAction*)));

    languageMenu = bar->addMenu(tr("语言(&L)"));
    // The two languages are in no action group; updateLanguageChecks keeps exactly one of them
    // marked.
    chineseAction = languageMenu->addAction(QStringLiteral("中文(&C)"));
    chineseAction->setCheckable(true);
    englishAction = languageMenu->addAction(QStringLiteral("英文(&E)"));
    englishAction->setCheckable(true);
    connect(chineseAction, SIGNAL(triggered()), this, SLOT(onLanguage()));
    connect(englishAction, SIGNAL(triggered()), this, SLOT(onLanguage()));

    settingMenu = bar->addMenu(tr("设置(&S)"));
    restoreFactoryAction = settingMenu->addAction(labelText("恢复出厂设置(&R)"));
    volumeAction = settingMenu->addAction(QStringLiteral("音量设置(&S)"));
    panelLockMenu = settingMenu->addMenu(QStringLiteral("面板锁定(&L)"));
    unlockAction = panelLockMenu->addAction(QStringLiteral("打开"));
    unlockAction->setCheckable(true);
    lockAction = panelLockMenu->addAction(QStringLiteral("关闭"));
    lockAction->setCheckable(true);
    connect(restoreFactoryAction, &QAction::triggered, this, &MainWindow::onRestoreFactory);
    connect(volumeAction, SIGNAL(triggered()), this, SLOT(onSettingVol()));
    connect(unlockAction, SIGNAL(triggered()), this, SLOT(onActionUnLock()));
    connect(lockAction, SIGNAL(triggered()), this, SLOT(onActionLock()));
    // setChecked does not emit triggered, so this first mark sends no lock command.
    unlockAction->setChecked(true);

    auto *storeGroup = new QActionGroup(this);
    for (int i = 0; i < Shell::PresetItems; ++i) {
        storeActions[i] = new QAction(Shell::presetItemNumber(i), this);
        storeActions[i]->setCheckable(true);
        storeGroup->addAction(storeActions[i]);
        storeMenu->addAction(storeActions[i]);
    }
    storeToPcAction = storeMenu->addAction(QStringLiteral("电脑..."));
    connect(storeMenu, SIGNAL(triggered(QAction*)), this, SLOT(onUserModeSave(QAction*)));

    aboutAction = bar->addAction(tr("帮助(&A)"));
    connect(aboutAction, &QAction::triggered, this, &MainWindow::about);

    // The area takes over the page here. The sub-window is 10 pixels wider and 40 higher than the
    // page's minimum size, which leaves room for its frame and title bar.
    QMdiSubWindow *homeSubWindow = mdiArea->addSubWindow(homeWindow, Qt::WindowTitleHint);
    homeSubWindow->setGeometry(0, 0, 1560, 780);
    homeWindow->setMinimumSize(1550, 740);

    updateAction = bar->addAction(tr("更新(&U)"));
    // Needs the defaults already in the parameter block.
    homeWindow->updateData();
}

void MainWindow::initConnect()
{
    heartbeatTimer = new QTimer(this);
    connection = new DeviceConnection(heartbeatTimer, this);
    // Single shot, because each run is asked for: onConnectionState starts it with 0 ms when
    // clicks are held, and runHeldClicks starts it again while a box is open.
    heldClicksTimer = new QTimer(this);
    heldClicksTimer->setSingleShot(true);
    connect(heldClicksTimer, &QTimer::timeout, this, &MainWindow::runHeldClicks);
    CommunicationExecute *const controller = CommunicationExecute::getInstance();
    // Connections written with SIGNAL and SLOT are matched by text at run time: after a renamed
    // slot or a changed parameter type they still compile, but no longer connect.
    connect(heartbeatTimer, SIGNAL(timeout()), this, SLOT(SendHeartBeatData()));
    connect(updateAction, SIGNAL(triggered()), this, SLOT(onAction_update()));
    connect(this, SIGNAL(sigDeviceInit(QString,int)), controller, SLOT(onDeviceInit(QString,int)));
    connect(controller, SIGNAL(sigDeviceStatus(CommunicationType,QString)), this,
            SLOT(onDeviceStatus(CommunicationType,QString)));
    connect(this, &MainWindow::sigDisposeData, VLSendDatahandle::getInstance(),
            &VLSendDatahandle::onDisposeData);
    connect(controller, SIGNAL(sigReadyRead(CommunicationType,QByteArray)), this,
            SLOT(onReadyRead(CommunicationType,QByteArray)));
    connect(controller, SIGNAL(sigWriteTimeout(SendMesStr,QList<SendMesStr>)), this,
            SLOT(onTimeroutHandle(SendMesStr,QList<SendMesStr>)));
    connect(this, &MainWindow::sigCloseDevice, controller, &CommunicationExecute::Close);
    // The connection's requests leave through the window's own signals.
    connect(connection, &DeviceConnection::disposeData, this, &MainWindow::sigDisposeData);
    connect(connection, &DeviceConnection::deviceInit, this, &MainWindow::sigDeviceInit);
    connect(connection, &DeviceConnection::closeDevice, this, &MainWindow::sigCloseDevice);
    connect(connection, &DeviceConnection::stateChanged, this, &MainWindow::onConnectionState);
    connect(connection, &DeviceConnection::hint, this, &MainWindow::showHint);
    connect(connection, &DeviceConnection::loaded, this, &MainWindow::onDeviceLoaded);
    connect(homeWindow, &HomeWindow::sigDataChange, this, &MainWindow::onMessageHandle);
    connect(systemWindows, &SystemWindows::sigDataChange, this, &MainWindow::onMessageHandle);
    // A slider moved on the volume page reaches the home page as a row number, relayed by the
    // window so that neither page knows the other.
    connect(systemWindows, &SystemWindows::sigSliderValue, this, &MainWindow::sigSliderValue);
    connect(this, &MainWindow::sigSliderValue, homeWindow, &HomeWindow::onSliderValue);
}

// Each text is looked up from its source string, not from what the menu shows now, so switching
// back and forth works any number of times.
void MainWindow::retranslateMenus()
{
    deviceMenu->setTitle(labelText("设备(&E)"));
    connectAction->setText(labelText("连接(&C)"));
    disconnectAction->setText(labelText("断开(&D)"));
    storeMenu->setTitle(labelText("存储(&M)"));
    recallMenu->setTitle(labelText("调用(&T)"));
    loadFromPcAction->setText(labelText("PC"));
    languageMenu->setTitle(labelText("语言(&L)"));
    chineseAction->setText(labelText("中文(&C)"));
    englishAction->setText(labelText("英文(&E)"));
    settingMenu->setTitle(labelText("设置(&S)"));
    restoreFactoryAction->setText(labelText("恢复出厂设置(&R)"));
    volumeAction->setText(labelText("音量设置(&S)"));
    panelLockMenu->setTitle(labelText("面板锁定(&L)"));
    unlockAction->setText(labelText("打开"));
    lockAction->setText(labelText("关闭"));
    storeToPcAction->setText(labelText("电脑..."));
    aboutAction->setText(labelText("帮助(&A)"));
    updateAction->setText(labelText("更新(&U)"));
    // The volume page's sub-window shows this title, also while the page stays open.
    systemWindows->setWindowTitle(labelText("音量设置"));
    Shell::retranslateSystemMenu(volumeSubWindow);
    for (int i = 0; i < Shell::PresetItems; ++i) {
        // Changing the texts is harmless to the commands, which find a preset by its action's
        // place in the array.
        const QString text = Shell::presetItemText(i);
        recallActions[i]->setText(text);
        storeActions[i]->setText(text);
    }
    updateLanguageChecks();
    updateTitle();
    // The titles' widths change with the language.
    placeLockButton();
}

// For an index other than 0 and 1 both marks stay as they are.
void MainWindow::updateLanguageChecks()
{
    if (AllData::language != 0 && AllData::language != 1)
        return;
    chineseAction->setChecked(AllData::language == 0);
    englishAction->setChecked(AllData::language == 1);
}

void MainWindow::updateTitle()
{
    // Fixed texts, picked by the language index rather than a catalogue.
    static const char *const kStates[2][2] = {{"(未连接)", "(Disconnected)"},
                                              {"(已连接)", "(connected)"}};
    // The connection is null until initConnect has run; until then the title counts as
    // disconnected. The two flags index the table: language 1 without a connection reads
    // kStates[0][1], "(Disconnected)".
    const bool connected = connection && connection->showsConnected();
    const bool english = AllData::language != 0;
    setWindowTitle(AllData::model + QLatin1Char(' ')
                   + QString::fromUtf8(kStates[connected][english]));
}

// Relies on sender(): called other than by one of the two actions, it keeps the current language
// and loads its catalogue again.
void MainWindow::onLanguage()
{
    if (!translator)
        translator = new QTranslator(this);
    if (sender() == chineseAction)
        AllData::language = 0;
    else if (sender() == englishAction)
        AllData::language = 1;
    // A click on the language already in use has just toggled its mark off; this sets it again.
    updateLanguageChecks();
    // Limits the index to the two catalogues, whatever the stored language is.
    const int index = AllData::language == 1 ? 1 : 0;
    if (translator->load(QString::fromLatin1(Shell::Catalogues[index]))) {
        // Installed once only: the list of translators must not grow with
        // every switch. Installing posts the language change to every window.
        QCoreApplication::removeTranslator(translator);
        QCoreApplication::installTranslator(translator);
    }
    Shell::useQtCatalogue(index);
    AllData::writeConfig(QString::fromLatin1(Shell::SettingsFile), QStringLiteral("language"),
                         QString::number(AllData::language));
}

void MainWindow::onSettingVol()
{
    systemWindows->updateData();
    systemWindows->setWindowTitle(labelText("音量设置"));
    // Still in the area if the page was left open, and then only refreshed, placed and raised to
    // focus; after a close, eventFilter has taken it out and it is added again.
    if (!mdiArea->subWindowList().contains(volumeSubWindow))
        mdiArea->addSubWindow(volumeSubWindow, Qt::WindowSystemMenuHint);
    // Fixed before the geometry is read, so that the placing below works with the final 500 by
    // 300.
    volumeSubWindow->setFixedSize(500, 300);
    QRect placed = volumeSubWindow->geometry();
    placed.moveCenter(mdiArea->geometry().center());
    volumeSubWindow->move(placed.topLeft());
    volumeSubWindow->show();
    // Closing hid the page itself, and showing its sub-window alone would not bring it back.
    systemWindows->show();
    volumeSubWindow->setFocus();
}

void MainWindow::about()
{
    const QString text = labelText("版本：") + AllData::version + QStringLiteral("\n\n")
                         + labelText("型号：") + AllData::model + QStringLiteral("\n\n")
                         + labelText("日期：") + AllData::date;
    DAbout::showAbout(this, text, QStringLiteral("关于"));
}

void MainWindow::onAction_update()
{
    // On the way in or out, whether the port stays the main link's is still
    // to be settled: the click waits for it.
    if (connection->isChanging()) {
        // Made again, the click passes both checks afresh, so it can still end in the box below if
        // the port is held by then.
        holdClick([this] { onAction_update(); });
        return;
    }
    // The main link holds the port from its open on, and a connection that
    // completed under the dialog would share the line with the download.
    if (connection->holdsPort()) {
        Prompts::current().information(this, labelText("更新"), labelText("请先断开设备后再更新!"),
                                       QMessageBox::Ok);
        return;
    }
    // One dialog for each update, gone once it is closed.
    UpdateDialog dialog;
    Prompts::current().exec(&dialog);
}

// Closing the sub-window closes the page inside it, and that Close event is the one caught here.
// Returning false lets the page handle it as usual.
bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Closing the volume page takes its sub-window out of the MDI area; the
    // sub-window and the page live on for the next opening.
    if (watched == systemWindows && event->type() == QEvent::Close)
        mdiArea->removeSubWindow(volumeSubWindow);
    return false;
}

void MainWindow::paintEvent(QPaintEvent *)
{
}

// The button's place follows the width of the MDI area: at 1200 pixels it stands at x = 590, or
// further right if the menu titles reach past that.
void MainWindow::resizeEvent(QResizeEvent *)
{
    updateLockButton();
}

// A close event arrives accepted, so the empty body lets the window close; what is still owed to
// the device is left to finishBeforeExit.
void MainWindow::closeEvent(QCloseEvent *)
{
}

// Reached through the event loop after onLanguage has installed the translator, so the lookups
// already find the new language.
void MainWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateMenus();
}
