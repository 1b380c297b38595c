/*
 * Test helpers that work the window through its own actions and widgets, then poll with events
 * running until a prompt is recorded or the device's body equals the model's bytes. A wait that
 * runs out returns false and fails nothing itself, so callers check the result.
 */
#pragma once
// The main window against emulated devices: connect and wait for the
// connection box, compare the device's body with the program's.

#include "ShellFixture.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>

constexpr int kLinkTimeoutMs = 9000; // ten transmissions 500 ms apart, and slack

inline bool waitForBox(RecordingPrompts &prompts, const QString &text, int count = 1,
                       int timeoutMs = 3000)
{
    QElapsedTimer t;
    t.start();
    while (prompts.count(text) < count && t.elapsed() < timeoutMs)
        QTest::qWait(5);
    // Counted afresh, so a box recorded during the last wait still counts.
    return prompts.count(text) >= count;
}

inline bool connectDevice(ShellFixture &f, int timeoutMs = 3000)
{
    // Records pile up over the fixture's life: on a reconnect with one such box recorded, before
    // is 1 and the wait is for a second.
    const int before = f.prompts.count(QStringLiteral("设备连接完成！"));
    f.a().connectAction()->trigger();
    return waitForBox(f.prompts, QStringLiteral("设备连接完成！"), before + 1, timeoutMs);
}

// The device holds what the program holds.
inline bool deviceFollows(DeviceEmulator *device, int timeoutMs = 3000)
{
    QElapsedTimer t;
    t.start();
    while (device->body() != AllData::modelToBytes() && t.elapsed() < timeoutMs)
        QTest::qWait(5);
    return device->body() == AllData::modelToBytes();
}

inline QByteArray frameOf(int type, int code, int index = -1)
{
    return AllData::buildFrame(type, code, index, -1).frame;
}

inline void typeInto(QLineEdit *edit, const QString &text)
{
    // With 50 in the field, typing 30 leaves 30, because the selected text is replaced.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

inline QWidget *showPage(ShellFixture &f, const QString &name)
{
    HomeWindow *home = f.a().homeWindow();
    QWidget *page = home->findChild<QWidget *>(name);
    auto *tabs = home->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
    // The tab widget's page is the parent of the named widget, so the index is looked up by the
    // parent.
    tabs->setCurrentIndex(tabs->indexOf(page->parentWidget()));
    return page;
}

inline bool isConnected()
{
    return !AllData::currentLink.kind.isEmpty();
}
