#pragma once
// Shared by the shell tests: a main window started as the program starts
// it, in a fresh working directory (for the settings file and the preset
// folder), with every modal call recorded; access to the window's members;
// and, for the tests against the device, emulators whose lines the port
// list shows as CH340 ports.

#include "AllData.h"
#include "CommunicationExecute.h"
#include "DeviceEmulator.h"
#include "HomeWindow.h"
#include "MainWindow.h"
#include "MetaTypes.h"
#include "PortList.h"
#include "RecordingPrompts.h"
#include "Startup.h"
#include "SystemWindows.h"
#include "VLSendDatahandle.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QtTest>

#include <cstring>
#include <memory>
#include <vector>

class MainWindowAccess
{
public:
    explicit MainWindowAccess(MainWindow *w) : w(w) {}

    QMdiArea *mdiArea() const { return w->mdiArea; }
    SystemWindows *systemWindows() const { return w->systemWindows; }
    HomeWindow *homeWindow() const { return w->homeWindow; }
    QMdiSubWindow *volumeSubWindow() const { return w->volumeSubWindow; }
    QMenu *recallMenu() const { return w->recallMenu; }
    QMenu *storeMenu() const { return w->storeMenu; }
    QMenu *languageMenu() const { return w->languageMenu; }
    QMenu *settingMenu() const { return w->settingMenu; }
    QMenu *deviceMenu() const { return w->deviceMenu; }
    QMenu *panelLockMenu() const { return w->panelLockMenu; }
    QAction *chineseAction() const { return w->chineseAction; }
    QAction *englishAction() const { return w->englishAction; }
    QAction *connectAction() const { return w->connectAction; }
    QAction *disconnectAction() const { return w->disconnectAction; }
    QAction *updateAction() const { return w->updateAction; }
    QAction *aboutAction() const { return w->aboutAction; }
    QAction *restoreFactoryAction() const { return w->restoreFactoryAction; }
    QAction *volumeAction() const { return w->volumeAction; }
    QAction *unlockAction() const { return w->unlockAction; }
    QAction *lockAction() const { return w->lockAction; }
    QAction *storeToPcAction() const { return w->storeToPcAction; }
    QAction *loadFromPcAction() const { return w->loadFromPcAction; }
    QAction *recallAction(int i) const { return w->recallActions[i]; }
    QAction *storeAction(int i) const { return w->storeActions[i]; }
    QStringList portQueue() const { return w->connection->portQueue(); }
    QString currentPort() const { return w->connection->currentPort(); }
    DeviceConnection *connection() const { return w->connection; }
    QToolButton *lockButton() const { return w->lockButton; }
    QTimer *heartbeatTimer() const { return w->heartbeatTimer; }
    QByteArray volumesBackup() const { return w->volumesBackup; }

private:
    MainWindow *w;
};

inline QString labelText(const char *source)
{
    return QCoreApplication::translate("QLabel", source);
}

// Delivers what is posted, also what delivering posts (a language change
// reaches the application first, which posts it on to every window).
inline void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

inline QByteArray paramBytes()
{
    return QByteArray(reinterpret_cast<const char *>(&AllData::params), sizeof(AllData::params));
}

// The program's state between windows: the link closed, the queue empty,
// the model's statics as at start.
inline void resetProgramState()
{
    // Whatever the queue thread still holds is filed before the link closes.
    VLSendDatahandle::getInstance();
    VLSendDatahandle::fence();
    QMetaObject::invokeMethod(CommunicationExecute::getInstance(), &CommunicationExecute::Close,
                              Qt::BlockingQueuedConnection);
    QCoreApplication::processEvents();
    AllData::resetState();
}

class ShellFixture
{
public:
    // prepare runs in the fresh working directory before the window starts.
    template <class Prepare>
    explicit ShellFixture(Prepare prepare)
    {
        // Qt's file dialogs keep their state among the user's settings.
        QStandardPaths::setTestModeEnabled(true);
        oldDir = QDir::currentPath();
        QDir::setCurrent(dir.path());
        QDir().mkpath(QStringLiteral("translations"));
        prepare();
        window = startMainWindow(*qApp);
        access = std::make_unique<MainWindowAccess>(window.get());
        settle();
    }
    ShellFixture() : ShellFixture([] {}) {}

    ~ShellFixture()
    {
        window.reset();
        for (QTranslator *t : qApp->findChildren<QTranslator *>())
            delete t;
        setPortListFunc({});
        resetProgramState();
        QDir::setCurrent(oldDir);
    }

    MainWindowAccess &a() const { return *access; }
    QString settingsPath() const { return dir.filePath(QStringLiteral("translations/user.ini")); }
    QString storedSetting(const QString &key) const
    {
        QSettings s(settingsPath(), QSettings::IniFormat);
        return s.value(QStringLiteral("config/") + key).toString();
    }

    QTemporaryDir dir;
    RecordingPrompts prompts;
    std::unique_ptr<MainWindow> window;

private:
    QString oldDir;
    std::unique_ptr<MainWindowAccess> access;
};

inline void writeLanguage(const QString &value)
{
    QSettings s(QStringLiteral("translations/user.ini"), QSettings::IniFormat);
    s.setValue(QStringLiteral("config/language"), value);
}

// Emulated devices on pseudo-terminals, listed by the port list with the
// descriptions given (a CH340 adapter unless told otherwise).
class EmulatedPorts
{
public:
    DeviceEmulator *add(const QString &description = QStringLiteral("USB-SERIAL CH340"))
    {
        auto emulator = std::make_unique<DeviceEmulator>();
        if (!emulator->open())
            qFatal("no pseudo-terminal: %s", qPrintable(emulator->errorString()));
        entries.append({emulator->slavePath(), description});
        emulators.push_back(std::move(emulator));
        install();
        return emulators.back().get();
    }
    // A listed port that does not exist, so that its open fails.
    void addMissing(const QString &name)
    {
        entries.append({name, QStringLiteral("USB-SERIAL CH340")});
        install();
    }
    void addOther(const QString &name, const QString &description)
    {
        entries.append({name, description});
        install();
    }
    void replace(int i, DeviceEmulator *emulator)
    {
        entries[i].name = emulator->slavePath();
        install();
    }
    DeviceEmulator *at(int i) const { return emulators.at(size_t(i)).get(); }
    QList<PortEntry> entries;
    std::vector<std::unique_ptr<DeviceEmulator>> emulators;

    // Lists the ports again (a ShellFixture's end takes the list away).
    void install()
    {
        const QList<PortEntry> list = entries;
        setPortListFunc([list] { return list; });
    }
};
